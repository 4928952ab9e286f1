#include "sources/SampleLoader.h"

#include "sources/SampleData.h"
#include "sources/SourceIds.h"

#include "processor/FileSearch.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace ambient
{
namespace
{
constexpr double maxSeconds = 600.0;
constexpr double maxSampleRate = 768000.0;
constexpr juce::int64 minSamples = 4;
constexpr int framesPerRead = 1 << 16; // between two checks for an abandoned decode
constexpr int shutdownTimeoutMs = 5500; // what the module's unload waits for a decode to stop

juce::AudioFormatManager& formats()
{
    // Only the loader thread reads through it; the static makes its creation thread-safe.
    struct BasicFormats : juce::AudioFormatManager
    {
        BasicFormats() { registerBasicFormats(); }
    };
    static BasicFormats manager;
    return manager;
}

struct OpenedReader
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    bool uncompressed = false;
};

OpenedReader openReader (const juce::File& file)
{
    auto& manager = formats();
    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
    {
        auto* format = manager.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;

        auto stream = file.createInputStream();
        if (stream == nullptr)
            continue;

        // The format deletes the stream itself when it cannot read it.
        if (auto* reader = format->createReaderFor (stream.release(), true))
            return { std::unique_ptr<juce::AudioFormatReader> (reader), dynamic_cast<juce::WavAudioFormat*> (format) != nullptr };
    }
    return {};
}

/** The most frames a file of `fileBytes` can really hold. A header may claim any length, and the
    readers pad what is missing with silence, so without this bound a tiny hostile file could make
    us allocate and fill gigabytes. PCM in a WAV file costs its frame size; compressed formats are
    bounded generously: no codec here stores more than a few thousand frames in one byte, even
    of silence. */
juce::int64 framesTheFileCanHold (const juce::AudioFormatReader& reader, juce::int64 fileBytes, bool uncompressed)
{
    constexpr juce::int64 maxFramesPerCompressedByte = 8192;
    if (uncompressed && reader.bitsPerSample > 0 && reader.numChannels > 0)
        return fileBytes / (static_cast<juce::int64> (reader.numChannels) * ((reader.bitsPerSample + 7) / 8));
    return fileBytes * maxFramesPerCompressedByte;
}

/** Far above any real recording, float files that peak well over full scale included, and far
    below what the strings, the level stage and the reverb can take without overflowing: a
    damaged float file may hold any finite value, and 1e20 squared is already infinite. */
constexpr float loudestSample = 64.0f;

/** Non-finite values read as 0, the rest limited to +-loudestSample. */
void boundSamples (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = std::isfinite (samples[i]) ? std::clamp (samples[i], -loudestSample, loudestSample) : 0.0f;
    }
}

std::shared_ptr<SampleData> decode (const juce::String& path, const AbandonCheck& abandon)
{
    if (! juce::File::isAbsolutePath (path))
        return {};

    // Checked again here: the path may have been replaced by a pipe since it was chosen.
    const juce::File file (path);
    if (! isRegularFile (file))
        return {};

    auto opened = openReader (file);
    if (opened.reader == nullptr)
        return {};

    return readSample (*opened.reader, path, framesTheFileCanHold (*opened.reader, file.getSize(), opened.uncompressed), abandon);
}

/** The one loader thread. Jobs run in order; every job posts exactly one result. A decode is
    abandoned between reads when the thread must stop or its requester asked for something newer. */
class LoaderThread final : private juce::Thread
{
public:
    using Done = std::function<void (std::shared_ptr<SampleData>)>;

    LoaderThread() : juce::Thread ("Ostrel sample loader") { startThread(); }

    ~LoaderThread() override
    {
        // Bounded: a read blocked on a stalled share, or a thread the system has already ended
        // at exit, must not hang the host's quit. After the timeout JUCE ends the thread itself.
        signalThreadShouldExit();
        wake.signal();
        stopThread (shutdownTimeoutMs);
    }

    void add (juce::String path, const void* requester, Done done)
    {
        std::vector<Done> superseded;
        {
            const juce::ScopedLock lock (queueLock);
            superseded = takeJobsOf (requester);
            jobs.push_back ({ std::move (path), requester, std::move (done) });
            ++unfinished;
        }
        finishUnrun (std::move (superseded));
        wake.signal();
    }

    void cancel (const void* requester)
    {
        std::vector<Done> superseded;
        {
            const juce::ScopedLock lock (queueLock);
            superseded = takeJobsOf (requester);
        }
        finishUnrun (std::move (superseded));
    }

    bool waitUntilIdle (int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
        while (unfinished.load() > 0)
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            juce::Thread::sleep (2);
        }
        return true;
    }

private:
    struct Job
    {
        juce::String path;
        const void* requester = nullptr;
        Done done;
    };

    /** Marks the running job of `requester` abandoned and removes its queued ones, whose results
        the caller posts. Called with the queue locked. */
    std::vector<Done> takeJobsOf (const void* requester)
    {
        if (running == requester)
            abandonRunning = true;

        std::vector<Done> taken;
        for (auto job = jobs.begin(); job != jobs.end();)
        {
            if (job->requester == requester)
            {
                taken.push_back (std::move (job->done));
                job = jobs.erase (job);
            }
            else
            {
                ++job;
            }
        }
        return taken;
    }

    void finishUnrun (std::vector<Done> superseded)
    {
        for (auto& done : superseded)
        {
            post ({}, std::move (done));
            --unfinished;
        }
    }

    void run() override
    {
#if JUCE_LINUX || JUCE_BSD
        // The kernel keeps 15 characters of a thread's name and refuses longer ones outright,
        // so JUCE's attempt leaves the thread unnamed: give it the part that fits.
        juce::Thread::setCurrentThreadName (getThreadName().substring (0, 15));
#endif

        const AbandonCheck abandoned = [this] { return threadShouldExit() || abandonRunning.load(); };

        while (! threadShouldExit())
        {
            Job job;
            {
                const juce::ScopedLock lock (queueLock);
                if (! jobs.empty())
                {
                    job = std::move (jobs.front());
                    jobs.pop_front();
                    running = job.requester;
                    abandonRunning = false;
                }
            }

            if (job.done == nullptr)
            {
                wake.wait (-1);
                continue;
            }

            auto result = loadSampleFile (job.path, abandoned);
            {
                const juce::ScopedLock lock (queueLock);
                running = nullptr;
            }
            post (std::move (result), std::move (job.done));
            --unfinished;
        }
    }

    static void post (std::shared_ptr<SampleData> data, Done done)
    {
        // Nothing to deliver to once the module's message manager is gone.
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;

        juce::MessageManager::callAsync ([data = std::move (data), done = std::move (done)]() mutable {
            done (std::move (data));
        });
    }

    juce::CriticalSection queueLock;
    std::deque<Job> jobs;
    const void* running = nullptr; // the requester of the decode in progress; under queueLock
    std::atomic<bool> abandonRunning { false };
    std::atomic<int> unfinished { 0 };
    juce::WaitableEvent wake;
};

LoaderThread& loaderThread()
{
    // The decoders first: statics die in reverse order, so they outlive a job still running
    // while the module unloads.
    formats();
    static LoaderThread thread;
    return thread;
}
} // namespace

std::shared_ptr<SampleData> readSample (juce::AudioFormatReader& reader, const juce::String& path, juce::int64 maxFrames, const AbandonCheck& abandon)
{
    const double rate = reader.sampleRate;
    if (! std::isfinite (rate) || rate <= 0.0 || rate > maxSampleRate || reader.numChannels < 1)
        return {};

    const auto length = std::min ({ static_cast<juce::int64> (rate * maxSeconds), reader.lengthInSamples, maxFrames });
    if (length < minSamples)
        return {};

    const int n = static_cast<int> (length); // at most 768 kHz x 600 s, well inside int
    auto data = std::make_shared<SampleData>();
    data->buffer.setSize (2, n); // throws std::bad_alloc when the memory is not there

    const bool mono = reader.numChannels == 1;
    for (int start = 0; start < n; start += framesPerRead)
    {
        if (abandon != nullptr && abandon())
            return {};

        const int count = std::min (framesPerRead, n - start);
        float* const channels[] = { data->buffer.getWritePointer (0, start), data->buffer.getWritePointer (1, start) };
        if (! reader.read (channels, mono ? 1 : 2, start, count))
            return {};
    }
    if (mono)
        data->buffer.copyFrom (1, 0, data->buffer, 0, 0, n);

    boundSamples (data->buffer);
    data->sampleRate = rate;
    data->path = path;
    data->name = displayNameOfPath (path);
    data->buildOverview();
    return data;
}

std::shared_ptr<SampleData> loadSampleFile (const juce::String& path)
{
    return loadSampleFile (path, {});
}

std::shared_ptr<SampleData> loadSampleFile (const juce::String& path, const AbandonCheck& abandon)
{
    try
    {
        return decode (path, abandon);
    }
    catch (...) // above all std::bad_alloc from a header that asks for more memory than there is
    {
        return {};
    }
}

void queueSampleLoad (const juce::String& path, const void* requester, std::function<void (std::shared_ptr<SampleData>)> onMessageThread)
{
    loaderThread().add (path, requester, std::move (onMessageThread));
}

void cancelSampleLoads (const void* requester)
{
    loaderThread().cancel (requester);
}

bool waitForSampleLoader (int timeoutMs)
{
    return loaderThread().waitUntilIdle (timeoutMs);
}
} // namespace ambient
