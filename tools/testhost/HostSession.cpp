/*
 * Loads the first plug-in class that JUCE finds in a VST3 bundle, prepares it at the settings'
 * sample rate and block size, and runs a list of command words against it in order. Each command
 * prints its results as "|"-separated lines. The list stops at the first command that fails or
 * cannot be parsed. The HostCallLog is attached as a listener at load. HostCall and Unloading
 * scopes around the host's own calls and around deletion let the log tell where each callback
 * arrived. "reload" and the destructor go through unload, which leaves the log's counts as they
 * are.
 */
#include "HostSession.h"

#include "MidiScript.h"
#include "OutputLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

namespace zeph
{
namespace
{
void fail (const juce::String& message)
{
    std::cerr << "zeph-host: " << message << std::endl;
}

// Reads as name|channels in the default layout|enabled or disabled by default.
juce::String busText (const juce::AudioProcessor::Bus* bus)
{
    return bus->getName() + "|" + juce::String (bus->getDefaultLayout().size()) + "|"
           + (bus->isEnabledByDefault() ? "enabled" : "disabled");
}
} // namespace

HostSession::HostSession (HostSettings s) : settings (std::move (s))
{
    // Registers the formats JUCE was built with, so that createPluginInstance can find the VST3
    // format.
    formats.addDefaultFormats();
}

HostSession::~HostSession()
{
    unload();
}

void HostSession::unload()
{
    // Does nothing when no instance is loaded, so a failed load followed by the destructor, or two
    // unloads in a row, are harmless.
    if (instance == nullptr)
        return;

    // The log stays a listener until the instance is deleted: whatever reaches the host while it
    // deletes the instance is counted, not lost.
    const HostCallLog::Unloading unloading (calls);
    // releaseResources pairs with the prepareToPlay in load and comes before deletion.
    instance->releaseResources();
    instance.reset();
}

bool HostSession::load()
{
    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> types;
    vst3.findAllTypesForFile (types, settings.bundle.getFullPathName());

    if (types.isEmpty())
    {
        fail ("no VST3 plug-in in " + settings.bundle.getFullPathName());
        return false;
    }

    // findAllTypesForFile gives one description per class in the bundle; only the first one is
    // hosted.
    description = *types[0];
    juce::String error;
    instance = formats.createPluginInstance (description, settings.sampleRate, settings.blockSize, error);

    if (instance == nullptr)
    {
        fail ("cannot create the plug-in: " + error);
        return false;
    }

    // The listener is attached before enableAllBuses and prepareToPlay, so callbacks that these
    // cause are counted too.
    instance->addListener (&calls);
    instance->enableAllBuses();
    instance->prepareToPlay (settings.sampleRate, settings.blockSize);
    return true;
}

bool HostSession::run (juce::StringArray commands)
{
    // Commands are consumed from the front. Each branch checks that enough words remain before
    // taking its arguments, otherwise it falls through to the "unknown or incomplete" failure. For
    // example, ["set", "Gain", "=0.5", "info"] runs set with Gain and =0.5, then info.
    auto take = [&commands] {
        auto word = commands[0];
        commands.remove (0);
        return word;
    };

    while (! commands.isEmpty())
    {
        const auto command = take();
        bool ok = false;

        if (command == "info")
            ok = info();
        else if (command == "set" && commands.size() >= 2)
        {
            // The name is taken into its own variable so it comes before the value: with two
            // take() calls as arguments to one function, their order of evaluation would be
            // unspecified.
            const auto name = take();
            ok = setParameter (name, take());
        }
        else if (command == "fuzz" && commands.size() >= 1)
            ok = fuzz (take().getIntValue());
        else if (command == "program" && commands.size() >= 1)
        {
            // The program change is a host call into the plug-in, so callbacks it causes count
            // under insideCall.
            const HostCallLog::HostCall call (calls);
            instance->setCurrentProgram (take().getIntValue());
            ok = true;
        }
        else if (command == "render" && commands.size() >= 3)
        {
            const auto script = take();
            const auto seconds = take().getDoubleValue();
            // The words are, in order, the script path, the length in seconds and the output path.
            // Both paths are relative to the working directory.
            ok = render (juce::File::getCurrentWorkingDirectory().getChildFile (script), seconds, juce::File::getCurrentWorkingDirectory().getChildFile (take()));
        }
        else if (command == "save-state" && commands.size() >= 1)
            ok = saveState (juce::File::getCurrentWorkingDirectory().getChildFile (take()));
        else if (command == "load-state" && commands.size() >= 1)
            ok = loadState (juce::File::getCurrentWorkingDirectory().getChildFile (take()));
        else if (command == "reload")
        {
            unload();
            ok = load();
        }
        else if (command == "dirty-marks")
        {
            print ("dirty-marks|" + juce::String (calls.count (HostCallLog::Call::dirty)));
            ok = true;
        }
        else if (command == "await-dirty-marks" && commands.size() >= 1)
            ok = awaitDirtyMarks (take().getIntValue());
        else if (command == "host-calls")
        {
            for (const auto& line : calls.report())
                print (line);
            ok = true;
        }
        else if (command == "params")
            ok = hostParameters();
        else if (command == "state-xml")
            ok = stateXml();
        else if (command == "wait" && commands.size() >= 1)
        {
            // Runs the message loop, so background work such as a sample load can report back.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (take().getIntValue());
            ok = true;
        }
        else
            fail ("unknown or incomplete command: " + command);

        if (! ok)
            return false;
    }

    return true;
}

bool HostSession::info()
{
    print ("name|" + description.name);
    print ("vendor|" + description.manufacturerName);
    print ("version|" + description.version);
    print ("category|" + description.category);
    print ("format|" + description.pluginFormatName);
    print ("instrument|" + juce::String (description.isInstrument ? "yes" : "no"));
    print ("processor-name|" + instance->getName());
    print ("accepts-midi|" + juce::String (instance->acceptsMidi() ? "yes" : "no"));
    print ("produces-midi|" + juce::String (instance->producesMidi() ? "yes" : "no"));
    print ("tail|" + juce::String (instance->getTailLengthSeconds(), 3));
    print ("inputs|" + juce::String (instance->getBusCount (true)));
    for (int i = 0; i < instance->getBusCount (true); ++i)
        print ("input-bus|" + busText (instance->getBus (true, i)));
    print ("outputs|" + juce::String (instance->getBusCount (false)));
    for (int i = 0; i < instance->getBusCount (false); ++i)
        print ("output-bus|" + busText (instance->getBus (false, i)));

    // The index counts only automatable parameters, so it is a position among the listed
    // parameters, not an index into getParameters().
    int index = 0;
    for (auto* parameter : instance->getParameters())
    {
        if (! parameter->isAutomatable())
            continue;

        // param|index|name|default text|text at 0|text at 0.5|text at 1|steps|default normalised
        print ("param|" + juce::String (index++) + "|" + parameter->getName (64) + "|"
               + parameter->getText (parameter->getDefaultValue(), 64) + "|" + parameter->getText (0.0f, 64) + "|"
               + parameter->getText (0.5f, 64) + "|" + parameter->getText (1.0f, 64) + "|"
               + juce::String (parameter->getNumSteps()) + "|" + juce::String (parameter->getDefaultValue(), 6));
    }

    print ("programs|" + juce::String (instance->getNumPrograms()));
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        print ("program|" + juce::String (i) + "|" + instance->getProgramName (i));
    print ("current-program|" + juce::String (instance->getCurrentProgram()));
    return true;
}

juce::AudioProcessorParameter* HostSession::findParameter (const juce::String& name) const
{
    for (auto* parameter : instance->getParameters())
        if (parameter->isAutomatable() && parameter->getName (64).equalsIgnoreCase (name))
            return parameter;

    return nullptr;
}

bool HostSession::setParameter (const juce::String& name, const juce::String& value)
{
    auto* parameter = findParameter (name);
    if (parameter == nullptr)
    {
        fail ("no parameter " + name);
        return false;
    }

    // A value such as "=0.25" sets the normalised value directly; any other text is parsed by the
    // parameter itself. The gesture around the change makes the plug-in see begin, perform and
    // end, as a host would send for a user's edit.
    const auto normalised = value.startsWith ("=") ? value.substring (1).getFloatValue() : parameter->getValueForText (value);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
    print ("set|" + parameter->getName (64) + "|" + parameter->getCurrentValueAsText());
    return true;
}

bool HostSession::fuzz (int seed)
{
    // A validator's parameter fuzz: every automatable parameter but the bypass, in the host's
    // order, which puts the wrapper's program parameter last.
    juce::Random random (seed);
    juce::StringArray set;
    for (auto* parameter : instance->getParameters())
    {
        if (! parameter->isAutomatable() || parameter == instance->getBypassParameter())
            continue;

        const auto normalised = random.nextFloat();
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
        set.add (parameter->getName (64) + "=" + juce::String (normalised, 6));
    }

    print ("fuzzed|" + set.joinIntoString ("|"));
    return true;
}

bool HostSession::render (const juce::File& scriptFile, double seconds, const juce::File& out)
{
    MidiScript script;
    if (! script.parse (scriptFile.loadFileAsString()))
    {
        fail ("bad MIDI script: " + script.getError());
        return false;
    }

    // The length is truncated to whole samples. At 48000 Hz, 1.5 s gives 72000 samples; with
    // 512-sample blocks that is 140 full blocks and a last block of 320.
    const auto totalSamples = static_cast<int64_t> (seconds * settings.sampleRate);
    // At least two channels, so copying channels 0 and 1 into the stereo buffer stays in range for
    // a mono plug-in.
    const int channels = juce::jmax (2, instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, settings.blockSize);
    juce::AudioBuffer<float> all (2, static_cast<int> (totalSamples));
    juce::MidiBuffer midi;

    for (int64_t start = 0; start < totalSamples; start += settings.blockSize)
    {
        const int n = static_cast<int> (juce::jmin<int64_t> (settings.blockSize, totalSamples - start));
        // With avoidReallocating set, the shorter last block reuses the block's memory. Clearing
        // afterwards gives the plug-in silent input.
        block.setSize (channels, n, false, false, true);
        block.clear();
        midi.clear();
        script.eventsInBlock (start, n, settings.sampleRate, midi);
        instance->processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, static_cast<int> (start), block, c, 0, n);
    }

    // The old file is deleted first because a JUCE file output stream appends to an existing file
    // instead of replacing it.
    out.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (out.createOutputStream().release(), settings.sampleRate, 2, 24, {}, 0));

    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (all, 0, all.getNumSamples()))
    {
        fail ("cannot write " + out.getFullPathName());
        return false;
    }

    // Counted before the file is written: 24-bit PCM has no way to hold a NaN or an infinity.
    int nonFinite = 0;
    // Checks every sample of both channels, one count per sample that is NaN or infinite.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < all.getNumSamples(); ++i)
            nonFinite += std::isfinite (all.getSample (c, i)) ? 0 : 1;

    // The peak is the largest absolute sample over both channels and the whole render.
    print ("rendered|" + out.getFullPathName() + "|" + juce::String (all.getNumSamples()) + "|peak|"
           + juce::String (all.getMagnitude (0, all.getNumSamples()), 6) + "|non-finite|" + juce::String (nonFinite));
    return true;
}

bool HostSession::saveState (const juce::File& file)
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    // replaceWithData overwrites the whole file, so a shorter state leaves no bytes from an
    // earlier, longer one.
    if (! file.replaceWithData (state.getData(), state.getSize()))
    {
        fail ("cannot write " + file.getFullPathName());
        return false;
    }

    print ("saved|" + juce::String (static_cast<int64_t> (state.getSize())));
    return true;
}

bool HostSession::loadState (const juce::File& file)
{
    juce::MemoryBlock state;
    if (! file.loadFileAsData (state))
    {
        fail ("cannot read " + file.getFullPathName());
        return false;
    }

    {
        const HostCallLog::HostCall call (calls);
        instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    // Let the plug-in's asynchronous hand-overs to the message thread run, as a host's would.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    print ("loaded|" + juce::String (static_cast<int64_t> (state.getSize())));
    return true;
}

bool HostSession::awaitDirtyMarks (int wanted)
{
    // The mark may come on any thread, or from the host's own message loop: run the loop in
    // short steps until it has come, however slow the build, within a generous deadline.
    constexpr int deadlineMs = 30000;
    constexpr int stepMs = 10;
    const auto deadline = juce::Time::getMillisecondCounter() + deadlineMs;

    // Returns as soon as the count reaches `wanted`, so a wanted of 0 or less returns at once. For
    // example, with wanted 2 and only one mark after 30 s, it prints dirty-marks|1 and fails.
    while (calls.count (HostCallLog::Call::dirty) < wanted && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);

    const auto marks = calls.count (HostCallLog::Call::dirty);
    print ("dirty-marks|" + juce::String (marks));
    if (marks < wanted)
        fail ("the plug-in flagged its state " + juce::String (marks) + " times, not " + juce::String (wanted) + ", within "
              + juce::String (deadlineMs) + " ms");
    return marks >= wanted;
}

bool HostSession::hostParameters()
{
    // The host's own view: JUCE's hosting layer caches what the plug-in last reported.
    for (auto* parameter : instance->getParameters())
        if (parameter->isAutomatable())
            print ("host-param|" + parameter->getName (64) + "|" + juce::String (parameter->getValue(), 6) + "|"
                   + parameter->getCurrentValueAsText());
    // This reports the program as the hosting layer last saw it, the same source as the parameter
    // values above.
    print ("host-program|" + juce::String (instance->getCurrentProgram()));
    return true;
}

bool HostSession::stateXml()
{
    // JUCE's hosting layer wraps the component's own state as base64 inside <VST3PluginState>;
    // unwrap it to show exactly the bytes the plug-in wrote.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    auto outer = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    // The outer blob is the hosting layer's XML; a missing element or text that is not valid
    // base64 both end in the failure below.
    auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;

    juce::MemoryBlock blob;
    if (component == nullptr || ! blob.fromBase64Encoding (component->getAllSubText()))
    {
        fail ("the host state holds no component state");
        return false;
    }

    print ("component-bytes|" + juce::String (static_cast<int64_t> (blob.getSize())));
    // Prints up to the first four bytes as text; a blob shorter than four bytes prints only what
    // it has.
    print ("component-magic|" + juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), juce::jmin (4, static_cast<int> (blob.getSize()))));

    // The component bytes are parsed again with JUCE's binary XML reader, so the state line
    // appears only when the plug-in wrote its state in that form.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize())))
    {
        print ("state|" + xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        return true;
    }

    fail ("the component state holds no XML");
    return false;
}
} // namespace zeph
