// The strings rendered in SIMD lanes against the same strings rendered one by one: every case of
// the engine's rendering table must come out the same, bit for bit, on both paths.
#include "RenderCases.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
struct Comparison
{
    int64_t differing = 0;
    int64_t firstDifference = -1;
    float peak = 0.0f;
};

Comparison compare (const juce::AudioBuffer<float>& lanes, const juce::AudioBuffer<float>& oneByOne)
{
    Comparison result;
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < lanes.getNumSamples(); ++i)
        {
            const float a = lanes.getSample (c, i), b = oneByOne.getSample (c, i);
            result.peak = std::max (result.peak, std::abs (a));
            if (std::memcmp (&a, &b, sizeof (float)) != 0)
            {
                ++result.differing;
                if (result.firstDifference < 0 || i < result.firstDifference)
                    result.firstDifference = i;
            }
        }
    }
    return result;
}

class LaneRendering : public ::testing::TestWithParam<enginetest::RenderCase>
{
};

TEST_P (LaneRendering, GivesTheSamplesOfTheOneByOnePath)
{
    const auto& c = GetParam();
    const auto lanes = enginetest::renderCase (c, true);
    const auto oneByOne = enginetest::renderCase (c, false);

    ASSERT_EQ (lanes.getNumSamples(), oneByOne.getNumSamples());
    ASSERT_EQ (lanes.getNumSamples(), static_cast<int> (c.seconds * c.sampleRate));
    const auto result = compare (lanes, oneByOne);
    EXPECT_EQ (result.differing, 0) << "first at sample " << result.firstDifference;
    EXPECT_GT (result.peak, 0.001f) << "the case should make sound";
}

INSTANTIATE_TEST_SUITE_P (EveryCase, LaneRendering, ::testing::ValuesIn (enginetest::renderCases()), [] (const auto& test) { return testnames::fromText (test.param.name); });

/** A fault in the lanes must show: the comparison sees one string of one voice a sample late. */
TEST (LaneRendering, ComparisonSeesASingleStringOutOfStep)
{
    enginetest::RenderCase c;
    c.name = "probe";
    c.seconds = 0.5;
    c.events = enginetest::chord (0);
    const auto oneByOne = enginetest::renderCase (c, false);

    enginetest::PlayingProcessor p (c.sampleRate, c.blockSize);
    juce::AudioBuffer<float> lanes;
    p.render (c.blockSize, c.events, &lanes);
    auto& string = p.engine().voices[5].strings[1];
    string.writeIndex[0] = string.writeIndex[1] = (string.writeIndex[0] + 1) & quillane::WaveguideString::lineMask;
    p.render (static_cast<int64_t> (c.seconds * c.sampleRate) - c.blockSize, c.events, &lanes);

    const auto result = compare (lanes, oneByOne);
    EXPECT_GT (result.differing, 1000);
    EXPECT_GE (result.firstDifference, c.blockSize) << "nothing differs before the fault";
}
} // namespace

namespace
{
/** How many string groups the lanes ran in the last chunk of a block. */
int groupsAfter (enginetest::PlayingProcessor& p, int64_t samples, const std::vector<enginetest::TimedEvent>& events)
{
    p.render (samples, events);
    return p.engine().lanes.numGroups;
}

TEST (LaneRendering, SilentAndFreeStringsAreLeftOut)
{
    // Twelve notes on the Fifth course fill nine groups of four, the six sympathetic strings two.
    {
        enginetest::PlayingProcessor p;
        p.set ("course", 3.0f);
        EXPECT_EQ (groupsAfter (p, 4800, enginetest::chord (0)), 9 + 2);
    }

    // One note: its three strings (one group per string, the other lanes empty) and one
    // sympathetic string; free voices cost nothing.
    {
        enginetest::PlayingProcessor p;
        p.set ("course", 3.0f);
        EXPECT_EQ (groupsAfter (p, 4800, { enginetest::on (0, 60) }), 3 + 1);
    }

    // No wind and no noise: the strings of six new notes and the six sympathetic strings they
    // tune are cleared and undriven, so none runs; once the noise comes up all do (two quads of
    // voices, three groups each, and two of sympathetic strings).
    {
        enginetest::PlayingProcessor p;
        p.processor->getSourcePicker().setInternal ("none");
        p.set ("noise", 0.0f);
        p.set ("course", 3.0f);
        std::vector<enginetest::TimedEvent> six;
        for (int i = 0; i < 6; ++i)
            six.push_back (enginetest::on (i, 50 + 3 * i));
        EXPECT_EQ (groupsAfter (p, 4800, six), 0);
        p.set ("noise", 30.0f);
        EXPECT_EQ (groupsAfter (p, 4800, {}), 2 * 3 + 2);
    }
}
} // namespace
