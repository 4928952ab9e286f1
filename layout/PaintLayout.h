#pragma once

#include "layout/Result.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace qm::layout
{
/** Whether a column header (by id) is drawn lit; an empty predicate lights every header. */
using HeaderPredicate = std::function<bool (const juce::String& headerId)>;

/** Paints everything of a layout that is not a control, in the editor's coordinates at a scale:
    section panels with their titles, the separators between neighbouring columns, the column
    header pills and the captions. The controls paint themselves on top. Message thread. */
void paintLayout (const Result& result, juce::Graphics& g, float scale, const HeaderPredicate& isHeaderLit);
} // namespace qm::layout
