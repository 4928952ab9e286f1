// The engine driven hard: every rate and block size, notes, pedal and every parameter moving
// between blocks. Nothing that leaves it may be NaN, infinite or denormal.
#include "PlayingProcessor.h"
#include "sources/AudioFixtures.h"

#include "sources/SampleData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
/** Notes, chords past twelve voices, the pedal and the three controllers, over half a second. */
std::vector<TimedEvent> busyScript (double rate)
{
    auto at = [rate] (double seconds) { return static_cast<int64_t> (seconds * rate); };
    std::vector<TimedEvent> events;
    for (int i = 0; i < 16; ++i)
        events.push_back (on (at (0.01 * i), 24 + 6 * i, 20 + 7 * i, 1 + i));
    events.push_back (cc (at (0.1), 64, 127));
    for (int i = 0; i < 16; i += 2)
        events.push_back (off (at (0.12), 24 + 6 * i));
    events.push_back (on (at (0.15), 127, 127));
    events.push_back (on (at (0.15), 0, 1));
    events.push_back (cc (at (0.2), 64, 0));
    events.push_back (cc (at (0.25), 123, 0));
    for (int i = 0; i < 12; ++i)
        events.push_back (on (at (0.3), 40 + i, 127));
    events.push_back (cc (at (0.38), 120, 0));
    for (int i = 0; i < 6; ++i)
        events.push_back (on (at (0.4), 90 + i, 100));
    return events;
}

struct Automation
{
    juce::Random random { 1234 };

    /** Moves every parameter, now and then to its very ends. */
    void apply (PlayingProcessor& player)
    {
        for (auto* parameter : player.processor->getParameters())
        {
            const float r = random.nextFloat();
            const float value = r < 0.1f ? 0.0f : (r > 0.9f ? 1.0f : random.nextFloat());
            parameter->setValueNotifyingHost (value);
        }
    }
};

const char* firstBadSample (const juce::AudioBuffer<float>& block)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float x = block.getSample (c, i);
            if (std::isnan (x))
                return "NaN";
            if (std::isinf (x))
                return "Inf";
            if (std::fpclassify (x) == FP_SUBNORMAL)
                return "denormal";
        }
    return nullptr;
}
} // namespace

TEST (RenderSafety, NoNaNInfOrDenormalAtAnyRateOrBlockSize)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int blockSize : { 1, 32, 64, 512, 1024 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
            PlayingProcessor player (rate, blockSize);
            Automation automation;
            // Per-note variation on every parameter that can vary.
            auto& vary = player.processor->getVary();
            for (int i = 0; i < vary.numEntries(); ++i)
                vary.setRange (i, 0.5f);

            const auto events = busyScript (rate);
            const auto total = static_cast<int64_t> (0.5 * rate);
            // Automating every single-sample block would only test the parameter listeners.
            const int automateEvery = std::max (1, 64 / blockSize);
            int blocks = 0;
            float peak = 0.0f;

            while (player.now < total)
            {
                if (blocks++ % automateEvery == 0)
                    automation.apply (player);
                player.render (blockSize, events);
                if (const char* bad = firstBadSample (player.block))
                    FAIL() << bad << " in the block at sample " << player.now - blockSize;
                peak = std::max (peak, player.block.getMagnitude (0, player.block.getNumSamples()));
            }

            // Sound, and bounded by the output stage: an engine putting out zeros (or running
            // away) would pass the checks above.
            EXPECT_GT (peak, 0.01f);
            EXPECT_LE (peak, 1.0f);
        }
    }
}

TEST (RenderSafety, AWindOfAbsurdValuesNeverLeavesTheEngineNonFinite)
{
    // The sample handed to the engine directly, past the loader that would limit it: whatever
    // overflows inside must neither reach the output nor stay in the strings and filters.
    const auto cases = fixtures::damagedFloatWinds();

    for (const bool lanes : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (lanes ? ", strings in lanes" : ", strings one by one"));
            PlayingProcessor player;
            player.engine().laneRendering = lanes;

            auto wind = std::make_shared<ambient::SampleData>();
            wind->buffer.setSize (2, 96000);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < wind->buffer.getNumSamples(); ++i)
                    wind->buffer.setSample (ch, i, c.signal (ch, i));
            wind->sampleRate = 48000.0;
            wind->buildOverview();
            auto& picker = player.processor->getSourcePicker();
            picker.sampleSlot.set (wind);

            // The loop is the whole sample: it passes the click three times while the note rings.
            juce::AudioBuffer<float> damaged;
            player.render (216000, { on (0, 60) }, &damaged);
            EXPECT_STREQ (firstBadSample (damaged), nullptr);

            // A built-in wind and a new note: the instance plays on, at its usual level.
            picker.setInternal ("builtin:2");
            const auto now = player.now;
            juce::AudioBuffer<float> after;
            player.render (48000, { cc (now, 123, 0), on (now + 4800, 67) }, &after);
            EXPECT_STREQ (firstBadSample (after), nullptr);
            EXPECT_GT (after.getMagnitude (24000, 24000), 0.01f) << "the next note sounds";
        }
    }
}
