// Display frames: what the audio thread publishes for the live views, and the triple buffer
// that carries them across threads.
#include "PlayingProcessor.h"
#include "sources/SampleData.h"

#include <gtest/gtest.h>

#include <thread>

using namespace enginetest;

namespace
{
/** Every field of frame s is a function of s, so a torn frame cannot pass `isConsistent`. */
void fillFromSequence (quillane::DisplayFrame& frame, uint64_t s)
{
    frame.sequence = s;
    frame.count = static_cast<int> (s % (quillane::DisplayFrame::maxEntries + 1));
    for (int i = 0; i < quillane::DisplayFrame::maxEntries; ++i)
        frame.entries[i] = { static_cast<uint8_t> ((s + static_cast<uint64_t> (i)) & 127), static_cast<uint8_t> ((s + static_cast<uint64_t> (i)) & 1), static_cast<float> (s % 100000 + static_cast<uint64_t> (i)) };
    const auto f = static_cast<float> (s % 100000);
    frame.playPos = f;
    frame.loopStart = f + 1.0f;
    frame.loopEnd = f + 2.0f;
    frame.zephLevel = f + 3.0f;
    frame.windPeak = f + 4.0f;
    frame.outputPeak = f + 5.0f;
}

bool isConsistent (const quillane::DisplayFrame& frame)
{
    quillane::DisplayFrame expected;
    fillFromSequence (expected, frame.sequence);
    if (frame.count != expected.count || frame.playPos != expected.playPos || frame.loopStart != expected.loopStart
        || frame.loopEnd != expected.loopEnd || frame.zephLevel != expected.zephLevel
        || frame.windPeak != expected.windPeak || frame.outputPeak != expected.outputPeak)
        return false;
    for (int i = 0; i < quillane::DisplayFrame::maxEntries; ++i)
        if (frame.entries[i].note != expected.entries[i].note || frame.entries[i].kind != expected.entries[i].kind
            || frame.entries[i].energy != expected.entries[i].energy)
            return false;
    return true;
}
} // namespace

TEST (DisplayFrames, AReaderOnAnotherThreadSeesOnlyWholeFramesInOrder)
{
    auto buffer = std::make_unique<quillane::DisplayFrameBuffer>();
    constexpr uint64_t lastFrame = 300000;
    std::atomic<bool> writerDone { false };

    std::thread writer ([&] {
        for (uint64_t s = 1; s <= lastFrame; ++s)
        {
            fillFromSequence (buffer->frameToWrite(), s);
            buffer->publish();
        }
        writerDone = true;
    });

    uint64_t lastSeen = 0;
    int framesTaken = 0, torn = 0, backwards = 0;
    while (lastSeen < lastFrame)
    {
        const quillane::DisplayFrame copy = buffer->takeFrame(); // the views copy the whole frame
        if (copy.sequence == 0)
            continue;
        if (copy.sequence < lastSeen)
            ++backwards;
        if (! isConsistent (copy))
            ++torn;
        if (copy.sequence != lastSeen)
            ++framesTaken;
        lastSeen = std::max (lastSeen, copy.sequence);
        if (writerDone && lastSeen < lastFrame && (buffer->shared.load() & quillane::DisplayFrameBuffer::freshBit) == 0)
            break; // everything published has been taken: the last frame must have been seen
    }
    writer.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (lastSeen, lastFrame);
    EXPECT_GT (framesTaken, 1);
}

TEST (DisplayFrames, TheReaderKeepsItsFrameUntilANewOneIsPublished)
{
    quillane::DisplayFrameBuffer buffer;
    fillFromSequence (buffer.frameToWrite(), 1);
    buffer.publish();
    fillFromSequence (buffer.frameToWrite(), 2);
    buffer.publish();

    EXPECT_EQ (buffer.takeFrame().sequence, 2u) << "the newer of two unread frames";
    EXPECT_EQ (buffer.takeFrame().sequence, 2u);

    fillFromSequence (buffer.frameToWrite(), 3);
    buffer.publish();
    EXPECT_EQ (buffer.takeFrame().sequence, 3u);
}

struct FrameRateCase
{
    double rate;
    int blockSize;
    int blocks;
    uint64_t expectedFrames;
};

TEST (DisplayFrames, FramesFollowTheSampleRateWhileAnEditorIsOpen)
{
    const FrameRateCase cases[] = {
        { 48000.0, 512, 94, 24 }, // 1600 samples apart: every fourth block
        { 48000.0, 2048, 24, 24 }, // blocks longer than a frame: one per block
        { 44100.0, 64, 689, 30 }, // 1470 samples apart: every 23rd block
        { 96000.0, 1024, 47, 12 }, // 3200 samples apart: every fourth block
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize));
        PlayingProcessor player (c.rate, c.blockSize);
        auto& frames = player.processor->getDisplayFrames();

        player.render (static_cast<int64_t> (c.blocks) * c.blockSize);
        EXPECT_EQ (frames.sequence, 0u) << "no editor, no frames";

        frames.editorCount = 1;
        player.render (static_cast<int64_t> (c.blocks) * c.blockSize);
        EXPECT_EQ (frames.sequence, c.expectedFrames);

        frames.editorCount = 0;
        player.render (static_cast<int64_t> (c.blocks) * c.blockSize);
        EXPECT_EQ (frames.sequence, c.expectedFrames) << "the editor closed";
    }
}

TEST (DisplayFrames, AFrameListsVoicesThenSympatheticStrings)
{
    PlayingProcessor player;
    player.processor->getSourcePicker().setInternal ("none"); // the default wind would move the loop
    auto& frames = player.processor->getDisplayFrames();
    frames.editorCount = 1;

    std::vector<TimedEvent> events;
    for (int i = 0; i < 8; ++i)
        events.push_back (on (0, 50 + i));
    player.render (4800, events);

    const auto& frame = frames.takeFrame();
    ASSERT_EQ (frame.count, 14);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (frame.entries[i].note, 50 + i);
        EXPECT_EQ (frame.entries[i].kind, 0);
    }
    for (int i = 8; i < 14; ++i)
        EXPECT_EQ (frame.entries[i].kind, 1);
    // No wind sample: the whole (empty) loop, and the play position at its start.
    EXPECT_EQ (frame.loopStart, 0.0f);
    EXPECT_EQ (frame.loopEnd, 1.0f);
    EXPECT_EQ (frame.playPos, 0.0f);
}

TEST (DisplayFrames, TheLoopAndThePlayPositionAreFractionsOfTheWind)
{
    // The default wind, Rain Garden: 12 s at 48 kHz, played at 48 kHz and speed 1, so the play
    // position moves one wind sample per rendered sample from the loop's start.
    constexpr double windSamples = 12 * 48000;
    const struct
    {
        float position, lengthSeconds;
        double loopStart, loopEnd;
    } cases[] = {
        { 20.0f, 4.0f, 0.2, 0.2 + 4.0 / 12.0 },
        { 90.0f, 4.0f, 1.0 - 4.0 / 12.0, 1.0 }, // the loop stops at the wind's end
        { 50.0f, 10.0f, 2.0 / 12.0, 1.0 },
        { 0.0f, 0.05f, 0.0, 0.05 / 12.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.position) + " %, " + juce::String (c.lengthSeconds) + " s");
        PlayingProcessor player;
        ASSERT_EQ (player.processor->getSourcePicker().getCurrentSample()->buffer.getNumSamples(), static_cast<int> (windSamples));
        player.set ("position", c.position);
        player.set ("length", c.lengthSeconds);
        auto& frames = player.processor->getDisplayFrames();
        frames.editorCount = 1;

        constexpr int rendered = 4800;
        player.render (rendered);
        const auto& frame = frames.takeFrame();
        EXPECT_NEAR (frame.loopStart, c.loopStart, 1e-6);
        EXPECT_NEAR (frame.loopEnd, c.loopEnd, 1e-6);

        EXPECT_GE (frame.playPos, frame.loopStart);
        EXPECT_LE (frame.playPos, frame.loopEnd);
        if ((c.loopEnd - c.loopStart) * windSamples > rendered)
        {
            // Not wrapped yet; the last frame came at most one frame period (1600 samples)
            // before the end of the rendering.
            const auto moved = (frame.playPos - frame.loopStart) * windSamples;
            EXPECT_GT (moved, rendered - 1600 - 1);
            EXPECT_LE (moved, rendered + 1);
        }
    }
}
