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
    if (const auto flags = flagsOf (details); flags != 0)
    {
        pendingFlags.fetch_or (flags, std::memory_order_acq_rel);
        triggerAsyncUpdate();
    }
}

void HostChangeNotifier::handleAsyncUpdate()
{
    if (const auto flags = pendingFlags.exchange (0, std::memory_order_acq_rel); flags != 0)
        processor.updateHostDisplay (detailsOf (flags));
}
} // namespace ambient
