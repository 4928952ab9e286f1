// The help bar: what it names for small component trees, when it repaints, what it paints at the
// editor's usual size, and that moving the pointer over a real window shows the control's name.
#include "KitRendering.h"

#include "kit/HelpBar.h"
#include "kit/HelpText.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
// A plain component that shows a tooltip and nothing else.
struct TooltipOnly : juce::Component, juce::SettableTooltipClient
{
};

// An editor-like root holding one of each kind of control the help bar has to name.
struct Tree
{
    juce::Component root, knob, knobLabel, emptyHelp, outside;
    juce::Slider dial, bareDial, capitalDial, lowerDial, emptyHelpDial;
    juce::TextButton advanced { "Advanced" }, load, emptyHelpButton { "Keep" };
    juce::ComboBox box;
    TooltipOnly tip, namedTip, outerTip;

    Tree()
    {
        root.setBounds (0, 0, 400, 300);
        qm::setHelp (root, "Editor", "Never shown: the root is not examined");

        // A knob: a wrapper with help properties around its slider and a label beside it.
        root.addAndMakeVisible (knob);
        qm::setHelp (knob, "Decay", "How long the strings ring");
        knob.addAndMakeVisible (dial);
        knob.addAndMakeVisible (knobLabel);
        dial.setName ("decayDial");
        dial.setRange (0.0, 10.0, 0.1);
        dial.setValue (2.5, juce::dontSendNotification);
        dial.setTextValueSuffix (" s");

        root.addAndMakeVisible (bareDial);
        bareDial.setName ("Bloom");
        bareDial.setRange (0.0, 100.0, 1.0);
        bareDial.setValue (40.0, juce::dontSendNotification);

        root.addAndMakeVisible (capitalDial);
        capitalDial.setName ("DELAY FEEDBACK");
        capitalDial.setRange (0.0, 1.0, 0.01);
        capitalDial.setValue (0.25, juce::dontSendNotification);

        root.addAndMakeVisible (lowerDial);
        lowerDial.setName ("delay feedback");
        lowerDial.setRange (0.0, 1.0, 0.01);

        root.addAndMakeVisible (advanced);

        load.setButtonText ("Load");
        load.setTooltip ("Load a sample file");
        root.addAndMakeVisible (load);

        box.addItemList ({ "String", "Tube", "Bar" }, 1);
        box.setSelectedId (2, juce::dontSendNotification);
        root.addAndMakeVisible (box);

        tip.setTooltip ("Reverb send");
        root.addAndMakeVisible (tip);
        namedTip.setName ("Swell");
        namedTip.setTooltip ("How the wind rises and falls");
        root.addAndMakeVisible (namedTip);

        // A help name that is present but empty: it stops the first walk (the tooltip above it is
        // never reached), and the name comes from a slider or the second walk.
        root.addAndMakeVisible (outerTip);
        outerTip.setTooltip ("Outer tooltip");
        outerTip.addAndMakeVisible (emptyHelp);
        qm::setHelp (emptyHelp, "", "");
        emptyHelp.addAndMakeVisible (emptyHelpDial);
        emptyHelpDial.setName ("Mix");
        emptyHelpDial.setRange (0.0, 100.0, 1.0);
        emptyHelpDial.setValue (30.0, juce::dontSendNotification);
        emptyHelp.addAndMakeVisible (emptyHelpButton);
    }
};

TEST (HelpBarWalk, NamesEachKindOfControl)
{
    Tree t;
    const struct
    {
        const char* what;
        const juce::Component* target;
        const juce::Component* root;
        const char* name;
        const char* text;
        const char* value;
    } cases[] {
        { "knob's slider", &t.dial, &t.root, "Decay", "How long the strings ring", "2.5 s" },
        { "knob wrapper", &t.knob, &t.root, "Decay", "How long the strings ring", "" },
        { "knob part outside its slider", &t.knobLabel, &t.root, "Decay", "How long the strings ring", "" },
        { "slider without help", &t.bareDial, &t.root, "Bloom", "", "40" },
        { "capitals", &t.capitalDial, &t.root, "Delay Feedback", "How many delay repeats you hear", "0.25" },
        { "lower case", &t.lowerDial, &t.root, "delay feedback", "How many delay repeats you hear", "0.00" },
        { "bare text button", &t.advanced, &t.root, "Advanced", "", "" },
        { "button with tooltip", &t.load, &t.root, "Load", "Load a sample file", "" },
        { "unnamed combo box", &t.box, &t.root, "Choice", "", "Tube" },
        { "tooltip only", &t.tip, &t.root, "Reverb send", "Amount of reverb", "" },
        { "named tooltip", &t.namedTip, &t.root, "Swell", "How the wind rises and falls", "" },
        { "empty help name over a slider", &t.emptyHelpDial, &t.root, "Mix", "Balance between the dry and processed signal", "30" },
        { "empty help name over a button", &t.emptyHelpButton, &t.root, "Keep", "", "" },
        { "empty help name itself", &t.emptyHelp, &t.root, "", "", "" },
        { "the root itself", &t.root, &t.root, "", "", "" },
        { "outside the root", &t.outside, &t.root, "", "", "" },
        { "no target", nullptr, &t.root, "", "", "" },
        { "no root", &t.dial, nullptr, "", "", "" },
        { "root below the target", &t.knob, &t.dial, "", "", "" },
    };
    for (const auto& c : cases)
    {
        const auto shown = qm::HelpBar::describe (c.target, c.root);
        EXPECT_EQ (shown.name, juce::String (c.name)) << c.what;
        EXPECT_EQ (shown.text, juce::String (c.text)) << c.what;
        EXPECT_EQ (shown.value, juce::String (c.value)) << c.what;
    }
}

TEST (HelpBarWalk, AComboBoxNameAndATooltipOnASlider)
{
    Tree t;
    t.box.setName ("body");
    EXPECT_EQ (qm::HelpBar::describe (&t.box, &t.root).name, "body");

    // A slider's own tooltip names it before the component name does; the value still shows.
    t.bareDial.setTooltip ("Fullness of the swell");
    const auto shown = qm::HelpBar::describe (&t.bareDial, &t.root);
    EXPECT_EQ (shown.name, "Bloom");
    EXPECT_EQ (shown.text, "Fullness of the swell");
    EXPECT_EQ (shown.value, "40");

    // Help set later replaces the earlier help.
    qm::setHelp (t.knob, "Ring", "");
    EXPECT_EQ (qm::HelpBar::describe (&t.dial, &t.root).name, "Ring");
    EXPECT_EQ (qm::HelpBar::describe (&t.dial, &t.root).text, "");
}

// A help bar that counts its paints, inside a root that is on the desktop so repaints happen.
struct CountingBar : qm::HelpBar
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        HelpBar::paint (g);
    }
};

// A root window with the bar along its bottom, put on the desktop so the pointer can be moved
// over it with peer mouse events, which is what the bar's poll reads.
struct PointerWindow
{
    Tree t;
    CountingBar bar;

    PointerWindow()
    {
        bar.defaultText = "the sample is the wind";
        t.root.addAndMakeVisible (bar);
        bar.setBounds (0, 274, 400, 26);
        t.knob.setBounds (20, 20, 100, 100);
        t.dial.setBounds (10, 10, 80, 60);
        t.advanced.setBounds (200, 20, 90, 30);

        t.root.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        t.root.setTopLeftPosition (40, 40);
        t.root.setVisible (true);
        messageloop::runFor (200);
    }

    ~PointerWindow() { t.root.removeFromDesktop(); }

    void moveTo (juce::Point<float> local)
    {
        if (auto* peer = t.root.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        messageloop::runFor (3 * qm::HelpBar::pollIntervalMs);
    }
};

TEST (HelpBarPointer, ShowsTheControlUnderThePointerAfterThePollInterval)
{
    PointerWindow w;
    ASSERT_NE (w.t.root.getPeer(), nullptr);
    auto& bar = w.bar;
    EXPECT_EQ (bar.shownName, "");

    w.moveTo ({ 60.0f, 60.0f }); // over the knob's slider
    EXPECT_EQ (bar.shownName, "Decay");
    EXPECT_EQ (bar.shownText, "How long the strings ring");
    EXPECT_EQ (bar.shownValue, "2.5 s");

    w.moveTo ({ 240.0f, 35.0f }); // over the text button
    EXPECT_EQ (bar.shownName, "Advanced");
    EXPECT_EQ (bar.shownValue, "");

    w.moveTo ({ 200.0f, 284.0f }); // over the bar itself: the mouse falls through to the root
    EXPECT_EQ (bar.shownName, "");
    EXPECT_EQ (bar.shownText, "");

    w.moveTo ({ 60.0f, 60.0f });
    EXPECT_EQ (bar.shownName, "Decay");
}

TEST (HelpBarPointer, RepaintsOnlyWhenWhatItShowsChanges)
{
    PointerWindow w;
    auto& bar = w.bar;
    w.moveTo ({ 60.0f, 60.0f });
    ASSERT_EQ (bar.shownValue, "2.5 s");
    messageloop::runFor (100);
    const auto paintsAfterFirst = bar.paints;
    EXPECT_GT (paintsAfterFirst, 0);

    messageloop::runFor (6 * qm::HelpBar::pollIntervalMs);
    EXPECT_EQ (bar.paints, paintsAfterFirst) << "a still mouse causes no repaints";

    // The knob turns under a still mouse: its value text is part of the comparison.
    w.t.dial.setValue (3.7, juce::dontSendNotification);
    messageloop::runFor (3 * qm::HelpBar::pollIntervalMs);
    EXPECT_EQ (bar.shownValue, "3.7 s");
    EXPECT_GT (bar.paints, paintsAfterFirst);
}

//==============================================================================
// Paints a bar over a plain background: by default the editor's usual 26 pixels at scale 1; an
// editor at scale s makes it 26 s high.
juce::Image paintBar (const juce::String& name, const juce::String& text, const juce::String& value, int width = 420, float scale = 1.0f)
{
    qm::HelpBar bar;
    bar.defaultText = "the sample is the wind, your notes are the strings";
    bar.shownName = name;
    bar.shownText = text;
    bar.shownValue = value;
    bar.scale = scale;
    const auto height = juce::roundToInt (26 * scale);
    bar.setBounds (0, 0, width, height);
    return kittest::render (width, height, juce::Colour (0xff303030), 1.0f, [&] (juce::Graphics& g) { bar.paintEntireComponent (g, false); });
}

// The left-most column at or after `from` holding a pixel that passes `isInk`, or -1.
int firstInkColumn (const juce::Image& image, int from, const std::function<bool (juce::Colour)>& isInk)
{
    for (int x = from; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (isInk (image.getPixelAt (x, y)))
                return x;
    return -1;
}

bool isBrightInk (juce::Colour c) { return kittest::brightness (c) > 70; }
bool isAmberInk (juce::Colour c) { return c.getRed() > 110 && c.getRed() - c.getBlue() > 45; }

const juce::Colour stripOverBackground = juce::Colour (0xff303030).overlaidWith (juce::Colour (0x8c000000));

bool barPixelNear (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

TEST (HelpBarPaint, TaglineWhenNothingIsNamed)
{
    const auto image = paintBar ({}, {}, {});

    EXPECT_TRUE (barPixelNear (image.getPixelAt (300, 20), stripOverBackground)) << image.getPixelAt (300, 20).toDisplayString (true);
    EXPECT_TRUE (barPixelNear (image.getPixelAt (5, 13), stripOverBackground));

    // The tagline starts at x = 14 + 14 + 10 = 38, in the muted colour, not the name's amber.
    const auto start = firstInkColumn (image, 29, isBrightInk);
    EXPECT_GE (start, 38);
    EXPECT_LE (start, 41);
    EXPECT_EQ (firstInkColumn (image, 29, isAmberInk), -1);

    // It is long for 420 pixels: cut with an ellipsis before the last 28, which stay for the grip.
    for (int x = 420 - 27; x < 420 - 14; ++x)
        for (int y = 0; y < 26; ++y)
            ASSERT_FALSE (isBrightInk (image.getPixelAt (x, y))) << x << ", " << y;
}

TEST (HelpBarPaint, BadgeGripNameValueAndText)
{
    const auto image = paintBar ("Decay", "Time to fall from the peak to the sustain level", "2.5 s");

    // Badge: a 14-pixel disc centred at (21, 13) in 0xffa29684 with a dark "i" in its middle column.
    EXPECT_TRUE (barPixelNear (image.getPixelAt (17, 13), juce::Colour (0xffa29684), 10)) << image.getPixelAt (17, 13).toDisplayString (true);
    EXPECT_TRUE (barPixelNear (image.getPixelAt (25, 15), juce::Colour (0xffa29684), 10));
    int darkest = 255;
    for (int y = 8; y < 19; ++y)
        for (int x = 20; x <= 22; ++x)
            darkest = juce::jmin (darkest, kittest::brightness (image.getPixelAt (x, y)));
    EXPECT_LT (darkest, 100) << "the i is drawn inside the badge";
    EXPECT_TRUE (barPixelNear (image.getPixelAt (12, 13), stripOverBackground)) << "left of the badge";

    // The name starts at x = 38 in amber.
    const auto nameStart = firstInkColumn (image, 29, isAmberInk);
    EXPECT_GE (nameStart, 38);
    EXPECT_LE (nameStart, 41);

    // The value follows in the light text colour: near-white ink with no amber cast.
    const auto isLightInk = [] (juce::Colour c) { return c.getBlue() > 150 && c.getRed() - c.getBlue() < 40; };
    const auto valueStart = firstInkColumn (image, 39, isLightInk);
    EXPECT_GT (valueStart, nameStart + 25);
    EXPECT_LT (valueStart, nameStart + 60);

    // Grip: the innermost stroke runs from (415, 23) to (417, 21) at 0.6 alpha.
    EXPECT_GT (kittest::brightness (image.getPixelAt (416, 22)), kittest::brightness (stripOverBackground) + 25);
}

TEST (HelpBarPaint, EveryLengthFollowsTheScale)
{
    // At scale 2 the bar is 52 high: badge 28 centred at (42, 26), the text from x = 76, the last
    // 56 pixels kept for the grip.
    const auto named = paintBar ("Decay", "Time to fall from the peak to the sustain level", "2.5 s", 840, 2.0f);
    EXPECT_TRUE (barPixelNear (named.getPixelAt (34, 26), juce::Colour (0xffa29684), 10)) << named.getPixelAt (34, 26).toDisplayString (true);
    EXPECT_TRUE (barPixelNear (named.getPixelAt (24, 26), stripOverBackground)) << "left of the badge";
    const auto nameStart = firstInkColumn (named, 57, isAmberInk);
    EXPECT_GE (nameStart, 76);
    EXPECT_LE (nameStart, 80);
    EXPECT_GT (kittest::brightness (named.getPixelAt (832, 44)), kittest::brightness (stripOverBackground) + 25) << "grip";

    const auto tagline = paintBar ({}, {}, {}, 840, 2.0f);
    const auto start = firstInkColumn (tagline, 57, isBrightInk);
    EXPECT_GE (start, 76);
    EXPECT_LE (start, 80);
    for (int x = 840 - 55; x < 840 - 30; ++x)
        for (int y = 0; y < 52; ++y)
            ASSERT_FALSE (isBrightInk (tagline.getPixelAt (x, y))) << x << ", " << y;
}

TEST (HelpBarPaint, WritesAPicture)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* value;
    } rows[] {
        { "", "", "" },
        { "Decay", "Time to fall from the peak to the sustain level", "2.5 s" },
        { "Delay Feedback", "How many delay repeats you hear", "" },
        { "Choice", "", "Tube" },
        { "Position", "Where in the sample the wind loop plays, from its start to its end, in percent of the length", "42 %" },
    };
    constexpr int width = 560, height = 26;
    juce::Image sheet (juce::Image::ARGB, width * 2, (int) std::size (rows) * (height + 6) * 2, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff202226));
        g.addTransform (juce::AffineTransform::scale (2.0f));
        for (size_t i = 0; i < std::size (rows); ++i)
        {
            qm::HelpBar bar;
            bar.defaultText = "the sample is the wind, your notes are the strings";
            bar.shownName = rows[i].name;
            bar.shownText = rows[i].text;
            bar.shownValue = rows[i].value;
            bar.setBounds (0, 0, width, height);
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (0, (int) i * (height + 6) + 3);
            bar.paintEntireComponent (g, false);
        }
    }
    ASSERT_TRUE (pictures::write (sheet, "help-bar.png"));
}
} // namespace
