#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm
{
/** The kit's look-and-feel: dark, warm colours for every JUCE widget, JUCE's default sans-serif
    font mapped onto the embedded Archivo faces, and the kit's own drawing of buttons, toggles,
    combo boxes, menus, labels and linear sliders.

    The drawing reacts to properties other widgets set: "qmOnDark"/"qmDarkTop" (through isOnDark)
    give controls on a dark band a flatter look, "lit" on a button lights it without toggling it,
    "qmCompactChoice" tightens a button's text, "bipolar" makes a linear slider fill from zero.
    All are read on every paint. It holds no state between paints; message thread only. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override = default;

    /** JUCE's default sans-serif font becomes Archivo: italic → Italic, bold → Medium, else
        Regular. Other families go to JUCE's own lookup. Only fonts resolved through the default
        look-and-feel ever reach this: text the kit draws itself builds its font explicitly. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // Buttons
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool over, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool down) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton& button) override;

    // Alert windows
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Pop-up menus
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    /** JUCE's section header, in Archivo Medium: JUCE emboldens the menu font, which would lose
        the embedded face. */
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;

    // Combo boxes
    void drawComboBox (juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // Labels
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    // Sliders
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
    /** Rotary sliders become the kit's knobs: in their whole area at the size class of
        "qmKnobRole" (0 to 2, set by the layout), otherwise as a large knob in the centred square,
        or nothing when that square is under 8 px. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace qm
