#pragma once

#include "AudioPump.h"
#include "HostSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>

namespace zeph
{
/** The test host's window mode: the hosted plug-in's editor in a top-level window, audio played
    in real time by an AudioPump, and commands read one a line from standard input, so a test
    driver can click into the editor with real X input and read back what the plug-in did.
    Every command prints what it found and then "done|<command>" (or "error|<why>").
    Message thread only, but for the line reader, which hands lines over through the message queue. */
class EditorWindowSession
{
public:
    EditorWindowSession (HostSession& session, HostSettings settings, MidiScript script, double loopSeconds);
    ~EditorWindowSession();

    /** Opens the editor, starts the audio and runs the message loop until "quit". */
    bool run();

private:
    class HostWindow;
    class LineReader;
    class Stepper;

    void enqueue (const juce::String& line);
    void runNextCommand();
    void finish (const juce::String& command, bool ok);
    bool openEditor();
    void closeEditor();
    void printGeometry();
    void automate (int milliseconds, int periodMs);
    void cycleEditor (int times);
    void after (int milliseconds, std::function<void()> then);

    HostSession& session;
    juce::AudioPluginInstance& instance;
    HostSettings settings;
    AudioPump pump;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Stepper> stepper;
    std::unique_ptr<LineReader> reader;
    std::deque<juce::String> pending;
    bool busy = false;
    juce::Random random { 20261216 };
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace zeph
