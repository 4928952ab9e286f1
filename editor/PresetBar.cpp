#include "editor/PresetBar.h"

#include "editor/BarArrangement.h"
#include "kit/HelpBar.h"
#include "processor/BaseProcessor.h"
#include "sources/Platform.h"

namespace ambient
{
namespace
{
constexpr juce::uint32 nameColour = 0xfff3e7d8;
constexpr juce::uint32 nameHoverColour = 0xffffffff;
constexpr float minimumNameSqueeze = 0.7f;
constexpr int saveResult = 1, cancelResult = 0;
} // namespace

PresetBar::NameButton::NameButton() : juce::Button ("preset") {}

void PresetBar::NameButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    g.setColour (juce::Colour (highlighted ? nameHoverColour : nameColour));
    g.setFont (presetNameFont (getHeight(), layoutMode));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1, minimumNameSqueeze);
}

//==============================================================================
PresetBar::PresetBar (BaseProcessor& p)
    : revealFolder ([] (const juce::File& folder) { openFolderInFileManager (folder); }),
      processor (p)
{
    for (auto* child : std::initializer_list<juce::Component*> { &prevButton, &nextButton, &saveButton, &nameButton })
        addAndMakeVisible (child);

    prevButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (+1); };
    saveButton.onClick = [this] { showSaveDialog(); };
    nameButton.onClick = [this] { showMenu(); };

    qm::setHelp (nameButton, "Preset", "Click to browse factory and user presets");
    qm::setHelp (prevButton, "Previous preset", {});
    qm::setHelp (nextButton, "Next preset", {});
    qm::setHelp (saveButton, "Save preset", "Save the current sound as a user preset");

    processor.addChangeListener (this);
    refreshName();
}

PresetBar::~PresetBar()
{
    processor.removeChangeListener (this);

    // The dialog deletes itself once dismissed; its callback finds the bar gone and does nothing.
    if (auto* dialog = saveDialog.getComponent())
        dialog->exitModalState (cancelResult);
}

void PresetBar::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshName();
}

void PresetBar::refreshName()
{
    nameButton.setButtonText (processor.getCurrentPresetName());
    if (layoutMode)
        resized();
    nameButton.repaint();
}

void PresetBar::setLayoutMode()
{
    layoutMode = true;
    nameButton.layoutMode = true;
    resized();
}

std::vector<PresetEntry> PresetBar::collectPresets() const
{
    return ambient::collectPresets (processor);
}

void PresetBar::step (int delta)
{
    const auto entries = collectPresets();
    const int position = steppedPosition (entries, processor.getCurrentPresetName(), delta);
    if (position >= 0)
        loadEntry (entries[static_cast<size_t> (position)]);
}

void PresetBar::loadEntry (const PresetEntry& entry)
{
    if (entry.index >= 0)
        processor.setCurrentProgram (entry.index);
    else
        processor.loadUserPreset (entry.file); // does nothing when the file no longer parses
}

juce::PopupMenu PresetBar::createMenu (std::vector<PresetEntry>& entries) const
{
    entries = collectPresets();
    return buildPresetMenu (entries, findUserPresets(), processor.getCurrentPresetName());
}

void PresetBar::showMenu()
{
    std::vector<PresetEntry> entries;
    auto menu = createMenu (entries);

    // A menu is a desktop window of its own: without this it would take JUCE's default look.
    // Its sub-menus take the look of the window they open from.
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&nameButton),
                        [bar = juce::Component::SafePointer<PresetBar> (this), entries] (int result) {
                            if (result == 0 || bar == nullptr)
                                return;
                            bar->onPresetMenuResult (result, entries);
                        });
}

void PresetBar::onPresetMenuResult (int result, const std::vector<PresetEntry>& entries)
{
    const auto choice = decodePresetMenuResult (result, static_cast<int> (entries.size()));

    switch (choice.kind)
    {
        case PresetMenuChoice::saveAs:
            showSaveDialog();
            break;
        case PresetMenuChoice::openFolder:
            openPresetFolder();
            break;
        case PresetMenuChoice::load:
            loadEntry (entries[static_cast<size_t> (choice.position)]);
            break;
        case PresetMenuChoice::nothing:
            break;
    }
}

void PresetBar::openPresetFolder()
{
    const auto folder = getUserPresetFolder();
    if (folder == juce::File())
        return; // no Documents folder to make it in

    folder.createDirectory(); // with its parents; a failure shows as a missing folder below
    if (folder.isDirectory() && revealFolder)
        revealFolder (folder);
}

void PresetBar::showSaveDialog()
{
    if (auto* open = saveDialog.getComponent())
    {
        open->toFront (true);
        return;
    }

    // No associated component: the window would keep a plain pointer to it for as long as it is
    // open, and the host may close the editor first. It is placed over the editor once instead.
    auto* dialog = new juce::AlertWindow ("Save preset", "Name and category", juce::MessageBoxIconType::NoIcon);
    // A desktop window of its own takes JUCE's default look unless given one; set before the
    // fields are added, since each takes its font from the look-and-feel as it is made.
    dialog->setLookAndFeel (&getLookAndFeel());
    dialog->addTextEditor ("name", processor.getCurrentPresetName(), "Name");
    dialog->addTextEditor ("category", rootCategory, "Category");
    dialog->addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));
    saveDialog = dialog;

    // Until it is shown, every field added centres the window on the screen again.
    auto* over = findParentComponentOfClass<juce::AudioProcessorEditor>();
    dialog->centreAroundComponent (over != nullptr ? static_cast<juce::Component*> (over) : this, dialog->getWidth(), dialog->getHeight());

    // The window deletes itself after this callback; it reads the fields while they exist.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([bar = juce::Component::SafePointer<PresetBar> (this),
                                                                   window = juce::Component::SafePointer<juce::AlertWindow> (dialog)] (int result) {
                                 if (result != saveResult || bar == nullptr || window == nullptr)
                                     return;

                                 bar->processor.saveUserPreset (window->getTextEditorContents ("name"),
                                                                window->getTextEditorContents ("category"));
                             }),
                             true);
}

void PresetBar::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto slots = layoutMode ? compactPresetBar (w, h, compactNameWidth (nameButton.getButtonText(), h))
                                  : plainPresetBar (w, h);

    prevButton.setBounds (slots.prev);
    nextButton.setBounds (slots.next);
    saveButton.setBounds (slots.save);
    nameButton.setBounds (slots.name);
}
} // namespace ambient
