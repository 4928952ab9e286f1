#pragma once

#include "engine/PlayingProcessor.h"
#include "sources/SampleData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace viewtest
{
/** The real instrument with frames made deterministic: 48 kHz, 2048-sample blocks, so each
    block publishes exactly one display frame while the editor count is held up. */
struct LiveProcessor : enginetest::PlayingProcessor
{
    static constexpr int blockSamples = 2048;

    LiveProcessor() : PlayingProcessor (48000.0, blockSamples)
    {
        frames().editorCount.fetch_add (1);
    }

    ~LiveProcessor() { frames().editorCount.fetch_sub (1); }

    quillane::DisplayFrameBuffer& frames() { return processor->getDisplayFrames(); }

    /** Renders `blocks` blocks, each publishing one frame; event positions count from the
        first of them. */
    void renderFrames (int blocks, std::vector<enginetest::TimedEvent> events = {})
    {
        for (auto& e : events)
            e.position += now;
        render (static_cast<int64_t> (blocks) * blockSamples, events);
    }

    float plain (const char* id) { return processor->getParameterState().getRawParameterValue (id)->load(); }

    /** Installs a silent sample of `seconds` at `rate` straight into the slot. */
    void installSample (double seconds, double rate)
    {
        auto data = std::make_shared<ambient::SampleData>();
        data->sampleRate = rate;
        data->buffer.setSize (2, static_cast<int> (std::lround (seconds * rate)));
        data->buffer.clear();
        data->buildOverview();
        processor->getSourcePicker().sampleSlot.set (data);
    }
};

/** Publishes a hand-made frame through the buffer's writer side, as the audio thread would. */
inline void publish (quillane::DisplayFrameBuffer& buffer, const std::vector<quillane::DisplayEntry>& entries, std::optional<int> count = {})
{
    auto& frame = buffer.frameToWrite();
    frame = {};
    for (size_t i = 0; i < entries.size() && i < (size_t) quillane::DisplayFrame::maxEntries; ++i)
        frame.entries[i] = entries[i];
    frame.count = count.value_or (static_cast<int> (entries.size()));
    frame.sequence = ++buffer.sequence;
    buffer.publish();
}

inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y = 20.0f)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { x, y }, now, 1, false);
}

/** Change gestures as a host sees them, "begin position" and the like, in order. */
struct GestureLog : juce::AudioProcessorListener
{
    juce::AudioProcessor& processor;
    std::vector<std::string> events;

    explicit GestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ("begin " + idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ("end " + idOf (index)); }

    std::string idOf (int index)
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID.toStdString();
        return "?";
    }
};

/** The component painted as the editor would, at a device scale. */
inline juce::Image snapshot (juce::Component& c, float deviceScale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, deviceScale);
}

/** Counts paints of a view put on the desktop, so repaints can be observed as they happen. */
template <typename View>
struct CountingView : View
{
    using View::View;
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        View::paint (g);
    }
};
} // namespace viewtest
