#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures that tests paint for a reviewer to open. */
namespace pictures
{
/** Writes `image` as a PNG named `name` into the working directory (the build's tests folder
    under ctest), replacing any earlier one; false when the file could not be written. */
inline bool write (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace pictures
