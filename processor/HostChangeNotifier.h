#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace ambient
{
/** Change notifications for the host (`updateHostDisplay`), delivered later on the message thread
    instead of from inside the call that caused them.

    JUCE's VST3 client hands a notification made on its message thread straight to the host
    (`restartComponent`, `setDirty`). A host may hold a lock across its own call into the
    plug-in that its `restartComponent` takes again: Ardour 7 choosing a program freezes for good
    when the plug-in answers from inside that call. So every notification of the processor is
    posted, whoever started it: the flags of all posts gather until the posted update runs, which
    is after the host's call has returned, and go to the host as one notification.

    Threads: `post` from any thread but the audio thread (a host's, the message thread); the
    delivery runs on the message thread. A pending delivery is cancelled when the notifier is
    destroyed, so it never reaches a processor that is gone. */
class HostChangeNotifier : private juce::AsyncUpdater
{
public:
    explicit HostChangeNotifier (juce::AudioProcessor& processor);
    ~HostChangeNotifier() override;

    /** Adds the flags of `details` to those awaiting delivery and makes sure a delivery is posted. */
    void post (const juce::AudioProcessor::ChangeDetails& details);

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::atomic<int> pendingFlags { 0 }; // the ChangeDetails flags posted since the last delivery

    JUCE_DECLARE_NON_COPYABLE (HostChangeNotifier)
};
} // namespace ambient
