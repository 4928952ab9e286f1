#pragma once

#include "AudioPump.h"
#include "EmbeddingFaults.h"
#include "HostSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <vector>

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
    /** `place` counts the instances before this one in the process: its window opens that many
        steps to the right of the first's. */
    EditorWindowSession (HostSession& session, HostSettings settings, MidiScript script, double loopSeconds, int place = 0);
    ~EditorWindowSession();

    /** Opens the editor, starts the audio and runs the message loop until "quit". `further` are
        more instances in this process, each with its editor open and its audio running too: a
        line "@N COMMAND" goes to the N-th instance, this one being the first. */
    bool run (const std::vector<EditorWindowSession*>& further = {});

private:
    class HostWindow;
    class LineReader;
    class Stepper;

    bool start();
    void enqueue (const juce::String& line);
    void runNextCommand();
    void finish (const juce::String& command, bool ok);
    bool openEditor();
    void closeEditor();
    void printGeometry();
    void automate (int milliseconds, int periodMs);
    void cycleEditor (int times);
    void churnFocus (int milliseconds);
    void after (int milliseconds, std::function<void()> then);

    HostSession& session;
    juce::AudioPluginInstance& instance;
    HostSettings settings;
    int place;
    AudioPump pump;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Stepper> stepper;
    std::unique_ptr<embedding::FocusChurn> focusChurn;
    std::unique_ptr<LineReader> reader;
    std::deque<juce::String> pending;
    bool busy = false;
    juce::Random random { 20261216 };
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace zeph
