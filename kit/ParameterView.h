#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace qm::layout
{
/** A control that stands for parameters without being a slider (a row of choice buttons, a view
    that edits several parameters). Part of the layout's vocabulary, kept in the kit because kit
    widgets implement it. Message thread. */
class ParameterView
{
public:
    virtual ~ParameterView() = default;

    /** The value the control shows for a parameter id, or nothing when it does not show it. */
    virtual std::optional<double> parameterValue (const juce::String& parameterId) const = 0;
};
} // namespace qm::layout
