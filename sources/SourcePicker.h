#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
class BaseProcessor;

/** The instrument's wind source, chosen by source id ("none", "builtin:N" or a file path).
    A message-thread object. (Sources not yet in place: it only remembers the id.) */
class SourcePicker
{
public:
    SourcePicker (BaseProcessor& owner, int defaultBuiltin);

    juce::String getCurrentId() const;
    void read (const juce::ValueTree& tree, const juce::Identifier& property);
    void setInternal (const juce::String& id);
    juce::StringArray listSourceIds() const;
    void rescanLibrary() {}

private:
    BaseProcessor& processor;
    int defaultBuiltin;
    juce::String currentId;
    mutable juce::SpinLock idLock;
};
} // namespace ambient
