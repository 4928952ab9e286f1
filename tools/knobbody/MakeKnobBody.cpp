// Writes the two knob-body pictures that the module embeds: knob-body.png (256 px) and
// knob-body-small.png (512 px, the source for large knobs), both painted by renderKnobBody.
// Usage: ZephKnobBodyMaker <resources folder>
#include "kit/KnobBodyArt.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: ZephKnobBodyMaker <resources folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const struct
    {
        int size;
        const char* name;
    } pictures[] { { 256, "knob-body.png" }, { 512, "knob-body-small.png" } };

    for (const auto& picture : pictures)
    {
        const auto file = folder.getChildFile (picture.name);
        if (! writePng (qm::renderKnobBody (picture.size), file))
        {
            std::cerr << "make-knob-body: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "make-knob-body: " << file.getSize() << " bytes in " << picture.name << "\n";
    }
    return 0;
}
