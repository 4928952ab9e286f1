#pragma once

#include "kit/SourceItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace qm
{
/** The strip in which an editor shows and changes its sample source: one small control per
    source item (text buttons, a combo box, labels, colour swatches, choice rows, icon buttons and
    gaps), laid out in units of height / 40 pixels, over a panel, and a file drop target.

    The bar knows nothing of sources: it reports clicks, choices and dropped files through its
    callbacks (an unset one ignores the action) and its owner changes texts with setItemText.
    Built once from its items; message thread only. */
class SourceBar : public juce::Component,
                  public juce::FileDragAndDropTarget
{
public:
    explicit SourceBar (std::vector<layout::SourceItem> items);
    ~SourceBar() override;

    /** A button or icon item was clicked: its id. */
    std::function<void (const juce::String& itemId)> onItemClicked;
    /** A combo box or choice item picked an entry: its id and the entry's index from 0. */
    std::function<void (const juce::String& itemId, int index)> onItemChoice;
    /** Whether a file drag is worth taking; unset, any drag is taken when onFilesDropped is set. */
    std::function<bool (const juce::StringArray& files)> isInterestedInFiles;
    /** Files were dropped: the paths and the id of the item under the drop (empty when none). */
    std::function<void (const juce::StringArray& files, const juce::String& itemId)> onFilesDropped;

    /** The text of the first item with this id: a button's text, a label's text or a combo box's
        text, without notification. An unknown id or a gap changes nothing. */
    void setItemText (const juce::String& itemId, const juce::String& text);

    const std::vector<layout::SourceItem>& getItems() const noexcept { return items; }
    /** The control of the first item with this id, or null (also for a gap). */
    juce::Component* getItemComponent (const juce::String& itemId) const;
    /** The id of the first item whose control contains the point (bar coordinates), or empty. */
    juce::String itemAt (juce::Point<int> point) const;
    bool isDragHovering() const noexcept { return dragHover; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    std::unique_ptr<juce::Component> makeItemComponent (const layout::SourceItem& item);

    std::vector<layout::SourceItem> items;
    std::vector<std::unique_ptr<juce::Component>> children; // one per item; null for a gap
    bool dragHover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceBar)
};
} // namespace qm
