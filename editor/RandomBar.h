#pragma once

#include "kit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{
class BaseProcessor;

/** The header's random bar: undo and redo of the instrument's own history, "Random" for the whole
    sound, and the random amount (which the section dice use too). The plain arrangement shows the
    amount as a bar slider; the compact one (`useLayout`) as a percentage label that a
    double-click edits. A 250 ms timer keeps the buttons and the amount current when a change
    comes from elsewhere (a host restore, a preset, a vary drag). Message thread only. */
class RandomBar : public juce::Component,
                  private juce::ChangeListener,
                  private juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 250;

    explicit RandomBar (BaseProcessor& processor);
    ~RandomBar() override;

    /** Brings the buttons' enabled states and the amount's display up to date. */
    void refresh();

    /** Switches to the compact arrangement; called once by the editor base. */
    void useLayout();
    bool isLayoutMode() const noexcept { return layoutMode; }

    void resized() override;

    qm::IconButton& getUndoButton() noexcept { return undoButton; }
    qm::IconButton& getRedoButton() noexcept { return redoButton; }
    juce::TextButton& getRandomButton() noexcept { return randomButton; }
    juce::Slider& getAmountSlider() noexcept { return amountSlider; }
    juce::Label& getAmountLabel() noexcept { return amountLabel; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    void timerCallback() override { refresh(); }
    void parseAmountText();

    BaseProcessor& processor;
    bool layoutMode = false;
    qm::IconButton undoButton { "undo", qm::IconKind::undo };
    qm::IconButton redoButton { "redo", qm::IconKind::redo };
    juce::TextButton randomButton { "Random" };
    juce::Slider amountSlider { juce::Slider::LinearBar, juce::Slider::TextBoxLeft }; // a bar shows its value inside
    juce::Label amountLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomBar)
};
} // namespace ambient
