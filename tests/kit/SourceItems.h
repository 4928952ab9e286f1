#pragma once

#include "kit/SourceItem.h"

namespace kittest
{
/** A source bar item with what the bar tests vary; everything else as a default item has it. */
inline qm::layout::SourceItem sourceItem (const char* id, const char* label, int kind, float width, juce::StringArray choices = {}, int colour = -1, int minWidth = 0)
{
    qm::layout::SourceItem s;
    s.id = id;
    s.label = label;
    s.kind = kind;
    s.width = width;
    s.minWidth = minWidth;
    s.choices = choices;
    s.colour = colour;
    return s;
}
} // namespace kittest
