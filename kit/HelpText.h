#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <vector>

namespace qm
{
/** One row of an editor's help table: a parameter id, or an ending shared by several ids, and the
    sentence shown for it. Plain ASCII literals; the table is static data of its editor. */
struct HelpTableRow
{
    const char* key;
    const char* text;
};

/** An instrument editor's own help sentences, searched in row order. */
using HelpTable = std::vector<HelpTableRow>;

/** The help text for a parameter id: the row whose key equals the id; failing that the longest key
    of at least two characters that the id ends with (the first of equal length wins); else empty.
    Message thread; reads constant data only. */
juce::String findHelpText (const HelpTable& table, const juce::String& id);

//==============================================================================
/** One row of the keyword table: a lower-case keyword and the sentence for any name holding it. */
struct HelpKeywordRow
{
    const char* keyword;
    const char* sentence;
};

using HelpKeywordTable = std::array<HelpKeywordRow, 90>;

/** The help bar's last resort for a named control without help text. The order matters: the first
    row whose keyword occurs in the name wins, so "delay feedback" sits before "feedback". */
extern const HelpKeywordTable helpKeywordTable;

/** The sentence of the first keyword row whose keyword occurs in the lower-cased name, or empty. */
juce::String keywordSentence (const juce::String& name);

//==============================================================================
/** Help texts of several products, keyed by product name, then by parameter id or id ending.
    The process-wide instance is made once, on first use (thread-safe), and read-only after that;
    it holds nothing for this instrument, so its lookups all come back empty. */
class HelpTextRegistry
{
public:
    using Texts = std::map<juce::String, juce::String>;

    explicit HelpTextRegistry (std::map<juce::String, Texts> textsByProduct);

    /** The exact id's text; else, walking the keys in ascending order, the text of the longest key
        of at least two characters that the id ends with (a later key of equal length does not
        replace an earlier one); else empty. An unknown product gives empty. */
    juce::String find (const juce::String& product, const juce::String& id) const;

    static const HelpTextRegistry& instance();

private:
    std::map<juce::String, Texts> products;
};

/** The process-wide registry's help text for a product's parameter id. */
juce::String lookupHelpText (const juce::String& product, const juce::String& id);
} // namespace qm
