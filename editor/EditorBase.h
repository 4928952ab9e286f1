#pragma once

#include "editor/PresetBar.h"
#include "editor/RandomBar.h"
#include "editor/SectionDice.h"
#include "kit/AmbientLookAndFeel.h"
#include "kit/HelpBar.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace ambient
{
class BaseProcessor;

/** The editor every editor of the framework derives from. It owns the look-and-feel, the two
    header bars, a hidden "Advanced" button, the help bar along the bottom and the section dice;
    it paints the backdrop and the header (36 units), lays out the bars and the help bar (26
    units), hands the area between to the derived editor, and highlights and accepts audio files
    dragged onto it. A derived editor that uses a solved layout calls `initialiseLayout`, which
    switches the header to its compact arrangement, attaches the dice and fixes the design size,
    resize limits and aspect ratio.

    All geometry is in design units times `getScale` (width / design width). Message thread only;
    the processor's change messages reach the bars, not the base. */
class EditorBase : public juce::AudioProcessorEditor,
                   public juce::FileDragAndDropTarget
{
public:
    explicit EditorBase (BaseProcessor& processor);
    ~EditorBase() override;

    /** Places the derived editor's components in the area between header and help bar; called
        at the end of every resize. */
    virtual void layoutContent (juce::Rectangle<int> contentArea) = 0;
    /** Paints over the backdrop and header; called at the end of paint. */
    virtual void paintContent (juce::Graphics& g, juce::Rectangle<int> contentArea);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    float getScale() const;
    juce::Rectangle<int> getContentArea() const;

    /** Layout mode for an editor driven by a solved layout. The result must stay alive as long as
        the editor (the dice keep a reference to it). */
    void initialiseLayout (const qm::layout::Result& result);

    /** Called with an accepted audio file dropped on the editor (editor coordinates); while
        empty the editor accepts no drops. */
    std::function<void (const juce::File& file, juce::Point<int> position)> onFileDropped;
    /** The rectangle to highlight while a file is dragged over a point; empty = the content area. */
    std::function<juce::Rectangle<int> (juce::Point<int> position)> dropArea;

    BaseProcessor& getProcessor() noexcept { return baseProcessor; }
    ambient::LookAndFeel& getEditorLookAndFeel() noexcept { return lookAndFeel; }
    PresetBar& getPresetBar() noexcept { return presetBar; }
    RandomBar& getRandomBar() noexcept { return randomBar; }
    juce::TextButton& getAdvancedButton() noexcept { return advancedButton; }
    qm::HelpBar& getHelpBar() noexcept { return helpBar; }
    qm::SectionDice& getSectionDice() noexcept { return sectionDice; }
    bool isLayoutMode() const noexcept { return layoutMode; }
    juce::Rectangle<int> getDropHighlight() const noexcept { return dropHighlight; }
    int getDesignWidth() const noexcept { return designWidth; }
    int getDesignHeight() const noexcept { return designHeight; }

    /** The first path of a list that names an existing audio file (not a folder), or an empty
        File. */
    static juce::File firstDroppableFile (const juce::StringArray& paths);

private:
    BaseProcessor& baseProcessor;
    ambient::LookAndFeel lookAndFeel;
    PresetBar presetBar;
    RandomBar randomBar;
    juce::TextButton advancedButton { "Advanced" }; // never added; takes a header slot only while visible
    qm::HelpBar helpBar;

protected:
    int designWidth = 800, designHeight = 500;

private:
    bool layoutMode = false;
    juce::Rectangle<int> dropHighlight;
    const qm::layout::Result* layout = nullptr;
    qm::SectionDice sectionDice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};
} // namespace ambient
