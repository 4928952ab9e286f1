/*
 * Tests loadSampleFile, readSample and the background loader queue. File tests write audio into a
 * temporary folder and check that each accepted file becomes a two-channel record at its own rate
 * with its path, name and a 2048-bin overview, while unreadable, mislabelled or hostile inputs
 * give nullptr. ScriptedReader gives readSample a header and decode result set by the test, to
 * reach rate checks, length caps, decoder failures and the abandon callback polled between reads.
 * Queue tests post jobs with queueSampleLoad, wait with waitForSampleLoader, then pump the message
 * loop, since results arrive only there, in job order.
 */
#include "AudioFixtures.h"

#include "sources/SampleData.h"
#include "sources/SampleLoader.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using namespace ambient;

// Each test gets its own temporary path made into a directory and removed with its contents
// afterwards.
struct LoaderFixture : ::testing::Test
{
    juce::File folder = juce::File::createTempFile ("loader");
    LoaderFixture() { folder.createDirectory(); }
    ~LoaderFixture() override { folder.deleteRecursively(); }
    juce::File file (const char* name) const { return folder.getChildFile (name); }
};

// Constant per channel, 0.1 times the channel number plus one, so the loaded left and right values
// show which source channels were kept.
float constantChannel (int channel, int) { return 0.1f * static_cast<float> (channel + 1); }

TEST_F (LoaderFixture, DecodesEveryFormatIntoTwoChannelsAtTheFilesOwnRate)
{
    ASSERT_TRUE (fixtures::writeWav (file ("mono.wav"), 44100, 1, 88200));
    ASSERT_TRUE (fixtures::writeWav (file ("stereo.WAV"), 22050, 2, 1000));
    // Five channels at 24 bits: only the first two should reach the record.
    ASSERT_TRUE (fixtures::writeWav (file ("five.wav"), 48000, 5, 500, 24, constantChannel));
    ASSERT_TRUE (fixtures::writeFlac (file ("hires.flac"), 96000, 2, 48000));
    ASSERT_TRUE (fixtures::writeOgg (file ("voice.ogg"), 44100, 2, 44100));
    ASSERT_TRUE (fixtures::writeWav (file ("for-mp3.wav"), 44100, 2, 44100));
    ASSERT_TRUE (fixtures::encodeMp3 (file ("for-mp3.wav"), file ("voice.mp3"))) << "lame is in tools/install-deps.sh";
    ASSERT_TRUE (fixtures::writeWav (file ("Gale.take2.wav"), 8000, 1, 100));

    struct Case
    {
        const char* name;
        double rate;
        // Bounds on the decoded frame count; compressed formats may add padding, so some cases
        // allow a range.
        int minFrames, maxFrames;
        std::function<void (const SampleData&)> check;
    };

    // A tolerance for the quantisation of the written files, so decoded tones are compared as near
    // rather than exact.
    auto near = [] (float a, float b) { return std::abs (a - b) < 2.0e-4f; };
    const Case cases[] = {
        { "mono.wav", 44100, 88200, 88200, [&] (const SampleData& s) {
             // Every 97th frame is checked, enough to cover the 88200 frames without checking each
             // one.
             for (int i = 0; i < s.buffer.getNumSamples(); i += 97)
             {
                 ASSERT_EQ (s.buffer.getSample (0, i), s.buffer.getSample (1, i)) << "both sides play the one channel";
                 ASSERT_TRUE (near (s.buffer.getSample (0, i), fixtures::tone (0, i))) << i;
             }
         } },
        { "stereo.WAV", 22050, 1000, 1000, [&] (const SampleData& s) {
             EXPECT_TRUE (near (s.buffer.getSample (0, 300), fixtures::tone (0, 300)));
             EXPECT_TRUE (near (s.buffer.getSample (1, 300), fixtures::tone (1, 300)));
         } },
        { "five.wav", 48000, 500, 500, [&] (const SampleData& s) {
             EXPECT_TRUE (near (s.buffer.getSample (0, 250), 0.1f)) << "left is the file's first channel";
             EXPECT_TRUE (near (s.buffer.getSample (1, 250), 0.2f)) << "right is its second";
         } },
        { "hires.flac", 96000, 48000, 48000, [&] (const SampleData& s) {
             EXPECT_TRUE (near (s.buffer.getSample (1, 777), fixtures::tone (1, 777)));
         } },
        { "voice.ogg", 44100, 44100, 44100 + 2048, [] (const SampleData& s) {
             EXPECT_GT (s.buffer.getRMSLevel (0, 0, s.buffer.getNumSamples()), 0.2f);
         } },
        // lame pads the start and the end; the reader does not trim it.
        { "voice.mp3", 44100, 44100, 44100 + 4 * 1152, [] (const SampleData& s) {
             EXPECT_GT (s.buffer.getRMSLevel (1, 0, s.buffer.getNumSamples()), 0.2f);
         } },
        { "Gale.take2.wav", 8000, 100, 100, [] (const SampleData& s) { EXPECT_EQ (s.name, "Gale.take2"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto path = file (c.name).getFullPathName();
        const auto sample = loadSampleFile (path);
        ASSERT_NE (sample, nullptr);
        EXPECT_EQ (sample->sampleRate, c.rate);
        EXPECT_EQ (sample->buffer.getNumChannels(), 2);
        EXPECT_GE (sample->buffer.getNumSamples(), c.minFrames);
        EXPECT_LE (sample->buffer.getNumSamples(), c.maxFrames);
        EXPECT_EQ (sample->path, path);
        EXPECT_EQ (sample->overview.size(), 2048u);
        c.check (*sample);
    }
}

TEST_F (LoaderFixture, ALongFileIsCutAtExactlyTenMinutes)
{
    // 700 s at 1 kHz, 8-bit: small on disk, long in time.
    ASSERT_TRUE (fixtures::writeWav (file ("long.wav"), 1000, 1, 700000, 8));
    const auto sample = loadSampleFile (file ("long.wav").getFullPathName());
    ASSERT_NE (sample, nullptr);
    // 700000 frames at 1000 Hz is 700 s; ten minutes at that rate is 600000 frames, so the cap is
    // in time and scales with the file's rate.
    EXPECT_EQ (sample->buffer.getNumSamples(), 600000);
}

TEST_F (LoaderFixture, UnusableFilesAndHostileHeadersGiveNoSample)
{
    // Three frames, text content, a directory, a valid WAV with a non-audio extension, and raw
    // headers with zero, huge, too high or channel-less values; missing.wav is never written.
    fixtures::writeWav (file ("three.wav"), 44100, 2, 3);
    file ("text.wav").replaceWithText ("this is not audio at all, only text that happens to be long enough");
    file ("folder.wav").createDirectory();
    fixtures::writeWav (file ("audio.txt"), 44100, 2, 1000);
    fixtures::writeRawWav (file ("rate-zero.wav"), 0, 1, 16, 2000, 2000);
    fixtures::writeRawWav (file ("rate-huge.wav"), 4000000000u, 1, 16, 2000, 2000);
    fixtures::writeRawWav (file ("rate-too-high.wav"), 1536000, 1, 16, 2000, 2000);
    fixtures::writeRawWav (file ("no-channels.wav"), 44100, 0, 16, 2000, 2000);
    const juce::uint8 nanRate[10] { 0x7f, 0xff, 0xc0, 0, 0, 0, 0, 0, 0, 0 };
    const juce::uint8 infRate[10] { 0x7f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0 };
    fixtures::writeRawAiff (file ("rate-nan.aiff"), nanRate, 1000);
    fixtures::writeRawAiff (file ("rate-inf.aif"), infRate, 1000);

    for (const auto* name : { "three.wav", "text.wav", "folder.wav", "audio.txt", "missing.wav", "rate-zero.wav", "rate-huge.wav", "rate-too-high.wav", "no-channels.wav", "rate-nan.aiff", "rate-inf.aif" })
        EXPECT_EQ (loadSampleFile (file (name).getFullPathName()), nullptr) << name;

    // Relative and empty paths give no sample.
    EXPECT_EQ (loadSampleFile ("relative.wav"), nullptr);
    EXPECT_EQ (loadSampleFile (""), nullptr);
}

TEST_F (LoaderFixture, AHeaderClaimingMoreThanTheFileHoldsCostsOnlyWhatIsThere)
{
    // 768 kHz and two gigabytes claimed; 400 bytes present.
    fixtures::writeRawWav (file ("claims-2gb.wav"), 768000, 1, 16, 0x7ffffff0u, 400);

    // A FLAC whose stream header claims 2^36 - 1 frames over a few real ones.
    ASSERT_TRUE (fixtures::writeFlac (file ("tiny.flac"), 96000, 1, 64));
    // Loaded whole so the stream header bytes can be patched in memory and written back as a new
    // file.
    juce::MemoryBlock flac;
    ASSERT_TRUE (file ("tiny.flac").loadFileAsData (flac));
    auto* bytes = static_cast<juce::uint8*> (flac.getData());
    ASSERT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "fLaC");
    bytes[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    file ("claims-huge.flac").replaceWithData (flac.getData(), flac.getSize());

    // The decode allocates and fills exactly the sample's frames: their number is its cost, not
    // the time it takes. A PCM frame takes its size in the file (two bytes here, the header's
    // bytes counted too); no codec here stores more than 8192 frames in a byte.
    struct Case
    {
        const char* name;
        double framesPerByte;
    };
    // With 400 bytes claims-2gb may yield at most 200 frames; the FLAC bound is loose but still
    // far below the count its header claims.
    for (const auto& c : { Case { "claims-2gb.wav", 0.5 }, Case { "claims-huge.flac", 8192.0 } })
    {
        const auto sample = loadSampleFile (file (c.name).getFullPathName());
        const auto bytesOnDisk = static_cast<double> (file (c.name).getSize());
        ASSERT_NE (sample, nullptr) << c.name;
        EXPECT_LE (sample->buffer.getNumSamples(), bytesOnDisk * c.framesPerByte) << c.name;
    }
}

/** Bytes of address space this process uses now (VmSize), or 0. */
rlim_t addressSpaceInUse()
{
    // Reads the VmSize line, given in kB, and converts it to bytes; substr(7) drops the label and
    // stoull skips the spaces before the number.
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmSize:", 0) == 0)
            return static_cast<rlim_t> (std::stoull (line.substr (7))) * 1024;
    return 0;
}

TEST_F (LoaderFixture, RunningOutOfMemoryIsAFailedLoadNotACrash)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator ends the process when memory runs out instead of throwing";
#endif
    // Two seconds of real FLAC whose header then claims 2^32 frames: 600 s at 96 kHz is wanted,
    // 440 MB, more than the child below may have.
    ASSERT_TRUE (fixtures::writeFlac (file ("big.flac"), 96000, 2, 192000));
    juce::MemoryBlock flac;
    ASSERT_TRUE (file ("big.flac").loadFileAsData (flac));
    auto* bytes = static_cast<juce::uint8*> (flac.getData());
    bytes[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    file ("claims-long.flac").replaceWithData (flac.getData(), flac.getSize());
    ASSERT_TRUE (fixtures::writeWav (file ("after.wav"), 44100, 2, 1000));

    const auto inUse = addressSpaceInUse();
    ASSERT_GT (inUse, 0u);
    const auto hostile = file ("claims-long.flac").getFullPathName().toStdString();
    const auto good = file ("after.wav").getFullPathName().toStdString();

    // Run in a forked child so the address-space limit, and any crash, stay out of the test
    // process.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // Current use plus 200 MB: room to load after.wav, but not the 440 MB the patched header
        // asks for.
        const rlimit limit { inUse + (200u << 20), inUse + (200u << 20) };
        setrlimit (RLIMIT_AS, &limit);
        // Both loads happen in the same limited child: the refused load must leave the process
        // able to load again.
        const bool refused = loadSampleFile (hostile) == nullptr;
        const bool goodLoads = loadSampleFile (good) != nullptr;
        // _exit leaves the child without running the test framework's exit handling, so the exit
        // code is its only result.
        _exit (refused && goodLoads ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status)) << "the loader crashed when memory ran out";
    EXPECT_EQ (WEXITSTATUS (status), 0) << "the hostile file must fail and the good one still load";
}

TEST_F (LoaderFixture, NonFiniteSamplesBecomeSilence)
{
    // NaN, +inf and -inf at frames 10 to 12 of a 32-bit float file; the neighbours stay 0.25, so
    // any spread into them would show.
    auto signal = [] (int, int i) {
        if (i == 10)
            return std::numeric_limits<float>::quiet_NaN();
        if (i == 11)
            return std::numeric_limits<float>::infinity();
        if (i == 12)
            return -std::numeric_limits<float>::infinity();
        return 0.25f;
    };
    ASSERT_TRUE (fixtures::writeWav (file ("float.wav"), 48000, 2, 100, 32, signal));

    const auto sample = loadSampleFile (file ("float.wav").getFullPathName());
    ASSERT_NE (sample, nullptr);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (sample->buffer.getSample (c, 9), 0.25f);
        for (int i = 10; i <= 12; ++i)
            EXPECT_EQ (sample->buffer.getSample (c, i), 0.0f) << i;
        EXPECT_EQ (sample->buffer.getSample (c, 13), 0.25f);
    }
    // The overview must hold no non-finite value either, so it is built from the cleaned samples.
    for (const auto& [lo, hi] : sample->overview)
        EXPECT_TRUE (std::isfinite (lo) && std::isfinite (hi));
}

TEST_F (LoaderFixture, HugeFloatValuesAreLimitedAndLoudFilesReadAsWritten)
{
    // A damaged float file may hold any finite value; the strings and the reverb overflow long
    // before 1e20. A real float file may peak above full scale and must not change.
    constexpr float limit = 64.0f;
    auto cases = fixtures::damagedFloatWinds();
    cases.push_back ({ "peaks-at-2", [] (int c, int i) { return i == 5000 ? 2.0f : fixtures::twoTones (c, i) * 5.0f; } });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto wav = folder.getChildFile (juce::String (c.name) + ".wav");
        ASSERT_TRUE (fixtures::writeWav (wav, 48000, 2, 96000, 32, c.signal));
        const auto sample = loadSampleFile (wav.getFullPathName());
        ASSERT_NE (sample, nullptr);
        ASSERT_EQ (sample->buffer.getNumSamples(), 96000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 96000; ++i)
                ASSERT_EQ (sample->buffer.getSample (ch, i), std::clamp (c.signal (ch, i), -limit, limit)) << "channel " << ch << ", frame " << i;
    }
}

/** A reader whose decoder fails part-way, or whose header is whatever the test sets. */
struct ScriptedReader : juce::AudioFormatReader
{
    bool fail = false;

    // No input stream is given; the header fields a real reader would parse are set directly.
    ScriptedReader (double rate, juce::int64 length, unsigned int channels) : juce::AudioFormatReader (nullptr, "scripted")
    {
        sampleRate = rate;
        lengthInSamples = length;
        numChannels = channels;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    // Fills every requested channel with 0.5 from the offset on, then reports failure if fail is
    // set, so a failing decode still writes data that must be discarded.
    bool readSamples (int* const* dest, int numDest, int offset, juce::int64, int count) override
    {
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                juce::FloatVectorOperations::fill (reinterpret_cast<float*> (dest[c]) + offset, 0.5f, count);
        return ! fail;
    }
};

TEST (SampleLoader, ADecoderErrorIsAFailedLoadAndAbsurdHeadersAreRefused)
{
    ScriptedReader good (48000, 1000, 2);
    // The last argument caps the frames taken; 1 << 20 exceeds every length here, so only the
    // header decides.
    EXPECT_NE (readSample (good, "/x/good.wav", 1 << 20), nullptr);

    ScriptedReader broken (48000, 1000, 2);
    broken.fail = true;
    EXPECT_EQ (readSample (broken, "/x/broken.wav", 1 << 20), nullptr);

    // 768001 is refused while the endless case below is read at 768000, so that rate is accepted.
    for (const double rate : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -48000.0, 0.0, 768001.0, 1.0e300 })
    {
        ScriptedReader absurd (rate, 1000, 2);
        EXPECT_EQ (readSample (absurd, "/x/absurd.wav", 1 << 20), nullptr) << rate;
    }

    // A length beyond 32 bits at the highest accepted rate is cut to 600 s without overflow.
    ScriptedReader endless (768000, std::numeric_limits<juce::int64>::max(), 1);
    // The cap of 1000 frames wins over the int64 maximum length, which must not overflow when
    // compared with 600 s times 768000.
    EXPECT_EQ (readSample (endless, "/x/endless.wav", 1000)->buffer.getNumSamples(), 1000);
    ScriptedReader negative (48000, -5, 1);
    // A negative length is refused rather than read as an empty sample.
    EXPECT_EQ (readSample (negative, "/x/negative.wav", 1 << 20), nullptr);
}

TEST_F (LoaderFixture, TheLoaderThreadPostsOneResultPerJobAndSurvivesHostileFiles)
{
    // The same kinds of hostile file as above, now through the loader thread, followed by a good
    // one.
    fixtures::writeRawWav (file ("rate-huge.wav"), 4000000000u, 1, 16, 2000, 2000);
    file ("text.wav").replaceWithText ("not audio");
    fixtures::writeRawWav (file ("claims-2gb.wav"), 768000, 1, 16, 0x7ffffff0u, 400);
    ASSERT_TRUE (fixtures::writeWav (file ("good.wav"), 44100, 2, 4410));

    std::vector<std::pair<juce::String, bool>> results;
    const char* names[] = { "rate-huge.wav", "text.wav", "missing.wav", "claims-2gb.wav", "good.wav" };
    for (const auto* name : names)
        queueSampleLoad (file (name).getFullPathName(), name, [&results, name] (std::shared_ptr<SampleData> data) {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            results.emplace_back (name, data != nullptr);
        });

    // Waits up to 10000 ms for the loader to finish the queued jobs.
    ASSERT_TRUE (waitForSampleLoader (10000));
    EXPECT_TRUE (results.empty()) << "results arrive through the message queue only";
    // 50 ms of dispatch delivers the posted callbacks on this thread, which must be the message
    // thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    ASSERT_EQ (results.size(), std::size (names));
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ (results[i].first, names[i]) << "in order";
    // claims-2gb at index 3 is not checked here; the earlier test shows it loads the little it
    // holds.
    EXPECT_FALSE (results[0].second);
    EXPECT_FALSE (results[1].second);
    EXPECT_FALSE (results[2].second);
    EXPECT_TRUE (results[4].second) << "a good file after hostile ones still loads";

    // One loader thread, named for the user's process list (Linux keeps 15 characters).
    int loaders = 0;
    // Each directory under /proc/self/task is one thread of this process; its comm file holds the
    // thread name cut to 15 characters.
    for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        if (task.getFile().getChildFile ("comm").loadFileAsString().trim() == juce::String ("Ostrel sample loader").substring (0, 15))
            ++loaders;
    EXPECT_EQ (loaders, 1);
}
TEST (SampleLoader, ADecodeStopsBetweenReadsOnceAbandoned)
{
    const struct
    {
        // The callback reports abandonment from its call number abandonAfterChecks on; checks
        // counts every call made.
        int frames, abandonAfterChecks;
        bool loads;
        int checks;
    } cases[] = {
        { 200000, 1000, true, 4 }, // never abandoned: one check per 65536 frames
        { 200000, 2, false, 3 }, // abandoned before the third read
        { 200000, 0, false, 1 }, // abandoned before reading anything
    };

    // 200000 frames in reads of 65536 take four reads with a check before each, so a decode never
    // abandoned makes 4 checks.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.abandonAfterChecks);
        ScriptedReader reader (48000, c.frames, 1);
        int checks = 0;
        // The callback counts each call and returns true once abandonAfterChecks calls are done;
        // with 2, the third call returns true and the decode stops before its third read.
        const auto sample = readSample (reader, "/x/long.wav", c.frames, [&] { return checks++ >= c.abandonAfterChecks; });
        EXPECT_EQ (sample != nullptr, c.loads);
        EXPECT_EQ (checks, c.checks);
    }
}

TEST_F (LoaderFixture, ANewerJobOfTheSameRequesterAbandonsTheOlderOneOnly)
{
    // Ten minutes at 48 kHz: long enough to be decoding still when the next job arrives.
    ASSERT_TRUE (fixtures::writeWav (file ("long.wav"), 48000, 1, 48000 * 600, 8));
    ASSERT_TRUE (fixtures::writeWav (file ("good.wav"), 44100, 2, 4410));

    std::map<juce::String, bool> loaded;
    // Each callback records under its own key, so the map shows which jobs reported and what each
    // gave.
    const auto queue = [&] (const char* name, const void* requester, const juce::String& key) {
        queueSampleLoad (file (name).getFullPathName(), requester, [&loaded, key] (std::shared_ptr<SampleData> data) {
            loaded[key] = data != nullptr;
        });
    };

    int picker = 0, otherPicker = 0, closedPicker = 0;
    // picker's first job is superseded by its later good.wav job, otherPicker's identical file is
    // left alone, and closedPicker's job is cancelled right after queueing.
    queue ("long.wav", &picker, "first choice");
    queue ("long.wav", &otherPicker, "another instance");
    queue ("good.wav", &picker, "latest choice");
    queue ("long.wav", &closedPicker, "closed");
    cancelSampleLoads (&closedPicker);

    // 20 s leaves time for the one full ten-minute decode, the other instance's.
    ASSERT_TRUE (waitForSampleLoader (20000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const std::map<juce::String, bool> expected { { "first choice", false }, { "another instance", true }, { "latest choice", true }, { "closed", false } };
    EXPECT_EQ (loaded, expected) << "every job reports once; only the superseded and cancelled ones give nothing";
}
} // namespace
