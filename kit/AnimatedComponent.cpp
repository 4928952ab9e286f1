/*
 * Drives the animation clock and draws two glow shapes. The vertical blank derives each step from
 * its previous stamp and records when it last ticked. The fallback timer, started at construction,
 * ticks only when that record has gone stale, so the two never both drive a visible view.
 */
#include "kit/AnimatedComponent.h"

namespace qm
{
AnimatedComponent::AnimatedComponent()
{
    fallbackTimer.startTimer (fallbackIntervalMs);
}

AnimatedComponent::~AnimatedComponent() = default;

void AnimatedComponent::tick (double)
{
    repaint();
}

void AnimatedComponent::vblankCallback (double now)
{
    // A 0.5 s gap between blanks is clamped to 0.1 s, and a clock that runs backwards to 0.
    const double dt = lastVBlankTime > 0.0 ? juce::jlimit (0.0, maxStep, now - lastVBlankTime) : firstStep;
    lastVBlankTime = now;
    lastTickTime = clock();
    tick (dt);
}

void AnimatedComponent::timerFallback()
{
    // Only a vertical blank refreshes lastTickTime, so while the view is off screen every 33 ms
    // poll ticks again.
    if (clock() - lastTickTime > fallbackAfterSeconds)
        tick (fallbackStep);
}

void drawGlowPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    const auto stroke = [&] (juce::Colour c, float thickness) {
        if (g.isClipEmpty() || path.isEmpty())
            return;

        g.setColour (c);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    stroke (colour.withMultipliedAlpha (0.18f), 4.0f * width);
    stroke (colour.brighter (0.15f), 1.25f * width);
}

void drawGlowLine (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour, float width, float alpha)
{
    const float height = bottom - top;

    g.setColour (colour.withAlpha (0.2f * alpha));
    g.fillRect (juce::Rectangle<float> (x - 2.0f * width, top, 4.0f * width, height));

    g.setColour (colour.brighter (0.35f).withAlpha (alpha));
    g.fillRect (juce::Rectangle<float> (x - width / 2.0f, top, std::max (width, 1.0f), height));
}
} // namespace qm
