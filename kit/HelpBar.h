#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm
{
/** Gives a control the name and help sentence that the help bar shows for it (the properties
    "qmHelpName" and "qmHelpText", replacing earlier ones). Does not repaint; message thread. */
void setHelp (juce::Component& component, const juce::String& name, const juce::String& text);

/** The strip along the bottom of an editor that names the control under the mouse, shows its value
    and one sentence of help, and otherwise the instrument's tagline.

    It polls every 50 ms rather than listening to mouse events, so controls take part just by
    carrying help properties (or a tooltip, a button text, a combo box name). It lets every click
    through, so it is never itself the component under the mouse. Message thread only. */
class HelpBar : public juce::Component,
                private juce::Timer
{
public:
    /** What the bar shows for one component under the mouse. */
    struct Shown
    {
        juce::String name, text, value;

        bool operator== (const Shown& other) const
        {
            return name == other.name && text == other.text && value == other.value;
        }
        bool operator!= (const Shown& other) const { return ! operator== (other); }
    };

    static constexpr int pollIntervalMs = 50;

    HelpBar();
    ~HelpBar() override;

    /** Works out what to show for `target` under the mouse, walking up to (not into) `root`;
        empty strings when either is missing or the target lies outside the root. */
    static Shown describe (const juce::Component* target, const juce::Component* root);

    /** Shows what `describe` finds for the target below the bar's parent, repainting only when a
        string changed. The timer calls it with the component under the main mouse source. */
    void update (const juce::Component* target);

    /** The component under the first mouse-type input source (else the first source), or null. */
    static juce::Component* componentUnderMouse();

    void paint (juce::Graphics& g) override;

    juce::String defaultText; // the tagline, shown when nothing is named
    juce::String shownName, shownText, shownValue; // what the bar shows now
    float scale = 1.0f; // the editor's drawing scale, set on every resize

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBar)
};
} // namespace qm
