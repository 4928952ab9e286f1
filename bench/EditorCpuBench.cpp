// Prints what the instrument's editor costs the message thread: CPU time of the main thread over
// 10 s with the editor open in a window at 752 x 632, while an audio thread plays blocks in real
// time, in three situations:
//   - a six-note chord ringing (the views animate on every frame),
//   - silent: audio processed but no note sounding (the wind's play head still moves),
//   - silent without a wind source (frames still arrive, nothing in them changes),
//   - no audio processed at all (no frames published).
// Goal: under 10 % of a core while a chord rings, near zero without frames.
// Run under an X server, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/zeph_editor_bench
#include "editor/QuillaneEditor.h"
#include "engine/QuillaneProcessor.h"

#include "ThreadTime.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#if JUCE_LINUX
 #include <X11/Xlib.h> // last: its macros clash with names in other headers
#endif

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int measuredMs = 10000;
constexpr int settleMs = 1500;

/** Plays blocks at the pace a host's audio callback would, with MIDI queued from the main thread. */
class AudioThread
{
public:
    explicit AudioThread (quillane::QuillaneProcessor& p) : processor (p)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        worker = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        quit = true;
        worker.join();
        processor.releaseResources();
    }

    std::atomic<bool> playing { true };
    std::atomic<int> chordRequest { 0 }; // 1: start the chord, 2: all sound off

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        const auto period = std::chrono::duration<double> (blockSize / rate);
        auto next = std::chrono::steady_clock::now();

        while (! quit)
        {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            if (playing)
            {
                midi.clear();
                if (const int request = chordRequest.exchange (0); request == 1)
                {
                    for (const int note : { 48, 55, 60, 64, 67, 72 })
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);
                }
                else if (request == 2)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);

                processor.processBlock (buffer, midi);
            }
            std::this_thread::sleep_until (next);
        }
    }

    quillane::QuillaneProcessor& processor;
    std::atomic<bool> quit { false };
    std::thread worker;
};

double messageThreadLoad (int ms)
{
    const double cpuBefore = bench::threadSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    const double cpu = bench::threadSeconds() - cpuBefore;
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
    return cpu / wall;
}
} // namespace

int main()
{
#if JUCE_LINUX
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
#endif
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    {
        auto processor = std::make_unique<quillane::QuillaneProcessor>();
        AudioThread audio (*processor);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        std::printf ("editor %d x %d, blocks of %d at %.0f Hz, %.0f s per figure\n", editor->getWidth(), editor->getHeight(), blockSize, rate, measuredMs / 1000.0);

        const auto measure = [&] (const char* what) {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
            const auto before = processor->getDisplayFrames().sequence;
            const double load = messageThreadLoad (measuredMs);
            const auto frames = processor->getDisplayFrames().sequence - before;
            std::printf ("%-34s message thread %5.1f %% of a core, %llu frames published\n", what, 100.0 * load, static_cast<unsigned long long> (frames));
        };

        audio.chordRequest = 1;
        measure ("chord ringing:");

        audio.chordRequest = 2;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        measure ("silent, audio running:");

        // Nothing moves at all: no wind sample, so no play head, and no string rings.
        processor->getSourcePicker().setInternal ("none");
        measure ("silent, no wind source:");

        audio.playing = false;
        measure ("no audio processed:");

        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }
    return 0;
}
