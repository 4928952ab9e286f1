#include "processor/HostEditAnnouncer.h"

// The VST3 SDK inside JUCE, headers only: the interface ids come from the headers' inline ids,
// so this file links into targets without JUCE's VST3 client (the unit tests) as well.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// JUCE's VST3 client options for parameter ids, with the client's own defaults.
#ifndef JUCE_FORCE_USE_LEGACY_PARAM_IDS
 #define JUCE_FORCE_USE_LEGACY_PARAM_IDS 0
#endif
#ifndef JUCE_USE_STUDIO_ONE_COMPATIBLE_PARAMETERS
 #define JUCE_USE_STUDIO_ONE_COMPATIBLE_PARAMETERS 1
#endif

namespace ambient
{
HostEditAnnouncer::~HostEditAnnouncer()
{
    setComponentHandler (nullptr);
}

void HostEditAnnouncer::setComponentHandler (Steinberg::FUnknown* host)
{
    Steinberg::Vst::IComponentHandler* wanted = nullptr;

    if (host != nullptr)
        if (host->queryInterface (INLINE_UID_OF (Steinberg::Vst::IComponentHandler), reinterpret_cast<void**> (&wanted)) != Steinberg::kResultOk)
            wanted = nullptr;

    Steinberg::Vst::IComponentHandler* previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock (handlerLock);
        previous = std::exchange (handler, wanted);
    }

    // Released outside the lock: the host may do anything in its release.
    if (previous != nullptr)
        previous->release();
}

bool HostEditAnnouncer::hasComponentHandler() const
{
    const std::lock_guard<std::mutex> lock (handlerLock);
    return handler != nullptr;
}

Steinberg::Vst::IComponentHandler* HostEditAnnouncer::acquireHandler() const
{
    const std::lock_guard<std::mutex> lock (handlerLock);
    if (handler != nullptr)
        handler->addRef();
    return handler;
}

void HostEditAnnouncer::announceOffMessageThread (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    if (juce::MessageManager::existsAndIsCurrentThread() || isInAudioCallback())
        return;

    // Called without the lock held: the host may answer an edit by calling the plug-in again.
    auto* host = acquireHandler();
    if (host == nullptr)
        return;

    for (const auto* parameter : parameters)
    {
        const auto id = static_cast<Steinberg::Vst::ParamID> (vstParameterIdFor (*parameter));
        host->beginEdit (id);
        host->performEdit (id, static_cast<Steinberg::Vst::ParamValue> (parameter->getValue()));
        host->endEdit (id);
    }

    host->release();
}

juce::uint32 HostEditAnnouncer::vstParameterIdFor (const juce::AudioProcessorParameter& parameter)
{
#if JUCE_FORCE_USE_LEGACY_PARAM_IDS
    return static_cast<juce::uint32> (parameter.getParameterIndex());
#else
    // As JUCE's client: a parameter with an id hashes that id, any other its index as text.
    const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter);
    const auto text = withId != nullptr ? withId->paramID : juce::String (parameter.getParameterIndex());
    auto id = static_cast<juce::uint32> (text.hashCode());
 #if JUCE_USE_STUDIO_ONE_COMPATIBLE_PARAMETERS
    id &= 0x7fffffffu;
 #endif
    return id;
#endif
}

bool HostEditAnnouncer::isInAudioCallback() const noexcept
{
    return audioThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}

HostEditAnnouncer::AudioCallback::AudioCallback (HostEditAnnouncer& owner) noexcept : announcer (owner)
{
    announcer.audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

HostEditAnnouncer::AudioCallback::~AudioCallback() noexcept
{
    announcer.audioThread.store (nullptr, std::memory_order_relaxed);
}
} // namespace ambient
