#pragma once

// Small helpers shared by the processor tests: reading and setting parameters by id, host blobs
// and running the message loop so asynchronous hand-overs arrive.
#include "engine/QuillaneProcessor.h"
#include "support/MessageLoop.h"
#include "support/StateBlob.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace testsupport
{
inline juce::RangedAudioParameter& parameter (ambient::BaseProcessor& processor, const juce::String& id)
{
    auto* p = processor.getParameterState().getParameter (id);
    if (p == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *p;
}

inline float plainValue (ambient::BaseProcessor& processor, const juce::String& id)
{
    auto& p = parameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

inline void setPlain (ambient::BaseProcessor& processor, const juce::String& id, float plain)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

/** Every ranged parameter's normalised value, by id. */
inline std::map<juce::String, float> normalisedValues (ambient::BaseProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values[ranged->getParameterID()] = ranged->getValue();
    return values;
}

inline std::map<juce::String, float> varyRanges (ambient::BaseProcessor& processor)
{
    std::map<juce::String, float> ranges;
    auto& vary = processor.getVary();
    for (int i = 0; i < vary.numEntries(); ++i)
        if (auto* p = vary.parameterAt (i))
            ranges[p->getParameterID()] = vary.getRange (i);
    return ranges;
}

inline void setVaryRange (ambient::BaseProcessor& processor, const juce::String& id, float range)
{
    auto& vary = processor.getVary();
    vary.setRange (vary.indexOfParameter (id), range);
}

inline juce::MemoryBlock hostState (ambient::BaseProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (ambient::BaseProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

/** A host blob around the given text: magic, length word, the text and a closing zero byte. */
inline juce::MemoryBlock blobAround (const juce::String& text)
{
    return stateblob::around (text);
}

inline juce::String stateXmlText (ambient::BaseProcessor& processor)
{
    const auto block = hostState (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}

/** Lets posted calls and change messages arrive. */
inline void letMessagesArrive (int milliseconds = 20)
{
    messageloop::runFor (milliseconds);
}

/** Runs `call` on a thread of its own, as a host that calls from a thread other than the message
    thread, and waits for it. */
inline void onHostThread (const std::function<void()>& call)
{
    std::thread host (call);
    host.join();
}

/** Counts change messages from a broadcaster. */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
} // namespace testsupport
