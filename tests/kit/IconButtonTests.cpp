// Icon buttons: the geometry they draw with, what their pixels show in each state, and a sheet of
// every glyph in every state for a reviewer.
#include "KitRendering.h"

#include "kit/IconButton.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
// Each row's expected values follow a pattern: e is the smaller side, and x0 and y0 centre an
// e-sided square. Without a pill, g is 0.56 e and gx sits 0.22 e in from x0, so 20 gives 11.2 and
// 4.4. With a pill, g shrinks to 0.46 e at an inset of 0.27 e, so 21 gives 9.66 and 5.67. Stroke
// is 0.075 e but never below 1.2, so 10 gives 1.2 rather than 0.75.
TEST (IconGeometry, SquareGlyphBoxStrokeAndPill)
{
    const struct
    {
        const char* what;
        float w, h;
        bool down, pillAllowed;
        float e, x0, y0, gx, gy, g, stroke;
        // A pill is expected only when pillAllowed is set and the square reaches 21; 20.5 with the
        // pill allowed still expects none.
        bool pill;
    } cases[] {
        { "20 x 20: too small for a pill", 20, 20, false, true, 20, 0, 0, 4.4f, 4.4f, 11.2f, 1.5f, false },
        { "20.5: still too small", 20.5f, 20.5f, false, true, 20.5f, 0, 0, 4.51f, 4.51f, 11.48f, 1.5375f, false },
        { "21 x 21: the pill shrinks the glyph", 21, 21, false, true, 21, 0, 0, 5.67f, 5.67f, 9.66f, 1.575f, true },
        { "21 x 21 on dark", 21, 21, false, false, 21, 0, 0, 4.62f, 4.62f, 11.76f, 1.575f, false },
        { "60 x 24: a centred 24 square", 60, 24, false, false, 24, 18, 0, 23.28f, 5.28f, 13.44f, 1.8f, false },
        { "60 x 24 with its pill", 60, 24, false, true, 24, 18, 0, 24.48f, 6.48f, 11.04f, 1.8f, true },
        { "60 x 24 pressed", 60, 24, true, true, 24, 18, 0, 24.48f, 6.98f, 11.04f, 1.8f, true },
        { "24 x 60: tall", 24, 60, false, true, 24, 0, 18, 6.48f, 24.48f, 11.04f, 1.8f, true },
        { "10 x 10: the thinnest stroke is 1.2", 10, 10, false, true, 10, 0, 0, 2.2f, 2.2f, 5.6f, 1.2f, false },
        { "10 x 10 pressed", 10, 10, true, true, 10, 0, 0, 2.2f, 2.7f, 5.6f, 1.2f, false },
        { "0 x 0", 0, 0, false, true, 0, 0, 0, 0, 0, 0, 1.2f, false },
    };
    // Each row is checked on its own, and the message names the row, so one failure does not hide
    // the others.
    for (const auto& c : cases)
    {
        const auto box = qm::iconGeometry (c.w, c.h, c.down, c.pillAllowed);
        // The smaller side is copied, not computed, so it is compared exactly; the other values
        // come from float products and get a small tolerance.
        EXPECT_FLOAT_EQ (box.e, c.e) << c.what;
        EXPECT_NEAR (box.x0, c.x0, 1e-4f) << c.what;
        EXPECT_NEAR (box.y0, c.y0, 1e-4f) << c.what;
        EXPECT_NEAR (box.gx, c.gx, 1e-4f) << c.what;
        EXPECT_NEAR (box.gy, c.gy, 1e-4f) << c.what;
        EXPECT_NEAR (box.g, c.g, 1e-4f) << c.what;
        // Stroke gets a tighter tolerance than the positions because every expected stroke is
        // written to full precision, as in 1.5375 for 20.5.
        EXPECT_NEAR (box.stroke, c.stroke, 1e-5f) << c.what;
        EXPECT_EQ (box.pill, c.pill) << c.what;
    }
}

//==============================================================================
// A button inside a parent, so tests can put it on dark ground or disable its parent.
struct Mounted
{
    // Declared before the button, so the button is destroyed first, while its parent still exists.
    juce::Component parent;
    qm::IconButton button;

    // The parent's 200 x 200 bounds leave room for every size these tests use.
    Mounted (qm::IconKind icon, int size, bool onDark = false) : button ("icon", icon)
    {
        parent.setBounds (0, 0, 200, 200);
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, size, size);
        // The property goes on the parent, not the button; the on-dark cases below expect the
        // button's colours and pill to follow it.
        if (onDark)
            parent.getProperties().set ("qmOnDark", true);
    }

    // The image is the button's own size times the device scale, filled with the background before
    // the button paints over it.
    juce::Image paint (juce::Colour background, float deviceScale = 1.0f)
    {
        return kittest::render (button.getWidth(), button.getHeight(), background, deviceScale, [&] (juce::Graphics& g) { button.paintEntireComponent (g, false); });
    }
};

// Mid grey: far from the dark pill, which must read below 60, and different from the black used
// for glyph tests.
const juce::Colour iconBackground (0xff808080);

// Alpha is ignored and each RGB channel may differ by up to the tolerance, which allows for
// antialiasing and compositing rounding.
bool iconPixelNear (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

TEST (IconButtonPixels, ThePillShowsOnlyWhereItIsDue)
{
    // (3, 10) lies inside a 21-pixel pill but left of its glyph box.
    const struct
    {
        const char* what;
        int size;
        bool onDark;
        // A void var means the property is never set, so the button decides by size and ground
        // alone.
        juce::var pillProperty;
        bool pill;
    } cases[] {
        { "20 x 20", 20, false, {}, false },
        { "21 x 21", 21, false, {}, true },
        { "21 x 21 on dark", 21, true, {}, false },
        { "21 x 21 with the pill switched off", 21, false, false, false },
        { "21 x 21 with the pill switched on", 21, false, true, true },
        { "40 x 40", 40, false, {}, true },
    };
    for (const auto& c : cases)
    {
        Mounted m (qm::IconKind::plus, c.size, c.onDark);
        // Only a non-void case writes qmIconPill, as false or true, onto the button itself.
        if (! c.pillProperty.isVoid())
            m.button.getProperties().set ("qmIconPill", c.pillProperty);
        const auto pixel = m.paint (iconBackground).getPixelAt (3, 10);
        // Where a pill is due, the sampled pixel must be dark; where none is, it must equal the
        // background exactly, so no faint pill edge may reach it.
        if (c.pill)
            EXPECT_LT (kittest::brightness (pixel), 60) << c.what << ": " << pixel.toDisplayString (true);
        else
            EXPECT_EQ (pixel, iconBackground) << c.what;
    }
}

TEST (IconButtonPixels, GlyphColourByState)
{
    // A 40-pixel plus without a pill: its strokes (3 pixels wide) cover the pixel at its centre fully.
    enum State
    {
        normal,
        over,
        toggled,
        disabled,
        disabledOver,
        disabledToggled,
        parentDisabled
    };
    const juce::Colour black (0xff000000);
    const struct
    {
        const char* what;
        State state;
        bool onDark;
        // These are ARGB with alpha, so a translucent expectation such as 0x806d665e is composited
        // over black before comparing. That gives roughly half of each channel, e.g. red 109
        // becomes about 55.
        juce::uint32 argb;
    } cases[] {
        { "normal", normal, false, 0xffd0bfa6 },
        { "under the mouse", over, false, 0xfff3e7d8 },
        { "toggled on", toggled, false, 0xfff3e7d8 },
        { "disabled", disabled, false, 0x806d665e },
        { "disabled under the mouse", disabledOver, false, 0x806d665e },
        { "disabled and toggled", disabledToggled, false, 0x806d665e },
        { "parent disabled", parentDisabled, false, 0x806d665e },
        { "on dark", normal, true, 0xfff3e7d8 },
        { "on dark under the mouse", over, true, 0xffffffff },
        { "on dark toggled", toggled, true, 0xffffffff },
        { "on dark disabled", disabledOver, true, 0x66a29684 },
    };
    for (const auto& c : cases)
    {
        Mounted m (qm::IconKind::plus, 40, c.onDark);
        // The pill is switched off so the centre pixels show the glyph straight over the black
        // fill.
        m.button.getProperties().set ("qmIconPill", false);
        // Toggle and enable changes come before setState, so each case ends in the combination its
        // name gives.
        if (c.state == toggled || c.state == disabledToggled)
            m.button.setToggleState (true, juce::dontSendNotification);
        if (c.state == disabled || c.state == disabledOver || c.state == disabledToggled)
            m.button.setEnabled (false);
        if (c.state == parentDisabled)
            m.parent.setEnabled (false);
        if (c.state == over || c.state == disabledOver)
            m.button.setState (juce::Button::buttonOver);

        const auto image = m.paint (black);
        const auto expected = black.overlaidWith (juce::Colour (c.argb));
        // A 40 square gives a stroke of 0.075 x 40 = 3, so the plus's bars span 18.5 to 21.5 on
        // each axis and fully cover pixels 19 and 20 on the diagonal.
        for (auto xy : { 19, 20 })
            EXPECT_TRUE (iconPixelNear (image.getPixelAt (xy, xy), expected))
                << c.what << ": " << image.getPixelAt (xy, xy).toDisplayString (true) << " wanted " << expected.toDisplayString (true);
    }
}

// The ink-weighted centre of what differs from the background, in pixels.
juce::Point<double> inkCentre (const juce::Image& image, juce::Colour background)
{
    // Each pixel is weighted by how far its brightness is from the background and counted at its
    // centre, hence the +0.5.
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto w = std::abs (kittest::brightness (image.getPixelAt (x, y)) - kittest::brightness (background));
            sum += w;
            sx += w * (x + 0.5);
            sy += w * (y + 0.5);
        }
    // An image with nothing drawn has no ink and yields the origin rather than dividing by zero.
    return sum > 0 ? juce::Point<double> (sx / sum, sy / sum) : juce::Point<double>();
}

// The geometry table expects pressing to add 0.5 to gy only. This checks the same on the drawn ink
// for three glyphs: down by half a pixel, not sideways.
TEST (IconButtonPixels, PressingSinksOnlyTheGlyphByHalfAPixel)
{
    const juce::Colour black (0xff000000);
    for (auto icon : { qm::IconKind::close, qm::IconKind::plus, qm::IconKind::dice })
    {
        Mounted m (icon, 40);
        m.button.getProperties().set ("qmIconPill", false);
        const auto up = inkCentre (m.paint (black), black);
        m.button.setState (juce::Button::buttonDown);
        const auto down = inkCentre (m.paint (black), black);
        EXPECT_NEAR (down.y - up.y, 0.5, 0.05) << static_cast<int> (icon);
        EXPECT_NEAR (down.x - up.x, 0.0, 0.02) << static_cast<int> (icon);
    }

    // With the pill: it keeps its place (what lies outside it and its shadow's lower edge do not
    // change), its body takes the pressed gradient.
    Mounted m (qm::IconKind::plus, 40);
    const auto up = m.paint (iconBackground);
    m.button.setState (juce::Button::buttonDown);
    const auto down = m.paint (iconBackground);
    // These points lie outside the pill or on its shadow's lower edge; they must be identical
    // pressed or not.
    for (auto [x, y] : { std::pair { 0, 0 }, { 0, 20 }, { 39, 20 }, { 20, 39 }, { 4, 36 } })
        EXPECT_EQ (up.getPixelAt (x, y), down.getPixelAt (x, y)) << x << ", " << y;
    // The same pixel inside the pill's top is expected to be darker in every channel when pressed.
    EXPECT_TRUE (iconPixelNear (up.getPixelAt (20, 4), juce::Colour (0xff2a2b31), 4)) << up.getPixelAt (20, 4).toDisplayString (true);
    EXPECT_TRUE (iconPixelNear (down.getPixelAt (20, 4), juce::Colour (0xff141519), 4)) << down.getPixelAt (20, 4).toDisplayString (true);
}

TEST (IconButtonPixels, EveryKnownIconDrawsAndOthersDrawOnlyThePill)
{
    const juce::Colour black (0xff000000);
    // Casting 13 and 14 produces values past the thirteen drawn icons. They must paint nothing,
    // not fall back to another glyph.
    for (int kind = 0; kind <= 14; ++kind)
    {
        Mounted m (static_cast<qm::IconKind> (kind), 40);
        m.button.getProperties().set ("qmIconPill", false);
        // With the pill off, any changed pixel is glyph ink, and more than 40 rules out a
        // near-empty drawing.
        const auto ink = kittest::countChangedPixels (m.paint (black), black);
        if (kind <= 12)
            EXPECT_GT (ink, 40) << kind;
        else
            EXPECT_EQ (ink, 0) << kind;
    }

    // An unknown icon still gets its pill.
    Mounted m (static_cast<qm::IconKind> (13), 40);
    EXPECT_LT (kittest::brightness (m.paint (iconBackground).getPixelAt (20, 20)), 60);
}

TEST (IconButtonPixels, MirroredGlyphsAreMirrorImages)
{
    // undo and redo, left and right chevrons: each one's picture flipped left to right is the other's.
    const juce::Colour black (0xff000000);
    // Each pair is checked one way: a's pixel at x against b's at 39 - x.
    const std::pair<qm::IconKind, qm::IconKind> pairs[] { { qm::IconKind::undo, qm::IconKind::redo },
                                                          { qm::IconKind::chevronLeft, qm::IconKind::chevronRight } };
    for (const auto& [a, b] : pairs)
    {
        Mounted ma (a, 40), mb (b, 40);
        ma.button.getProperties().set ("qmIconPill", false);
        mb.button.getProperties().set ("qmIconPill", false);
        const auto ia = ma.paint (black), ib = mb.paint (black);
        int worst = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                worst = juce::jmax (worst, std::abs (kittest::brightness (ia.getPixelAt (x, y)) - kittest::brightness (ib.getPixelAt (39 - x, y))));
        EXPECT_LE (worst, 12) << static_cast<int> (a);
        // Without this check, two blank pictures would pass as mirror images.
        EXPECT_GT (kittest::countChangedPixels (ia, black), 40);
    }

    // Each chevron's tip lies 0.21 of the glyph box from the centre in its direction, where the
    // opposite chevron has no ink: at 40 pixels, (20, 17.65) for up and (20, 22.35) for down.
    const struct
    {
        qm::IconKind kind, opposite;
        // Whole pixels that contain the stated tip positions: pixel 17 covers 17 to 18 and so
        // holds 17.65, and pixel 22 holds 22.35.
        int x, y;
    } tips[] {
        { qm::IconKind::chevronUp, qm::IconKind::chevronDown, 20, 17 },
        { qm::IconKind::chevronDown, qm::IconKind::chevronUp, 20, 22 },
        { qm::IconKind::chevronLeft, qm::IconKind::chevronRight, 17, 20 },
        { qm::IconKind::chevronRight, qm::IconKind::chevronLeft, 22, 20 },
    };
    for (const auto& t : tips)
    {
        Mounted chevron (t.kind, 40), opposite (t.opposite, 40);
        chevron.button.getProperties().set ("qmIconPill", false);
        opposite.button.getProperties().set ("qmIconPill", false);
        // The tip pixel must be lit in its own chevron and almost black in the opposite one, so a
        // chevron drawn the wrong way round fails.
        EXPECT_GT (kittest::brightness (chevron.paint (black).getPixelAt (t.x, t.y)), 80) << static_cast<int> (t.kind);
        EXPECT_LT (kittest::brightness (opposite.paint (black).getPixelAt (t.x, t.y)), 20) << static_cast<int> (t.kind);
    }
}

//==============================================================================
TEST (IconButtonSheet, WritesEveryIconInEveryState)
{
    // Rows: the thirteen icons. Columns: on the panel (normal, under the mouse, pressed, toggled,
    // disabled, small without a pill), then on a dark band (normal, under the mouse, disabled).
    constexpr int cell = 40, size = 28, small = 18, columns = 9, rows = 13;
    // The sheet is drawn at twice the design size: 9 x 40 x 2 = 720 by 13 x 40 x 2 = 1040 pixels.
    const auto scale = 2.0f;
    juce::Image sheet (juce::Image::ARGB, (int) (columns * cell * scale), (int) (rows * cell * scale), true);
    juce::Graphics g (sheet);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setColour (juce::Colour (0xff24252b));
    // Columns 0 to 5 get the panel colour and columns 6 to 8 the darker band, matching the onDark
    // flag below.
    g.fillRect (0, 0, 6 * cell, rows * cell);
    g.setColour (juce::Colour (0xff0c0d10));
    g.fillRect (6 * cell, 0, 3 * cell, rows * cell);

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const auto onDark = column >= 6;
            // Column 5 uses 18, below the 21 at which a pill appears, so it shows the glyph alone.
            const auto side = column == 5 ? small : size;
            // Rows 0 to 12 are exactly the icon kinds that draw a glyph.
            Mounted m (static_cast<qm::IconKind> (row), side, onDark);
            if (column == 1 || column == 7)
                m.button.setState (juce::Button::buttonOver);
            if (column == 2)
                m.button.setState (juce::Button::buttonDown);
            if (column == 3)
                m.button.setToggleState (true, juce::dontSendNotification);
            if (column == 4 || column == 8)
                m.button.setEnabled (false);

            // setOrigin moves the origin relative to the current one, so without restoring it each
            // cell's offset would add to the last.
            juce::Graphics::ScopedSaveState save (g);
            // Centres the button in its 40 cell: an offset of 6 for 28 and 11 for 18.
            g.setOrigin ((cell - side) / 2 + column * cell, (cell - side) / 2 + row * cell);
            m.button.paintEntireComponent (g, false);
        }

    // The picture is written for a person to look at; only a failed write fails the test.
    ASSERT_TRUE (pictures::write (sheet, "icon-buttons.png"));
}
} // namespace
