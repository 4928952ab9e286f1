// Display frames: what the audio thread publishes for the live views, and the triple buffer
// that carries them across threads.
#include "PlayingProcessor.h"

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
        frame.entries[i] = { static_cast<uint8_t> ((s + static_cast<uint64_t> (i)) & 127), static_cast<uint8_t> ((s + static_cast<uint64_t> (i)) & 1),
                             static_cast<float> (s % 100000 + static_cast<uint64_t> (i)) };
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

    std::thread writer ([&]
    {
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
        { 48000.0, 512, 94, 24 },  // 1600 samples apart: every fourth block
        { 48000.0, 2048, 24, 24 }, // blocks longer than a frame: one per block
        { 44100.0, 64, 689, 30 },  // 1470 samples apart: every 23rd block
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
    // No wind sample: positions against a length of 1.
    EXPECT_EQ (frame.loopStart, 0.0f);
    EXPECT_LE (frame.loopEnd, 1.0f);
}
