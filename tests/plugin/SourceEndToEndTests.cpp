// The wind source through the real .vst3: a restored state's "EXTRA" names the source file.
#include "HostRunner.h"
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

TEST (SourceEndToEnd, ARestoredStateNamingAFileLoadsItAndAMissingOneFallsBack)
{
    ScratchFolder scratch;
    const auto wind = scratch.file ("Gale.wav");
    writeWind (wind);

    const auto base = scratch.file ("base.state");
    const auto saved = runHost ({ "state-xml", "save-state", base.getFullPathName() });
    ASSERT_EQ (saved.exitCode, 0) << saved.lines.joinIntoString ("\n");
    EXPECT_EQ (savedSource (saved), "builtin:2");

    for (const auto& source : { wind.getFullPathName(), scratch.file ("Gone.wav").getFullPathName() })
    {
        SCOPED_TRACE (source);
        const auto edited = scratch.file ("edited.state");
        ASSERT_TRUE (writeStateWithSource (base, edited, source));

        // Wait for the loader, save again, then let the module unload with its loader thread.
        const auto run = runHost ({ "load-state", edited.getFullPathName(), "wait", "1000", "state-xml" });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_EQ (savedSource (run), source) << "the chosen file stays the source, found or missing";
    }
}

TEST (SourceEndToEnd, TheRestoredWindIsWhatPlays)
{
    ScratchFolder scratch;
    const auto wind = scratch.file ("Gale.wav");
    writeWind (wind);
    const auto script = scratch.file ("chord.midi");
    script.replaceWithText ("0 on 1 48 100\n0 on 1 55 100\n0 on 1 64 100\n");

    const auto base = scratch.file ("base.state");
    ASSERT_EQ (runHost ({ "save-state", base.getFullPathName() }).exitCode, 0);

    auto renderWith = [&] (const juce::String& source, const char* name) {
        const auto edited = scratch.file (juce::String (name) + ".state");
        const auto out = scratch.file (juce::String (name) + ".wav");
        EXPECT_TRUE (writeStateWithSource (base, edited, source));
        const auto run = runHost ({ "load-state", edited.getFullPathName(), "wait", "1000", "render", script.getFullPathName(), "1.5", out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        return readWav (out);
    };

    // A named pipe with an audio name: reading it would block the loader, and the host after it.
    const auto pipe = scratch.file ("Stream.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const auto rain = renderWith ("builtin:2", "default");
    const auto gale = renderWith (wind.getFullPathName(), "file");
    const auto gone = renderWith (scratch.file ("Gone.wav").getFullPathName(), "missing");
    const auto started = juce::Time::getMillisecondCounter();
    const auto piped = renderWith (pipe.getFullPathName(), "pipe");
    const auto pipeSeconds = (juce::Time::getMillisecondCounter() - started) / 1000.0;

    ASSERT_GT (rain.getNumSamples(), 0);
    EXPECT_GT (rain.getMagnitude (0, rain.getNumSamples()), 0.001f) << "the default wind must sound";
    EXPECT_GT (gale.getMagnitude (0, gale.getNumSamples()), 0.001f);

    EXPECT_FALSE (sameAudio (gale, rain)) << "the file's wind plays, not the default";
    EXPECT_TRUE (sameAudio (gone, rain)) << "a missing file plays built-in source 2";
    EXPECT_TRUE (sameAudio (piped, rain)) << "a pipe plays the default like a missing file";
    EXPECT_LT (pipeSeconds, 20.0) << "the host restoring a pipe must still finish and exit";
}
} // namespace
