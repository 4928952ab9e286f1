#pragma once

#include "MidiScript.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace zeph
{
/** Plays a hosted instance in real time on its own thread, as a host's audio thread does: one
    block every block length, MIDI from a script that repeats every loop length, and figures on
    what came out (peak, samples that are not finite numbers, blocks rendered). The figures are
    atomics read by the message thread. */
class AudioPump : private juce::Thread
{
public:
    AudioPump (juce::AudioPluginInstance& instance, double sampleRate, int blockSize, MidiScript script, double loopSeconds);
    ~AudioPump() override;

    void start();
    void stop();

    struct Figures
    {
        int64_t blocks = 0;
        float peak = 0.0f;
        int64_t nonFinite = 0;
    };

    Figures getFigures() const;
    void resetFigures();

private:
    void run() override;
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    juce::AudioPluginInstance& instance;
    const double sampleRate;
    const int blockSize;
    const MidiScript script;
    const int64_t loopSamples;
    int64_t position = 0; // audio thread only
    juce::MidiBuffer wrapped; // audio thread only: the events after the loop's wrap

    std::atomic<int64_t> blocks { 0 }, nonFinite { 0 };
    std::atomic<float> peak { 0.0f };
};
} // namespace zeph
