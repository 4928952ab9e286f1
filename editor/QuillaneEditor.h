#pragma once

#include "editor/InstrumentLayoutEditor.h"
#include "editor/StringsView.h"
#include "editor/WindView.h"
#include "kit/SourceBar.h"

namespace quillane
{
class QuillaneProcessor;

/** The instrument's own editor: the solved layout of five sections in two bands, the source bar
    strip and the workspace with the wind and strings views. It wires the source bar, file drops
    and the processor's change messages to the source picker, and holds the display frames'
    editor count up while it is open, so the audio thread publishes frames only for an open
    editor. Design size 752 x 632 units, resizable by the host from 0.6 to 2.5 times.

    Message thread only; the editor count is the one value it shares with the audio thread. */
class QuillaneEditor : public ambient::InstrumentLayoutEditor,
                       public juce::ChangeListener
{
public:
    explicit QuillaneEditor (QuillaneProcessor& processor);
    ~QuillaneEditor() override;

    void contentScaleChanged (float scale) override;
    /** Every change message of the processor: the source name follows the picker. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** A click on a source bar button, by item id; any other id opens the source menu. */
    void onSourceCommand (const juce::String& itemId);
    /** Whether a drag holds a file the picker can play; the same test the editor's own drop uses. */
    bool acceptsSourceFiles (const juce::StringArray& paths) const;
    /** Files dropped on the source bar: the first playable one becomes the source, whichever item
        lies under the drop. */
    void onSourceFilesDropped (const juce::StringArray& paths, const juce::String& itemId);
    /** A playable file dropped anywhere else on the editor becomes the source. */
    void chooseDroppedFile (const juce::File& file, juce::Point<int> position);
    /** While a file is dragged over the editor, the wind view is outlined, wherever the pointer is. */
    juce::Rectangle<int> dropTargetArea (juce::Point<int> position) const;

    qm::SourceBar& getSourceBar() noexcept { return sourceBar; }
    WindView& getWindView() noexcept { return windView; }
    StringsView& getStringsView() noexcept { return stringsView; }

private:
    QuillaneProcessor& instrument;
    qm::SourceBar sourceBar;
    WindView windView;
    StringsView stringsView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillaneEditor)
};
} // namespace quillane
