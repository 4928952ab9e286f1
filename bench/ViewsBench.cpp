// Prints what the two live views cost to paint, in microseconds of CPU per paint, at editor
// scale 1 and 2 on a display of pixel scale 1 and 2, while a six-note chord rings:
//   - the first paint, which builds the cached background (waveform or backdrop);
//   - a steady paint of a new frame, which draws the cached image and the live overlay.
// The views repaint at up to the display's rate (16.7 ms a frame at 60 Hz) for everything the
// editor draws, so a steady paint of both views should take a small part of that.
#include "editor/StringsView.h"
#include "editor/WindView.h"
#include "engine/QuillaneProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 2048; // one display frame per block
constexpr int steadyPaints = 200;
constexpr int runs = 5; // the machine may be shared: the best run is the view's own cost

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

struct Playing
{
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;

    Playing()
    {
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        processor->getDisplayFrames().editorCount.fetch_add (1);
        for (int note : { 48, 55, 60, 64, 67, 72 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        for (int i = 0; i < 20; ++i)
            block();
    }

    void block()
    {
        processor->processBlock (buffer, midi);
        midi.clear();
    }
};

struct Figures
{
    double first = 0, steady = 0;
};

template <typename View>
Figures measure (Playing& playing, int width, int height, float editorScale, float pixelScale)
{
    Figures best { 1e9, 1e9 };
    for (int run = 0; run < runs; ++run)
    {
        View view (*playing.processor);
        view.scale = editorScale;
        view.setSize (juce::roundToInt ((float) width * editorScale), juce::roundToInt ((float) height * editorScale));
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) view.getWidth() * pixelScale), juce::roundToInt ((float) view.getHeight() * pixelScale), true);

        const auto paint = [&] {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (pixelScale));
            view.paint (g);
        };

        double start = threadSeconds();
        paint();
        best.first = std::min (best.first, threadSeconds() - start);

        double total = 0;
        for (int i = 0; i < steadyPaints; ++i)
        {
            playing.block();
            view.tick (1.0 / 60.0);
            start = threadSeconds();
            paint();
            total += threadSeconds() - start;
        }
        best.steady = std::min (best.steady, total / steadyPaints);
    }
    return best;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    Playing playing;

    std::printf ("live view paints, microseconds of CPU (best of %d runs)\n", runs);
    std::printf ("%-14s %6s %6s %12s %12s\n", "view", "scale", "pixels", "first paint", "steady paint");
    for (const float editorScale : { 1.0f, 2.0f })
        for (const float pixelScale : { 1.0f, 2.0f })
        {
            const auto wind = measure<quillane::WindView> (playing, 460, 154, editorScale, pixelScale);
            const auto strings = measure<quillane::StringsView> (playing, 260, 154, editorScale, pixelScale);
            std::printf ("%-14s %6.0f %6.0f %12.0f %12.0f\n", "wind view", editorScale, pixelScale, wind.first * 1e6, wind.steady * 1e6);
            std::printf ("%-14s %6.0f %6.0f %12.0f %12.0f\n", "strings view", editorScale, pixelScale, strings.first * 1e6, strings.steady * 1e6);
        }
    return 0;
}
