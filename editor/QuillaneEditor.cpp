#include "editor/QuillaneEditor.h"

#include "editor/QuillaneLayout.h"
#include "engine/QuillaneProcessor.h"
#include "layout/Solver.h"

namespace quillane
{
namespace
{
// A parameter's name as a control label; longer names are cut.
constexpr int maximumLabelLength = 32;

juce::String parameterName (QuillaneProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getParameterState().getParameter (id);
    jassert (parameter != nullptr); // only ids of the instrument's own parameter layout are used
    return parameter != nullptr ? parameter->getName (maximumLabelLength) : juce::String();
}
} // namespace

QuillaneEditor::QuillaneEditor (QuillaneProcessor& p)
    : InstrumentLayoutEditor (p, qm::layout::computeLayout (makeLayout()), &quillane::helpTable()),
      instrument (p),
      sourceBar (makeSourceItems()),
      windView (p),
      stringsView (p)
{
    for (const auto& choice : choicePlan())
        addChoiceButtons (choice.parameterId, choice.labels, {});

    for (const auto& knob : knobPlan())
        addKnob (knob.parameterId, parameterName (instrument, knob.parameterId), knob.sizeClass, {});

    sourceBar.onItemClicked = [this] (const juce::String& id) { onSourceCommand (id); };
    sourceBar.isInterestedInFiles = [this] (const juce::StringArray& paths) { return acceptsSourceFiles (paths); };
    sourceBar.onFilesDropped = [this] (const juce::StringArray& paths, const juce::String& id) { onSourceFilesDropped (paths, id); };

    addExtraComponent (sourceBar, "$source");
    addExtraComponent (windView, "wind-view");
    addExtraComponent (stringsView, "strings-view");

    onFileDropped = [this] (const juce::File& file, juce::Point<int> position) { chooseDroppedFile (file, position); };
    dropArea = [this] (juce::Point<int> position) { return dropTargetArea (position); };

    // The audio thread reads the count at every block: relaxed suffices, a frame more or less
    // around an open or a close does no harm.
    instrument.getDisplayFrames().editorCount.fetch_add (1, std::memory_order_relaxed);
    instrument.addChangeListener (this);
    sourceBar.setItemText ("src-name", instrument.getSourcePicker().getDisplayName());

    initialiseLayout (getLayout());
}

QuillaneEditor::~QuillaneEditor()
{
    instrument.removeChangeListener (this);
    instrument.getDisplayFrames().editorCount.fetch_sub (1, std::memory_order_relaxed);
}

void QuillaneEditor::contentScaleChanged (float scale)
{
    windView.scale = scale;
    windView.repaint();
    stringsView.scale = scale;
    stringsView.repaint();
}

void QuillaneEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sourceBar.setItemText ("src-name", instrument.getSourcePicker().getDisplayName());
}

void QuillaneEditor::onSourceCommand (const juce::String& itemId)
{
    auto& picker = instrument.getSourcePicker();

    if (itemId == "src-prev")
        picker.step (-1);
    else if (itemId == "src-next")
        picker.step (1);
    else if (itemId == "src-dice")
        instrument.diceSource (0);
    else if (itemId == "src-clear")
        picker.clear();
    else if (itemId == "src-load")
        picker.browse();
    else
    {
        // Files added to the library since the last scan show up in the menu.
        picker.rescanLibrary();
        // The menu may outlive the editor: its "Load file..." action holds the picker, not the editor.
        picker.showMenu (sourceBar, [&picker] { picker.browse(); });
    }
}

bool QuillaneEditor::acceptsSourceFiles (const juce::StringArray& paths) const
{
    return firstDroppableFile (paths) != juce::File();
}

void QuillaneEditor::onSourceFilesDropped (const juce::StringArray& paths, const juce::String&)
{
    if (const auto file = firstDroppableFile (paths); file != juce::File())
        instrument.getSourcePicker().choose (file.getFullPathName());
}

void QuillaneEditor::chooseDroppedFile (const juce::File& file, juce::Point<int>)
{
    instrument.getSourcePicker().choose (file.getFullPathName());
}

juce::Rectangle<int> QuillaneEditor::dropTargetArea (juce::Point<int>) const
{
    return getLocalArea (windView.getParentComponent(), windView.getBounds());
}
} // namespace quillane

//==============================================================================
namespace quillane
{
juce::AudioProcessorEditor* QuillaneProcessor::createEditor()
{
    return new QuillaneEditor (*this);
}
} // namespace quillane
