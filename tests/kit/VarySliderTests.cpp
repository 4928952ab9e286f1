/*
 * Tests a rotary slider whose Alt gestures edit a separate vary range through callbacks, leaving
 * its value alone. VaryFixture keeps the range and live offset itself, wires the slider's getters
 * and setter to them, and counts the start and end callbacks that bracket each vary edit. The
 * tests drive the slider with synthetic mouse events from the kit. They read back the range, the
 * value, and the qmVaryRange and qmVaryLive properties that timerCallback mirrors onto the
 * component. Without the range callbacks, Alt gestures fall through to ordinary slider behaviour.
 */
#include "MouseEvents.h"

#include "kit/VarySlider.h"

#include <gtest/gtest.h>

namespace
{
using kittest::altKey;
using kittest::altShiftKeys;
using kittest::noModifiers;

// A vary slider whose range lives in this fixture, counting the edits it brackets.
struct VaryFixture
{
    qm::VarySlider slider;
    // range is what the slider reads and writes through the callbacks; live is the offset
    // getVaryLive reports.
    float range = 0.0f, live = 0.0f;
    // sets counts setVaryRange calls; starts and ends count onVaryStart and onVaryEnd.
    int starts = 0, ends = 0, sets = 0;

    // capable false leaves the three range callbacks unset, which the fallback test uses; the
    // start and end counters are wired either way.
    explicit VaryFixture (float startRange = 0.0f, bool capable = true) : range (startRange)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        // A return value of 0.2 tells an ordinary double-click, which sets the value to 0.2, apart
        // from an Alt one, which clears the range and keeps 0.5.
        slider.setDoubleClickReturnValue (true, 0.2);
        slider.setBounds (0, 0, 60, 60);
        if (capable)
        {
            slider.getVaryRange = [this] { return range; };
            slider.setVaryRange = [this] (float r) { range = r; ++sets; };
            slider.getVaryLive = [this] { return live; };
        }
        slider.onVaryStart = [this] { ++starts; };
        slider.onVaryEnd = [this] { ++ends; };
    }

    // Returns -1 when the property is absent, a value no range can take.
    double shownRange() const { return slider.getProperties().getWithDefault ("qmVaryRange", -1.0); }
    double shownLive() const { return slider.getProperties().getWithDefault ("qmVaryLive", -1.0); }
};

// Dragging up raises the range by 1 per 400 pixels, and Shift slows that five-fold, with results
// clamped to 0 to 0.5. From 0.1, up 100 gives 0.35 and up 200 gives 0.6, clamped to 0.5. Up 100
// with Shift gives 0.15, and down 100 gives -0.15, clamped to 0. From 0.3, down 40 gives 0.2.
TEST (VarySlider, AnAltDragSetsTheRangeFourHundredPixelsPerUnitAndClamps)
{
    const struct
    {
        float start, dy;
        juce::ModifierKeys mods;
        float expected;
    } cases[] {
        { 0.1f, -100, altKey, 0.35f },
        { 0.1f, -200, altKey, 0.5f },
        { 0.1f, -100, altShiftKeys, 0.15f },
        { 0.1f, 100, altKey, 0.0f },
        { 0.3f, 40, altKey, 0.2f },
        { 0.0f, -400, altKey, 0.5f },
    };
    for (const auto& c : cases)
    {
        VaryFixture f (c.start);
        // The drag moves halfway and then all the way, so the range is set twice within one start
        // and end pair.
        kittest::drag (f.slider, { 30, 30 }, { { 30, 30 + c.dy / 2 }, { 30, 30 + c.dy } }, c.mods);
        const auto where = "from " + std::to_string (c.start) + " by " + std::to_string (c.dy);
        EXPECT_NEAR (f.range, c.expected, 1.0e-6f) << where;
        EXPECT_NEAR (f.shownRange(), c.expected, 1.0e-6) << where;
        EXPECT_EQ (f.slider.getValue(), 0.5) << where;
        EXPECT_EQ (f.starts, 1) << where;
        EXPECT_EQ (f.ends, 1) << where;
        EXPECT_FALSE (f.slider.varyDragging) << where;
    }
}

TEST (VarySlider, TheRangeIsLiveDuringTheDragAndNeverNegative)
{
    VaryFixture f (0.1f);
    const auto down = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    // The Alt press alone starts the vary edit: onVaryStart fires before any drag and onVaryEnd
    // waits for the release.
    f.slider.mouseDown (kittest::mouseEvent (f.slider, { 30, 30 }, down, { 30, 30 }));
    EXPECT_TRUE (f.slider.varyDragging);
    EXPECT_EQ (f.starts, 1);
    EXPECT_EQ (f.ends, 0);

    // From the press at y 30, y 10 is 20 up and gives 0.15; y 200 and y 500 lie far below, so the
    // range stops at 0 rather than going negative.
    for (float y : { 10.0f, 200.0f, 500.0f })
    {
        f.slider.mouseDrag (kittest::mouseEvent (f.slider, { 30, y }, down, { 30, 30 }, 1, true));
        EXPECT_GE (f.range, 0.0f) << y;
    }
    EXPECT_EQ (f.range, 0.0f);
    f.slider.mouseUp (kittest::mouseEvent (f.slider, { 30, 500 }, altKey, { 30, 30 }, 1, true));
    EXPECT_EQ (f.ends, 1);
}

TEST (VarySlider, PlainDragsAndDoubleClicksMoveTheValueAndNeverTheRange)
{
    VaryFixture f (0.25f);
    // An upward plain drag raises the value; sets staying 0 below shows neither gesture reached
    // the range setter.
    kittest::drag (f.slider, { 30, 30 }, { { 30, 20 }, { 30, 10 } }, noModifiers);
    EXPECT_GT (f.slider.getValue(), 0.5);
    kittest::doubleClick (f.slider, { 30, 30 }, noModifiers);
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.2);
    EXPECT_EQ (f.range, 0.25f);
    EXPECT_EQ (f.sets, 0);
    EXPECT_EQ (f.starts, 0);
}

TEST (VarySlider, AnAltDoubleClickClearsTheRangeEvenWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        VaryFixture f (0.3f);
        f.slider.setEnabled (enabled);
        // Works while disabled: the range goes to 0 inside one start and end pair, and the value
        // is untouched.
        kittest::doubleClick (f.slider, { 30, 30 }, altKey);
        EXPECT_EQ (f.range, 0.0f) << enabled;
        EXPECT_EQ (f.shownRange(), 0.0) << enabled;
        EXPECT_EQ (f.starts, 1) << enabled;
        EXPECT_EQ (f.ends, 1) << enabled;
        EXPECT_EQ (f.slider.getValue(), 0.5) << enabled; // the value stays
    }
}

TEST (VarySlider, AnAltPressOnADisabledSliderIsNoVaryEdit)
{
    VaryFixture f (0.1f);
    f.slider.setEnabled (false);
    // Disabled, an Alt press and drag starts nothing; only the Alt double-click above still acts.
    kittest::drag (f.slider, { 30, 30 }, { { 30, -70 } }, altKey);
    EXPECT_EQ (f.range, 0.1f);
    EXPECT_EQ (f.starts, 0);
    EXPECT_EQ (f.slider.getValue(), 0.5);
}

TEST (VarySlider, WithoutRangeCallbacksAltGoesToTheOrdinarySlider)
{
    VaryFixture f (0.0f, false);
    kittest::drag (f.slider, { 30, 30 }, { { 30, -70 } }, altKey);
    EXPECT_EQ (f.starts, 0);
    EXPECT_FALSE (f.slider.varyDragging);

    f.slider.setValue (0.7, juce::dontSendNotification);
    kittest::doubleClick (f.slider, { 30, 30 }, altKey);
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.2); // the ordinary double-click return
    EXPECT_EQ (f.starts, 0);

    // Runs the refresh directly; without range callbacks it publishes no qmVaryRange property and
    // the text reads zero percent.
    f.slider.timerCallback();
    EXPECT_FALSE (f.slider.getProperties().contains ("qmVaryRange"));
    EXPECT_EQ (f.slider.getVaryText(), juce::String::fromUTF8 ("Vary \xc2\xb1"
                                                               "0 %"));
}

TEST (VarySlider, TheRefreshMirrorsRangeAndLiveOffsetOnlyWhenTheyChanged)
{
    VaryFixture f (0.2f);
    f.live = -0.5f;
    // The first refresh writes both properties from the fixture's range and live offset.
    f.slider.timerCallback();
    EXPECT_NEAR (f.shownRange(), 0.2, 1.0e-6);
    EXPECT_NEAR (f.shownLive(), -0.5, 1.0e-6);

    // The properties are compared as floats: a shown range a little off the stored double that
    // still reads back as the range's float is not stale, and is left as it is.
    const auto rangeAsShown = static_cast<double> (0.2f) + 1.0e-9;
    ASSERT_NE (rangeAsShown, static_cast<double> (0.2f));
    ASSERT_EQ (static_cast<float> (rangeAsShown), 0.2f);
    f.slider.getProperties().set ("qmVaryRange", rangeAsShown);

    // Unchanged: the properties are not rewritten (a marker left on them survives).
    f.slider.getProperties().set ("marker", true);
    // Copies the whole property set so the refresh can be shown to have written nothing, the
    // marker included.
    auto before = f.slider.getProperties();
    f.slider.timerCallback();
    EXPECT_TRUE (f.slider.getProperties() == before);
    EXPECT_EQ (f.shownRange(), rangeAsShown);

    // The live offset alone changing rewrites both: the range goes back to its exact value.
    f.live = 0.75f;
    // Only the live offset changed, yet both properties are rewritten, so the range returns to the
    // exact widened float.
    f.slider.timerCallback();
    EXPECT_EQ (f.shownLive(), static_cast<double> (0.75f));
    EXPECT_EQ (f.shownRange(), static_cast<double> (0.2f));

    // A NaN shown counts as stale.
    f.slider.getProperties().set ("qmVaryRange", std::numeric_limits<double>::quiet_NaN());
    f.slider.timerCallback();
    EXPECT_EQ (f.shownRange(), static_cast<double> (0.2f));
}

// 0.125 gives 12.5 and prints 12, while 0.375 gives 37.5 and prints 38, so halves round to the
// even neighbour; 0.004 is 0.4 percent and prints 0.
TEST (VarySlider, TheVaryTextIsTheRangeInWholePercent)
{
    const struct
    {
        float range;
        const char* text;
    } cases[] {
        { 0.25f, "25" },
        { 0.125f, "12" },
        { 0.5f, "50" },
        { 0.0f, "0" },
        { 0.375f, "38" },
        { 0.004f, "0" },
    };
    for (const auto& c : cases)
    {
        VaryFixture f (c.range);
        EXPECT_EQ (f.slider.getVaryText(), juce::String::fromUTF8 ("Vary \xc2\xb1") + c.text + " %") << c.range;
    }
}
} // namespace
