#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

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
    void unload();

    /** Counts the plug-in's "dirty" flag: the mark by which a DAW learns that the state it saves
        changed without a parameter moving. JUCE's VST3 hosting hands it back as a change
        notification with nonParameterStateChanged set; it may arrive on any thread. */
    struct DirtyMarks : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
                ++count;
        }

        std::atomic<int> count { 0 };
    };

    HostSettings settings;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    DirtyMarks dirtyMarks; // counted from the first instance's creation on, across reloads
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace zeph
