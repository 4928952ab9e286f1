#pragma once

#include "engine/QuillaneProcessor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace enginetest
{
/** A MIDI event at an absolute sample position of a rendering. */
struct TimedEvent
{
    int64_t position;
    juce::MidiMessage message;
};

inline TimedEvent on (int64_t position, int note, int velocity = 100, int channel = 1)
{
    return { position, juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity)) };
}

inline TimedEvent off (int64_t position, int note, int channel = 1)
{
    return { position, juce::MidiMessage::noteOff (channel, note) };
}

inline TimedEvent cc (int64_t position, int controller, int value, int channel = 1)
{
    return { position, juce::MidiMessage::controllerEvent (channel, controller, value) };
}

/** The real instrument, prepared and driven block by block with absolute-time MIDI. */
struct PlayingProcessor
{
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    double sampleRate = 48000.0;
    int blockSize = 512;
    int64_t now = 0;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;

    explicit PlayingProcessor (double rate = 48000.0, int blockSamples = 512)
        : sampleRate (rate), blockSize (blockSamples)
    {
        processor->setRateAndBufferSizeDetails (rate, blockSamples);
        processor->prepareToPlay (rate, blockSamples);
        block.setSize (2, blockSamples);
        midi.ensureSize (4096);
    }

    quillane::StringEngine& engine() { return processor->getEngine(); }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor->getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void setNormalised (const char* id, float normalised)
    {
        processor->getParameterState().getParameter (id)->setValueNotifyingHost (normalised);
    }

    /** Renders the next `samples` samples, feeding the events that fall into them; appends the
        output to `out` when given. Growing `out` copies what it holds: a caller that renders
        block by block sizes its buffer once and calls `renderInto`. */
    void render (int64_t samples, const std::vector<TimedEvent>& events = {}, juce::AudioBuffer<float>* out = nullptr)
    {
        if (out == nullptr)
        {
            renderBlocks (samples, events, nullptr, 0);
            return;
        }
        const int outStart = out->getNumSamples();
        out->setSize (2, outStart + static_cast<int> (samples), true, true);
        renderBlocks (samples, events, out, outStart);
    }

    /** Renders the next `samples` samples into `out` from sample `outStart` on; `out` must have
        room for them. */
    void renderInto (juce::AudioBuffer<float>& out, int outStart, int64_t samples, const std::vector<TimedEvent>& events = {})
    {
        jassert (out.getNumChannels() == 2 && outStart + samples <= out.getNumSamples());
        renderBlocks (samples, events, &out, outStart);
    }

    std::vector<int> soundingNotes()
    {
        std::vector<int> notes;
        for (const auto& v : engine().voices)
            if (v.note >= 0)
                notes.push_back (v.note);
        std::sort (notes.begin(), notes.end());
        return notes;
    }

private:
    void renderBlocks (int64_t samples, const std::vector<TimedEvent>& events, juce::AudioBuffer<float>* out, int outStart)
    {
        const int64_t end = now + samples;
        while (now < end)
        {
            const int n = static_cast<int> (std::min<int64_t> (blockSize, end - now));
            block.setSize (2, n, false, false, true);
            midi.clear();
            for (const auto& e : events)
                if (e.position >= now && e.position < now + n)
                    midi.addEvent (e.message, static_cast<int> (e.position - now));

            processor->processBlock (block, midi);

            if (out != nullptr)
                for (int c = 0; c < 2; ++c)
                    out->copyFrom (c, outStart + static_cast<int> (now - (end - samples)), block, c, 0, n);
            now += n;
        }
    }
};
} // namespace enginetest
