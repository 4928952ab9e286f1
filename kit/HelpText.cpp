/*
 * Looks up the help sentence for a control in three places: an editor's own row table, a fixed
 * keyword table matched inside a control's displayed name, and a process-wide registry keyed by
 * product and parameter id. The row table and the registry share one rule: an exact id match
 * first, otherwise the longest key the id ends with, and never an ending shorter than
 * shortestEnding. The keyword table instead takes the first row whose keyword appears anywhere in
 * the lower-cased name. All three read constant data and keep no state between calls.
 */
#include "kit/HelpText.h"

namespace qm
{
namespace
{
constexpr int shortestEnding = 2; // a one-character key would match far too many ids

// Counts characters after UTF-8 decoding, so a row key is measured the same way String::length
// measures the registry's keys.
int characterCount (const char* text) { return juce::String::fromUTF8 (text).length(); }
} // namespace

juce::String findHelpText (const HelpTable& table, const juce::String& id)
{
    juce::String best;
    int bestLength = 0;

    // Rows are scanned in table order. Example: for id "filterCutoff" with keys "Cutoff" and
    // "off", both are endings, but "Cutoff" (6) beats "off" (3). A later key of the same length
    // fails the strict comparison, so the first one is kept. endsWith is case-sensitive, so
    // "cutoff" would not match.
    for (const auto& row : table)
    {
        const auto key = juce::String::fromUTF8 (row.key);
        // An exact match returns at once, ahead of any ending found in earlier rows, and it is the
        // only way a one-character key can match.
        if (key == id)
            return juce::String::fromUTF8 (row.text);

        const auto length = characterCount (row.key);
        if (length >= shortestEnding && length > bestLength && id.endsWith (key))
        {
            best = juce::String::fromUTF8 (row.text);
            bestLength = length;
        }
    }
    return best;
}

//==============================================================================
const HelpKeywordTable helpKeywordTable { {
    { "pre-delay", "Time before the reverb starts" },
    { "predelay", "Time before the reverb starts" },
    { "pitch drift", "Slow wandering of the pitch" },
    { "pitch rand", "Random change of pitch for each note" },
    { "key track", "How much the filter follows the notes you play" },
    { "keytrack", "How much the filter follows the notes you play" },
    { "random", "Random variation" },
    { "rev size", "Size of the reverb space" },
    { "rev damp", "How quickly the reverb loses its highs" },
    { "rev width", "Stereo width of the reverb" },
    { "rev mix", "Amount of reverb in the output" },
    { "reverb", "Amount of reverb" },
    { "delay time", "Delay time" },
    { "delay mix", "Amount of delay in the output" },
    { "delay feedback", "How many delay repeats you hear" },
    { "feedback", "How much of the output is fed back: more repeats" },
    { "lfo depth", "How much the LFO moves its target" },
    { "lfo rate", "Speed of the LFO" },
    { "depth", "Amount of modulation" },
    { "rate", "Speed" },
    { "attack", "Time to reach the peak after the note starts" },
    { "decay", "Time to fall from the peak to the sustain level" },
    { "sustain", "Level held while the note is down" },
    { "release", "Time to fade out after the note ends" },
    { "hold", "Time the peak is held" },
    { "cutoff", "Filter cutoff frequency" },
    { "resonance", "Filter resonance: emphasis around the cutoff" },
    { "reso", "Filter resonance: emphasis around the cutoff" },
    { "high-pass", "Removes the lows below the cutoff" },
    { "highpass", "Removes the lows below the cutoff" },
    { "low-pass", "Removes the highs above the cutoff" },
    { "lowpass", "Removes the highs above the cutoff" },
    { "lp / hp", "Filter: low-pass to the left, high-pass to the right" },
    { "low cut", "Removes the lows below the cutoff" },
    { "high cut", "Removes the highs above the cutoff" },
    { "filter", "Filter setting" },
    { "drive", "Amount of drive: more harmonics and grit" },
    { "saturation", "Amount of saturation: warmth and grit" },
    { "crush", "Amount of bit crushing" },
    { "bits", "Bit depth: fewer bits, more grit" },
    { "downsample", "Lowers the sample rate for a gritty sound" },
    { "dry/wet", "Balance between the dry and processed signal" },
    { "dry / wet", "Balance between the dry and processed signal" },
    { "mix", "Balance between the dry and processed signal" },
    { "master", "Overall output level" },
    { "output", "Output level" },
    { "input", "Input level" },
    { "gain", "Level" },
    { "volume", "Level" },
    { "level", "Level" },
    { "pan", "Position in the stereo field" },
    { "width", "Stereo width" },
    { "spread", "How far the voices spread across the stereo field" },
    { "fine", "Fine tuning" },
    { "octave", "Tuning in octaves" },
    { "transpose", "Tuning in semitones" },
    { "pitch", "Pitch" },
    { "tune", "Tuning" },
    { "glide", "Time to slide from one note to the next" },
    { "velocity", "How much playing strength changes the sound" },
    { "voices", "Number of voices" },
    { "density", "How many events play at once" },
    { "size", "Size" },
    { "spray", "Random spread of the playback position" },
    { "position", "Playback position" },
    { "scan", "Moves the playback position through the sample" },
    { "window", "Length of the part that plays" },
    { "reverse", "Plays backwards" },
    { "loop", "Loop setting" },
    { "sync", "Locks the timing to the host tempo" },
    { "division", "Timing as a note value" },
    { "div", "Timing as a note value" },
    { "duty", "Share of each cycle that is on" },
    { "gate", "Share of each step that sounds" },
    { "shutter", "How often the sound is cut" },
    { "tape", "Amount of tape character" },
    { "vinyl", "Amount of vinyl character" },
    { "grain", "Grain setting" },
    { "chance", "Probability that an event plays" },
    { "intensity", "Strength of the effect" },
    { "slices", "Number of slices" },
    { "smooth", "Smoothing of changes" },
    { "morph", "Blend between shapes" },
    { "freeze", "Holds the current sound" },
    { "mono", "Plays one note at a time" },
    { "choke", "A new note stops the one before" },
    { "sensitiv", "Detection sensitivity" },
    { "threshold", "Level at which the effect starts to act" },
    { "time", "Time" },
    { "amount", "Amount" },
} };

juce::String keywordSentence (const juce::String& name)
{
    // Only the name is lower-cased, so the keywords must already be lower case. Example: "Delay
    // Feedback" becomes "delay feedback" and hits the "delay feedback" row before the broader
    // "feedback" row. Matching is by substring, so "sensitiv" covers both "sensitivity" and
    // "sensitive", and an empty name matches nothing.
    const auto lower = name.toLowerCase();
    for (const auto& row : helpKeywordTable)
        if (lower.contains (row.keyword))
            return juce::String::fromUTF8 (row.sentence);
    return {};
}

//==============================================================================
HelpTextRegistry::HelpTextRegistry (std::map<juce::String, Texts> textsByProduct)
    : products (std::move (textsByProduct))
{
}

juce::String HelpTextRegistry::find (const juce::String& product, const juce::String& id) const
{
    const auto entry = products.find (product);
    if (entry == products.end())
        return {};

    const auto& texts = entry->second;
    // The map lookup handles the exact id; as in findHelpText, this lets an exact key shorter than
    // two characters still match.
    if (const auto exact = texts.find (id); exact != texts.end())
        return exact->second;

    const juce::String* best = nullptr;
    int bestLength = 0;
    // A std::map is walked in ascending key order, so among endings of equal length the
    // alphabetically first one wins.
    for (const auto& [key, text] : texts)
    {
        const auto length = key.length();
        if (length >= shortestEnding && length > bestLength && id.endsWith (key))
        {
            // Keeps a pointer instead of copying each candidate; the const map is unchanged during
            // the loop, so the pointer stays valid until it is copied at the return.
            best = &text;
            bestLength = length;
        }
    }
    return best != nullptr ? *best : juce::String();
}

// A function-local static, so it is built on the first call and lives until program exit; the
// returned reference stays valid for that whole time.
const HelpTextRegistry& HelpTextRegistry::instance()
{
    // No product built on this kit registers texts yet; its editors carry their own help tables.
    static const HelpTextRegistry registry { {} };
    return registry;
}

juce::String lookupHelpText (const juce::String& product, const juce::String& id)
{
    return HelpTextRegistry::instance().find (product, id);
}
} // namespace qm
