/*
 * Tests for three ways of turning a control's id or name into a help sentence. `findHelpText`
 * looks up an id in a `HelpTable`: an exact key wins, otherwise the longest key of two or more
 * characters that ends the id, with the earlier row winning ties. `keywordSentence` takes the
 * first row of the fixed `helpKeywordTable` whose keyword occurs in the lower-cased name.
 * `HelpTextRegistry::find` applies the exact-then-ending lookup per product name.
 */
#include "kit/HelpText.h"

#include <gtest/gtest.h>

namespace
{
// Each row is placed so that a wrong rule gives a different answer: endings listed before exact
// rows, a duplicate key, and a longer ending listed after a shorter one.
TEST (FindHelpText, ExactKeysWinThenTheLongestEndingOfTwoOrMoreCharacters)
{
    // For "predelay" both "ay" (2 characters) and "delay" (5) are endings, so the 5-character key
    // gives "exact delay".
    const qm::HelpTable table {
        { "ay", "short ending" }, // an ending of "delay", met before its exact row
        { "delay", "exact delay" },
        { "e", "one character" }, // never used as an ending
        { "mix", "first mix" },
        { "mix", "second mix" }, // same length as the row above: the earlier row wins
        { "ze", "ze ending" },
        { "aze", "aze ending" }, // longer, later: beats "ze"
        { "size", "exact size" },
    };

    // Each case pairs an id with the sentence expected, or an empty string when no key applies.
    const struct
    {
        const char* id;
        const char* expected;
    } cases[] {
        { "delay", "exact delay" }, // exact, though an earlier row is an ending of it
        { "predelay", "exact delay" }, // "delay" is the longest ending
        { "tray", "short ending" },
        { "tune", "" }, // ends in "e", a one-character key
        { "e", "one character" }, // a one-character key still matches exactly
        { "mix", "first mix" },
        { "drymix", "first mix" },
        { "graze", "aze ending" },
        { "doze", "ze ending" },
        { "size", "exact size" }, // exact beats the ending "ze"
        { "volume", "" },
        { "", "" },
        { "DELAY", "" }, // ids are case-sensitive
    };
    // The id is printed with each failure, so a single bad case shows which rule broke.
    for (const auto& c : cases)
        EXPECT_EQ (qm::findHelpText (table, c.id), juce::String (c.expected)) << "id '" << c.id << "'";

    // An empty table yields an empty string, not a failure, for any id.
    EXPECT_EQ (qm::findHelpText ({}, "decay"), juce::String());
}

// The order is checked row by row because `keywordSentence` stops at the first keyword it finds,
// so moving a row changes which sentence a name gets.
TEST (HelpKeywordTable, HoldsTheKeywordsInSearchOrder)
{
    // Longer phrases come before the single words they contain, such as "delay feedback" before
    // "feedback" and "lfo rate" before "rate", so that the more specific sentence is found first.
    const char* keywords[] {
        "pre-delay",
        "predelay",
        "pitch drift",
        "pitch rand",
        "key track",
        "keytrack",
        "random",
        "rev size",
        "rev damp",
        "rev width",
        "rev mix",
        "reverb",
        "delay time",
        "delay mix",
        "delay feedback",
        "feedback",
        "lfo depth",
        "lfo rate",
        "depth",
        "rate",
        "attack",
        "decay",
        "sustain",
        "release",
        "hold",
        "cutoff",
        "resonance",
        "reso",
        "high-pass",
        "highpass",
        "low-pass",
        "lowpass",
        "lp / hp",
        "low cut",
        "high cut",
        "filter",
        "drive",
        "saturation",
        "crush",
        "bits",
        "downsample",
        "dry/wet",
        "dry / wet",
        "mix",
        "master",
        "output",
        "input",
        "gain",
        "volume",
        "level",
        "pan",
        "width",
        "spread",
        "fine",
        "octave",
        "transpose",
        "pitch",
        "tune",
        "glide",
        "velocity",
        "voices",
        "density",
        "size",
        "spray",
        "position",
        "scan",
        "window",
        "reverse",
        "loop",
        "sync",
        "division",
        "div",
        "duty",
        "gate",
        "shutter",
        "tape",
        "vinyl",
        "grain",
        "chance",
        "intensity",
        "slices",
        "smooth",
        "morph",
        "freeze",
        "mono",
        "choke",
        "sensitiv",
        "threshold",
        "time",
        "amount",
    };
    // Ties this list's length to the table type's tuple size at compile time, so a row added to or
    // removed from the table fails the build until the list here matches.
    static_assert (std::size (keywords) == std::tuple_size_v<qm::HelpKeywordTable>);

    for (size_t i = 0; i < std::size (keywords); ++i)
    {
        const auto& row = qm::helpKeywordTable[i];
        EXPECT_STREQ (row.keyword, keywords[i]) << "row " << i;
        // Keywords must already be lower case: they are searched for in a lower-cased name, so an
        // upper-case letter in a keyword could never match.
        EXPECT_EQ (juce::String (row.keyword), juce::String (row.keyword).toLowerCase()) << "row " << i;
        // Every row must carry a sentence with visible text, since an empty one would make a match
        // look like no match.
        EXPECT_TRUE (juce::String (row.sentence).trim().isNotEmpty()) << "row " << i;
    }

    // Spot checks of sentences at chosen rows; spelled variants such as rows 0 and 1, or 41 and
    // 43, must share one sentence.
    const struct
    {
        size_t row;
        const char* sentence;
    } given[] {
        { 0, "Time before the reverb starts" },
        { 1, "Time before the reverb starts" },
        { 6, "Random variation" },
        { 7, "Size of the reverb space" },
        { 11, "Amount of reverb" },
        { 12, "Delay time" },
        { 14, "How many delay repeats you hear" },
        { 15, "How much of the output is fed back: more repeats" },
        { 16, "How much the LFO moves its target" },
        { 17, "Speed of the LFO" },
        { 18, "Amount of modulation" },
        { 19, "Speed" },
        { 21, "Time to fall from the peak to the sustain level" },
        { 23, "Time to fade out after the note ends" },
        { 26, "Filter resonance: emphasis around the cutoff" },
        { 27, "Filter resonance: emphasis around the cutoff" },
        { 32, "Filter: low-pass to the left, high-pass to the right" },
        { 41, "Balance between the dry and processed signal" },
        { 43, "Balance between the dry and processed signal" },
        { 48, "Level" },
        { 57, "Tuning" },
        { 62, "Size" },
        { 64, "Playback position" },
        { 70, "Timing as a note value" },
        { 71, "Timing as a note value" },
        { 86, "Detection sensitivity" },
        { 88, "Time" },
        { 89, "Amount" },
    };
    // Compares C strings by content, since the table's sentences are plain character pointers.
    for (const auto& g : given)
        EXPECT_STREQ (qm::helpKeywordTable[g.row].sentence, g.sentence) << "row " << g.row;
}

TEST (KeywordSentence, TheFirstRowWhoseKeywordOccursInTheLowerCasedNameWins)
{
    const struct
    {
        const char* name;
        const char* sentence;
    } cases[] {
        { "Delay Feedback", "How many delay repeats you hear" }, // row 14 before "feedback"
        { "DELAY FEEDBACK", "How many delay repeats you hear" },
        { "delay feedback", "How many delay repeats you hear" },
        { "Feedback", "How much of the output is fed back: more repeats" },
        { "LFO Rate", "Speed of the LFO" }, // not "Speed" from "rate"
        { "Rate", "Speed" },
        { "Detune", "Tuning" }, // "tune" inside the word
        { "Division", "Timing as a note value" },
        { "Div", "Timing as a note value" },
        { "Sensitivity", "Detection sensitivity" },
        { "Pre-Delay", "Time before the reverb starts" },
        { "Rev Size", "Size of the reverb space" },
        { "Grain Size", "Size" }, // "size" sits before "grain"
        { "Lp / Hp", "Filter: low-pass to the left, high-pass to the right" },
        { "Volume", "Level" },
        { "Advanced", "" },
        { "Speed", "" },
        { "", "" },
    };
    // The cases trace table order: "Grain Size" matches "size" at row 62 before "grain" further
    // down, so it gets "Size".
    for (const auto& c : cases)
        EXPECT_EQ (qm::keywordSentence (c.name), juce::String (c.sentence)) << "'" << c.name << "'";
}

// None of these ids has help under this product name, including the empty id and a one-letter id.
TEST (HelpTextRegistry, GivesNothingForThisInstrument)
{
    const char* ids[] { "body", "course", "decay", "bright", "bloom", "position", "length", "speed", "color", "noise", "zeph", "sympathy", "air", "release", "detune", "velsens", "tune", "tone", "space", "size", "volume", "", "x" };
    for (auto* id : ids)
        EXPECT_EQ (qm::lookupHelpText ("Quillane", id), juce::String()) << id;
}

// The same rules as `findHelpText`, reached through a product name first; an unknown or empty
// product gives an empty string.
TEST (HelpTextRegistry, LooksUpExactIdsThenTheLongestEndingInKeyOrder)
{
    // Keys are given out of length order, so the ending result cannot depend on the order in which
    // they are written.
    const qm::HelpTextRegistry registry { {
        { "Other", { { "aze", "aze ending" }, { "ze", "ze ending" }, { "size", "exact size" }, { "e", "one" }, { "mix", "exact mix" } } },
    } };

    const struct
    {
        const char* product;
        const char* id;
        const char* expected;
    } cases[] {
        { "Other", "size", "exact size" },
        { "Other", "graze", "aze ending" }, // the longer key comes first in key order and is kept
        { "Other", "doze", "ze ending" },
        { "Other", "tune", "" }, // one-character key
        { "Other", "e", "one" },
        { "Other", "drymix", "exact mix" },
        { "Other", "pan", "" },
        { "Quillane", "size", "" },
        { "", "size", "" },
    };
    // Both product and id are printed on failure, since one id can pass for one product and fail
    // for another.
    for (const auto& c : cases)
        EXPECT_EQ (registry.find (c.product, c.id), juce::String (c.expected)) << c.product << " / " << c.id;
}
} // namespace
