#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class AudioFormatReader;
}
#include <memory>

namespace ambient
{
class SampleData;

/** Decodes an audio file into a new two-channel sample: at most 600 seconds, a mono file copied
    into both channels, only the first two channels of a wider one, non-finite values read as 0
    and the rest limited to +-64.
    Returns null when the file cannot be used: no reader for it, an implausible header (a sample
    rate that is not finite, not positive or above 768 kHz), fewer than four samples, a decoding
    error or not enough memory. Never throws. Runs on the loader thread; tests call it directly. */
std::shared_ptr<SampleData> loadSampleFile (const juce::String& path);

/** Asked between reads of a decode; true abandons it, and the decode returns null. */
using AbandonCheck = std::function<bool()>;

/** `loadSampleFile` that gives up between reads once `abandon` says so. */
std::shared_ptr<SampleData> loadSampleFile (const juce::String& path, const AbandonCheck& abandon);

/** The decoding step of `loadSampleFile` on an open reader, reading at most `maxFrames` frames
    (the most the file can really hold) in pieces, asking `abandon` (when set) before each.
    May throw std::bad_alloc; `loadSampleFile` catches it. */
std::shared_ptr<SampleData> readSample (juce::AudioFormatReader& reader, const juce::String& path, juce::int64 maxFrames, const AbandonCheck& abandon = {});

/** Queues a decode of `path` on the one loader thread ("Ostrel sample loader", started by the
    first call and kept until the module unloads), one job at a time in order. `onMessageThread`
    is then called exactly once with the result (null on failure) through the message queue;
    the caller's closure checks its own liveness token and generation.

    Only the latest job of one `requester` (any address that tells callers apart, such as the
    source picker) matters: a new job abandons that requester's decode in progress and its queued
    jobs, which then report null, so the latest choice does not wait behind older ones. Jobs of
    other requesters are left alone. */
void queueSampleLoad (const juce::String& path, const void* requester, std::function<void (std::shared_ptr<SampleData>)> onMessageThread);

/** Abandons every job of `requester`, queued or in progress; each still reports null. */
void cancelSampleLoads (const void* requester);

/** Blocks until every queued decode has posted its result, or the timeout passes; true when idle.
    For tests and tools that must wait for the loader. */
bool waitForSampleLoader (int timeoutMs);
} // namespace ambient
