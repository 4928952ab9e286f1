#include "kit/LabelText.h"

namespace qm
{
juce::String prettifyLabel (const juce::String& text)
{
    if (text.isEmpty() || text != text.toUpperCase())
        return text;

    static const juce::StringArray acronyms { "lfo", "lp", "hp", "bp", "fx", "daw", "bpm", "adsr" };

    // Split at every single space, so runs of spaces survive the join as they were.
    auto pieces = juce::StringArray::fromTokens (text.toLowerCase(), " ", "");
    for (auto& piece : pieces)
    {
        if (piece.isEmpty() || ! juce::CharacterFunctions::isLetter (piece[0]))
            continue;
        if (acronyms.contains (piece))
            piece = piece.toUpperCase();
        else
            piece = piece.substring (0, 1).toUpperCase() + piece.substring (1);
    }
    return pieces.joinIntoString (" ");
}
} // namespace qm
