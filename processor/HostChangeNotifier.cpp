#include "processor/HostChangeNotifier.h"

namespace ambient
{
namespace
{
using ChangeDetails = juce::AudioProcessor::ChangeDetails;

// One bit per flag of ChangeDetails, so posts from several threads gather in one atomic word.
enum ChangeFlag : int
{
    latencyFlag = 1 << 0,
    parameterInfoFlag = 1 << 1,
    programFlag = 1 << 2,
    nonParameterStateFlag = 1 << 3
};

int flagsOf (const ChangeDetails& details)
{
    return (details.latencyChanged ? latencyFlag : 0) | (details.parameterInfoChanged ? parameterInfoFlag : 0)
           | (details.programChanged ? programFlag : 0) | (details.nonParameterStateChanged ? nonParameterStateFlag : 0);
}

ChangeDetails detailsOf (int flags)
{
    return ChangeDetails()
        .withLatencyChanged ((flags & latencyFlag) != 0)
        .withParameterInfoChanged ((flags & parameterInfoFlag) != 0)
        .withProgramChanged ((flags & programFlag) != 0)
        .withNonParameterStateChanged ((flags & nonParameterStateFlag) != 0);
}
} // namespace

HostChangeNotifier::HostChangeNotifier (juce::AudioProcessor& owner) : processor (owner)
{
}

HostChangeNotifier::~HostChangeNotifier()
{
    cancelPendingUpdate();
}

void HostChangeNotifier::post (const ChangeDetails& details)
{
    const auto flags = flagsOf (details);
    if (flags == 0)
        return;

    // Off the message thread that thread is JUCE's own while no editor is attached: a posted
    // delivery would call into the host from a thread it does not own. The calling thread is the
    // host's, and JUCE's client hands the host's restart to its message thread itself.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        processor.updateHostDisplay (detailsOf (flags));
        return;
    }

    // On the message thread the host may be inside its own call into the plug-in, holding a lock
    // that its handler of the notification takes again: deliver after the call has returned.
    pendingFlags.fetch_or (flags, std::memory_order_acq_rel);
    triggerAsyncUpdate();
}

void HostChangeNotifier::handleAsyncUpdate()
{
    if (const auto flags = pendingFlags.exchange (0, std::memory_order_acq_rel); flags != 0)
        processor.updateHostDisplay (detailsOf (flags));
}
} // namespace ambient
