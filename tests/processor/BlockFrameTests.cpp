// The frame every audio block goes through before the instrument renders.
#include "engine/ParameterLayout.h"
#include "processor/BaseProcessor.h"

#include <gtest/gtest.h>

namespace
{
/** The smallest instrument: the real parameter layout and a render hook that only counts and
    writes a marker, so the frame around it can be observed. */
struct CountingProcessor : ambient::BaseProcessor
{
    // The tests below expect three programs with "Init" at index 0, so the two entries passed
    // here, "One" and "Two", come after it and carry no parameter values.
    CountingProcessor()
        : BaseProcessor (quillane::createParameterLayout(), "tagline", 0xff000000, { { "One", {} }, { "Two", {} } }, 30.0)
    {
    }

    void prepareToPlay (double, int) override {}
    // The hook writes nothing to the buffer, so any zeros a test finds after processBlock come
    // from the frame around the hook.
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { ++renders; }

    // Counts renderBlock calls, so a test can see whether the frame reached the instrument at all.
    int renders = 0;
};

// Every channel starts at 0.5, so a channel the frame cleared reads magnitude 0 and an untouched
// one reads 0.5.
juce::AudioBuffer<float> filledBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, samples);
    return buffer;
}
} // namespace

// A stereo 64-sample buffer of 0.5 must come back silent after exactly one render. The hook writes
// nothing, so the clearing is the frame's doing.
TEST (BlockFrame, ClearsEveryOutputChannelThenRenders)
{
    CountingProcessor processor;
    auto buffer = filledBuffer (2, 64);
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.renders, 1);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (BlockFrame, SurplusChannelsBeyondTheOutputBusAreLeftToTheHost)
{
    // Channels past the processor's two outputs are not the instrument's to touch.
    CountingProcessor processor;
    // Four channels against two outputs: channels 0 and 1 are expected to be zeroed, and channel 2
    // is expected to keep its 0.5.
    auto buffer = filledBuffer (4, 32);
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.renders, 1);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 32), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 32), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (2, 0, 32), 0.5f);
}

TEST (BlockFrame, AOneChannelBufferIsClearedAndNothingRenders)
{
    CountingProcessor processor;
    // One channel falls short of the stereo output. The frame is expected to silence it, skip
    // renderBlock, and leave the queued note-on untouched.
    auto buffer = filledBuffer (1, 32);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);

    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.renders, 0);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 32), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1) << "the MIDI buffer is left as it came";
}

TEST (BlockFrame, EffectiveValuesEqualRawValuesWithoutVaryRanges)
{
    CountingProcessor processor;
    auto& state = processor.getParameterState();
    // Normalized values, not plain ones; they are set so that a changed raw value would show up if
    // effective values drifted from it.
    state.getParameter ("decay")->setValueNotifyingHost (0.8f);
    state.getParameter ("tune")->setValueNotifyingHost (0.1f);

    juce::MidiBuffer midi;
    // Twelve note-ons for notes 40 to 51 at samples 0 to 11. Channels wrap through 1 + note % 16:
    // note 40 lands on channel 9, note 47 on 16 and note 48 on 1.
    for (int note = 40; note < 52; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, 0.9f), note - 40);

    auto buffer = filledBuffer (2, 64);
    processor.processBlock (buffer, midi);

    for (int i = 0; i < quillane::numParameters; ++i)
    {
        SCOPED_TRACE (quillane::parameterIds[i]);
        // ASSERT stops this iteration before the null pointer would be dereferenced on the next
        // two lines.
        ASSERT_NE (processor.rawValueAt (i), nullptr);
        EXPECT_EQ (processor.effectiveValueAt (i)->load(), processor.rawValueAt (i)->load());
        // With no vary range set, no parameter should carry a per-block offset.
        EXPECT_EQ (processor.blockDrawOffset (i), 0.0f);
    }
}

TEST (BlockFrame, ProgramIndexOutOfRangeChangesNothing)
{
    CountingProcessor processor;
    processor.getParameterState().getParameter ("decay")->setValueNotifyingHost (0.9f);
    // The serialized state is the reference that every ignored program change must leave
    // byte-for-byte equal.
    const auto before = processor.getParameterState().copyState().createXml()->toString();

    // getNumPrograms() is the first index past the end, which is 3 here; it is tested along with
    // -1 and a far value.
    for (int index : { -1, processor.getNumPrograms(), 1000 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getCurrentPresetName(), "Init");
        EXPECT_EQ (processor.getProgramName (index), "");
    }

    EXPECT_EQ (processor.getParameterState().copyState().createXml()->toString(), before);
    // An ignored change must not push an undo step either.
    EXPECT_TRUE (processor.getHistory().empty()) << "no undo step for an ignored program change";
    EXPECT_EQ (processor.getNumPrograms(), 3);
    EXPECT_EQ (processor.getProgramName (0), "Init");
}

TEST (BlockFrame, StartsWithTheInitialRandomAmountAndName)
{
    CountingProcessor processor;
    // The expected value is 0.3f widened to double, so the stored property must be exactly the
    // float's value, not the double 0.3.
    EXPECT_EQ (static_cast<double> (processor.getParameterState().state.getProperty ("randomAmount")),
               static_cast<double> (0.3f));
    EXPECT_EQ (processor.getCurrentPresetName(), "Init");
    // Level-type controls are expected to be excluded from randomizing, while an ordinary control
    // like decay is included.
    for (auto* id : { "output", "gain", "volume", "mix" })
        EXPECT_FALSE (processor.isRandomizable (id)) << id;
    EXPECT_TRUE (processor.isRandomizable ("decay"));
}

TEST (BusLayouts, AcceptStereoOutWithNoMonoOrStereoIn)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool supported;
    };

    // Only a stereo output is accepted, fed by a disabled, mono or stereo input. Mono or surround
    // outputs, surround input and no buses at all are rejected.
    const Case cases[] = {
        { Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    CountingProcessor processor;
    for (const auto& c : cases)
    {
        // Each layout holds exactly one input bus and one output bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // The failure message names both channel sets, so the failing row is identifiable.
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}
