// Randomisation: "Random", the section dice and the source dice.
#include "processor/ProcessorTestSupport.h"

#include "processor/Randomize.h"

using namespace testsupport;

namespace
{
const juce::StringArray neverRandomised { "volume", "tune" };

// True when every normalised value lies in 0..1, with both ends allowed.
bool inRange (const std::map<juce::String, float>& values)
{
    return std::all_of (values.begin(), values.end(), [] (const auto& v) { return v.second >= 0.0f && v.second <= 1.0f; });
}

/** Counts gestures, which the host records like a user's moves. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    // Only gesture starts are counted, so a begin and end pair adds one.
    void parameterGestureChanged (int, bool starting) override { starts += starting ? 1 : 0; }

    juce::AudioProcessor& processor;
    int starts = 0;
};
/** The smallest processor owning one switch: parameters send gestures only through a processor. */
struct SwitchProcessor final : ambient::BaseProcessor
{
    SwitchProcessor() : ambient::BaseProcessor (layout(), "", 0, {}, 0.0) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        // The layout holds one boolean parameter, "on", off by default, at version 1.
        parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", false));
        return parameters;
    }

    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};
} // namespace

TEST (Randomize, AmountZeroChangesNothingButStillSendsGestures)
{
    quillane::QuillaneProcessor p;
    p.setCurrentProgram (4);
    const auto before = normalisedValues (p);
    // The history size is compared afterwards, so a roll that changes nothing must add no entry.
    const auto entries = p.getHistory().size();
    p.setRandomAmount (0.0f);
    GestureCounter gestures (p);

    p.randomize();
    p.randomizeSection ({ "decay", "body", "space" });

    EXPECT_EQ (normalisedValues (p), before);
    EXPECT_EQ (p.getHistory().size(), entries);
    // The expected count reads as 17 from the full randomize and 2 from decay and space, the
    // continuous ids of the section; the choice body adds none at amount zero.
    EXPECT_EQ (gestures.starts, 17 + 2) << "continuous parameters are set to their own values";
}

TEST (Randomize, AmountOneStaysInRangeAndNeverTouchesTheExcludedIds)
{
    quillane::QuillaneProcessor p;
    setPlain (p, "volume", -7.0f);
    setPlain (p, "tune", 3.0f);
    const auto volume = plainValue (p, "volume");
    const auto tune = plainValue (p, "tune");
    p.setRandomAmount (1.0f);

    std::set<float> bodies;
    // Truncating the normalised value times ten gives 0..10, so seeing all 11 buckets means both
    // ends are reached.
    std::set<int> decayTenths; // where decay lands, in tenths of its travel
    for (int i = 0; i < 200; ++i)
    {
        p.randomize();
        ASSERT_TRUE (inRange (normalisedValues (p)));
        ASSERT_EQ (plainValue (p, "volume"), volume);
        ASSERT_EQ (plainValue (p, "tune"), tune);
        // body is a choice, and collecting its plain values shows each of its options is drawn.
        bodies.insert (plainValue (p, "body"));
        decayTenths.insert (static_cast<int> (parameter (p, "decay").getValue() * 10.0f));
    }

    EXPECT_EQ (bodies.size(), 3u) << "every choice is re-drawn";
    EXPECT_EQ (decayTenths.size(), 11u) << "anywhere from 0 to 1, the ends included";
    // isRandomizable is asked by id, so it is checked for ids that this test never sets.
    for (const auto* id : { "output", "gain", "volume", "mix", "tune" })
        EXPECT_FALSE (p.isRandomizable (id)) << id;
    EXPECT_TRUE (p.isRandomizable ("decay"));
}

TEST (Randomize, AContinuousParameterMovesAtMostTheAmountAndClampsAtTheEnds)
{
    quillane::QuillaneProcessor p;
    auto& bright = parameter (p, "bright");

    for (int seed = 1; seed <= 300; ++seed)
    {
        // Starting at 0.95 puts the top clamp in reach: r = 0.9 gives 0.95 + 0.8 * 0.3 = 1.19,
        // which is kept at 1.
        bright.setValueNotifyingHost (0.95f);
        p.getRandom().setSeed (seed);
        // A Random with the same seed reproduces the first float that randomizeParameter draws
        // from the processor's generator.
        juce::Random copy (seed);
        const auto r = copy.nextFloat();

        ambient::randomizeParameter (bright, 0.3f, p.getRandom());

        EXPECT_NEAR (bright.getValue(), juce::jmin (1.0f, 0.95f + (2.0f * r - 1.0f) * 0.3f), 1e-5f) << "seed " << seed;
        ASSERT_LE (std::abs (bright.getValue() - 0.95f), 0.3f + 1e-5f);
    }
}

TEST (Randomize, AChoiceIsReDrawnWithTheAmountAsItsChance)
{
    quillane::QuillaneProcessor p;
    auto& body = parameter (p, "body");
    juce::Random random (1234);
    int redraws = 0;
    constexpr int trials = 4000;

    for (int i = 0; i < trials; ++i)
    {
        body.setValueNotifyingHost (0.0f);
        // probe copies the generator's current seed, so r is the draw randomizeParameter is about
        // to make. Below 0.25 the choice is redrawn.
        juce::Random probe (random.getSeed());
        const auto r = probe.nextFloat();
        ambient::randomizeParameter (body, 0.25f, random);
        redraws += r < 0.25f ? 1 : 0;
        // Only the kept case is checked, because a redraw may land on option 0 again.
        if (r >= 0.25f)
        {
            EXPECT_EQ (body.getValue(), 0.0f);
        }
    }

    // Over 4000 trials the redraw rate should sit within 0.03 of the amount.
    EXPECT_NEAR (static_cast<double> (redraws) / trials, 0.25, 0.03);
}

TEST (Randomize, ASwitchFlipsWithHalfTheAmount)
{
    // A bare switch cannot send gestures, so SwitchProcessor owns it.
    SwitchProcessor owner;
    auto& toggle = *owner.getParameterState().getParameter ("on");
    juce::Random random (99);
    int flips = 0;
    constexpr int trials = 4000;

    for (int i = 0; i < trials; ++i)
    {
        const auto before = toggle.getValue();
        ambient::randomizeParameter (toggle, 0.6f, random);
        flips += toggle.getValue() != before ? 1 : 0;
        ASSERT_TRUE (toggle.getValue() == 0.0f || toggle.getValue() == 1.0f);
    }

    // An amount of 0.6 gives a flip chance of 0.3.
    EXPECT_NEAR (static_cast<double> (flips) / trials, 0.3, 0.03);
}

TEST (Randomize, SectionDiceTouchOnlyTheirSection)
{
    quillane::QuillaneProcessor p;
    p.setCurrentProgram (3);
    p.setRandomAmount (1.0f);
    // volume is never randomised and no-such-id matches nothing, so only the other three ids may
    // change.
    const juce::StringArray section { "space", "size", "tone", "volume", "no-such-id" };
    const auto before = normalisedValues (p);

    std::set<juce::String> changed;
    // Fifty rolls give each of the three section ids its chance to move at least once.
    for (int i = 0; i < 50; ++i)
    {
        p.randomizeSection (section);
        for (const auto& [id, value] : normalisedValues (p))
            if (value != before.at (id))
                changed.insert (id);
    }

    EXPECT_EQ (changed, (std::set<juce::String> { "size", "space", "tone" }));
}

TEST (Randomize, ASectionListedInAnotherOrderGivesTheSameSound)
{
    quillane::QuillaneProcessor a, b;
    a.setRandomAmount (0.7f);
    b.setRandomAmount (0.7f);
    a.getRandom().setSeed (42);
    b.getRandom().setSeed (42);

    // Same seed and amount, with the ids listed in another order: the order of the list must not
    // change which draw each id gets.
    a.randomizeSection ({ "body", "decay", "bright", "air" });
    b.randomizeSection ({ "air", "bright", "body", "decay" });

    quillane::QuillaneProcessor untouched;
    EXPECT_EQ (normalisedValues (a), normalisedValues (b));
    // The untouched processor shows that the roll did change something.
    EXPECT_NE (normalisedValues (a), normalisedValues (untouched));
}

TEST (Randomize, OneUndoRestoresTheSoundBeforeRandom)
{
    quillane::QuillaneProcessor p;
    p.setCurrentProgram (5);
    // The knob turn is not a step of its own, yet the single undo must come back to it and not to
    // the bare program.
    setPlain (p, "decay", 4.0f); // a knob turn after the program
    const auto before = normalisedValues (p);
    p.setRandomAmount (1.0f);

    p.randomize();
    ASSERT_NE (normalisedValues (p), before);

    p.undo();
    EXPECT_EQ (normalisedValues (p), before);
}

TEST (Randomize, TheSourceDiceLoadsAnotherSourceAsOneStep)
{
    quillane::QuillaneProcessor p;
    ChangeCounter changes (p);

    for (int seed = 1; seed <= 20; ++seed)
    {
        p.getRandom().setSeed (seed);
        const auto before = p.getSourcePicker().getCurrentId();
        // Each roll must move off the current source to another built-in one.
        p.diceSource (0);
        EXPECT_NE (p.getSourcePicker().getCurrentId(), before) << "seed " << seed;
        EXPECT_TRUE (p.getSourcePicker().getCurrentId().startsWith ("builtin:"));
    }

    const auto last = p.getSourcePicker().getCurrentId();
    p.getRandom().setSeed (7);
    p.diceSource (0);
    const auto rolled = p.getSourcePicker().getCurrentId();
    p.undo();
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), last);
    p.redo();
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), rolled);

    // The roll alone tells the editor: undo and redo above send their own messages.
    letMessagesArrive();
    // Reset after the loop has run, so messages from undo and redo are not counted.
    changes.count = 0;
    p.diceSource (0);
    letMessagesArrive();
    EXPECT_EQ (changes.count, 1);
    EXPECT_NE (p.getSourcePicker().getCurrentId(), rolled);
}

TEST (Randomize, OutOfRangeAmountsAreClamped)
{
    quillane::QuillaneProcessor p;
    // 0.3 is the starting amount.
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.3f);

    // Out-of-range amounts clamp to 0..1. NaN and infinity give 0.3, not the previous 0.45 and not
    // 1.
    const std::pair<float, float> cases[] = { { 1.7f, 1.0f },
                                              { -0.5f, 0.0f },
                                              { 0.45f, 0.45f },
                                              { std::numeric_limits<float>::quiet_NaN(), 0.3f },
                                              { std::numeric_limits<float>::infinity(), 0.3f } };
    for (const auto& [typed, kept] : cases)
    {
        p.setRandomAmount (typed);
        EXPECT_FLOAT_EQ (p.getRandomAmount(), kept) << typed;
    }
}
