/*
 * Builds the default editor: every ranged parameter gets one control, chosen by its parameter
 * class, and the controls live in a vector the editor owns. The control count picks a grid through
 * genericGridFor, which fixes the design size, resize limits and aspect ratio. On each resize the
 * base calls layoutContent, which works out each control's kind again from its class and asks
 * genericControlBounds for its cell.
 */
#include "editor/GenericEditor.h"

#include "editor/GenericGrid.h"
#include "kit/Knob.h"
#include "kit/ParamButton.h"
#include "kit/ParamChoice.h"
#include "processor/BaseProcessor.h"

namespace ambient
{
GenericEditor::GenericEditor (BaseProcessor& p) : EditorBase (p)
{
    for (auto* parameter : p.getParameters())
    {
        // Parameters that are not ranged get no control and take no grid slot, so the grid indices
        // stay contiguous.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        std::unique_ptr<juce::Component> control;

        // Any ranged parameter that is neither a choice nor a bool falls through to a knob.
        if (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr)
            control = std::make_unique<ParamChoice> (p.getParameterState(), id);
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            control = std::make_unique<ParamButton> (p.getParameterState(), id);
        else
            control = std::make_unique<Knob> (p, id, juce::String());

        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    // For example, 7 controls give 4 columns and 2 rows, a design size of 900 x 346.
    const auto grid = genericGridFor (static_cast<int> (controls.size()));
    columnCount = grid.columns;
    rowCount = grid.rows;
    designWidth = grid.designWidth;
    designHeight = grid.designHeight;

    setResizable (true, true);
    setResizeLimits (grid.minWidth, grid.minHeight, grid.maxWidth, grid.maxHeight);
    const double ratio = static_cast<double> (designWidth) / static_cast<double> (designHeight);
    // A ratio of 0 leaves the constrainer's aspect unfixed.
    getConstrainer()->setFixedAspectRatio (ratio > 0.0 ? ratio : 0.0);
    // The size is set last, so the limits and the ratio already apply, and the controls exist when
    // the resulting resize lays them out.
    setSize (designWidth, designHeight);
}

GenericEditor::~GenericEditor()
{
    controls.clear(); // before the base part and its look-and-feel
}

void GenericEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    const float s = getScale();

    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& control = *controls[i];
        // ParamButton is tested before ParamChoice, and anything else is laid out as a knob.
        const auto kind = dynamic_cast<ParamButton*> (&control) != nullptr   ? GridControl::button
                          : dynamic_cast<ParamChoice*> (&control) != nullptr ? GridControl::choice
                                                                             : GridControl::knob;
        // The index is the position in the vector, so the cells follow the parameter order.
        control.setBounds (genericControlBounds (contentArea, s, columnCount, static_cast<int> (i), kind));
    }
}

//==============================================================================
// BaseProcessor's editor factory lives here, with the editor it makes, so that the processor
// folder includes no editor header.
juce::AudioProcessorEditor* BaseProcessor::createEditor()
{
    // The caller takes ownership of the returned editor.
    return new GenericEditor (*this);
}
} // namespace ambient
