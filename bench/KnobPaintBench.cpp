// Prints what painting one knob costs on the software renderer: the first paint at a size (which
// makes that size's body image) and the mean of later paints, per size class and device scale.
#include "kit/KnobBody.h"
#include "kit/KnobDrawing.h"
#include "kit/KnobMetrics.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    using Clock = std::chrono::steady_clock;
    // Later paints are averaged over this many repeats, which smooths out timer resolution.
    constexpr int repeats = 2000;
    constexpr float pi = juce::MathConstants<float>::pi;

    // The state is fixed, so every paint draws the same knob and only the size class and the scale
    // change between rows.
    qm::KnobState state;
    state.proportion = 0.6f;
    state.startAngle = 1.2f * pi;
    state.endAngle = 2.8f * pi;
    state.defaultProportion = 0.5f;
    state.varyRange = 0.15f;
    state.varyLive = 0.4f;

    std::printf ("class  scale  knob px  first paint  later paints (mean of %d)\n", repeats);
    for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
    {
        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto d = qm::knobMetrics (sizeClass).diameter;
            // The image is the diameter times the scale, rounded. A diameter of 30.5 at scale 2
            // would give a 61-pixel square.
            const auto side = juce::roundToInt (d * scale);
            juce::Image image (juce::Image::ARGB, side, side, true);

            // Each paint opens a new Graphics on the same image and scales it, so drawKnob keeps
            // working in d x d logical units while the pixels follow the device scale.
            const auto paint = [&] {
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                qm::drawKnob (g, { 0.0f, 0.0f, d, d }, state, sizeClass);
            };

            auto start = Clock::now();
            // This first paint at a size also makes that size's body image, which is why it is
            // timed on its own.
            paint();
            const double first = std::chrono::duration<double, std::micro> (Clock::now() - start).count();

            // The image is not cleared between repeats, so later paints draw over earlier ones.
            start = Clock::now();
            for (int i = 0; i < repeats; ++i)
                paint();
            const double later = std::chrono::duration<double, std::micro> (Clock::now() - start).count() / repeats;

            std::printf ("%5d  %5.0f  %7d  %8.0f us  %8.1f us\n", sizeClass, static_cast<double> (scale), side, first, later);
        }
    }
    // This counts the body images the cache holds after all three size classes at both scales have
    // been painted.
    std::printf ("body images cached: %d\n", static_cast<int> (qm::sharedKnobBodyCache().numEntries()));
    return 0;
}
