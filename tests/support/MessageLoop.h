#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace messageloop
{
/** Runs the message loop for `milliseconds`, delivering whatever arrives meanwhile. Message
    thread only. */
inline void runFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until every message posted before the call has been delivered, however
    long a loaded machine takes: the queue is first in, first out, so a marker posted now arrives
    after all of them. Messages those post in turn come after the marker. False when the marker
    did not arrive within `timeoutMs`. Message thread only. */
inline bool deliverPosted (int timeoutMs = 10000)
{
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! *arrived && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return *arrived;
}
} // namespace messageloop
