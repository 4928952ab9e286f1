#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
class BaseProcessor;
class SampleData;

/** The published sample: the audio thread counts its blocks here and reads the pointer once per
    block. (Retirement of replaced samples not yet in place.) */
struct SampleSlot
{
    std::atomic<const SampleData*> audioData { nullptr };
    std::atomic<uint64_t> blockCounter { 0 };
};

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

    SampleSlot sampleSlot;

private:
    BaseProcessor& processor;
    int defaultBuiltin;
    juce::String currentId;
    mutable juce::SpinLock idLock;
};
} // namespace ambient
