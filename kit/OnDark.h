#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm
{
/** Whether a control sits on a dark band, so its painter picks the colours for dark ground.
    Decided from the control up through its parents: the first "qmOnDark" found decides; failing
    that, an ancestor's "qmDarkTop" (the height of a dark band along its top edge, in pixels) puts
    the control on dark when its bottom edge lies at most one pixel below the band. Read on every
    paint; message thread. */
bool isOnDark (const juce::Component* component);

/** Marks a control, and through it its children, as placed on dark ground, and repaints it. */
void markOnDark (juce::Component& component);
} // namespace qm
