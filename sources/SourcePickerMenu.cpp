// The source picker's dialog and menu: the parts that need a window.
#include "sources/SourcePicker.h"

#include "sources/Platform.h"
#include "sources/SourceIds.h"
#include "sources/SourceMenu.h"

namespace ambient
{
namespace
{
juce::String dialogPatterns()
{
#if JUCE_LINUX || JUCE_BSD
    // Wildcards are case-sensitive here; let files named in capitals show too.
    return juce::String (audioFilePatterns) + ";" + juce::String (audioFilePatterns).toUpperCase();
#else
    return audioFilePatterns;
#endif
}
} // namespace

void SourcePicker::browse()
{
    const auto start = libraryFolder.folder.isDirectory() ? libraryFolder.folder : getMusicFolder();
    fileChooser = std::make_unique<juce::FileChooser> ("Load source", start, dialogPatterns());

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this, token = std::weak_ptr<bool> (alive)] (const juce::FileChooser& chooser) {
                                  const auto isAlive = token.lock();
                                  if (isAlive == nullptr || ! *isAlive)
                                      return;

                                  const auto result = chooser.getResult();
                                  if (result.getFullPathName().isNotEmpty() && result.existsAsFile())
                                      choose (result.getFullPathName());
                              });
}

void SourcePicker::showMenu (juce::Component& target, std::function<void()> loadFile)
{
    auto menu = toPopupMenu (buildSourceMenu (libraryFolder, getCurrentId()));
    // A menu is a desktop window of its own and would take JUCE's default look: give it the look
    // of the component it opens at (its sub-menus take it from the window they open from).
    menu.setLookAndFeel (&target.getLookAndFeel());

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [this, token = std::weak_ptr<bool> (alive), files = libraryFolder.files, loadFile = std::move (loadFile)] (int result) {
                            if (const auto isAlive = token.lock(); isAlive != nullptr && *isAlive)
                                handleMenuResult (result, files, loadFile);
                        });
}

void SourcePicker::handleMenuResult (int result, const std::vector<juce::File>& files, const std::function<void()>& loadFile)
{
    if (result <= 0)
        return;

    if (result >= sourceMenuIds::firstBuiltin && result < sourceMenuIds::firstBuiltin + numBuiltinSources)
        choose (makeBuiltinId (result - sourceMenuIds::firstBuiltin));
    else if (result >= sourceMenuIds::firstLibraryFile && result - sourceMenuIds::firstLibraryFile < static_cast<int> (files.size()))
        choose (files[static_cast<size_t> (result - sourceMenuIds::firstLibraryFile)].getFullPathName());
    else if (result == sourceMenuIds::loadFile)
    {
        if (loadFile != nullptr)
            loadFile();
    }
    else if (result == sourceMenuIds::openLibraryFolder)
    {
        libraryFolder.folder.createDirectory();
        if (libraryFolder.folder.isDirectory())
            openFolderInFileManager (libraryFolder.folder);
    }
    else if (result == sourceMenuIds::rescanLibrary)
        rescanLibrary();
    else if (result == sourceMenuIds::empty)
        clear();
}
} // namespace ambient
