#pragma once

#include "kit/LookAndFeel.h"

namespace ambient
{
/** The look-and-feel every framework editor installs: the kit's, with brighter label and toggle
    texts and fonts that follow the editor's size. Until the editor enters its layout mode, fonts
    follow each control's height (text buttons shrink to fit); from then on the editor sets
    `fixedScale` and keeps `scale` at its width / design width, and button and combo box fonts
    are proportional to that scale alone. Menu fonts are 15 in both modes. There is no way back
    from fixed scale.
    Message thread only; the editor base is the only writer of the two members. */
class LookAndFeel : public qm::LookAndFeel
{
public:
    LookAndFeel();

    float scale = 1.0f; // editor width / design width; read only while fixedScale is true
    bool fixedScale = false; // set by the editor once it lays out at a scale

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace ambient
