#pragma once

#include "HostCallLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zeph
{
struct HostSettings
{
    juce::File bundle;
    double sampleRate = 48000.0;
    int blockSize = 512;
};

/** One hosted instance of a VST3 bundle and the commands the test host runs on it. */
class HostSession
{
public:
    explicit HostSession (HostSettings settings);
    ~HostSession();

    bool load();
    bool run (juce::StringArray commands);

    juce::AudioPluginInstance& getInstance() { return *instance; }

private:
    bool info();
    bool setParameter (const juce::String& name, const juce::String& value);
    bool fuzz (int seed);
    bool render (const juce::File& script, double seconds, const juce::File& out);
    bool saveState (const juce::File& file);
    bool loadState (const juce::File& file);
    bool stateXml();
    bool hostParameters();
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;
    bool awaitDirtyMarks (int wanted);
    void unload();

    HostSettings settings;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    // The plug-in's calls into the host (its "dirty" flag among them, the mark by which a DAW
    // learns that the state it saves changed without a parameter moving), counted from the
    // first instance's creation on, across reloads.
    HostCallLog calls;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace zeph
