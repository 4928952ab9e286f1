#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures that tests paint for a reviewer to open. */
namespace pictures
{
/** The folder the pictures go to: the build's tests/pictures, which CMake passes in, so runs from
    any folder leave the checkout as it was. */
inline juce::File folder()
{
    return juce::File (ZEPH_TEST_PICTURES);
}

/** Writes `image` as a PNG named `name` into the pictures folder, replacing any earlier one;
    false when the file could not be written. */
inline bool write (const juce::Image& image, const juce::String& name)
{
    const auto file = folder().getChildFile (name);
    if (! file.getParentDirectory().createDirectory())
        return false;
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace pictures
