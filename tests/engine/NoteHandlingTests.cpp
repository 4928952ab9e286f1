// Voice handling as MIDI scripts played into the instrument: which notes sound, which gates stay
// open, which notes the sympathetic strings follow.
#include "PlayingProcessor.h"

#include <gtest/gtest.h>

#include <optional>

using namespace enginetest;

namespace
{
constexpr int64_t oneSecond = 48000;

std::vector<int> range (int first, int last, std::initializer_list<int> without = {}, std::initializer_list<int> with = {})
{
    std::vector<int> notes;
    for (int n = first; n <= last; ++n)
        if (std::find (without.begin(), without.end(), n) == without.end())
            notes.push_back (n);
    notes.insert (notes.end(), with.begin(), with.end());
    std::sort (notes.begin(), notes.end());
    return notes;
}

/** Twelve held keys, 60 to 71, played one after another (so 60 is the oldest). */
std::vector<TimedEvent> twelveHeld (std::vector<TimedEvent> more = {})
{
    std::vector<TimedEvent> events;
    for (int i = 0; i < 12; ++i)
        events.push_back (on (i * 100, 60 + i));
    events.insert (events.end(), more.begin(), more.end());
    return events;
}

struct ScriptCase
{
    const char* name;
    std::vector<TimedEvent> events;
    int64_t length;
    std::vector<int> sounding; // notes of the voices at the end
    std::vector<int> gated; // notes whose gate is open at the end
    std::optional<std::vector<int>> sympathetic;
};

std::vector<int> gatedNotes (quillane::StringEngine& engine)
{
    std::vector<int> notes;
    for (const auto& v : engine.voices)
        if (v.note >= 0 && v.gate)
            notes.push_back (v.note);
    std::sort (notes.begin(), notes.end());
    return notes;
}

std::vector<int> sympatheticNotes (quillane::StringEngine& engine)
{
    std::vector<int> notes;
    for (const auto& s : engine.sympathetic)
        if (s.note >= 0)
            notes.push_back (s.note);
    std::sort (notes.begin(), notes.end());
    return notes;
}

const ScriptCase scriptCases[] = {
    { "the 13th note with every key held takes the oldest voice",
      twelveHeld ({ on (oneSecond, 72) }),
      oneSecond + 4800,
      range (61, 72),
      range (61, 72),
      {} },
    { "the 13th note takes the oldest released voice",
      twelveHeld ({ off (oneSecond / 2, 65), off (oneSecond / 2 + 10, 63), on (oneSecond, 72) }),
      oneSecond + 4800,
      range (60, 72, { 63 }),
      range (60, 72, { 63, 65 }),
      {} },
    { "a chord of twelve in one block gets twelve voices",
      { on (100, 60), on (100, 61), on (100, 62), on (100, 63), on (100, 64), on (100, 65), on (100, 66), on (100, 67), on (100, 68), on (100, 69), on (100, 70), on (100, 71) },
      4800,
      range (60, 71),
      range (60, 71),
      {} },
    // Fixed: the re-played 60 used to land on the voice fading 60 out for 72, and vanish when
    // 72 took that voice over.
    { "a chord sharing a note with a voice in its steal fade loses no note",
      twelveHeld ({ on (oneSecond, 72), on (oneSecond, 60) }),
      oneSecond + 4800,
      range (62, 72, {}, { 60 }),
      range (62, 72, {}, { 60 }),
      {} },
    { "a note already waiting for a voice does not take a second one",
      twelveHeld ({ on (oneSecond, 72), on (oneSecond, 72) }),
      oneSecond + 4800,
      range (61, 72),
      range (61, 72),
      {} },
    { "a note-off during the steal fade starts the new note released",
      twelveHeld ({ on (oneSecond, 72), off (oneSecond + 10, 72) }),
      oneSecond + 1200,
      range (61, 72),
      range (61, 71),
      {} },
    { "the sustain pedal holds notes through their note-offs",
      { cc (0, 64, 127), on (0, 60), off (oneSecond / 5, 60) },
      oneSecond / 2,
      { 60 },
      { 60 },
      {} },
    { "pedal up closes the gates of released keys only",
      { cc (0, 64, 127), on (0, 60), on (0, 62), off (oneSecond / 5, 60), cc (oneSecond * 2 / 5, 64, 0) },
      oneSecond / 2,
      { 60, 62 },
      { 62 },
      {} },
    { "controller 123 releases even held keys",
      { on (0, 60), on (0, 64), cc (oneSecond * 3 / 10, 123, 0) },
      oneSecond / 2,
      { 60, 64 },
      {},
      {} },
    { "controller 120 frees every voice at once",
      { on (0, 60), on (0, 64), cc (0, 64, 127), cc (oneSecond * 3 / 10, 120, 0), off (oneSecond * 3 / 10, 60) },
      oneSecond * 3 / 10 + 1,
      {},
      {},
      std::vector<int> {} },
    { "the sympathetic strings follow the last six notes",
      { on (0, 60), on (100, 61), on (200, 62), on (300, 63), on (400, 64), on (500, 65), on (oneSecond / 2, 66) },
      2 * oneSecond,
      range (60, 66),
      range (60, 66),
      range (61, 66) },
    { "repeating one of the last six notes only refreshes its string",
      { on (0, 60), on (100, 61), on (200, 62), on (300, 63), on (400, 64), on (500, 65), on (600, 60), on (oneSecond / 2, 67) },
      2 * oneSecond,
      range (60, 65, {}, { 67 }),
      range (60, 65, {}, { 67 }),
      range (60, 67, { 61, 66 }) },
};
} // namespace

TEST (NoteHandling, ScriptsLeaveTheExpectedVoices)
{
    for (const auto& c : scriptCases)
    {
        SCOPED_TRACE (c.name);
        PlayingProcessor player;
        player.set ("bloom", 0.05f);
        player.render (c.length, c.events);

        EXPECT_EQ (player.soundingNotes(), c.sounding);
        EXPECT_EQ (gatedNotes (player.engine()), c.gated);
        if (c.sympathetic)
        {
            EXPECT_EQ (sympatheticNotes (player.engine()), *c.sympathetic);
        }
    }
}

TEST (NoteHandling, AllSoundOffSilencesTheStringsAtOnce)
{
    PlayingProcessor player;
    player.set ("air", 0.0f);
    // The tone filter keeps its state through the reset by design; without the reverb its last
    // few samples leave no tail.
    player.set ("space", 0.0f);
    player.set ("bloom", 0.05f);

    juce::AudioBuffer<float> out;
    const int64_t stop = oneSecond / 2;
    player.render (oneSecond, { on (0, 48), on (0, 55), on (0, 64), cc (stop, 120, 0) }, &out);

    EXPECT_GT (out.getMagnitude (static_cast<int> (stop) - 4800, 4800), 0.01f);
    // The tone filter's last few samples die out within a millisecond or two.
    EXPECT_LT (out.getMagnitude (static_cast<int> (stop) + 480, static_cast<int> (oneSecond - stop) - 480), 1.0e-4f);
    EXPECT_TRUE (player.soundingNotes().empty());
}

TEST (NoteHandling, RenderingBeforePreparationIsSilent)
{
    quillane::QuillaneProcessor processor;
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (0, 10, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);

    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (NoteHandling, TruncatedMessagesAreIgnored)
{
    // A note-on or controller without its data bytes must not read past the message.
    PlayingProcessor player;
    auto& engine = player.engine();
    const uint8_t noteOnWithoutVelocity[] = { 0x90, 60 };
    const uint8_t controllerWithoutValue[] = { 0xB0, 120 };
    const uint8_t statusOnly[] = { 0x80 };

    engine.handleMidi (noteOnWithoutVelocity, 2);
    engine.handleMidi (controllerWithoutValue, 2);
    engine.handleMidi (statusOnly, 1);
    EXPECT_TRUE (player.soundingNotes().empty());

    const uint8_t noteOn[] = { 0x9F, 60, 127 };
    engine.handleMidi (noteOn, 3);
    EXPECT_EQ (player.soundingNotes(), std::vector<int> { 60 });
    EXPECT_EQ (engine.voices[0].velocity, 1.0f);
}

TEST (NoteHandling, ANoteStartedOnAVoiceCancelsItsPendingSteal)
{
    // Voice 0 was being stolen for 72, but its old note has gone quiet, so the next note starts
    // on it at once; the pending 72 must not take the voice over from it when the fade ends.
    PlayingProcessor player;
    auto& engine = player.engine();
    for (int i = 0; i < 12; ++i)
        engine.noteOn (60 + i, 0.8f);
    auto& stolen = engine.voices[0];
    stolen.held = false;
    stolen.pendingNote = 72;
    stolen.pendingHeld = true;
    stolen.fadeCounter = stolen.fadeLength = 8;
    stolen.energy = 0.0f;

    engine.noteOn (80, 0.8f);
    player.render (64);

    EXPECT_EQ (stolen.note, 80);
    EXPECT_EQ (stolen.pendingNote, -1);
    EXPECT_TRUE (stolen.gate);
}
