#pragma once

#include "editor/PresetMenu.h"
#include "kit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ambient
{
class BaseProcessor;

/** The header's preset bar: the current preset's name (a click opens the preset menu), buttons for
    the previous and the next preset, and a save button that opens the save dialog. Factory
    programs and user preset files form one sequence, gathered anew for every step and menu.

    The menu and the dialog are asynchronous and may outlive the bar (a host closing the editor
    while one is open): their callbacks hold a safe pointer and do nothing once the bar is gone,
    and the bar dismisses its open dialog when it is destroyed. Message thread only. */
class PresetBar : public juce::Component,
                  private juce::ChangeListener
{
public:
    /** The preset name as a flat button: cream text, white under the mouse, no background. */
    class NameButton : public juce::Button
    {
    public:
        NameButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        bool layoutMode = false;
    };

    explicit PresetBar (BaseProcessor& processor);
    ~PresetBar() override;

    /** Shows the processor's current preset name (the compact arrangement follows its width). */
    void refreshName();

    /** The compact, centred arrangement; set once by the editor base. */
    void setLayoutMode();
    bool isLayoutMode() const noexcept { return layoutMode; }

    std::vector<PresetEntry> collectPresets() const;
    void step (int delta);
    void loadEntry (const PresetEntry& entry);

    /** The preset menu for the current sequence; `entries` receives the sequence its ids index. */
    juce::PopupMenu createMenu (std::vector<PresetEntry>& entries) const;
    void showMenu();
    void onPresetMenuResult (int result, const std::vector<PresetEntry>& entries);

    void showSaveDialog();
    /** The save dialog while it is open, else null. */
    juce::AlertWindow* getSaveDialog() const noexcept { return saveDialog.getComponent(); }

    /** Opens the preset folder in the system's file manager, the path handed over as one
        argument and never through a shell (`openFolderInFileManager`); tests may replace it. */
    std::function<void (const juce::File&)> revealFolder;

    void resized() override;

    NameButton& getNameButton() noexcept { return nameButton; }
    qm::IconButton& getPrevButton() noexcept { return prevButton; }
    qm::IconButton& getNextButton() noexcept { return nextButton; }
    qm::IconButton& getSaveButton() noexcept { return saveButton; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void openPresetFolder();

    BaseProcessor& processor;
    bool layoutMode = false;
    qm::IconButton prevButton { "prev", qm::IconKind::chevronUp };
    qm::IconButton nextButton { "next", qm::IconKind::chevronDown };
    qm::IconButton saveButton { "save", qm::IconKind::save };
    NameButton nameButton;
    juce::Component::SafePointer<juce::AlertWindow> saveDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace ambient
