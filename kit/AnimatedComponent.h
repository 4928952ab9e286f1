#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qm
{
/** Base of the editor's live views: one `tick` per display refresh, driven by the display's
    vertical blank, with a 33 ms timer standing in once no vertical blank has come for 0.2 s (a
    component that is not on screen never gets one). The component itself is no juce::Timer, so
    a derived view is free to be one.

    Message thread only: both callbacks and `tick` run there. */
class AnimatedComponent : public juce::Component
{
public:
    static constexpr int fallbackIntervalMs = 33;
    static constexpr double fallbackAfterSeconds = 0.2;
    static constexpr double fallbackStep = 1.0 / 30.0;
    static constexpr double firstStep = 1.0 / 60.0;
    static constexpr double maxStep = 0.1;

    AnimatedComponent();
    ~AnimatedComponent() override;

    /** One animation step, `seconds` after the previous one; the default repaints everything. */
    virtual void tick (double seconds);

    /** The vertical blank at `now` (seconds): ticks with the time since the previous one,
        clamped to 0..0.1, or 1/60 for the first. Called by the attachment; tests call it too. */
    void vblankCallback (double now);

    /** The stand-in: ticks 1/30 s when the last vertical blank is more than 0.2 s old, else does
        nothing. Called every 33 ms by the timer; tests call it too. */
    void timerFallback();

    double getLastVBlankTime() const noexcept { return lastVBlankTime; }
    double getLastTickTime() const noexcept { return lastTickTime; }

    /** Drawing scale set by the owner (the editor's scale); 0 until set, in which case a view
        derives one from its own size. */
    float scale = 0.0f;

    /** The high-resolution clock in seconds. JUCE 7's vertical blank carries no timestamp, so
        this clock stamps it too. Tests may replace it. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };

private:
    /** A timer running a function, so the fallback needs no Timer base on the component. */
    class CallbackTimer : private juce::Timer
    {
    public:
        explicit CallbackTimer (std::function<void()> fn) : callback (std::move (fn)) {}
        ~CallbackTimer() override { stopTimer(); }

        using juce::Timer::startTimer;
        using juce::Timer::stopTimer;

    private:
        void timerCallback() override { callback(); }

        std::function<void()> callback;
    };

    double lastVBlankTime = 0.0; // stamp of the last vertical blank
    double lastTickTime = 0.0; // clock reading at the last vertical blank; the fallback never sets it
    CallbackTimer fallbackTimer { [this] { timerFallback(); } };
    juce::VBlankAttachment vblank { this, [this] { vblankCallback (clock()); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComponent)
};

/** Strokes `path` twice with curved joints and rounded ends: a halo 4 x `width` wide in the colour
    at 0.18 of its alpha, then a core 1.25 x `width` wide in the colour brightened by 0.15. */
void drawGlowPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width);

/** A vertical glowing bar centred on `x` from `top` to `bottom`: a halo 4 x `width` wide at
    0.2 x `alpha`, then a core max(`width`, 1) wide in the colour brightened by 0.35 at `alpha`.
    The colour's own alpha is not used. */
void drawGlowLine (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour, float width, float alpha);
} // namespace qm
