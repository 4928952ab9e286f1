// Per-note variation as the instrument sees it: vary ranges, the block draw that the first note-on
// of a block makes, and the effective values the engine reads.
#include "engine/ParameterLayout.h"
#include "engine/QuillaneProcessor.h"
#include "processor/BaseProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace
{
constexpr int firstFloatIndex = 2; // "body" and "course" come first and are choices
constexpr int samplesPerBlock = 64;
constexpr float twoPow23 = 8388608.0f;

int indexOf (const char* id)
{
    for (int i = 0; i < quillane::numParameters; ++i)
        if (juce::String (quillane::parameterIds[i]) == id)
            return i;
    return -1;
}

/** The real instrument, driven block by block with a stereo buffer and a MIDI buffer. HOME is the
    test process's scratch folder (support/ScratchHome.cpp): the instrument never looks into the
    user's own folders. */
class VaryThroughTheInstrument : public ::testing::Test
{
protected:
    VaryThroughTheInstrument() { processor.prepareToPlay (48000.0, samplesPerBlock); }

    void render (const juce::MidiBuffer& midi = {})
    {
        juce::AudioBuffer<float> buffer (2, samplesPerBlock);
        juce::MidiBuffer copy (midi);
        processor.processBlock (buffer, copy);
    }

    void setPlain (const char* id, float plain)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    float raw (int i) const { return processor.rawValueAt (i)->load(); }
    float effective (int i) const { return processor.effectiveValueAt (i)->load(); }

    std::vector<float> blockDraw() const
    {
        std::vector<float> draw;
        for (int i = 0; i < quillane::numParameters; ++i)
            draw.push_back (processor.blockDrawOffset (i));
        return draw;
    }

    std::vector<float> shownDraw()
    {
        std::vector<float> draw;
        for (int i = 0; i < quillane::numParameters; ++i)
            draw.push_back (vary().getShownOffset (i));
        return draw;
    }

    /** The offsets the note handling drew for the voice playing `note`. */
    std::vector<float> voiceDraw (int note)
    {
        for (const auto& v : processor.getEngine().voices)
            if (v.note == note)
                return { v.draw.offsets, v.draw.offsets + quillane::numParameters };
        return {};
    }

    VaryEngine& vary() { return processor.getVary(); }

    void setRangeOnEveryFloatParameter (float range)
    {
        for (int i = firstFloatIndex; i < quillane::numParameters; ++i)
            vary().setRange (i, range);
    }

    quillane::QuillaneProcessor processor;
};

juce::MidiBuffer noteOns (std::initializer_list<std::pair<int, juce::uint8>> notesAndVelocities)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (auto [note, velocity] : notesAndVelocities)
        midi.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, velocity), position += 7);
    return midi;
}

uint32_t nextXorshiftState (uint32_t s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

/** The state that xorshift turns into `s`: each step x ^= x << k (or >> k) is undone by
    applying it again until the shifted bits run out. */
uint32_t previousState (uint32_t s)
{
    auto undoLeft = [] (uint32_t y, int k) { uint32_t x = y; for (int i = 0; i < 32 / k + 1; ++i) x = y ^ (x << k); return x; };
    auto undoRight = [] (uint32_t y, int k) { uint32_t x = y; for (int i = 0; i < 32 / k + 1; ++i) x = y ^ (x >> k); return x; };
    return undoLeft (undoRight (undoLeft (s, 5), 17), 13);
}

/** The generator state after a draw, rebuilt from its offsets: each offset gives the top 24
    bits of one state, and only one choice of the low 8 bits of the first state leads on to all
    the others. */
std::optional<uint32_t> stateAfterDraw (const std::vector<float>& offsets)
{
    std::vector<uint32_t> top;
    for (float offset : offsets)
        top.push_back (static_cast<uint32_t> ((offset + 1.0f) * twoPow23));

    std::optional<uint32_t> found;
    for (uint32_t low = 0; low < 256; ++low)
    {
        uint32_t s = (top[0] << 8) | low;
        bool matches = true;
        for (size_t j = 1; j < top.size() && matches; ++j)
        {
            s = nextXorshiftState (s);
            matches = (s >> 8) == top[j];
        }
        if (matches)
        {
            if (found)
                return std::nullopt; // ambiguous
            found = s;
        }
    }
    return found;
}

/** The offsets that the next draw of `count` ranged parameters gives from `state`. */
std::vector<float> nextDraw (uint32_t& state, size_t count)
{
    std::vector<float> offsets;
    for (size_t i = 0; i < count; ++i)
    {
        state = nextXorshiftState (state);
        offsets.push_back (static_cast<float> (state >> 8) / twoPow23 - 1.0f);
    }
    return offsets;
}

std::vector<float> floatPart (const std::vector<float>& draw)
{
    return { draw.begin() + firstFloatIndex, draw.end() };
}

/** The varied value worked out from the parameter's range, in double precision. */
double expectedVaried (const juce::NormalisableRange<float>& r, double plain, double range, double offset)
{
    const double start = r.start, end = r.end, skew = r.skew;
    const double p = std::pow ((juce::jlimit (start, end, plain) - start) / (end - start), skew);
    const double n = juce::jlimit (0.0, 1.0, p + offset * range);
    return start + (end - start) * (n > 0.0 ? std::exp (std::log (n) / skew) : 0.0);
}
} // namespace

//==============================================================================
TEST_F (VaryThroughTheInstrument, WithoutRangesEveryEffectiveValueIsTheRawValue)
{
    setPlain ("decay", 12.0f);
    setPlain ("tune", -3.5f);
    setPlain ("body", 2.0f);

    juce::MidiBuffer busy = noteOns ({ { 60, 100 }, { 64, 0 }, { 67, 127 }, { 72, 1 } });
    busy.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 40);
    busy.addEvent (juce::MidiMessage::noteOff (1, 60), 50);

    for (const auto& midi : { busy, juce::MidiBuffer(), noteOns ({ { 30, 90 } }) })
    {
        render (midi);
        EXPECT_EQ (vary().activeCount.load(), 0);
        for (int i = 0; i < quillane::numParameters; ++i)
        {
            EXPECT_EQ (effective (i), raw (i)) << quillane::parameterIds[i];
            EXPECT_EQ (processor.blockDrawOffset (i), 0.0f);
            EXPECT_EQ (vary().getShownOffset (i), 0.0f) << "nothing was drawn";
        }
    }

    // A range that is set, drawn and then removed leaves no offset behind.
    vary().setRange (indexOf ("decay"), 0.4f);
    render (noteOns ({ { 60, 100 } }));
    ASSERT_NE (effective (indexOf ("decay")), raw (indexOf ("decay")));
    vary().setRange (indexOf ("decay"), 0.0f);
    render();
    for (int i = 0; i < quillane::numParameters; ++i)
    {
        EXPECT_EQ (effective (i), raw (i)) << quillane::parameterIds[i];
        EXPECT_EQ (processor.blockDrawOffset (i), 0.0f);
    }
}

TEST_F (VaryThroughTheInstrument, OnlyTheFirstNoteOnOfABlockDrawsAndLaterBlocksKeepItsOffsets)
{
    setRangeOnEveryFloatParameter (0.3f);
    const size_t ranged = quillane::numParameters - firstFloatIndex;

    render (noteOns ({ { 60, 100 } }));
    const auto first = blockDraw();
    auto state = stateAfterDraw (floatPart (first));
    ASSERT_TRUE (state.has_value()) << "the offsets are not one run of the block generator";
    // The block draws first; then each note-on draws for its voice, and the knobs are shown
    // the draw made last.
    EXPECT_EQ (shownDraw(), voiceDraw (60)) << "the knobs are shown the last note's draw";

    // Two note-ons: one draw, the next in the generator's sequence.
    render (noteOns ({ { 62, 80 }, { 65, 90 } }));
    const auto second = blockDraw();
    EXPECT_EQ (floatPart (second), nextDraw (*state, ranged));
    const auto shownAfterSecond = voiceDraw (65);
    EXPECT_EQ (shownDraw(), shownAfterSecond);

    std::vector<float> effectiveAfterSecond;
    for (int i = 0; i < quillane::numParameters; ++i)
        effectiveAfterSecond.push_back (effective (i));

    // No note-on, then only velocity-0 note-ons and other messages: nothing is drawn.
    juce::MidiBuffer quietNotes = noteOns ({ { 62, 0 }, { 65, 0 } });
    quietNotes.addEvent (juce::MidiMessage::noteOff (1, 62, 0.5f), 30);
    quietNotes.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 31);
    for (const auto& midi : { juce::MidiBuffer(), quietNotes })
    {
        render (midi);
        EXPECT_EQ (blockDraw(), second);
        EXPECT_EQ (shownDraw(), shownAfterSecond);
        for (int i = 0; i < quillane::numParameters; ++i)
            EXPECT_EQ (effective (i), effectiveAfterSecond[size_t (i)]) << quillane::parameterIds[i];
    }

    // A velocity-0 note-on before a real one: the real one draws, once.
    render (noteOns ({ { 70, 0 }, { 71, 64 } }));
    EXPECT_EQ (floatPart (blockDraw()), nextDraw (*state, ranged));
}

TEST_F (VaryThroughTheInstrument, EffectiveValuesAreTheRawValuesMovedByRangeTimesOffset)
{
    setPlain ("decay", 5.0f);
    setPlain ("tune", 4.0f);
    setPlain ("bright", 97.0f);
    vary().setRange (indexOf ("decay"), 0.2f);
    vary().setRange (indexOf ("tune"), 0.5f);
    vary().setRange (indexOf ("bright"), 0.45f);

    auto* parameters = &processor.getParameterState();
    for (int block = 0; block < 20; ++block)
    {
        render (noteOns ({ { 48 + block, 100 } }));
        for (const char* id : { "decay", "tune", "bright" })
        {
            const int i = indexOf (id);
            const auto& range = parameters->getParameter (id)->getNormalisableRange();
            EXPECT_NEAR (effective (i), expectedVaried (range, raw (i), vary().getRange (i), processor.blockDrawOffset (i)), 1e-5 * (range.end - range.start))
                << id << " in block " << block;
        }
        // Parameters without a range are not moved.
        EXPECT_EQ (effective (indexOf ("size")), raw (indexOf ("size")));
    }

    // A change between blocks is heard at once with the block's offset.
    setPlain ("decay", 20.0f);
    const int decay = indexOf ("decay");
    EXPECT_NEAR (effective (decay),
                 expectedVaried (parameters->getParameter ("decay")->getNormalisableRange(), 20.0, 0.2, processor.blockDrawOffset (decay)),
                 1e-4);
}

TEST_F (VaryThroughTheInstrument, SkewedParametersVaryInNormalisedUnits)
{
    // (raw, range, offset) -> effective, worked out by hand from the ranges' skew: "decay"
    // 0.3..30 s with 5 s at mid-travel, "tune" -12..12 st with -1 st at mid-travel.
    struct Case
    {
        const char* id;
        float raw, range, offset, effective;
    };
    const Case cases[] = {
        { "decay", 5.0f, 0.25f, 0.5f, 8.808487f }, // 0.5 + 0.125
        { "decay", 5.0f, 0.5f, -1.0f, 0.3f }, // down to the minimum exactly
        { "decay", 0.7108514f, 0.5f, -1.0f, 0.3f }, // normalised 0.2 - 0.5 clamps to 0, not -0.3
        { "decay", 5.0f, 0.5f, 0.99f, 29.60667f },
        { "decay", 30.0f, 0.3f, 0.5f, 30.0f }, // clamped at the top
        { "decay", 8.0f, 0.1f, -0.5f, 6.414029f },
        { "decay", 50.0f, 0.1f, -0.5f, 26.21238f }, // a raw value beyond the range is snapped first
        { "decay", 12.0f, 0.5f, -0.5f, 3.946931f },
        { "decay", 1.0f, 0.05f, -0.75f, 0.7494278f },
        { "decay", 8.0f, 0.0f, 0.7f, 8.0f }, // no range: untouched
        { "decay", 8.0f, 0.4f, 0.0f, 8.0f }, // no offset: untouched
        { "tune", 0.0f, 0.2f, 0.5f, 2.527922f },
        { "tune", -1.0f, 0.5f, -1.0f, -12.0f },
        { "tune", -1.0f, 0.125f, 0.5f, 0.5593287f },
        { "tune", 12.0f, 0.25f, -0.75f, 6.998297f },
        { "tune", -12.0f, 0.1f, 0.3f, -11.53638f },
        { "tune", 6.0f, 0.5f, 1.0f - 1.0f / twoPow23, 12.0f }, // the largest offset a draw gives
    };

    for (const auto& c : cases)
    {
        const int i = indexOf (c.id);
        vary().setRange (i, c.range);
        float draw[qm::vary::maxParameters] {};
        draw[i] = c.offset;
        EXPECT_NEAR (vary().applyOffset (i, c.raw, draw), c.effective, 2e-5f * std::abs (c.effective) + 1e-6f)
            << c.id << " raw " << c.raw << " range " << c.range << " offset " << c.offset;
    }
}

TEST_F (VaryThroughTheInstrument, BodyAndCourseNeverVary)
{
    setPlain ("body", 2.0f);
    setPlain ("course", 3.0f);
    for (int i = 0; i < quillane::numParameters; ++i)
        vary().setRange (i, 0.5f);

    EXPECT_EQ (vary().indexOfParameter ("body"), -1);
    EXPECT_EQ (vary().indexOfParameter ("course"), -1);
    EXPECT_EQ (vary().getRange (indexOf ("body")), 0.0f);
    EXPECT_EQ (vary().getRange (indexOf ("course")), 0.0f);
    EXPECT_EQ (vary().activeCount.load(), quillane::numParameters - 2);

    for (int block = 0; block < 10; ++block)
    {
        render (noteOns ({ { 40 + block, 110 } }));
        for (const char* id : { "body", "course" })
        {
            EXPECT_EQ (effective (indexOf (id)), raw (indexOf (id))) << id;
            EXPECT_EQ (processor.blockDrawOffset (indexOf (id)), 0.0f) << id;
        }
    }

    // A note's own draw leaves them alone too, while the float settings move up from the raw
    // value (the block's own draw may have moved the effective value either way).
    qm::vary::Draw draw;
    std::fill (std::begin (draw.offsets), std::end (draw.offsets), 0.75f);
    quillane::Settings varied;
    processor.readSettings (varied, &draw);
    EXPECT_EQ (varied.body, 2);
    EXPECT_EQ (varied.course, 3);
    EXPECT_GT (varied.decay, raw (indexOf ("decay")));
}

TEST_F (VaryThroughTheInstrument, RangesAreKeptWithinZeroToAHalf)
{
    const int decay = indexOf ("decay");
    struct Case
    {
        float set, stored;
    };
    for (const auto& c : { Case { 0.8f, 0.5f }, Case { -0.1f, 0.0f }, Case { 0.25f, 0.25f }, Case { NAN, 0.0f }, Case { INFINITY, 0.0f }, Case { 0.5f, 0.5f } })
    {
        vary().setRange (decay, c.set);
        EXPECT_EQ (vary().getRange (decay), c.stored) << c.set;
        EXPECT_EQ (vary().activeCount.load(), c.stored > 0.0f ? 1 : 0) << c.set;
    }
}

//==============================================================================
namespace
{
/** The instrument's state with the "VARY" child's attributes replaced, as a host blob. */
juce::MemoryBlock stateWithVary (juce::AudioProcessor& processor, const juce::StringPairArray& attributes)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    auto* varyXml = xml->getChildByName ("VARY");
    varyXml->removeAllAttributes();
    for (const auto& key : attributes.getAllKeys())
        varyXml->setAttribute (key, attributes[key]);

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}
} // namespace

TEST_F (VaryThroughTheInstrument, AStoredRangeThatIsNoFiniteNumberReadsAsZero)
{
    struct Case
    {
        const char* text;
        float range;
    };
    const Case cases[] = {
        { "0.25", 0.25f },
        { "0.8", 0.5f },
        { "-0.1", 0.0f },
        { "nan", 0.0f },
        { "inf", 0.0f },
        { "-inf", 0.0f },
        { "1e999", 0.0f },
        { "1e300", 0.5f },
        { "bogus", 0.0f },
    };

    const int decay = indexOf ("decay");
    for (const auto& c : cases)
    {
        vary().setRange (decay, 0.1f);
        juce::StringPairArray attributes;
        attributes.set ("decay", c.text);
        attributes.set ("notAParameter", "0.3");
        const auto blob = stateWithVary (processor, attributes);
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

        EXPECT_EQ (vary().getRange (decay), c.range) << c.text;
        EXPECT_EQ (vary().activeCount.load(), c.range > 0.0f ? 1 : 0) << c.text;

        // Whatever was stored, the audio thread only ever sees finite values.
        render (noteOns ({ { 60, 100 } }));
        for (int i = 0; i < quillane::numParameters; ++i)
            EXPECT_TRUE (std::isfinite (effective (i))) << c.text << " " << quillane::parameterIds[i];
    }
}

TEST_F (VaryThroughTheInstrument, TheRateIndexIsKeptWithinItsChoices)
{
    struct Case
    {
        const char* text; // nullptr: no "qm_rate" at all
        int rate;
    };
    const Case cases[] = {
        { "5", 5 },
        { "-3", 0 },
        { "99", 16 },
        { nullptr, 13 },
        { "16", 16 },
        { "0", 0 },
        { "nan", 13 },
        { "inf", 13 },
        { "1e12", 16 },
        { "-1e12", 0 },
    };

    for (const auto& c : cases)
    {
        juce::StringPairArray attributes;
        if (c.text != nullptr)
            attributes.set ("qm_rate", c.text);
        const auto blob = stateWithVary (processor, attributes);
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_EQ (vary().rateIndex.load(), c.rate) << (c.text != nullptr ? c.text : "absent");
    }

    // The default rate is not written; any other is, and ranges round-trip through the state.
    vary().rateIndex = 13;
    vary().setRange (indexOf ("air"), 0.375f);
    juce::ValueTree state ("PARAMS");
    vary().writeVaryState (state);
    const auto written = state.getChildWithName ("VARY");
    EXPECT_FALSE (written.hasProperty ("qm_rate"));
    EXPECT_EQ (written.getNumProperties(), 1);
    EXPECT_EQ (static_cast<double> (written.getProperty ("air")), 0.375);

    vary().rateIndex = 4;
    vary().writeVaryState (state);
    EXPECT_EQ (state.getNumChildren(), 1) << "the old child is replaced";
    vary().readVaryState (state.getChildWithName ("VARY"));
    EXPECT_EQ (vary().rateIndex.load(), 4);
    EXPECT_EQ (vary().getRange (indexOf ("air")), 0.375f);

    vary().readVaryState (juce::ValueTree());
    EXPECT_EQ (vary().rateIndex.load(), 13);
    EXPECT_EQ (vary().activeCount.load(), 0);
}

//==============================================================================
namespace
{
/** A processor with one parameter of every kind, and optionally more than the vary engine holds. */
struct MixedProcessor : ambient::BaseProcessor
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout (int extraFloats)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 3));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "hold", 1 }, "Hold", false));
        l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, "Shape", juce::StringArray { "A", "B", "C" }, 1));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "amount", 1 }, "Amount", 0.0f, 1.0f, 0.5f));
        for (int i = 0; i < extraFloats; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "extra" + juce::String (i), 1 }, "Extra", 0.0f, 1.0f, 0.5f));
        return l;
    }

    explicit MixedProcessor (int extraFloats = 0) : BaseProcessor (layout (extraFloats), "tagline", 0xff000000, {}, 1.0) {}

    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    void render (const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, samplesPerBlock);
        juce::MidiBuffer copy (midi);
        processBlock (buffer, copy);
    }
};
} // namespace

TEST (VaryEngine, IntegerParametersVaryInWholeStepsAndSwitchesNeverVary)
{
    MixedProcessor processor;
    auto& vary = processor.getVary();
    EXPECT_EQ (vary.indexOfParameter ("hold"), -1);
    EXPECT_EQ (vary.indexOfParameter ("shape"), -1);
    ASSERT_EQ (vary.indexOfParameter ("steps"), 0);

    for (int i = 0; i < 4; ++i)
        vary.setRange (i, 0.5f);
    EXPECT_EQ (vary.activeCount.load(), 2) << "only the integer and the float can vary";

    std::set<float> seen;
    for (int block = 0; block < 64; ++block)
    {
        processor.render (noteOns ({ { 60, 100 } }));
        const float steps = processor.effectiveValueAt (0)->load();
        EXPECT_EQ (steps, std::round (steps)) << "block " << block;
        EXPECT_GE (steps, 0.0f);
        EXPECT_LE (steps, 10.0f);
        seen.insert (steps);
        EXPECT_EQ (processor.effectiveValueAt (1)->load(), processor.rawValueAt (1)->load());
        EXPECT_EQ (processor.effectiveValueAt (2)->load(), processor.rawValueAt (2)->load());
    }
    EXPECT_GT (seen.size(), 3u) << "the integer does vary";

    // 3 of 0..10 is 0.3; moved by 0.5 x 0.14 it is 3.7 or 2.3 steps.
    float draw[qm::vary::maxParameters] {};
    draw[0] = 0.14f;
    EXPECT_EQ (vary.applyOffset (0, 3.0f, draw), 4.0f);
    draw[0] = -0.14f;
    EXPECT_EQ (vary.applyOffset (0, 3.0f, draw), 2.0f);
}

TEST (VaryEngine, ParametersPastTheFirst256NeverVary)
{
    MixedProcessor processor (256);
    auto& vary = processor.getVary();
    ASSERT_EQ (vary.numEntries(), 260);

    EXPECT_EQ (vary.indexOfParameter ("extra251"), 255);
    EXPECT_EQ (vary.indexOfParameter ("extra252"), -1);

    for (int i = 0; i < vary.numEntries(); ++i)
        vary.setRange (i, 0.5f);
    EXPECT_EQ (vary.activeCount.load(), 254) << "255 of the first 256 minus the switch and the choice";

    processor.render (noteOns ({ { 60, 100 } }));
    EXPECT_NE (processor.blockDrawOffset (255), 0.0f);
    for (int i = 256; i < 260; ++i)
    {
        EXPECT_EQ (processor.effectiveValueAt (i)->load(), processor.rawValueAt (i)->load()) << i;
        EXPECT_EQ (vary.getRange (i), 0.0f);
        EXPECT_EQ (vary.getShownOffset (i), 0.0f);
    }
}

TEST (VaryEngine, DrawsFollowTheGeneratorAndSkipParametersWithoutRange)
{
    MixedProcessor processor (4);
    auto& vary = processor.getVary();
    const int amount = vary.indexOfParameter ("amount");
    const int last = vary.indexOfParameter ("extra3");
    vary.setRange (amount, 0.2f);
    vary.setRange (last, 0.2f);

    uint32_t state = 0x12345678u, expected = state;
    float out[qm::vary::maxParameters];
    std::fill (std::begin (out), std::end (out), 9.0f);
    vary.drawOffsets (out, state);

    EXPECT_EQ (out[amount], nextDraw (expected, 1)[0]);
    EXPECT_EQ (out[last], nextDraw (expected, 1)[0]) << "the parameters between did not advance the generator";
    EXPECT_EQ (state, expected);
    for (int i = 0; i < vary.numEntries(); ++i)
        if (i != amount && i != last)
        {
            EXPECT_EQ (out[i], 0.0f) << i;
        }
    EXPECT_EQ (out[vary.numEntries()], 9.0f) << "entries past the table are not written";

    // The ends of a draw's span: states whose top 24 bits are all clear or all set.
    vary.setRange (last, 0.0f);
    struct End
    {
        uint32_t drawnState;
        float offset;
    };
    for (const auto& end : { End { 0x000000ffu, -1.0f }, End { 0xffffff00u, 1.0f - 1.0f / twoPow23 } })
    {
        auto before = previousState (end.drawnState);
        ASSERT_EQ (nextXorshiftState (before), end.drawnState);
        vary.drawOffsets (out, before);
        EXPECT_EQ (out[amount], end.offset);
    }
}
