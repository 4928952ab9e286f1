#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::layout
{
/** Mark a control with the parameters it stands for and the layout cell it belongs to, through
    its component properties ("qmParameterID" or "qmParameterIDs", "qmLayoutCell",
    "qmSecondaryView"). The section dice read them to find a section's parameters. The properties
    are written directly, before the first paint: no repaint, no notification. In the kit because
    kit widgets bind themselves. Message thread. */

/** One parameter; an empty cell id stands for the cell named like the parameter. Removes any list
    of ids a previous bindParameterView left. */
void bindParameter (juce::Component& component, const juce::String& parameterId, const juce::String& cellId);

/** Several parameters, kept in order; the cell id is stored as given, also when empty. Removes any
    single id a previous bindParameter left. */
void bindParameterView (juce::Component& component, const juce::StringArray& parameterIds, const juce::String& cellId);
} // namespace qm::layout
