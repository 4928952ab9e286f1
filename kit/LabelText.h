#pragma once

#include <juce_core/juce_core.h>

namespace qm
{
/** Title case for a label written all in capitals: "LFO RATE" becomes "LFO Rate", "DRY/WET"
    "Dry/wet". Words that start with a letter get a capital; the acronyms LFO, LP, HP, BP, FX, DAW,
    BPM and ADSR stay capitals. Text with any lower-case letter, and empty text, is returned as it
    is. Spaces are kept exactly. */
juce::String prettifyLabel (const juce::String& text);
} // namespace qm
