#include "sources/SourcePicker.h"

namespace ambient
{
namespace
{
constexpr int numBuiltins = 8;
}

SourcePicker::SourcePicker (BaseProcessor& owner, int defaultIndex)
    : processor (owner), defaultBuiltin (defaultIndex), currentId ("builtin:" + juce::String (defaultIndex))
{
}

juce::String SourcePicker::getCurrentId() const
{
    const juce::SpinLock::ScopedLockType lock (idLock);
    return currentId;
}

void SourcePicker::read (const juce::ValueTree& tree, const juce::Identifier& property)
{
    setInternal (tree.getProperty (property, "builtin:" + juce::String (defaultBuiltin)).toString());
}

void SourcePicker::setInternal (const juce::String& id)
{
    const juce::SpinLock::ScopedLockType lock (idLock);
    currentId = id;
}

juce::StringArray SourcePicker::listSourceIds() const
{
    juce::StringArray ids;
    for (int i = 0; i < numBuiltins; ++i)
        ids.add ("builtin:" + juce::String (i));
    return ids;
}
} // namespace ambient
