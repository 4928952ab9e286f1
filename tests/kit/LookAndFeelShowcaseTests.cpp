// Every widget look of the framework look-and-feel in one editor-like panel with an open menu over
// it, laid out at editor scales 1 and 2, written to lookandfeel-showcase-1x.png and -2x.png in the
// working directory.
#include "ComponentRendering.h"

#include "kit/AmbientLookAndFeel.h"
#include "kit/Palette.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Sizes in design units. Each is multiplied by the editor scale, so at scale 2 the panel is 1560
// by 860 pixels and the dark header is 88 pixels tall.
constexpr int designWidth = 780, designHeight = 430, showcaseHeaderHeight = 44;

// Top-left corner of the painted menu in design units. The test multiplies it by the scale before
// drawing, which puts it at (540, 300) pixels at scale 2.
constexpr float menuX = 270, menuY = 150;

/** A menu like the source bar's, opened on the display and painted as JUCE shows it. */
juce::Image paintSourceMenu (juce::LookAndFeel& lnf, float scale)
{
    juce::PopupMenu library;
    library.addItem (10, "Field recording.wav");
    juce::PopupMenu menu;
    // The menu uses the panel's own look-and-feel, passed by reference, so that object has to
    // outlive this call.
    menu.setLookAndFeel (&lnf);
    menu.addSectionHeader ("Built-in");
    // The first built-in item is added ticked, and the last item is added disabled, so the picture
    // shows both looks.
    menu.addItem (1, "Meadow", true, true);
    menu.addItem (2, "Harbour");
    menu.addItem (3, "Tape Strings");
    menu.addSeparator();
    menu.addSubMenu ("Library", library);
    menu.addItem (4, "Load file...");
    menu.addItem (5, "No file dropped", false);
    // The scale goes to paintOpenMenu only. The test draws the returned image pixel for pixel and
    // does not scale it again.
    return kittest::paintOpenMenu (menu, scale);
}

/** The panel: a dark header band with the controls an editor header holds, then rows of buttons
    in every look, a row of joined choice buttons, toggles, combo boxes, linear and rotary sliders;
    the test lays an open menu over it. */
struct Showcase : public juce::Component
{
    explicit Showcase (float scaleToUse) : scale (scaleToUse)
    {
        // The scale is set on the look-and-feel before the look-and-feel is attached. None of the
        // children added below gets a look-and-feel of its own, so they all take this one from the
        // panel.
        lnf.fixedScale = true;
        lnf.scale = scale;
        setLookAndFeel (&lnf);
        // The dark band's height in pixels: 44 at scale 1, 88 at scale 2. The isOnDark tests show
        // that a container's "qmDarkTop" makes children whose bottom edge lies within it, plus one
        // pixel, count as on dark. That covers the header controls at y 10 to 34.
        getProperties().set ("qmDarkTop", juce::roundToInt (showcaseHeaderHeight * scale));
        setSize (juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));

        // Header, on dark ground.
        auto& presetPrev = button ("<", { 16, 10, 24, 24 });
        juce::ignoreUnused (presetPrev);
        combo ({ "Dawn chorus" }, { 44, 10, 150, 24 });
        button (">", { 198, 10, 24, 24 });
        button ("SAVE", { 232, 10, 64, 24 });
        // This header button is toggled on. The test's copper check samples design point (310,
        // 22), which lies inside it (x 306 to 382).
        button ("Random", { 306, 10, 76, 24 }).setToggleState (true, juce::dontSendNotification);
        button ("Undo", { 386, 10, 60, 24 }).setState (juce::Button::buttonOver);
        label ("Preset bar on the dark band", { 470, 10, 290, 24 });

        // Stand-alone buttons, one per look.
        const float rowY = 64;
        float x = 16;
        // Hands out 26-unit-tall rectangles from left to right with an 8-unit gap, moving x
        // through the captured reference. Raised starts at 16, Hovered at 102, Pressed at 188 and
        // Toggled at 274, so Toggled spans 274 to 352. The test's amber sample at (326, 86) falls
        // inside it.
        const auto next = [&] (float w) { const auto r = juce::Rectangle<float> (x, rowY, w, 26); x += w + 8; return r; };
        button ("Raised", next (78));
        button ("Hovered", next (78)).setState (juce::Button::buttonOver);
        button ("Pressed", next (78)).setState (juce::Button::buttonDown);
        button ("Toggled", next (78)).setToggleState (true, juce::dontSendNotification);
        auto& toggledOff = button ("On, disabled", next (92));
        toggledOff.setToggleState (true, juce::dontSendNotification);
        toggledOff.setEnabled (false);
        button ("Disabled", next (78)).setEnabled (false);
        button ("Lit", next (62)).getProperties().set ("lit", true);
        button ("Own", next (62)).setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3b5f72));
        auto& ownOn = button ("Own on", next (70));
        ownOn.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffeeeeee));
        ownOn.setToggleState (true, juce::dontSendNotification);

        // A row of joined choice buttons, one selected, and a second one lit by hover.
        const char* choices[] { "Nylon", "Steel", "Gut", "Wire", "Glass" };
        for (int i = 0; i < 5; ++i)
        {
            // Each button is 66 units wide with no gap, so neighbours share an edge. Button i
            // spans 16 + 66i to 82 + 66i, and the last one ends at 346, just left of the arrow
            // pair at 360.
            auto& b = button (choices[i], { 16.0f + (float) i * 66.0f, 110, 66, 24 });
            // Inner buttons join on both sides, the first only on its right and the last only on
            // its left. For example, i = 0 sets ConnectedOnRight alone.
            int edges = 0;
            if (i > 0)
                edges |= juce::Button::ConnectedOnLeft;
            if (i < 4)
                edges |= juce::Button::ConnectedOnRight;
            b.setConnectedEdges (edges);
            b.getProperties().set ("qmCompactChoice", true);
            b.setToggleState (i == 1, juce::dontSendNotification);
            if (i == 3)
                b.setState (juce::Button::buttonOver);
        }
        button ("<", { 360, 110, 24, 24 });
        button (">", { 388, 110, 24, 24 }).setState (juce::Button::buttonDown);

        // Toggles.
        toggle ("Sustain", true, { 430, 110, 110, 24 });
        toggle ("Hold", false, { 540, 110, 90, 24 });
        toggle ("Disabled", true, { 630, 110, 120, 24 }).setEnabled (false);

        // Combo boxes and an open menu.
        combo ({ "Meadow", "Harbour" }, { 16, 160, 180, 26 });
        combo ({ "2" }, { 206, 160, 50, 26 });
        label ("Caption label", { 16, 196, 180, 22 });

        // Sliders.
        slider (juce::Slider::LinearHorizontal, -1, 1, 0.45, { 490, 160, 270, 26 }, false);
        slider (juce::Slider::LinearHorizontal, 0, 1, 0.7, { 490, 196, 270, 26 }, true);
        // A LinearBar keeps the text box the Slider constructor gives it, because the slider
        // helper resizes text boxes only for other styles.
        slider (juce::Slider::LinearBar, 0, 100, 62, { 490, 236, 270, 24 }, true);
        slider (juce::Slider::LinearVertical, 0, 1, 0.3, { 40, 240, 30, 170 }, false);
        slider (juce::Slider::LinearBarVertical, 0, 1, 0.65, { 90, 250, 26, 150 }, false);
        auto& bipolar = slider (juce::Slider::LinearHorizontal, -1, 1, -0.5, { 490, 276, 270, 26 }, false);
        // The bipolar slider is given a section colour for its track, so it differs from the
        // default slider above it.
        bipolar.setColour (juce::Slider::trackColourId, qm::sectionColour (1));
        slider (juce::Slider::LinearHorizontal, 0, 1, 0.5, { 490, 312, 270, 26 }, false).setEnabled (false);

        // Rotary sliders: the kit's knob in the centred square, and one at a layout size class.
        slider (juce::Slider::RotaryHorizontalVerticalDrag, 0, 1, 0.62, { 140, 240, 100, 100 }, false);
        slider (juce::Slider::RotaryHorizontalVerticalDrag, -1, 1, -0.4, { 250, 340, 46, 46 }, false)
            .getProperties()
            .set ("qmKnobRole", 1);
    }

    // The children and the panel are detached from lnf here, in the destructor body. This runs
    // before the members `owned` and `lnf` are destroyed, so no component still refers to lnf when
    // it goes.
    ~Showcase() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        // Palette entry 3 fills the whole panel. The header strip painted next matches the
        // "qmDarkTop" height set in the constructor.
        g.fillAll (qm::Palette::colour (3));
        g.setColour (juce::Colour (0xff050607));
        g.fillRect (0, 0, getWidth(), juce::roundToInt (showcaseHeaderHeight * scale));
    }

    // The design rectangle is scaled and then rounded to whole pixels. At scale 2, { 306, 10, 76,
    // 24 } becomes { 612, 20, 152, 48 }.
    void place (juce::Component& c, juce::Rectangle<float> design)
    {
        addAndMakeVisible (c);
        c.setBounds ((design * scale).toNearestInt());
    }

    juce::TextButton& button (const juce::String& text, juce::Rectangle<float> r)
    {
        auto b = std::make_unique<juce::TextButton> (text);
        place (*b, r);
        return adopt (std::move (b));
    }

    juce::ToggleButton& toggle (const juce::String& text, bool on, juce::Rectangle<float> r)
    {
        auto t = std::make_unique<juce::ToggleButton> (text);
        t->setToggleState (on, juce::dontSendNotification);
        place (*t, r);
        return adopt (std::move (t));
    }

    juce::ComboBox& combo (const juce::StringArray& items, juce::Rectangle<float> r)
    {
        auto c = std::make_unique<juce::ComboBox>();
        // Item IDs start at 1 because a ComboBox reserves ID 0 for "nothing selected". Selecting
        // index 0 makes the first item's text show.
        c->addItemList (items, 1);
        c->setSelectedItemIndex (0, juce::dontSendNotification);
        place (*c, r);
        return adopt (std::move (c));
    }

    juce::Label& label (const juce::String& text, juce::Rectangle<float> r)
    {
        auto l = std::make_unique<juce::Label> (juce::String(), text);
        // The font size is scaled by hand, 13 units times the scale, as the look-and-feel's scale
        // does not reach it here.
        l->setFont (juce::Font (13.0f * scale));
        place (*l, r);
        return adopt (std::move (l));
    }

    juce::Slider& slider (juce::Slider::SliderStyle style, double min, double max, double value, juce::Rectangle<float> r, bool textBox)
    {
        auto s = std::make_unique<juce::Slider> (style, textBox ? juce::Slider::TextBoxRight : juce::Slider::NoTextBox);
        s->setRange (min, max);
        s->setValue (value, juce::dontSendNotification);
        s->setNumDecimalPlacesToDisplay (2);
        // Only non-bar sliders with a text box get a 56 by 22 unit box on the right, scaled and
        // rounded. At scale 2 that is 112 by 44 pixels.
        if (textBox && style != juce::Slider::LinearBar)
            s->setTextBoxStyle (juce::Slider::TextBoxRight, false, juce::roundToInt (56 * scale), juce::roundToInt (22 * scale));
        place (*s, r);
        return adopt (std::move (s));
    }

    // Takes the reference before moving the pointer into `owned`. Only the unique_ptr moves, never
    // the component, so the returned reference stays valid for the panel's lifetime.
    template <typename Type>
    Type& adopt (std::unique_ptr<Type> c)
    {
        auto& ref = *c;
        owned.push_back (std::move (c));
        return ref;
    }

    float scale;
    ambient::LookAndFeel lnf;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

TEST (KitLookAndFeelShowcase, PaintsEveryLookAtScalesOneAndTwoAndWritesPictures)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        Showcase showcase (scale);
        // The panel is already sized in pixels, so the snapshot is taken at scale 1. This makes
        // the picture's size equal to the component's, for example 1560 pixels wide at scale 2.
        auto picture = showcase.createComponentSnapshot (showcase.getLocalBounds(), true, 1.0f);

        // An open menu over the panel, where a combo box's or the source bar's would drop down.
        const auto menu = paintSourceMenu (showcase.lnf, scale);
        // The menu is painted with showcase.lnf while the showcase is still alive, so its colours
        // match the panel it sits on.
        ASSERT_TRUE (menu.isValid());
        {
            // The Graphics lives in its own scope, so its drawing on the picture is finished
            // before pixels are sampled and the file is written.
            juce::Graphics g (picture);
            g.drawImageAt (menu, juce::roundToInt (menuX * scale), juce::roundToInt (menuY * scale));
        }
        ASSERT_EQ (picture.getWidth(), juce::roundToInt (designWidth * scale));

        // The toggled header button is copper (on dark), the toggled stand-alone one amber.
        const auto at = [&] (float x, float y) { return picture.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        // Samples are taken in design units and scaled by `at`. (310, 22) lies on the toggled
        // "Random" header button and (326, 86) on the toggled stand-alone button.
        EXPECT_GT (at (310, 22).getRed(), 150);
        EXPECT_GT (at (326, 86).getRed(), 120);

        // The scale is rounded into the name, which gives lookandfeel-showcase-1x.png and
        // lookandfeel-showcase-2x.png. Each loop pass overwrites only its own file.
        const auto name = juce::String ("lookandfeel-showcase-") + juce::String (juce::roundToInt (scale)) + "x.png";
        ASSERT_TRUE (pictures::write (picture, name));
    }
}
} // namespace
