// Factory programs inside the processor: names, the reset to defaults, the source and undo.
#include "processor/ProcessorTestSupport.h"

#include "processor/FactoryPresets.h"

using namespace testsupport;

TEST (FactoryPresets, TenProgramsInOrderStartingWithInit)
{
    quillane::QuillaneProcessor p;
    const juce::StringArray expected { "Init", "Rain Harp", "Hollow Drone", "Breath Strings", "Slow Aurora", "Bell Garden", "Distant Choir Loft", "Aeolian Memory", "Glass Tubes", "Halo Strings" };
    ASSERT_EQ (p.getNumPrograms(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (p.getProgramName (i), expected[i]);
    // Both neighbours of the ten valid indices give an empty name rather than a clamped one.
    EXPECT_EQ (p.getProgramName (-1), "");
    EXPECT_EQ (p.getProgramName (10), "");
}

TEST (FactoryPresets, ProgramsOutsideTheListChangeNothing)
{
    quillane::QuillaneProcessor p;
    // A non-default plain value that would reveal any preset being applied by an ignored index.
    setPlain (p, "decay", 3.0f);

    for (const int program : { -1, 10, 1000 })
    {
        p.setCurrentProgram (program);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_TRUE (p.getHistory().empty());
        EXPECT_FLOAT_EQ (plainValue (p, "decay"), 3.0f);
    }
}

TEST (FactoryPresets, InitAfterEditsRestoresEveryDefaultTheDefaultSourceAndNoVary)
{
    quillane::QuillaneProcessor p;
    // Program 8 first, then four kinds of edits: a parameter, a vary range, the vary rate and the
    // source. Program 0 must undo all of them.
    p.setCurrentProgram (8);
    setPlain (p, "tune", 5.0f);
    setVaryRange (p, "decay", 0.4f);
    p.getVary().rateIndex = 3;
    p.getSourcePicker().setInternal ("builtin:5");

    p.setCurrentProgram (0);

    for (auto* parameter : p.getParameters())
    {
        // Compared in normalized form, which is what getDefaultValue reports.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        EXPECT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    }
    for (const auto& [id, range] : varyRanges (p))
        EXPECT_EQ (range, 0.0f) << id;
    // Init is expected to put the rate index at 13 and leave no active vary slots.
    EXPECT_EQ (p.getVary().rateIndex.load(), 13);
    EXPECT_EQ (p.getVary().activeCount.load(), 0);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:2");
    EXPECT_EQ (p.getCurrentPresetName(), "Init");
}

TEST (FactoryPresets, AProgramChangeIsOneUndoableStepThatRestoresTheRanges)
{
    quillane::QuillaneProcessor p;
    setPlain (p, "decay", 2.0f);
    setVaryRange (p, "decay", 0.4f);
    p.getSourcePicker().setInternal ("builtin:7");

    // Index 2 is "Hollow Drone". It selects builtin:5 and, listing no range, clears the 0.4 on
    // decay.
    p.setCurrentProgram (2);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:5");
    EXPECT_EQ (varyRanges (p)["decay"], 0.0f);

    // A single undo must bring back all three earlier edits together: value, range and source.
    p.undo();
    EXPECT_FLOAT_EQ (varyRanges (p)["decay"], 0.4f);
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 2.0f);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:7");
    EXPECT_EQ (p.getCurrentPresetName(), "Hollow Drone") << "the name stays until the next program or preset";
    EXPECT_EQ (p.getCurrentProgram(), 2);
}

TEST (FactoryPresets, RowsKeepTheirValuesAsFloats)
{
    // Nine rows, one per program after "Init", so rows[7] is program 8, "Glass Tubes".
    const auto rows = quillane::makeFactoryPresets();
    ASSERT_EQ (rows.size(), 9u);

    const auto& glass = rows[7];
    ASSERT_EQ (glass.name, "Glass Tubes");
    const auto bloom = std::find_if (glass.values.begin(), glass.values.end(), [] (const PresetValue& v) { return v.id == "bloom"; });
    ASSERT_NE (bloom, glass.values.end());
    // Exact comparison: the stored value must be the float 0.05f itself, with no trip through
    // another type.
    EXPECT_EQ (bloom->value, 0.05f);

    // Duplicate ids are kept in order rather than merged, and the double 4.0 is stored as 4.0f.
    const auto made = quillane::makePreset ("Two", { { "decay", 2.5 }, { "decay", 4.0 } });
    EXPECT_EQ (made.name, "Two");
    ASSERT_EQ (made.values.size(), 2u);
    EXPECT_EQ (made.values[1].value, 4.0f);
}

TEST (FactoryPresets, UnlistedValuesTakeTheirDefaults)
{
    quillane::QuillaneProcessor p;
    // "Rain Harp" does not list these, so they read 85, 20 and 0, and the source falls back to
    // builtin:2.
    p.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (plainValue (p, "tone"), 85.0f);
    EXPECT_FLOAT_EQ (plainValue (p, "position"), 20.0f);
    EXPECT_EQ (plainValue (p, "body"), 0.0f);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:2");
}

namespace
{
struct TwoPairProcessor : ambient::BaseProcessor
{
    // A single program that gives decay twice and gives bright a value of 250.
    TwoPairProcessor()
        : BaseProcessor (quillane::createParameterLayout(), "tagline", 0xff000000, { { "Twice", { { "decay", 2.0f }, { "decay", 4.0f }, { "bright", 250.0f } } } }, 30.0)
    {
    }
    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};
} // namespace

TEST (FactoryPresets, ALaterPairForTheSameIdWinsAndValuesAreSnappedIntoRange)
{
    TwoPairProcessor p;
    // Index 1, because the processor puts "Init" at index 0 ahead of "Twice".
    p.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 4.0f);
    // The later decay of 4.0 overrides 2.0, and bright's 250 is expected to read back clamped to
    // 100.
    EXPECT_FLOAT_EQ (plainValue (p, "bright"), 100.0f);
}
