/*
 * Keeps a solved layout and pairs every control with a cell id: the knobs and choice rows it
 * creates and owns, and the components owned elsewhere, kept by pointer. addKnob and
 * addChoiceButtons create, configure, bind and add a control. addExtraComponent only adds and
 * registers one. layoutContent places everything on its cell at the current scale and then calls
 * contentScaleChanged. paintContent paints the layout and asks isHeaderLit about each header,
 * using the headerParameters map that a derived editor fills.
 */
#include "editor/InstrumentLayoutEditor.h"

#include "kit/HelpBar.h"
#include "kit/KnobMetrics.h"
#include "kit/ParameterBinding.h"
#include "layout/PaintLayout.h"
#include "layout/Place.h"

namespace ambient
{
namespace
{
// A parameter whose plain range spans this much or more shows whole numbers on its knob.
constexpr float wideRangeSpan = 40.0f;
constexpr int maxNameLength = 32;
} // namespace

InstrumentLayoutEditor::InstrumentLayoutEditor (BaseProcessor& p, qm::layout::Result solved, const qm::HelpTable* table)
    : EditorBase (p),
      instrument (p),
      layout (std::move (solved)),
      helpTable (table)
{
}

InstrumentLayoutEditor::~InstrumentLayoutEditor()
{
    // The lists are cleared in the destructor body, so the owned controls go while the base part
    // still exists.
    headerParameters.clear();
    extraComponents.clear();
    parameterControls.clear(); // deleting a control takes it out of the editor
}

juce::String InstrumentLayoutEditor::helpTextFor (const juce::String& parameterId) const
{
    return helpTable != nullptr ? qm::findHelpText (*helpTable, parameterId) : juce::String();
}

Knob& InstrumentLayoutEditor::addKnob (const juce::String& parameterId, const juce::String& label, int sizeClass, const juce::String& cellId)
{
    // Two controls for the same parameter need distinct cell ids, or both are placed on one cell.
    const auto cell = cellId.isNotEmpty() ? cellId : parameterId;
    auto* parameter = instrument.getParameterState().getParameter (parameterId);
    // Every id comes from the instrument's own parameter layout; a wrong one is a programming
    // error, but it must not take the host down: the knob is then inert and stands for nothing.
    jassert (parameter != nullptr);

    auto knob = std::make_unique<Knob> (instrument, parameterId, label);
    knob->metrics = qm::knobMetrics (sizeClass);

    auto& slider = knob->slider;
    slider.getProperties().set ("qmKnobRole", sizeClass);
    slider.setWantsKeyboardFocus (true);
    // The slider can take focus from the keyboard, but a click does not move focus to it.
    slider.setMouseClickGrabsKeyboardFocus (false);
    slider.setRepaintsOnMouseActivity (true);
    slider.repaint();

    // The knob paints its name and value lines itself.
    knob->label.setVisible (false);
    knob->resized();
    knob->repaint();

    if (parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        // For example, a plain range of 0 to 100 (span 100) is wide, and 0 to 1 is not.
        knob->wideRange = range.end - range.start >= wideRangeSpan;
        knob->repaint();
    }

    qm::setHelp (*knob, label, helpTextFor (parameterId));

    // A knob with an unknown id is never bound, so it drives no parameter.
    if (parameter != nullptr)
        qm::layout::bindParameter (*knob, parameterId, cell);

    addAndMakeVisible (*knob);
    auto& added = *knob;
    // The reference is taken before the move. The vector holds unique_ptrs, so growing it never
    // moves the knob and the reference stays valid.
    parameterControls.emplace_back (cell, std::move (knob));
    return added;
}

qm::ChoiceButtons& InstrumentLayoutEditor::addChoiceButtons (const juce::String& parameterId, const juce::StringArray& labels, const juce::String& cellId)
{
    const auto cell = cellId.isNotEmpty() ? cellId : parameterId;
    auto row = std::make_unique<qm::ChoiceButtons> (labels, false);

    auto* parameter = instrument.getParameterState().getParameter (parameterId);
    jassert (parameter != nullptr); // see addKnob: an unknown id leaves an unattached row

    if (parameter != nullptr)
        row->attach (*parameter, cell);
    else
        row->setEnabled (false);

    // The help name is the parameter's name cut to 32 characters, or the raw id when the parameter
    // is unknown.
    const auto name = parameter != nullptr ? parameter->getName (maxNameLength) : parameterId;
    qm::setHelp (*row, name, helpTextFor (parameterId));

    addAndMakeVisible (*row);
    auto& added = *row;
    parameterControls.emplace_back (cell, std::move (row));
    return added;
}

void InstrumentLayoutEditor::addExtraComponent (juce::Component& component, const juce::String& cellId)
{
    addAndMakeVisible (component);
    // Only a pointer is kept, and the caller keeps ownership.
    extraComponents.emplace_back (cellId, &component);
}

void InstrumentLayoutEditor::layoutContent (juce::Rectangle<int>)
{
    const auto s = getScale();

    // Parameter controls are placed before the extra components, each with its cell's rectangle at
    // the current scale.
    for (auto& [cell, control] : parameterControls)
        qm::layout::place (layout, *control, cell, s);

    for (auto& [cell, component] : extraComponents)
        qm::layout::place (layout, *component, cell, s);

    // This runs after every placement, so derived editors see the scale that the components were
    // just laid out with.
    contentScaleChanged (s);
}

void InstrumentLayoutEditor::paintContent (juce::Graphics& g, juce::Rectangle<int>)
{
    qm::layout::paintLayout (layout, g, getScale(), [this] (const juce::String& id) { return isHeaderLit (id); });
}

bool InstrumentLayoutEditor::isHeaderLit (const juce::String& headerId) const
{
    const auto mapped = headerParameters.find (headerId);
    // A header with no mapped parameter is always lit.
    if (mapped == headerParameters.end())
        return true;

    auto* parameter = instrument.getParameterState().getParameter (mapped->second);
    // A header mapped to an unknown parameter is drawn unlit.
    if (parameter == nullptr)
        return false;

    // The normalised value is converted to its plain value before the strict test, so a bool at 1
    // is lit, and a 0-to-1 parameter at exactly 0.5 is not.
    return parameter->convertFrom0to1 (parameter->getValue()) > 0.5f;
}

void InstrumentLayoutEditor::contentScaleChanged (float) {}
} // namespace ambient
