#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace ambient
{
/** Change notifications for the host (`updateHostDisplay`): from the message thread posted, to
    reach the host after the call that caused them; from any other thread passed on at once.

    On Linux JUCE's VST3 client runs its message loop on the host's run loop while an editor is
    attached, and on a thread of its own otherwise. On its message thread the client hands a
    notification straight to the host (`beginEdit`/`performEdit`/`endEdit` of the program,
    `restartComponent`, `setDirty`), and a host may hold a lock across its own call into the
    plug-in that its `restartComponent` takes again: Ardour 7 choosing a program freezes for good
    when the plug-in answers from inside that call. So a notification made on the message thread
    is posted: the flags of all posts gather until the posted update runs, after the host's call
    has returned, and go to the host as one notification.

    A notification made on another thread (a host's thread while no editor is attached) is not
    posted: there the message thread is JUCE's own, and a delivery from it would call into the
    host from a thread the host does not own, while the host goes on using the instance (or
    deletes it). Passed on at once, it lets JUCE's client do its bookkeeping on the host's thread
    and hand the host's restart to its message thread itself.

    Threads: `post` from any thread but the audio thread (a host's, the message thread); a posted
    delivery runs on the message thread. A pending delivery is cancelled when the notifier is
    destroyed, so it never reaches a processor that is gone. */
class HostChangeNotifier : private juce::AsyncUpdater
{
public:
    explicit HostChangeNotifier (juce::AudioProcessor& processor);
    ~HostChangeNotifier() override;

    /** On the message thread, adds the flags of `details` to those awaiting delivery and makes
        sure a delivery is posted; on any other thread, hands `details` to the processor's
        `updateHostDisplay` before returning. */
    void post (const juce::AudioProcessor::ChangeDetails& details);

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::atomic<int> pendingFlags { 0 }; // the ChangeDetails flags posted since the last delivery

    JUCE_DECLARE_NON_COPYABLE (HostChangeNotifier)
};
} // namespace ambient
