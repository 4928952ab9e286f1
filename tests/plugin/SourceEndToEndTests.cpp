// The wind source through the real .vst3: a restored state's "EXTRA" names the source file.
#include "HostRunner.h"
#include "sources/AudioFixtures.h"
#include "support/StateBlob.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
/** A host state file like `saved`, with the plug-in's "EXTRA" source replaced. */
bool writeStateWithSource (const juce::File& saved, const juce::File& edited, const juce::String& source)
{
    auto plugin = stateblob::toXml (stateblob::readComponentState (saved));
    if (plugin == nullptr)
        return false;
    auto* extra = plugin->getChildByName ("EXTRA");
    if (extra == nullptr)
        extra = plugin->createNewChildElement ("EXTRA");
    extra->setAttribute ("source", source);

    return stateblob::writeHostStateFile (edited, stateblob::fromXml (*plugin));
}

juce::String savedSource (const HostRun& run)
{
    auto xml = juce::parseXML (run.value ("state"));
    auto* extra = xml != nullptr ? xml->getChildByName ("EXTRA") : nullptr;
    return extra != nullptr ? extra->getStringAttribute ("source") : juce::String ("<no EXTRA>");
}

void writeWind (const juce::File& file)
{
    // A low hum, nothing like the default rain.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 44100, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    juce::AudioBuffer<float> hum (2, 88200);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < hum.getNumSamples(); ++i)
            hum.setSample (c, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 110.0f * static_cast<float> (i) / 44100.0f));
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (hum, 0, hum.getNumSamples()));
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> audio;
    if (reader != nullptr)
    {
        audio.setSize (2, static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }
    return audio;
}

bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (c, i) != b.getSample (c, i))
                return false;
    return true;
}

constexpr int loadDeadlineMs = 30000;

/** A host that restores `state`, waits, then runs `after`; repeated in fresh hosts that wait twice
    as long each time, until `loaded` accepts a run or the waits add up to 30 s. The file a state
    names decodes in the background, and a host has no way to see it done but to listen: a
    render must only be judged once the file's wind can be in it. */
HostRun restoreUntilLoaded (const juce::File& state, const juce::StringArray& after, const std::function<bool (const HostRun&)>& loaded)
{
    HostRun run;
    for (int waitMs = 250, waited = 0; waited < loadDeadlineMs; waited += waitMs, waitMs *= 2)
    {
        juce::StringArray commands { "load-state", state.getFullPathName(), "wait", juce::String (waitMs) };
        commands.addArray (after);
        run = runHost (commands);
        if (run.exitCode != 0 || loaded (run))
            break;
    }
    return run;
}

juce::File writeChord (const ScratchFolder& scratch)
{
    const auto script = scratch.file ("chord.midi");
    script.replaceWithText ("0 on 1 48 100\n0 on 1 55 100\n0 on 1 64 100\n");
    return script;
}

TEST (SourceEndToEnd, ARestoredStateNamingAFileLoadsItAndAMissingOneFallsBack)
{
    ScratchFolder scratch;
    const auto wind = scratch.file ("Gale.wav");
    writeWind (wind);

    const auto script = writeChord (scratch);
    const auto heard = scratch.file ("heard.wav");
    const auto fallback = scratch.file ("fallback.wav");

    const auto base = scratch.file ("base.state");
    const auto saved = runHost ({ "state-xml", "save-state", base.getFullPathName() });
    ASSERT_EQ (saved.exitCode, 0) << saved.lines.joinIntoString ("\n");
    EXPECT_EQ (savedSource (saved), "builtin:2");
    ASSERT_EQ (runHost ({ "load-state", base.getFullPathName(), "render", script.getFullPathName(), "0.5", fallback.getFullPathName() }).exitCode, 0);
    const auto defaultWind = readWav (fallback);

    const auto edited = scratch.file ("edited.state");
    const juce::StringArray renderAndSave { "render", script.getFullPathName(), "0.5", heard.getFullPathName(), "state-xml" };

    // The file: save again once its wind is heard, then let the module unload with its loader
    // thread.
    ASSERT_TRUE (writeStateWithSource (base, edited, wind.getFullPathName()));
    const auto found = restoreUntilLoaded (edited, renderAndSave, [&] (const HostRun&) { return ! sameAudio (readWav (heard), defaultWind); });
    ASSERT_EQ (found.exitCode, 0) << found.lines.joinIntoString ("\n");
    EXPECT_FALSE (sameAudio (readWav (heard), defaultWind)) << "the file's wind was not heard within 30 s of the restore";
    EXPECT_EQ (savedSource (found), wind.getFullPathName()) << "the loaded file stays the source";

    // A missing file is never decoded: the default keeps playing, and the id is kept.
    const auto gone = scratch.file ("Gone.wav").getFullPathName();
    ASSERT_TRUE (writeStateWithSource (base, edited, gone));
    auto commands = juce::StringArray { "load-state", edited.getFullPathName() };
    commands.addArray (renderAndSave);
    const auto missing = runHost (commands);
    ASSERT_EQ (missing.exitCode, 0) << missing.lines.joinIntoString ("\n");
    EXPECT_TRUE (sameAudio (readWav (heard), defaultWind)) << "a missing file falls back to the default";
    EXPECT_EQ (savedSource (missing), gone) << "the missing file stays the source";
}

TEST (SourceEndToEnd, TheRestoredWindIsWhatPlays)
{
    ScratchFolder scratch;
    const auto wind = scratch.file ("Gale.wav");
    writeWind (wind);
    const auto script = writeChord (scratch);

    const auto base = scratch.file ("base.state");
    ASSERT_EQ (runHost ({ "save-state", base.getFullPathName() }).exitCode, 0);

    // Built-in sources, missing files and pipes are settled as the state is restored (nothing is
    // decoded for them): their render needs no wait.
    auto renderWith = [&] (const juce::String& source, const char* name) {
        const auto edited = scratch.file (juce::String (name) + ".state");
        const auto out = scratch.file (juce::String (name) + ".wav");
        EXPECT_TRUE (writeStateWithSource (base, edited, source));
        const auto run = runHost ({ "load-state", edited.getFullPathName(), "render", script.getFullPathName(), "1.5", out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        return readWav (out);
    };

    // A named pipe with an audio name: reading it would block the loader, and the host after it.
    const auto pipe = scratch.file ("Stream.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const auto rain = renderWith ("builtin:2", "default");

    // The file decodes in the background: its render is judged once its wind can be in it.
    const auto edited = scratch.file ("file.state");
    const auto out = scratch.file ("file.wav");
    ASSERT_TRUE (writeStateWithSource (base, edited, wind.getFullPathName()));
    const auto fileRun = restoreUntilLoaded (edited, { "render", script.getFullPathName(), "1.5", out.getFullPathName() }, [&] (const HostRun&) { return ! sameAudio (readWav (out), rain); });
    EXPECT_EQ (fileRun.exitCode, 0) << fileRun.lines.joinIntoString ("\n");
    const auto gale = readWav (out);

    const auto gone = renderWith (scratch.file ("Gone.wav").getFullPathName(), "missing");
    const auto started = juce::Time::getMillisecondCounter();
    const auto piped = renderWith (pipe.getFullPathName(), "pipe");
    const auto pipeSeconds = (juce::Time::getMillisecondCounter() - started) / 1000.0;

    ASSERT_GT (rain.getNumSamples(), 0);
    EXPECT_GT (rain.getMagnitude (0, rain.getNumSamples()), 0.001f) << "the default wind must sound";
    EXPECT_GT (gale.getMagnitude (0, gale.getNumSamples()), 0.001f);

    EXPECT_FALSE (sameAudio (gale, rain)) << "the file's wind plays, not the default (waited up to 30 s for its load)";
    EXPECT_TRUE (sameAudio (gone, rain)) << "a missing file plays built-in source 2";
    EXPECT_TRUE (sameAudio (piped, rain)) << "a pipe plays the default like a missing file";
    EXPECT_LT (pipeSeconds, 20.0) << "the host restoring a pipe must still finish and exit";
}

TEST (SourceEndToEnd, DamagedFloatWindFilesPlayFiniteAndTheInstanceKeepsPlaying)
{
    ScratchFolder scratch;
    const auto script = writeChord (scratch);
    const auto base = scratch.file ("base.state");
    const auto rain = scratch.file ("rain.wav");
    const auto defaultRun = runHost ({ "save-state", base.getFullPathName(), "render", script.getFullPathName(), "2", rain.getFullPathName() });
    ASSERT_EQ (defaultRun.exitCode, 0) << defaultRun.lines.joinIntoString ("\n");
    const auto defaultWind = readWav (rain);

    for (const auto& c : fixtures::damagedFloatWinds())
    {
        SCOPED_TRACE (c.name);
        const auto wind = scratch.file (juce::String (c.name) + ".wav");
        ASSERT_TRUE (fixtures::writeWav (wind, 48000, 2, 96000, 32, c.signal));
        const auto edited = scratch.file ("damaged.state");
        ASSERT_TRUE (writeStateWithSource (base, edited, wind.getFullPathName()));

        // The damaged wind under a chord, then the default wind restored in the same instance.
        const auto heard = scratch.file ("heard.wav");
        const auto after = scratch.file ("after.wav");
        const auto run = restoreUntilLoaded (edited, { "render", script.getFullPathName(), "2", heard.getFullPathName(), "load-state", base.getFullPathName(), "render", script.getFullPathName(), "2", after.getFullPathName() }, [&] (const HostRun&) { return ! sameAudio (readWav (heard), defaultWind); });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_FALSE (sameAudio (readWav (heard), defaultWind)) << "the damaged file's wind was not heard within 30 s of the restore";

        juce::StringArray renders;
        for (const auto& line : run.lines)
            if (line.startsWith ("rendered|"))
                renders.add (line);
        ASSERT_EQ (renders.size(), 2) << run.lines.joinIntoString ("\n");
        for (const auto& line : renders)
        {
            const auto fields = juce::StringArray::fromTokens (line, "|", "");
            ASSERT_EQ (fields[5], "non-finite") << line;
            EXPECT_EQ (fields[6], "0") << line;
        }
        EXPECT_GT (juce::StringArray::fromTokens (renders[1], "|", "")[4].getDoubleValue(), 0.01) << "the instance plays on with the default wind";
    }
}
} // namespace
