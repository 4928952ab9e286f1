#include "sources/SampleLoader.h"

#include "sources/SampleData.h"
#include "sources/SourceIds.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <deque>

namespace ambient
{
namespace
{
constexpr double maxSeconds = 600.0;
constexpr double maxSampleRate = 768000.0;
constexpr juce::int64 minSamples = 4;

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

/** Samples to decode, or 0 when the header is not believable. A WAV header may claim any length
    whatever the file holds, and the reader pads with silence: bound it by the file's bytes, so a
    tiny hostile file cannot make us fill gigabytes. */
juce::int64 samplesToRead (const juce::AudioFormatReader& reader, const juce::File& file, bool uncompressed)
{
    const double rate = reader.sampleRate;
    if (! std::isfinite (rate) || rate <= 0.0 || rate > maxSampleRate || reader.numChannels < 1)
        return 0;

    auto length = std::min (static_cast<juce::int64> (rate * maxSeconds), reader.lengthInSamples);

    if (uncompressed && reader.bitsPerSample > 0)
    {
        const auto bytesPerFrame = static_cast<juce::int64> (reader.numChannels) * ((reader.bitsPerSample + 7) / 8);
        length = std::min (length, file.getSize() / bytesPerFrame);
    }

    return length >= minSamples ? length : 0;
}

void replaceNonFinite (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

std::shared_ptr<SampleData> decode (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);
    auto opened = openReader (file);
    if (opened.reader == nullptr)
        return {};

    auto& reader = *opened.reader;
    const auto length = samplesToRead (reader, file, opened.uncompressed);
    if (length == 0)
        return {};

    const int n = static_cast<int> (length); // at most 768 kHz x 600 s, well inside int
    auto data = std::make_shared<SampleData>();
    data->buffer.setSize (2, n); // throws std::bad_alloc when the memory is not there

    float* const channels[] = { data->buffer.getWritePointer (0), data->buffer.getWritePointer (1) };
    const bool mono = reader.numChannels == 1;
    if (! reader.read (channels, mono ? 1 : 2, 0, n))
        return {};
    if (mono)
        data->buffer.copyFrom (1, 0, data->buffer, 0, 0, n);

    replaceNonFinite (data->buffer);
    data->sampleRate = reader.sampleRate;
    data->path = path;
    data->name = displayNameOfPath (path);
    data->buildOverview();
    return data;
}

/** The one loader thread. Jobs run in order; every job posts exactly one result. */
class LoaderThread final : private juce::Thread
{
public:
    LoaderThread() : juce::Thread ("Ostrel sample loader") { startThread(); }

    ~LoaderThread() override
    {
        signalThreadShouldExit();
        wake.signal();
        stopThread (-1);
    }

    void add (juce::String path, std::function<void (std::shared_ptr<SampleData>)> done)
    {
        {
            const juce::ScopedLock lock (queueLock);
            jobs.push_back ({ std::move (path), std::move (done) });
            ++unfinished;
        }
        wake.signal();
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
        std::function<void (std::shared_ptr<SampleData>)> done;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            Job job;
            {
                const juce::ScopedLock lock (queueLock);
                if (! jobs.empty())
                {
                    job = std::move (jobs.front());
                    jobs.pop_front();
                }
            }

            if (job.done == nullptr)
            {
                wake.wait (-1);
                continue;
            }

            post (loadSampleFile (job.path), std::move (job.done));
            --unfinished;
        }
    }

    static void post (std::shared_ptr<SampleData> data, std::function<void (std::shared_ptr<SampleData>)> done)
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
    std::atomic<int> unfinished { 0 };
    juce::WaitableEvent wake;
};

LoaderThread& loaderThread()
{
    static LoaderThread thread;
    return thread;
}
} // namespace

std::shared_ptr<SampleData> loadSampleFile (const juce::String& path)
{
    try
    {
        return decode (path);
    }
    catch (...) // above all std::bad_alloc from a header that asks for more memory than there is
    {
        return {};
    }
}

void queueSampleLoad (const juce::String& path, std::function<void (std::shared_ptr<SampleData>)> onMessageThread)
{
    loaderThread().add (path, std::move (onMessageThread));
}

bool waitForSampleLoader (int timeoutMs)
{
    return loaderThread().waitUntilIdle (timeoutMs);
}
} // namespace ambient
