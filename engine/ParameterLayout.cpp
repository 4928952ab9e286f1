/*
 * Turns the parameter table into the host's parameter layout and into the settings its defaults
 * give; both walk every row in table order, so a new row reaches each without further code.
 */
#include "engine/ParameterLayout.h"

#include "processor/Parameters.h"

namespace quillane
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& p : parameterTable)
    {
        if (p.isChoice())
            ambient::addChoice (layout, p.id, p.name, juce::StringArray (p.choices, p.numChoices), static_cast<int> (p.defaultValue));
        else
            ambient::addFloat (layout, p.id, p.name, p.minimum, p.maximum, p.defaultValue, p.unit, p.centre);
    }

    return layout;
}

Settings defaultSettings() noexcept
{
    Settings settings;
    for (const auto& p : parameterTable)
        writeSetting (p, p.defaultValue, settings);
    return settings;
}
} // namespace quillane
