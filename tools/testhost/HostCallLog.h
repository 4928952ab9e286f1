#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <thread>

namespace zeph
{
/** The plug-in's calls into the host, as JUCE's VST3 hosting hands them to the hosted instance,
    each counted with where it arrived: on the host's own thread or another, inside a call the
    host is making into the plug-in, or while the host is deleting the instance.

    JUCE turns the plug-in's `beginEdit` and `endEdit` into gesture callbacks, `performEdit` into
    a parameter change, `setDirty` into a change notification with nonParameterStateChanged set,
    and handles `restartComponent` on its own message thread, ending in a change notification
    without that flag. The host's thread is the one that made the log: the test host's message
    thread, on which it runs its commands. Callbacks may come on any thread, so every count is
    atomic. */
class HostCallLog : public juce::AudioProcessorListener
{
public:
    enum class Call
    {
        beginEdit,
        performEdit,
        endEdit,
        restart,
        dirty
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { record (Call::performEdit); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { record (Call::beginEdit); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { record (Call::endEdit); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        record (details.nonParameterStateChanged ? Call::dirty : Call::restart);
    }

    /** Raises one of the log's flags for the scope's life. */
    class ScopedFlag
    {
    public:
        explicit ScopedFlag (std::atomic<bool>& f) : flag (f) { flag = true; }
        ~ScopedFlag() { flag = false; }

    private:
        std::atomic<bool>& flag;
        JUCE_DECLARE_NON_COPYABLE (ScopedFlag)
    };

    /** Marks the host as inside a call of its own into the plug-in for the scope's life. */
    struct HostCall : ScopedFlag
    {
        explicit HostCall (HostCallLog& log) : ScopedFlag (log.insideHostCall) {}
    };

    /** Marks the host as deleting the instance for the scope's life. */
    struct Unloading : ScopedFlag
    {
        explicit Unloading (HostCallLog& log) : ScopedFlag (log.unloading) {}
    };

    int count (Call call) const { return countsOf (call)[all].load(); }

    /** One line per kind of call: "host-calls|<call>|<all>|<off the host's thread>|<inside a host
        call>|<while unloading>". */
    juce::StringArray report() const;

private:
    // Where a call arrived; each call counts once in `all` and once in every place that applies.
    enum Place
    {
        all,
        offHostThread,
        insideCall,
        whileUnloading,
        numPlaces
    };

    using Counts = std::array<std::atomic<int>, numPlaces>;

    void record (Call call);
    Counts& countsOf (Call call) { return counts[static_cast<size_t> (call)]; }
    const Counts& countsOf (Call call) const { return counts[static_cast<size_t> (call)]; }

    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<bool> insideHostCall { false };
    std::atomic<bool> unloading { false };
    std::array<Counts, 5> counts {};
};
} // namespace zeph
