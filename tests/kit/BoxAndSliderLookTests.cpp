// Combo boxes, pop-up menus, labels and linear sliders drawn through the kit look-and-feel.
#include "ComponentRendering.h"

#include "kit/AmbientLookAndFeel.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Returns the first child that is a juce::Label, or nullptr if there is none; combo boxes and
// sliders keep their text as such a child, so this reaches the label the look-and-feel made
// without a handle to it.
juce::Label* textLabelOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// A combo box with one item, "Meadow", selected, drawn through its own qm::LookAndFeel. The
// look-and-feel is declared before the box, so it is destroyed after it, and the destructor
// detaches it first.
struct BoxFixture
{
    BoxFixture (int w, int h)
    {
        // The look-and-feel is set before the size, so the resize that setSize triggers lays out
        // the text label under this look-and-feel.
        box.setLookAndFeel (&lnf);
        box.addItem ("Meadow", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setSize (w, h);
    }
    ~BoxFixture() { box.setLookAndFeel (nullptr); }

    /** The box's own drawing, without its text label. */
    juce::Image paintBody (bool down = false, float deviceScale = 1.0f)
    {
        // The image is the box size times deviceScale, rounded: 100 x 24 at 2.0 gives 200 x 48. It
        // is filled mid-grey so whatever the body leaves undrawn shows a known ground.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (box.getWidth()) * deviceScale), juce::roundToInt (static_cast<float> (box.getHeight()) * deviceScale), true);
        juce::Graphics g (image);
        g.fillAll (kittest::midGrey);
        // With the scale transform the look-and-feel draws in box units while samples are read in
        // device pixels, which is why tests at scale 2 double their coordinates.
        g.addTransform (juce::AffineTransform::scale (deviceScale));
        // The button area passed is the whole box and only the body and arrow are painted; the
        // label child is never drawn here.
        lnf.drawComboBox (g, box.getWidth(), box.getHeight(), down, 0, 0, box.getWidth(), box.getHeight(), box);
        return image;
    }

    qm::LookAndFeel lnf;
    juce::ComboBox box;
};

// Each case gives the label's expected bounds. Left-justified at 100 x 24 the label spans 8 to 72;
// centred, the same 64-wide label sits at (100 - 64) / 2 = 18. At 50 x 24 there is no arrow zone
// and the label spans 5 to 45.
TEST (KitComboBoxes, TheTextLabelLeavesRoomForTheArrow)
{
    struct Case
    {
        const char* name;
        int w, h;
        juce::Justification justification;
        juce::Rectangle<int> expected;
    };
    const Case cases[] {
        { "100 x 24", 100, 24, juce::Justification::centredLeft, { 8, 0, 64, 24 } },
        { "100 x 24, centred over the whole box", 100, 24, juce::Justification::centred, { 18, 0, 64, 24 } },
        { "50 x 24: no arrow", 50, 24, juce::Justification::centredLeft, { 5, 0, 40, 24 } },
        { "50 x 24, centred", 50, 24, juce::Justification::centred, { 5, 0, 40, 24 } },
        { "200 x 40: arrow zone capped", 200, 40, juce::Justification::centredLeft, { 8, 0, 164, 40 } },
        { "30 x 10: arrow zone of h + 2", 30, 10, juce::Justification::centredLeft, { 3, 0, 12, 10 } },
    };

    for (const auto& c : cases)
    {
        BoxFixture f (c.w, c.h);
        f.box.setJustificationType (c.justification);
        // The label's bounds depend on the justification, so the layout is run again after
        // changing it.
        f.box.resized();
        auto* label = textLabelOf (f.box);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.expected) << c.name;
        EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0)) << c.name;
        // Font height is 0.52 of the box height clamped to 9..13: 24 gives 12.48, 40 gives 20.8
        // clamped to 13, and 10 gives 5.2 raised to 9.
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), juce::jlimit (9.0f, 13.0f, 0.52f * (float) c.h)) << c.name;
        EXPECT_EQ (label->getFont().getTypefacePtr(), qm::bodyTypeface()) << c.name;
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xfff3e7d8u) << c.name;
    }
}

// The ambient look-and-feel with a fixed scale of 2.5 makes the label font 30 high, which is 12
// units times 2.5.
TEST (KitComboBoxes, TheFrameworkLabelFollowsTheScale)
{
    ambient::LookAndFeel lnf;
    // Both fields are set before the look-and-feel is attached, so the label is created with them
    // in force.
    lnf.fixedScale = true;
    lnf.scale = 2.5f;
    juce::ComboBox box;
    box.setLookAndFeel (&lnf);
    box.setSize (100, 24);
    EXPECT_FLOAT_EQ (textLabelOf (box)->getFont().getHeight(), 30.0f);
    box.setLookAndFeel (nullptr);
}

/** Pixels brighter than any part of the box's body: the arrow. */
int arrowPixels (const juce::Image& image)
{
    // Counts pixels above half brightness; the body and the mid-grey ground stay below that, so
    // the count measures the arrow.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++count;
    return count;
}

// The 50-wide box is the one the label table gives no arrow zone, and its body shows no arrow
// pixels either.
TEST (KitComboBoxes, AnArrowOnlyWhenTheBoxIsWideEnough)
{
    BoxFixture wide (100, 24), narrow (50, 24);
    const auto image = wide.paintBody();
    EXPECT_GT (arrowPixels (image), 8);
    EXPECT_EQ (arrowPixels (narrow.paintBody()), 0);

    // s = 7.2: the tip at (86.8, 13.6), the arms up to 3 units either side at y 10.6.
    EXPECT_GT (image.getPixelAt (86, 13).getBrightness(), 0.5f);
    // A pixel on the arm, partly covered by antialiasing, hence the lower 0.4 threshold.
    EXPECT_GT (image.getPixelAt (84, 11).getBrightness(), 0.4f);
    // Rows above the arms and columns beyond their 3-unit reach either side of the tip (83.8 to
    // 89.8) stay dark.
    EXPECT_LT (image.getPixelAt (86, 9).getBrightness(), 0.3f);
    EXPECT_LT (image.getPixelAt (80, 12).getBrightness(), 0.3f);
    EXPECT_LT (image.getPixelAt (93, 12).getBrightness(), 0.3f);
}

// Each case samples (40, 12), the middle of a 100 x 24 body, for its ground and pressed state.
TEST (KitComboBoxes, BodyColoursByGroundAndState)
{
    struct Case
    {
        const char* name;
        bool dark, down;
        juce::uint32 expected;
    };
    // The raised body at mid-height lies halfway down its gradient.
    const Case cases[] {
        { "raised", false, false, 0xff1e1f24 },
        { "raised, pressed", false, true, 0xff17181b },
        { "on dark: flat", true, false, 0xff24252b },
        { "on dark, pressed: brighter by 0.1", true, true, 0xff37383e },
    };
    for (const auto& c : cases)
    {
        BoxFixture f (100, 24);
        // The "qmOnDark" property on the box selects the flat dark drawing.
        f.box.getProperties().set ("qmOnDark", c.dark);
        const auto pixel = f.paintBody (c.down).getPixelAt (40, 12);
        EXPECT_TRUE (kittest::near (pixel, juce::Colour (c.expected), 2)) << c.name << ": " << pixel.toDisplayString (true);
    }

    // On dark there is no shadow under the body and no rim: the edge pixel is the fill.
    BoxFixture dark (100, 24);
    dark.box.getProperties().set ("qmOnDark", true);
    // At scale 2, device pixel (80, 2) is box unit (40, 1), right at the top edge: on dark it
    // equals the fill, raised it shows the rim colour.
    EXPECT_TRUE (kittest::near (dark.paintBody (false, 2.0f).getPixelAt (80, 2), juce::Colour (0xff24252b), 1));
    BoxFixture raised (100, 24);
    EXPECT_TRUE (kittest::near (raised.paintBody (false, 2.0f).getPixelAt (80, 2), juce::Colour (0xff3a3a3d), 2));
}

// Each case reads one device pixel at scale 2 before and after the pointer enters the box: the
// mid-body pixel on dark, the top rim when raised.
TEST (KitComboBoxes, HoverBrightensTheBodyAndWarmsTheRim)
{
    struct Case
    {
        const char* name;
        bool dark;
        juce::Point<int> at; // device pixels at scale 2
        juce::uint32 before, after;
    };
    const Case cases[] {
        { "on dark: the fill brightens by 0.06", true, { 80, 24 }, 0xff24252b, 0xff303136 },
        // 0xff6a5d50 at alpha 0xb2 over the top of the body
        { "raised: the rim warms", false, { 80, 2 }, 0xff3a3a3d, 0xff554c45 },
    };

    for (const auto& c : cases)
    {
        BoxFixture f (100, 24);
        f.box.getProperties().set ("qmOnDark", c.dark);

        // The host puts the box on the desktop so it can receive real pointer and focus events.
        kittest::DesktopHost host (f.box);
        const auto before = f.paintBody (false, 2.0f).getPixelAt (c.at.x, c.at.y);
        ASSERT_TRUE (host.moveMouseTo ({ 40.0f + 8.0f, 12.0f + 8.0f }, f.box)) << c.name;
        const auto after = f.paintBody (false, 2.0f).getPixelAt (c.at.x, c.at.y);
        // The pointer is put back before the colour checks, so a failed expectation still leaves
        // it restored.
        host.restorePointer();

        EXPECT_TRUE (kittest::near (before, juce::Colour (c.before), 3)) << c.name << ": " << before.toDisplayString (true);
        EXPECT_TRUE (kittest::near (after, juce::Colour (c.after), 3)) << c.name << ": " << after.toDisplayString (true);
    }
}

// The top-centre pixel is sampled before and after focus; after it, red exceeds 120 and leads blue
// by more than 40, a warm ring rather than a grey rim.
TEST (KitComboBoxes, AFocusedBoxHasACopperRing)
{
    BoxFixture f (100, 24);
    kittest::DesktopHost host (f.box);
    EXPECT_FALSE (f.paintBody().getPixelAt (50, 0).getRed() > 150);
    ASSERT_TRUE (host.focus (f.box));
    const auto ring = f.paintBody().getPixelAt (50, 0);
    EXPECT_GT (ring.getRed(), 120) << ring.toDisplayString (true);
    EXPECT_GT (ring.getRed(), ring.getBlue() + 40) << ring.toDisplayString (true);
}

// The text label is cream with or without the dark ground; only the arrow's colour changes with
// it.
TEST (KitComboBoxes, OnDarkTheTextAndArrowAreCream)
{
    BoxFixture f (100, 24);
    f.box.getProperties().set ("qmOnDark", true);
    f.box.resized();
    EXPECT_EQ (textLabelOf (f.box)->findColour (juce::Label::textColourId).getARGB(), 0xfff3e7d8u);

    // The arrow's brightest pixel: cream on dark, the dimmer label colour elsewhere.
    const auto brightest = [] (const juce::Image& image) {
        // The search starts from opaque black, so any lit pixel replaces it.
        juce::Colour best (0xff000000);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                    best = image.getPixelAt (x, y);
        return best;
    };
    // Drawn at scale 4 so the arrow's strokes span several device pixels and its brightest pixel
    // carries the full arrow colour.
    EXPECT_TRUE (kittest::near (brightest (f.paintBody (false, 4.0f)), juce::Colour (0xfff3e7d8), 6));
    BoxFixture light (100, 24);
    EXPECT_TRUE (kittest::near (brightest (light.paintBody (false, 4.0f)), juce::Colour (0xffd0bfa6), 6));
}

// Only a's dimensions are walked, so callers pass images of the same size.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Both look-and-feels run through the same checks: the ambient one is held through a
// qm::LookAndFeel pointer and must draw the same menu background.
TEST (KitMenus, TheBackgroundIsFilledAndOutlined)
{
    for (const bool framework : { false, true })
    {
        std::unique_ptr<qm::LookAndFeel> lnf = framework ? std::make_unique<ambient::LookAndFeel>()
                                                         : std::make_unique<qm::LookAndFeel>();
        juce::Image image (juce::Image::ARGB, 120, 60, true);
        juce::Graphics g (image);
        lnf->drawPopupMenuBackground (g, 120, 60);
        // The interior is the fill; every edge pixel is the outline, and pixel (1, 30) is already
        // fill, so the outline is one pixel wide.
        EXPECT_EQ (image.getPixelAt (60, 30).getARGB(), 0xff18191du);
        for (const auto& edge : { juce::Point<int> (0, 30), juce::Point<int> (119, 30), juce::Point<int> (60, 0), juce::Point<int> (60, 59) })
            EXPECT_EQ (image.getPixelAt (edge.x, edge.y).getARGB(), 0xff2d2e33u) << edge.toString();
        EXPECT_EQ (image.getPixelAt (1, 30).getARGB(), 0xff18191du);
    }
}

TEST (KitMenus, AnOpenMenuWindowDrawsThroughTheLookAndFeel)
{
    ambient::LookAndFeel lnf;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lnf);
    menu.addSectionHeader ("Built-in");
    menu.addItem (1, "Meadow", true, true);
    menu.addSeparator();
    menu.addItem (2, "Load file...");

    // kittest::paintOpenMenu renders the menu as its open window would appear, so this covers
    // drawing through the whole window rather than a single call.
    const auto image = kittest::paintOpenMenu (menu);
    ASSERT_TRUE (image.isValid());
    const auto w = image.getWidth(), h = image.getHeight();
    // Three pixels in from the right edge clears the one-pixel outline.
    EXPECT_EQ (image.getPixelAt (w - 3, h / 2).getARGB(), 0xff18191du) << "background";
    EXPECT_EQ (image.getPixelAt (0, h / 2).getARGB(), 0xff2d2e33u) << "outline";
    EXPECT_EQ (image.getPixelAt (w / 2, h - 1).getARGB(), 0xff2d2e33u) << "outline";

    // Item texts in the menu's cream, the header in the dimmer header colour.
    int cream = 0, dim = 0;
    // Pixels within 8 of cream count as item text and those within 8 of the dimmer colour as
    // header text; the thresholds only require that both kinds are present.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            cream += kittest::near (c, juce::Colour (0xfff3e7d8), 8) ? 1 : 0;
            dim += kittest::near (c, juce::Colour (0xffa09689), 8) ? 1 : 0;
        }
    EXPECT_GT (cream, 20);
    EXPECT_GT (dim, 10);
}

TEST (KitMenus, SectionHeadersAreDrawnInArchivoMediumAtTheMenuFontHeight)
{
    ambient::LookAndFeel lnf;
    const juce::Rectangle<int> area (0, 0, 200, 24);
    const auto draw = [&] (const std::function<void (juce::Graphics&)>& paint) {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        paint (g);
        return image;
    };
    // The look-and-feel's header is compared pixel for pixel with text drawn by hand, so a change
    // to its colour, typeface, height or area must change the hand-drawn version as well.
    const auto header = draw ([&] (juce::Graphics& g) { lnf.drawPopupMenuSectionHeader (g, area, "Built-in"); });
    const auto byHand = draw ([&] (juce::Graphics& g) {
        g.setColour (juce::Colour (0xffa09689));
        g.setFont (qm::makeFont (qm::mediumTypeface(), 15.0f, juce::Font::plain));
        // The text area starts 12 in from the left, is 184 wide and 19 high, and is bottom-left
        // aligned within the 200 x 24 area.
        g.drawFittedText ("Built-in", 12, 0, 184, 19, juce::Justification::bottomLeft, 1);
    });

    EXPECT_TRUE (kittest::near (kittest::strongestPixel (header), juce::Colour (0xffa09689), 2));
    EXPECT_TRUE (samePixels (header, byHand));
}

/** A label drawn on transparent pixels through a look-and-feel. */
juce::Image paintLabel (juce::LookAndFeel& lnf, juce::Label& label)
{
    // A transparent ground means a pixel's alpha shows whether anything was drawn there.
    juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    juce::Graphics g (image);
    lnf.drawLabel (g, label);
    return image;
}

// A rotary slider with a text box below, run under both look-and-feels; the label under test is
// the text box the slider creates.
TEST (KitLabels, ASliderTextBoxShowsMonoTextWithoutABox)
{
    for (const bool framework : { false, true })
    {
        std::unique_ptr<qm::LookAndFeel> lnf = framework ? std::make_unique<ambient::LookAndFeel>()
                                                         : std::make_unique<qm::LookAndFeel>();
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
        slider.setLookAndFeel (lnf.get());
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 20);
        slider.setSize (100, 120);
        slider.setValue (0.25);
        // NoTextBox is not set, so the slider's text box exists as a Label child.
        auto* box = textLabelOf (slider);
        ASSERT_NE (box, nullptr);

        // What the text box gets from the look-and-feel that made it.
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getAlpha(), 0);
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
        EXPECT_EQ (box->findColour (juce::Label::outlineWhenEditingColourId).getARGB(), 0xffc9783fu);
        EXPECT_EQ (box->getFont().getTypefacePtr(), qm::monoTypeface());

        const auto image = paintLabel (*lnf, *box);
        EXPECT_TRUE (kittest::near (kittest::strongestPixel (image), juce::Colour (0xffd0bfa6), 2))
            << kittest::strongestPixel (image).toDisplayString (true);
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "no box around the text";

        // The same text drawn by hand in JetBrains Mono at the label font's height.
        const auto height = lnf->getLabelFont (*box).getHeight();
        // The label font is 12.5 high from the kit look-and-feel and 15.6 from the ambient one.
        EXPECT_FLOAT_EQ (height, framework ? 15.6f : 12.5f);
        const auto area = box->getBorderSize().subtractedFrom (box->getLocalBounds());
        // The label is redrawn by hand with its own text, border-inset area, justification and
        // minimum horizontal scale, so only the typeface varies between the two calls.
        const auto byHand = [&] (juce::Typeface::Ptr face) {
            juce::Image expected (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
            juce::Graphics g (expected);
            g.setColour (juce::Colour (0xffd0bfa6));
            g.setFont (qm::makeFont (face, height, juce::Font::plain));
            g.drawFittedText (box->getText(), area, box->getJustificationType(), 1, box->getMinimumHorizontalScale());
            return expected;
        };
        EXPECT_TRUE (samePixels (image, byHand (qm::monoTypeface())));
        // The body typeface must not match, which shows the comparison is sensitive to the
        // typeface drawn.
        EXPECT_FALSE (samePixels (image, byHand (qm::bodyTypeface())));

        slider.setEnabled (false);
        // Disabling the slider disables its child label, and the text's strongest pixel drops to
        // about half alpha.
        EXPECT_NEAR (kittest::strongestPixel (paintLabel (*lnf, *box)).getAlpha(), 128, 2) << "half alpha when disabled";
        slider.setLookAndFeel (nullptr);
    }
}

// The parent's "qmDarkTop" of 40 marks a dark band at its top; a label inside it (y 8 to 34) with
// no colour of its own is drawn cream, dimmed to half alpha when disabled.
TEST (KitLabels, OnDarkGroundLabelsWithoutTheirOwnColourAreCream)
{
    struct Case
    {
        const char* name;
        bool ownColour, enabled;
        juce::uint32 expected;
    };
    const Case cases[] {
        { "inherited colour: cream", false, true, 0xfff3e7d8 },
        { "inherited colour, disabled: half alpha", false, false, 0x80f3e7d8 },
        { "own colour: JUCE's label drawing in it", true, true, 0xff40c0ff },
    };

    for (const auto& c : cases)
    {
        qm::LookAndFeel lnf;
        juce::Component header;
        header.getProperties().set ("qmDarkTop", 40);
        header.setSize (300, 200);
        juce::Label label ({}, "Preset name");
        label.setFont (juce::Font (18.0f));
        header.addAndMakeVisible (label);
        label.setBounds (10, 8, 200, 26);
        if (c.ownColour)
            label.setColour (juce::Label::textColourId, juce::Colour (0xff40c0ff));
        label.setEnabled (c.enabled);

        const auto core = kittest::strongestPixel (paintLabel (lnf, label));
        EXPECT_TRUE (kittest::near (core, juce::Colour (c.expected), 2)) << c.name << ": " << core.toDisplayString (true);
        EXPECT_NEAR (core.getAlpha(), juce::Colour (c.expected).getAlpha(), 2) << c.name;
    }

    // Below the band the label is drawn by JUCE, in the table's label colour.
    qm::LookAndFeel lnf;
    // The same setup with the label at y 100, below the 40-unit band, gets the ordinary label
    // colour.
    juce::Component panel;
    panel.getProperties().set ("qmDarkTop", 40);
    panel.setSize (300, 200);
    juce::Label below ({}, "Decay");
    panel.addAndMakeVisible (below);
    below.setBounds (10, 100, 200, 26);
    below.setLookAndFeel (&lnf);
    EXPECT_TRUE (kittest::near (kittest::strongestPixel (paintLabel (lnf, below)), juce::Colour (0xffd0bfa6), 2));
    below.setLookAndFeel (nullptr);
}

/** A linear slider drawn by the look-and-feel into its own area, as JUCE would call it. */
struct SliderFixture
{
    // NoTextBox leaves no label child, and the value is set without notification, so painting sees
    // only the track and thumb.
    SliderFixture (juce::Slider::SliderStyle style, double min, double max, double value)
    {
        slider.setLookAndFeel (&lnf);
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (min, max);
        slider.setValue (value, juce::dontSendNotification);
    }
    ~SliderFixture() { slider.setLookAndFeel (nullptr); }

    juce::Image paint (juce::Rectangle<int> area, int imageW, int imageH)
    {
        juce::Image image (juce::Image::ARGB, imageW, imageH, true);
        juce::Graphics g (image);
        g.fillAll (kittest::midGrey);
        // Both vertical styles measure the position up from the bottom.
        const bool vertical = slider.getSliderStyle() == juce::Slider::LinearVertical
                              || slider.getSliderStyle() == juce::Slider::LinearBarVertical;
        // The thumb position is computed from the value's proportion: 0.5 in an area from x 10,
        // 200 wide gives 10 + 0.5 × 200 = 110, and 0.25 vertically from y 10, 200 high gives 210 -
        // 50 = 160.
        const auto p = static_cast<float> (slider.valueToProportionOfLength (slider.getValue()));
        const auto pos = vertical ? static_cast<float> (area.getBottom()) - p * static_cast<float> (area.getHeight())
                                  : static_cast<float> (area.getX()) + p * static_cast<float> (area.getWidth());
        // The minimum and maximum positions are passed as 0, since only single-value linear styles
        // are drawn.
        lnf.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), pos, 0.0f, 0.0f, slider.getSliderStyle(), slider);
        return image;
    }

    qm::LookAndFeel lnf;
    juce::Slider slider;
};

// A range that spans 0 fills from where 0 lies unless "bipolar" is false, and a "bipolar" of true
// fills from 0 even when 0 is the range start.
TEST (KitLinearSliders, TheFillStartsAtZeroForBipolarRangesElseAtTheStart)
{
    const auto copper = juce::Colour (0xffc9783f), track = juce::Colour (0xff2a2b31);
    struct Case
    {
        const char* name;
        double min, max, value;
        juce::var bipolar;
        std::vector<int> filled, unfilled; // x positions along the track at y 10
    };
    // Track from x 10 to 210: the centre is at 110.
    const Case cases[] {
        { "-1..1 at 0.5: centre to thumb", -1, 1, 0.5, {}, { 120, 150 }, { 30, 100, 190 } },
        { "-1..1 at -0.5: thumb to centre", -1, 1, -0.5, {}, { 70, 100 }, { 30, 120, 190 } },
        { "0..1 at 0.5: from the left end", 0, 1, 0.5, {}, { 15, 100 }, { 130, 190 } },
        { "-1..1, bipolar off: from the left end", -1, 1, 0.5, false, { 15, 100, 150 }, { 190 } },
        { "0..2, bipolar on: from where 0 lies", 0, 2, 1, true, { 15, 100 }, { 130 } },
    };

    for (const auto& c : cases)
    {
        SliderFixture f (juce::Slider::LinearHorizontal, c.min, c.max, c.value);
        // A void var means the property is left unset, testing the default.
        if (! c.bipolar.isVoid())
            f.slider.getProperties().set ("bipolar", c.bipolar);
        const auto image = f.paint ({ 10, 0, 200, 20 }, 220, 20);
        for (auto x : c.filled)
            EXPECT_TRUE (kittest::near (image.getPixelAt (x, 10), copper, 2))
                << c.name << " at " << x << ": " << image.getPixelAt (x, 10).toDisplayString (true);
        for (auto x : c.unfilled)
            EXPECT_TRUE (kittest::near (image.getPixelAt (x, 10), track, 2))
                << c.name << " at " << x << ": " << image.getPixelAt (x, 10).toDisplayString (true);

        // The track is 4 units high: the ground shows 3 pixels above it.
        EXPECT_EQ (image.getPixelAt (30, 6), kittest::midGrey) << c.name;
    }
}

TEST (KitLinearSliders, AVerticalSliderFillsFromTheBottom)
{
    // From 0 to 1 at 0.25 in an area from y 10, 200 high, the thumb lies at 210 - 0.25 × 200 =
    // 160; y 195 lies between it and the bottom, so it is filled.
    SliderFixture f (juce::Slider::LinearVertical, 0, 1, 0.25);
    const auto image = f.paint ({ 0, 10, 20, 200 }, 20, 220);
    // The thumb is at y 160.
    EXPECT_TRUE (kittest::near (image.getPixelAt (10, 195), juce::Colour (0xffc9783f), 2));
    EXPECT_TRUE (kittest::near (image.getPixelAt (10, 100), juce::Colour (0xff2a2b31), 2));
    EXPECT_TRUE (kittest::near (image.getPixelAt (10, 160), juce::Colour (0xff1e1f24), 4)) << "thumb body";
    // Column 2 is outside the track's width and shows the ground.
    EXPECT_EQ (image.getPixelAt (2, 100), kittest::midGrey);
}

TEST (KitLinearSliders, TheFillTakesTheSlidersOwnTrackColourAndDimsWhenDisabled)
{
    SliderFixture f (juce::Slider::LinearHorizontal, 0, 1, 0.5);
    // The slider's own trackColourId becomes the fill colour.
    f.slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff30d060));
    EXPECT_TRUE (kittest::near (f.paint ({ 10, 0, 200, 20 }, 220, 20).getPixelAt (50, 10), juce::Colour (0xff30d060), 2));

    f.slider.setEnabled (false);
    // Half alpha over the track.
    const auto dimmed = juce::Colour (0xff2a2b31).interpolatedWith (juce::Colour (0xff30d060), 128.0f / 255.0f);
    EXPECT_TRUE (kittest::near (f.paint ({ 10, 0, 200, 20 }, 220, 20).getPixelAt (50, 10), dimmed, 3));
}

TEST (KitLinearSliders, TheThumbIsCentredOnThePositionWithARingWhenFocused)
{
    SliderFixture f (juce::Slider::LinearHorizontal, 0, 1, 0.5);
    // The size lets the host show the slider when it is focused below.
    f.slider.setSize (220, 20);
    // Thumb from x 105.5 to 114.5, 16 high.
    const auto image = f.paint ({ 10, 0, 200, 20 }, 220, 20);
    // The thumb is centred on 110; y 3 is near its top and y 0 is above it, on the ground.
    EXPECT_TRUE (kittest::near (image.getPixelAt (110, 10), juce::Colour (0xff1e1f24), 4));
    EXPECT_TRUE (kittest::near (image.getPixelAt (110, 3), juce::Colour (0xff2a2b31), 6)) << "thumb top";
    EXPECT_EQ (image.getPixelAt (110, 0), kittest::midGrey);
    // Columns 103 and 117 lie just outside the thumb, on the filled and the unfilled side.
    EXPECT_TRUE (kittest::near (image.getPixelAt (103, 10), juce::Colour (0xffc9783f), 2)) << "fill left of the thumb";
    EXPECT_TRUE (kittest::near (image.getPixelAt (117, 10), juce::Colour (0xff2a2b31), 2)) << "track right of the thumb";

    kittest::DesktopHost host (f.slider);
    ASSERT_TRUE (host.focus (f.slider));
    // Column 104 lies just left of the thumb; after focus it turns warm, red leading blue by over
    // 40.
    const auto ring = f.paint ({ 10, 0, 200, 20 }, 220, 20).getPixelAt (104, 10);
    EXPECT_GT (ring.getRed(), ring.getBlue() + 40) << ring.toDisplayString (true);
}

TEST (KitLinearSliders, BarsKeepTheirGroundAndOutlineAndClipTheFill)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        double value;
        bool dark;
        juce::Point<int> filledAt, emptyAt;
        juce::uint32 ground;
    };
    // A bar's fill is copper at alpha 0x8c over the well colour, so the expected pixel is an
    // interpolation between the two.
    const auto fillOverWell = juce::Colour (0xff0f1013).interpolatedWith (juce::Colour (0xffc9783f), 0x8c / 255.0f);
    const Case cases[] {
        { "bar at half", juce::Slider::LinearBar, 0.5, false, { 60, 10 }, { 150, 10 }, 0xff0f1013 },
        { "bar on dark", juce::Slider::LinearBar, 0.5, true, { 60, 10 }, { 150, 10 }, 0xff24252b },
        { "vertical bar at a quarter", juce::Slider::LinearBarVertical, 0.25, false, { 10, 190 }, { 10, 100 }, 0xff0f1013 },
    };

    for (const auto& c : cases)
    {
        SliderFixture f (c.style, 0, 1, c.value);
        f.slider.getProperties().set ("qmOnDark", c.dark);
        const bool vertical = c.style == juce::Slider::LinearBarVertical;
        const auto image = vertical ? f.paint ({ 0, 10, 20, 200 }, 20, 220) : f.paint ({ 10, 0, 200, 20 }, 220, 20);
        // On dark the ground is 0xff24252b rather than the well, and the fill is blended over that
        // ground instead.
        const auto fill = juce::Colour (c.ground).interpolatedWith (juce::Colour (0xffc9783f), 0x8c / 255.0f);
        EXPECT_TRUE (kittest::near (image.getPixelAt (c.filledAt.x, c.filledAt.y), c.dark ? fill : fillOverWell, 2)) << c.name;
        EXPECT_TRUE (kittest::near (image.getPixelAt (c.emptyAt.x, c.emptyAt.y), juce::Colour (c.ground), 1)) << c.name;
    }

    // Below the start the fill is empty but the ground and outline are drawn.
    SliderFixture f (juce::Slider::LinearBar, 0, 1, 0);
    juce::Image image (juce::Image::ARGB, 220, 20, true);
    {
        juce::Graphics g (image);
        g.fillAll (kittest::midGrey);
        f.lnf.drawLinearSlider (g, 10, 0, 200, 20, 2.0f, 0, 0, juce::Slider::LinearBar, f.slider);
    }
    EXPECT_TRUE (kittest::near (image.getPixelAt (12, 10), juce::Colour (0xff0f1013), 1));
    EXPECT_TRUE (kittest::near (image.getPixelAt (100, 0), juce::Colour (0xff2d2e33), 24)) << "outline";
}
} // namespace
