/*
 * Stores a control's binding as component property values. Each call leaves only one of the
 * single-id and id-list keys present, and each call sets the secondary-view flag to false.
 */
#include "kit/ParameterBinding.h"

namespace qm::layout
{
namespace
{
const juce::Identifier secondaryViewId { "qmSecondaryView" };
const juce::Identifier parameterIdId { "qmParameterID" };
const juce::Identifier parameterIdsId { "qmParameterIDs" };
const juce::Identifier layoutCellId { "qmLayoutCell" };
} // namespace

void bindParameter (juce::Component& component, const juce::String& parameterId, const juce::String& cellId)
{
    auto& properties = component.getProperties();
    properties.set (secondaryViewId, false);
    properties.set (parameterIdId, parameterId);
    properties.remove (parameterIdsId);
    properties.set (layoutCellId, cellId.isEmpty() ? parameterId : cellId);
}

void bindParameterView (juce::Component& component, const juce::StringArray& parameterIds, const juce::String& cellId)
{
    // Property values are vars, so the string list is copied into an array of vars, keeping its
    // order.
    juce::Array<juce::var> ids;
    for (const auto& id : parameterIds)
        ids.add (id);

    auto& properties = component.getProperties();
    properties.set (secondaryViewId, false);
    properties.remove (parameterIdId);
    properties.set (parameterIdsId, ids);
    properties.set (layoutCellId, cellId);
}
} // namespace qm::layout
