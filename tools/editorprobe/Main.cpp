// zeph-editor-probe: builds the instrument's editor in-process, exactly as the bundle builds it,
// at a given size, and prints where every named control sits, so an end-to-end driver can aim
// real X input at the editor that the hosted bundle shows.
//
//   zeph-editor-probe [<width> <height>]
//
// One line per component that carries a name, a component id, a parameter id or a layout cell:
//   component|<name>|<component id>|<parameter id>|<layout cell>|<help name>|<x>|<y>|<w>|<h>
// with the bounds in the editor's coordinates; first "editor|<w>|<h>".
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
void printTree (const juce::Component& editor, const juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        const auto name = child->getName();
        const auto id = child->getComponentID();
        const auto parameter = child->getProperties()["qmParameterID"].toString();
        const auto cell = child->getProperties()["qmLayoutCell"].toString();
        const auto help = child->getProperties()["qmHelpName"].toString();

        if (child->isVisible() && (name.isNotEmpty() || id.isNotEmpty() || parameter.isNotEmpty() || cell.isNotEmpty() || help.isNotEmpty()))
        {
            const auto r = editor.getLocalArea (child->getParentComponent(), child->getBounds());
            std::cout << "component|" << name << "|" << id << "|" << parameter << "|" << cell << "|" << help << "|" << r.getX() << "|"
                      << r.getY() << "|" << r.getWidth() << "|" << r.getHeight() << std::endl;
        }

        printTree (editor, *child);
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    {
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "zeph-editor-probe: the processor has no editor" << std::endl;
            return 1;
        }

        if (argc == 3)
            editor->setSize (juce::String (argv[1]).getIntValue(), juce::String (argv[2]).getIntValue());

        std::cout << "editor|" << editor->getWidth() << "|" << editor->getHeight() << std::endl;
        printTree (*editor, *editor);
        processor->editorBeingDeleted (editor.get());
    }
    return 0;
}
