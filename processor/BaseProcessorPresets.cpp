// User preset files of BaseProcessor: saving the current sound and loading it back.
#include "processor/BaseProcessor.h"

#include "processor/UserPresets.h"

namespace ambient
{
bool BaseProcessor::saveUserPreset (const juce::String& name, const juce::String& category)
{
    const auto typedName = name.trim();
    const auto fileName = presetFileNameFor (typedName);
    const auto root = getUserPresetFolder();

    // A name that yields no file name, or the lack of a preset folder, refuses the save before any
    // folder is created.
    if (fileName.isEmpty() || root == juce::File())
        return false;

    auto folder = root;
    // A blank category, the root category, or one whose folder name comes out empty saves at the
    // top of the preset folder.
    if (const auto typedCategory = category.trim(); typedCategory.isNotEmpty() && typedCategory != rootCategory)
        if (const auto folderName = presetFileNameFor (typedCategory); folderName.isNotEmpty())
            folder = root.getChildFile (folderName);

    const auto file = folder.getChildFile (fileName + presetFileExtension);
    // Checked before createDirectory, so a file that would not lie below the preset folder makes
    // no folder and writes nothing.
    if (! file.isAChildOf (root))
        return false;

    folder.createDirectory();

    const auto xml = captureState().createXml();
    if (xml == nullptr || ! xml->writeTo (file))
        return false;

    // The preset name is part of the host's state.
    setCurrentPresetName (typedName);
    sendChangeMessage();
    markStateEdited();
    return true;
}

bool BaseProcessor::loadUserPreset (const juce::File& file)
{
    const auto tree = readPresetFile (file);
    if (! tree.isValid())
        return false;

    // Capturing by reference is enough because undoable runs the action before it returns; the
    // load becomes one undo step, followed by the change message and the host's modified mark.
    undoable ([this, &tree, &file] {
        applyState (tree);
        setCurrentPresetName (file.getFileNameWithoutExtension());
    });
    return true;
}
} // namespace ambient
