// Text buttons and toggles drawn through the kit look-and-feel, sampled where each look shows.
#include "ComponentRendering.h"

#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct ButtonFixture
{
    // The default 80 x 24 size is what the fixed sample points below assume: x 40 is the middle, x
    // 79 the last column and y 23 the bottom row.
    ButtonFixture (int w = 80, int h = 24)
    {
        button.setLookAndFeel (&lnf);
        button.setSize (w, h);
        // An empty label leaves only the body and rims in the painted image, so a sampled pixel is
        // never covered by text.
        button.setButtonText ({});
    }

    // Clears the button's pointer to lnf before either member is destroyed, so the button never
    // refers to a look-and-feel that has gone.
    ~ButtonFixture() { button.setLookAndFeel (nullptr); }

    // The button is painted over kittest::midGrey, which is why tests compare untouched pixels
    // against that colour. At a device scale of 2, pixel coordinates double, so x 80 is the middle
    // of the 80-unit button.
    juce::Image paint (float deviceScale = 1.0f) { return kittest::paintComponent (button, kittest::midGrey, deviceScale); }

    qm::LookAndFeel lnf;
    juce::TextButton button;
};

// One row of the look table: a label printed on failure, a setup applied to a fresh button, the
// pixel to read, the expected ARGB colour and the tolerance handed to kittest::near.
struct LookCase
{
    const char* name;
    std::function<void (juce::TextButton&)> setup;
    juce::Point<int> at;
    juce::uint32 expected;
    int tolerance;
};

// Each look decided by its body colour where the body is plain (below the sheen, away from rims).
const LookCase looks[] {
    { "raised: dark gradient near its bottom", [] (juce::TextButton&) {}, { 40, 20 }, 0xff1d1e23, 3 },
    { "raised and lit: warmed toward amber", [] (juce::TextButton& b) { b.getProperties().set ("lit", true); }, { 40, 20 }, 0xff513a2c, 3 },
    { "pressed: dark gloss", [] (juce::TextButton& b) { b.setState (juce::Button::buttonDown); }, { 40, 20 }, 0xff1b1c21, 3 },
    { "toggled: amber gloss near its bottom", [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); }, { 40, 20 }, 0xff9c5b32, 6 },
    { "toggled, hovered: lighter amber on top", [] (juce::TextButton& b) {
         // Toggle and hover are combined here. The sample moves up to y 8, where the lighter top
         // of the amber shows.
         b.setToggleState (true, juce::dontSendNotification);
         b.setState (juce::Button::buttonOver);
     },
      { 40, 8 },
      0xffd1a179,
      4 },
    { "toggled and disabled: dark fill tinted toward copper", [] (juce::TextButton& b) {
         // Disabling comes after toggling, so the toggled state is still in place when the
         // disabled look is drawn.
         b.setToggleState (true, juce::dontSendNotification);
         b.setEnabled (false);
     },
      { 40, 12 },
      0xff211a17,
      2 },
    { "on dark: flat fill", [] (juce::TextButton& b) { b.getProperties().set ("qmOnDark", true); }, { 40, 12 }, 0xff24252b, 1 },
    { "on dark, toggled: copper", [] (juce::TextButton& b) {
         // The "qmOnDark" property is set before the toggle, so this case is the on-dark look with
         // the toggle on top of it.
         b.getProperties().set ("qmOnDark", true);
         b.setToggleState (true, juce::dontSendNotification);
     },
      { 40, 12 },
      0xffc9783f,
      1 },
    { "on dark, hovered: brighter by 0.12", [] (juce::TextButton& b) {
         // The expected colour is derived from the plain on-dark fill brightened by 0.12. If that
         // base fill changes, both this row and the plain on-dark row need the new value.
         b.getProperties().set ("qmOnDark", true);
         b.setState (juce::Button::buttonOver);
     },
      { 40, 12 },
      juce::Colour (0xff24252b).brighter (0.12f).getARGB(),
      1 },
    { "connected: flat well", [] (juce::TextButton& b) { b.setConnectedEdges (juce::Button::ConnectedOnLeft); }, { 40, 12 }, 0xff0f1013, 1 },
    { "connected and pressed: the flat well, lightened as under the mouse", [] (juce::TextButton& b) {
         // A single connected edge is enough to pick the flat well. Pressed, it is expected to
         // brighten by 0.04, the same lightening the case name gives to hover.
         b.setConnectedEdges (juce::Button::ConnectedOnLeft);
         b.setState (juce::Button::buttonDown);
     },
      { 40, 12 },
      juce::Colour (0xff0f1013).brighter (0.04f).getARGB(),
      1 },
    { "connected and toggled: amber gloss", [] (juce::TextButton& b) {
         // Joined on both sides, the amber gloss is still expected. It gets a wider tolerance, 8,
         // than the stand-alone toggled case's 6.
         b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
         b.setToggleState (true, juce::dontSendNotification);
     },
      { 40, 20 },
      0xff9c5b32,
      8 },
    { "own colour", [] (juce::TextButton& b) { b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3366cc)); }, { 40, 12 }, 0xff3366cc, 1 },
    { "own colour, hovered: brighter by 0.08", [] (juce::TextButton& b) {
         // An own button colour brightens by 0.08 under the mouse, less than the 0.12 used on dark
         // ground.
         b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3366cc));
         b.setState (juce::Button::buttonOver);
     },
      { 40, 12 },
      juce::Colour (0xff3366cc).brighter (0.08f).getARGB(),
      1 },
    { "own on colour, toggled", [] (juce::TextButton& b) {
         // The own "on" colour is expected to show exactly (tolerance 1) once the button is
         // toggled.
         b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff33aa66));
         b.setToggleState (true, juce::dontSendNotification);
     },
      { 40, 12 },
      0xff33aa66,
      1 },
    { "own on colour, lit only: that colour faded over the ground", [] (juce::TextButton& b) {
         // Lit without toggling, the own "on" colour is not shown at full strength. The expected
         // value lies between that colour and the ground, with a tolerance of 2.
         b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff33aa66));
         b.getProperties().set ("lit", true);
     },
      { 40, 12 },
      0xff4c8163,
      2 },
};

// Each table row runs on its own fixture, so no state set by one case carries into the next. A
// failure prints the case name with both colours as ARGB strings.
TEST (KitButtonLooks, EachLookShowsItsBodyColour)
{
    for (const auto& c : looks)
    {
        ButtonFixture f;
        c.setup (f.button);
        const auto image = f.paint();
        const auto actual = image.getPixelAt (c.at.x, c.at.y);
        EXPECT_TRUE (kittest::near (actual, juce::Colour (c.expected), c.tolerance))
            << c.name << ": got " << actual.toDisplayString (true) << ", expected "
            << juce::Colour (c.expected).toDisplayString (true);
    }
}

TEST (KitButtonLooks, TheRimOfARaisedButtonWarmsUnderTheMouse)
{
    // At device scale 2 the second pixel row lies wholly under the 1-unit rim.
    ButtonFixture plain, hovered;
    // The hover state is set directly, so no mouse event is needed.
    hovered.button.setState (juce::Button::buttonOver);
    // Row 2 at scale 2 is sampled in the horizontal middle of the doubled image, x 80.
    const auto plainRim = plain.paint (2.0f).getPixelAt (80, 2);
    const auto hoveredRim = hovered.paint (2.0f).getPixelAt (80, 2);
    EXPECT_TRUE (kittest::near (plainRim, juce::Colour (0xff3a3a3d), 2)) << plainRim.toDisplayString (true);
    // 0xff6a5d50 at alpha 0.7 over the top of the gradient
    EXPECT_TRUE (kittest::near (hoveredRim, juce::Colour (0xff574e47), 3)) << hoveredRim.toDisplayString (true);
}

TEST (KitButtonLooks, StandAloneButtonsKeepABottomLipOrShadowLine)
{
    // Raised buttons cast a shadow into their bottom pixel row; pressed ones show a faint lip.
    ButtonFixture raised, pressed;
    pressed.button.setState (juce::Button::buttonDown);
    // y 23 is the last pixel row of the 24-high button.
    const auto raisedRow = raised.paint().getPixelAt (40, 23);
    const auto pressedRow = pressed.paint().getPixelAt (40, 23);
    // Raised must be darker than the grey ground by more than 0.05 in brightness. Pressed needs
    // only to be brighter than the ground.
    EXPECT_LT (raisedRow.getBrightness(), kittest::midGrey.getBrightness() - 0.05f);
    EXPECT_GT (pressedRow.getBrightness(), kittest::midGrey.getBrightness());
}

// Corner pixels (0, 0) and (79, 0) stay ground-coloured where a corner is rounded and are covered
// where it is square. ConnectedOnTop squares both top corners.
TEST (KitButtonLooks, CapsulesRoundEveryCornerAndJoinedSidesAreSquare)
{
    struct Case
    {
        const char* name;
        int edges;
        bool topLeftFilled, topRightFilled;
    };
    const Case cases[] {
        { "stand-alone", 0, false, false },
        { "joined on the left", juce::Button::ConnectedOnLeft, true, false },
        { "joined on the right", juce::Button::ConnectedOnRight, false, true },
        { "joined on both sides", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true },
        { "joined at the top", juce::Button::ConnectedOnTop, true, true },
    };

    for (const auto& c : cases)
    {
        ButtonFixture f;
        f.button.setConnectedEdges (c.edges);
        const auto image = f.paint();
        // The comparison is exact against midGrey, so any paint at all on the corner pixel counts
        // as filled.
        EXPECT_EQ (image.getPixelAt (0, 0) != kittest::midGrey, c.topLeftFilled) << c.name;
        EXPECT_EQ (image.getPixelAt (79, 0) != kittest::midGrey, c.topRightFilled) << c.name;
    }

    // A joined button's rounded corners have a radius of min(0.3h, 6): 6 here, against a full
    // capsule's 12, so this pixel near the corner is inside one and outside the other.
    ButtonFixture joined, capsule;
    joined.button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    // ConnectedOnLeft leaves the right-hand corners rounded, which is why the probe sits at the
    // top right, (78, 2).
    EXPECT_NE (joined.paint().getPixelAt (78, 2), kittest::midGrey);
    EXPECT_EQ (capsule.paint().getPixelAt (78, 2), kittest::midGrey);
}

TEST (KitButtonLooks, TheFocusRingIsCopperExceptOnDarkGround)
{
    struct Case
    {
        const char* name;
        bool onDark;
        bool ringExpected;
    };

    for (const auto& c : { Case { "raised", false, true }, Case { "on dark", true, false } })
    {
        ButtonFixture f;
        // The property is set to false explicitly in the raised case, so both cases run the same
        // steps.
        f.button.getProperties().set ("qmOnDark", c.onDark);
        // The host puts the button on the desktop so that it can take keyboard focus. If the
        // display refuses, the ASSERT ends the whole test rather than checking a ring that could
        // not appear.
        kittest::DesktopHost host (f.button);
        // The top edge's middle pixel is read before and after focusing. This is where a focus
        // ring would show.
        const auto before = f.paint().getPixelAt (40, 0);
        ASSERT_TRUE (host.focus (f.button)) << "the display did not give the button the focus";
        const auto after = f.paint().getPixelAt (40, 0);

        // "Copper" is judged loosely: red must exceed blue by more than 40 and be above 120.
        const bool copper = after.getRed() > after.getBlue() + 40 && after.getRed() > 120;
        EXPECT_EQ (copper, c.ringExpected) << c.name << ": " << after.toDisplayString (true);
        if (! c.ringExpected)
        {
            // On dark ground, focus must leave the pixel exactly as it was, not merely free of
            // copper.
            EXPECT_EQ (after, before) << c.name;
        }
    }
}

/** The text layer alone: drawn onto transparent pixels so its colour can be read back. */
juce::Image paintText (juce::TextButton& button, bool down = false)
{
    // The final true clears the image to transparent, so only pixels the text touches have any
    // alpha.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    // Only the text layer is drawn: highlighted is always false, and down comes from the caller.
    // The button's own look-and-feel, the one set by the fixture, is used.
    button.getLookAndFeel().drawButtonText (g, button, false, down);
    return image;
}

TEST (KitButtonLooks, TextColourFollowsTheFillAndTheState)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::TextButton&)> setup;
        juce::uint32 expected;
    };
    const Case cases[] {
        { "plain", [] (juce::TextButton&) {}, 0xfff3e7d8 },
        { "toggled: dark brown on amber", [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); }, 0xff1c130c },
        { "light own on colour: dark text", [] (juce::TextButton& b) {
             b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffeeeeee));
             b.setToggleState (true, juce::dontSendNotification);
         },
          0xff111215 },
        { "dark own on colour: cream text", [] (juce::TextButton& b) {
             b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff202020));
             b.setToggleState (true, juce::dontSendNotification);
         },
          0xfff3e7d8 },
        { "own off text colour", [] (juce::TextButton& b) { b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff10e010)); }, 0xff10e010 },
        { "toggled and disabled: dim, full alpha", [] (juce::TextButton& b) {
             b.setToggleState (true, juce::dontSendNotification);
             b.setEnabled (false);
         },
          0xffa09689 },
        { "disabled: half alpha", [] (juce::TextButton& b) { b.setEnabled (false); }, 0x80f3e7d8 },
    };

    for (const auto& c : cases)
    {
        // The fixture is widened to 120 x 30 so the four-letter label fits.
        ButtonFixture f (120, 30);
        f.button.setButtonText ("MMMM");
        c.setup (f.button);
        const auto core = kittest::strongestPixel (paintText (f.button));
        const juce::Colour expected (c.expected);
        EXPECT_TRUE (kittest::near (core, expected, 2)) << c.name << ": " << core.toDisplayString (true);
        // Alpha is checked on its own as well. It is what separates the disabled case (alpha 0x80)
        // from the full-alpha ones.
        EXPECT_NEAR (core.getAlpha(), expected.getAlpha(), 2) << c.name;
    }
}

TEST (KitButtonLooks, CapitalisedTextIsDrawnInTitleCase)
{
    ButtonFixture upper (100, 26), title (100, 26);
    upper.button.setButtonText ("SAVE");
    title.button.setButtonText ("Save");

    const auto a = paintText (upper.button), b = paintText (title.button);
    // Requiring a strong pixel stops two empty images from passing the comparison below.
    ASSERT_GT (kittest::strongestPixel (a).getAlpha(), 200);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
}

/** Centre of mass of the drawn pixels, weighted by alpha. */
juce::Point<float> centroid (const juce::Image& image)
{
    // Pixel centres are taken at x + 0.5 and y + 0.5, and each pixel is weighted by its alpha. On
    // a fully transparent image, sum stays 0 and the result is not a number.
    double sx = 0, sy = 0, sum = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto alpha = image.getPixelAt (x, y).getAlpha();
            sx += (x + 0.5) * alpha;
            sy += (y + 0.5) * alpha;
            sum += alpha;
        }
    return { static_cast<float> (sx / sum), static_cast<float> (sy / sum) };
}

TEST (KitButtonLooks, AngleBracketsAreDrawnAsChevrons)
{
    ButtonFixture right (40, 40), left (40, 40);
    right.button.setButtonText (">");
    // The spaces around "<" must not shift it. The mirror check below needs it exactly opposite
    // the unpadded ">".
    left.button.setButtonText (" < ");
    const auto r = paintText (right.button), l = paintText (left.button);

    // ">" spans x 16.8 to 23.2 (s = 6.4) with its tip at the right, at mid-height.
    EXPECT_GT (r.getPixelAt (22, 19).getAlpha(), 100);
    // (17, 14) lies on the upper arm near its open end. (17, 20) is inside the open side at
    // mid-height and must stay empty.
    EXPECT_GT (r.getPixelAt (17, 14).getAlpha(), 100);
    EXPECT_EQ (r.getPixelAt (17, 20).getAlpha(), 0);
    // x 28 and x 12 lie outside the 16.8 to 23.2 span, so both must stay empty.
    EXPECT_EQ (r.getPixelAt (28, 20).getAlpha(), 0);
    EXPECT_EQ (r.getPixelAt (12, 20).getAlpha(), 0);

    // "<" is its mirror image.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NEAR (r.getPixelAt (x, y).getAlpha(), l.getPixelAt (39 - x, y).getAlpha(), 12) << x << ", " << y;

    // Pressed, it moves down one pixel.
    const auto pressed = paintText (right.button, true);
    // Pressed must shift the alpha centroid down by one pixel (within 0.05) and leave it unmoved
    // sideways.
    EXPECT_NEAR (centroid (pressed).y - centroid (r).y, 1.0f, 0.05f);
    EXPECT_NEAR (centroid (pressed).x, centroid (r).x, 0.05f);
}

/** The first and last columns holding text. */
juce::Range<int> textColumns (const juce::Image& image)
{
    // Columns are scanned left to right. A column counts as text if any of its pixels has alpha
    // above 40, and the inner loop stops at that first hit.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 40)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    // The range is half-open, [first, last + 1). With no text at all, it comes back as -1 to 0.
    return { first, last + 1 };
}

TEST (KitButtonLooks, CompactChoicesInsetTheirTextLessAndNeverSqueezeIt)
{
    // 60 x 24 with a text the font shrinks to 86 % of the width, 51.6 units. A plain button's text
    // area starts at min(24 / 2, 8) = 8, leaving 44: the text is squeezed to fill it. A compact
    // choice's starts at max(1, round(24 / 12)) = 2, leaving 56: the text keeps its width, centred.
    ButtonFixture plain (60, 24), compact (60, 24);
    for (auto* f : { &plain, &compact })
        f->button.setButtonText ("Wwwwwwww");
    // Only the compact button gets "qmCompactChoice", so the two differ in that property alone.
    compact.button.getProperties().set ("qmCompactChoice", true);

    const auto font = compact.lnf.getTextButtonFont (compact.button, 24);
    const auto width = qm::textWidth (font, "Wwwwwwww");
    // This checks the 51.6 premise before the positions that depend on it. With that width the
    // compact text spans about 2 + 2.2 = 4.2 to 55.8.
    ASSERT_NEAR (width, 51.6f, 1.0f);

    const auto squeezed = textColumns (paintText (plain.button));
    EXPECT_NEAR (squeezed.getStart(), 8, 1);
    // Squeezed, the text fills the area from 8 to 8 + 44 = 52.
    EXPECT_NEAR (squeezed.getEnd(), 52, 1);

    const auto kept = textColumns (paintText (compact.button));
    EXPECT_NEAR (kept.getStart(), 2.0f + (56.0f - width) / 2.0f, 1.0f);
    EXPECT_NEAR (kept.getEnd(), 2.0f + (56.0f + width) / 2.0f, 1.0f);
}

TEST (KitButtonLooks, PressedTextMovesDownOnePixel)
{
    ButtonFixture f (100, 26);
    f.button.setButtonText ("Random");
    // Comparing centroids rather than edges makes the check independent of how the glyphs are
    // antialiased.
    const auto up = centroid (paintText (f.button)), down = centroid (paintText (f.button, true));
    EXPECT_NEAR (down.y - up.y, 1.0f, 0.05f);
    EXPECT_NEAR (down.x, up.x, 0.05f);
}

TEST (KitButtonLooks, TogglesShowTrackAndKnobOnEitherSide)
{
    struct Case
    {
        const char* name;
        bool on;
        juce::String text;
        // knobX and trackX sample mid-height, y 11. These numbers are consistent with the knob
        // sitting 1.5 units, (13.64 - 10.64) / 2, inside the track ends. Its centre is then 2 +
        // 1.5 + 5.32 ≈ 9 when off and 26.55 - 6.82 ≈ 20 when on.
        int knobX; // where the knob sits
        juce::uint32 track; // the track beside the knob
        int trackX;
    };
    // 60 x 22 with text: track 13.64 high, 24.55 wide from x 2; knob 10.64 across.
    // Without text the track is centred: from x 17.7.
    const Case cases[] {
        { "off, with text", false, "Hold", 9, 0xff2a2b31, 20 },
        { "on, with text", true, "Hold", 20, 0xffc9783f, 7 },
        { "off, no text", false, {}, 24, 0xff2a2b31, 36 },
        { "on, no text", true, {}, 36, 0xffc9783f, 24 },
    };

    for (const auto& c : cases)
    {
        // Each case builds its own look-and-feel and toggle, and clears the toggle's pointer to
        // lnf before both leave scope.
        qm::LookAndFeel lnf;
        juce::ToggleButton toggle (c.text);
        toggle.setLookAndFeel (&lnf);
        toggle.setSize (60, 22);
        toggle.setToggleState (c.on, juce::dontSendNotification);
        const auto image = kittest::paintComponent (toggle, kittest::midGrey);

        EXPECT_TRUE (kittest::near (image.getPixelAt (c.trackX, 11), juce::Colour (c.track), 3))
            << c.name << ": track " << image.getPixelAt (c.trackX, 11).toDisplayString (true);
        const auto knob = image.getPixelAt (c.knobX, 11);
        // The knob is expected to be the same dark colour in every case, on or off, with or
        // without text.
        EXPECT_TRUE (kittest::near (knob, juce::Colour (0xff1e1f24), 6)) << c.name << ": knob " << knob.toDisplayString (true);
        toggle.setLookAndFeel (nullptr);
    }
}
} // namespace
