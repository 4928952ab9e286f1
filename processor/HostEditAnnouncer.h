#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>

namespace Steinberg::Vst
{
class IComponentHandler;
}

namespace ambient
{
/** The host's VST3 component handler, as JUCE's VST3 client hands it to the processor, and the
    edits the processor announces to it itself.

    JUCE's client tells the host about a parameter change (beginEdit, performEdit, endEdit) only
    when the change happens on JUCE's message thread; a change on any other thread reaches the
    host as an output parameter change of the next process call. On Linux the client runs a
    message thread of its own until an editor is attached, so a program that the host chooses
    from its own thread would leave the host reading the old values until it processes again.
    `announceOffMessageThread` closes that gap for a whole set of parameters.

    Threads: the handler is set by JUCE's client when the controller connects (the host's
    message thread) and read by announcements on any host thread, under a mutex that is released
    before the host is called. The audio thread marks its process calls with `AudioCallback` and
    is never announced from. */
class HostEditAnnouncer
{
public:
    HostEditAnnouncer() = default;
    ~HostEditAnnouncer();

    /** Keeps the host's IComponentHandler (queried from `host`; null or another interface keeps
        none) and releases the one kept before. */
    void setComponentHandler (Steinberg::FUnknown* host);
    bool hasComponentHandler() const;

    /** Announces each parameter's current value to the host (beginEdit, performEdit, endEdit on
        the calling thread), unless this is JUCE's message thread, where JUCE's client has done
        so already, or a process call of this processor, or no handler is kept. */
    void announceOffMessageThread (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    /** The id JUCE's VST3 client gives a parameter of the processor: the hash of the parameter
        id with the top bit cleared (JUCE's default, for hosts that mishandle negative ids), or
        the parameter's position with JUCE_FORCE_USE_LEGACY_PARAM_IDS. */
    static juce::uint32 vstParameterIdFor (const juce::AudioProcessorParameter& parameter);

    /** Marks the current thread as inside a process call for the scope's life: two relaxed
        atomic stores, nothing allocated. */
    class AudioCallback
    {
    public:
        explicit AudioCallback (HostEditAnnouncer& owner) noexcept;
        ~AudioCallback() noexcept;

    private:
        HostEditAnnouncer& announcer;
        JUCE_DECLARE_NON_COPYABLE (AudioCallback)
    };

private:
    /** The kept handler with a reference added for the caller, or null. */
    Steinberg::Vst::IComponentHandler* acquireHandler() const;
    bool isInAudioCallback() const noexcept;

    mutable std::mutex handlerLock;
    Steinberg::Vst::IComponentHandler* handler = nullptr; // one reference held, under handlerLock
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr }; // the thread inside a process call

    JUCE_DECLARE_NON_COPYABLE (HostEditAnnouncer)
};
} // namespace ambient
