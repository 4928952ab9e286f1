#pragma once

// Fixtures shared by the editor tests: a small processor with as many parameters of each kind as
// a test asks for, preset files in the scratch HOME, and message-loop helpers.
#include "processor/BaseProcessor.h"
#include "processor/UserPresets.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** Readable rectangles in test failures. */
template <typename Value>
void PrintTo (const Rectangle<Value>& r, std::ostream* out)
{
    *out << "(" << r.toString() << ")";
}
} // namespace juce

namespace editortest
{
/** A processor of `choices` choice parameters, then `switches` switches, then `floats` float
    parameters ("c0".., "b0".., "f0"..), with two factory programs besides "Init". */
struct FixtureProcessor : ambient::BaseProcessor
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout (int floats, int choices, int switches)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (int i = 0; i < choices; ++i)
            l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "c" + juce::String (i), 1 }, "Choice " + juce::String (i), juce::StringArray { "One", "Two", "Three" }, 0));
        for (int i = 0; i < switches; ++i)
            l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "b" + juce::String (i), 1 }, "Switch " + juce::String (i), false));
        for (int i = 0; i < floats; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "f" + juce::String (i), 1 }, "Float " + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return l;
    }

    explicit FixtureProcessor (int floats, int choices = 0, int switches = 0)
        : BaseProcessor (layout (floats, choices, switches), "fixture tagline", 0xff44b2f6, { { "Alpha", {} }, { "Beta", {} } }, 1.0)
    {
    }

    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** The preset root in the scratch HOME, emptied before and after each test. */
struct ScratchPresets
{
    ScratchPresets()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The test process runs with a scratch HOME in the temporary folder; never the user's own.
        if (! home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            throw std::runtime_error ("refusing to touch " + home.getFullPathName().toStdString());
        root = ambient::getUserPresetFolder();
        root.deleteRecursively();
    }

    ~ScratchPresets() { root.deleteRecursively(); }

    /** A preset file holding the processor's current sound, at a path below the root. */
    juce::File write (ambient::BaseProcessor& processor, const juce::String& relativePath) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        processor.captureState().createXml()->writeTo (file);
        return file;
    }

    juce::File root;
};

/** Where tests put the windows they show: the lower right of the shared test display, away from
    the top-left corner where pointer-driven tests of other processes keep theirs. */
inline const juce::Point<int> awayFromOtherTests { 1100, 560 };

inline void runMessageLoop (int milliseconds = 30)
{
    messageloop::runFor (milliseconds);
}

/** The direct child of `parent` with a component name, or null. */
template <typename Type = juce::Component>
Type* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<Type*> (child);
    return nullptr;
}

/** The control of an editor that its layout bound to a parameter id, or null. */
inline juce::Component* controlFor (juce::Component& editor, const juce::String& parameterId)
{
    for (auto* child : editor.getChildren())
        if (child->getProperties()["qmParameterID"].toString() == parameterId)
            return child;
    return nullptr;
}

inline float normalised (ambient::BaseProcessor& processor, const juce::String& id)
{
    return processor.getParameterState().getParameter (id)->getValue();
}

inline void setNormalised (ambient::BaseProcessor& processor, const juce::String& id, float value)
{
    processor.getParameterState().getParameter (id)->setValueNotifyingHost (value);
}
} // namespace editortest
