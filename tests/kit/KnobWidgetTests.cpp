// ambient::Knob bound to the real instrument processor: vary edits, undo, automation, layout.
#include "ComponentRendering.h"
#include "KitRendering.h"
#include "MouseEvents.h"

#include "kit/Knob.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "processor/ProcessorTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kittest::altKey;
using kittest::altShiftKeys;
using kittest::noModifiers;
using testsupport::letMessagesArrive;

// The label text that precedes a vary range, built from UTF-8 bytes. Tests compare whole label
// texts against it followed by the percentage.
const juce::String varyPrefix = juce::String::fromUTF8 ("Vary \xc2\xb1");

// Reads one parameter's vary range from the host state the processor saves, as binary XML whose
// VARY child holds an attribute per parameter id. It returns -1 when the block is not XML or has
// no VARY child, and 0 when the attribute is absent.
double stateVaryRange (ambient::BaseProcessor& processor, const char* id)
{
    const auto block = testsupport::hostState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    if (xml == nullptr)
        return -1.0;
    const auto* vary = xml->getChildByName ("VARY");
    return vary != nullptr ? vary->getDoubleAttribute (id, 0.0) : -1.0;
}

struct KnobOnInstrument : ::testing::Test
{
    quillane::QuillaneProcessor processor;

    float range (const char* id) { return testsupport::varyRanges (processor)[id]; }

    // Drags from (20, 60) straight up in two moves, halfway first. With Alt held this edits the
    // vary range rather than the value.
    static void altDragUp (ambient::Knob& knob, float pixels, juce::ModifierKeys mods = altKey)
    {
        kittest::drag (knob.slider, { 20, 60 }, { { 20, 60 - pixels / 2 }, { 20, 60 - pixels } }, mods);
    }
};

TEST_F (KnobOnInstrument, AnAltDragIsOneUndoableVaryEditTheHostStateKeeps)
{
    ambient::Knob knob (processor, "decay", "Decay");
    knob.setBounds (0, 0, 112, 104);
    testsupport::ChangeCounter changes (processor);
    const auto valueBefore = testsupport::plainValue (processor, "decay");

    // 100 px of Alt-drag is expected to give 0.25, that is 0.0025 per pixel; 80 px gives 0.2 and
    // 40 px gives 0.1 in the tests below.
    altDragUp (knob, 100);
    letMessagesArrive();
    EXPECT_FLOAT_EQ (range ("decay"), 0.25f);
    EXPECT_DOUBLE_EQ (stateVaryRange (processor, "decay"), static_cast<double> (0.25f));
    EXPECT_EQ (testsupport::plainValue (processor, "decay"), valueBefore);
    // The whole drag must raise exactly one change notification, keep the value and make one
    // parameter count as active.
    EXPECT_EQ (changes.count, 1);
    EXPECT_EQ (processor.getVary().activeCount.load(), 1);

    processor.undo();
    EXPECT_FLOAT_EQ (range ("decay"), 0.0f);
    EXPECT_DOUBLE_EQ (stateVaryRange (processor, "decay"), 0.0);
    EXPECT_EQ (processor.getVary().activeCount.load(), 0);
    processor.redo();
    EXPECT_FLOAT_EQ (range ("decay"), 0.25f);

    // Shift slows the drag five times: 100 px more adds 0.05.
    altDragUp (knob, 100, altShiftKeys);
    EXPECT_FLOAT_EQ (range ("decay"), 0.3f);
    processor.undo();
    EXPECT_FLOAT_EQ (range ("decay"), 0.25f);
}

/** What a host hears of a processor's parameters: every change gesture's begin and end, in
    order, named by the parameter's id. */
struct GestureRecorder : juce::AudioProcessorListener
{
    // Listens from construction until destruction, so a recorder must go before the processor it
    // listens to.
    explicit GestureRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { heard.push_back ("begin " + idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { heard.push_back ("end " + idOf (index)); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Names a parameter by its id when it has one; otherwise by its index.
    std::string idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->getParameterID().toStdString();
        return std::to_string (index);
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> heard;
};

/** One step of the mouse over a knob's slider: a press, a move with the button held, or a release. */
struct MouseStep
{
    enum Action
    {
        press,
        dragUp,
        release
    } action;
    // A release is sent at this offset too, so it lands where the last drag left the pointer.
    float pixels = 0.0f; // how far above the press a drag has gone
};

/** Sends mouse steps into the window of a knob shown on the display, through the window's peer,
    as the display would: JUCE itself then counts the clicks and orders the calls (in JUCE 7.0.5 a
    second press within the double-click time is a mouse-down with two clicks, and the
    double-click comes after its mouse-up). Keys such as Alt are held for the whole sequence. */
void sendMouse (kittest::DesktopHost& host, juce::Component& target, const std::vector<MouseStep>& steps, juce::ModifierKeys keys)
{
    auto* peer = host.window.getPeer();
    ASSERT_NE (peer, nullptr);
    // Event times start from now and grow by 20 ms with each event.
    auto time = juce::Time::currentTimeMillis();

    const auto send = [&] (juce::Point<float> inWindow, juce::ModifierKeys mods) {
        // The global modifiers are set alongside each event so that code reading the current
        // modifiers sees the same keys; they are cleared after the last step.
        juce::ModifierKeys::currentModifiers = mods;
        time += 20; // well inside the double-click time, and no long press
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };

    // A click on the window's margin first, so that no earlier click of this process counts
    // towards the knob's first one.
    const juce::Point<float> margin { 2.0f, 2.0f };
    send (margin, juce::ModifierKeys::leftButtonModifier);
    send (margin, {});

    // The target's centre in window coordinates; drags move up from here.
    const auto centre = host.window.getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
    // Presses and drags carry the keys plus the left button; a release carries the keys without
    // it.
    const auto held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
    for (const auto& step : steps)
    {
        if (step.action == MouseStep::press)
            send (centre, keys); // over the knob first, as a pointer arrives
        // A press sends the button-down at the centre, since its offset is 0. A drag sends it held
        // at its offset, and a release sends it without the button.
        send (centre.translated (0.0f, -step.pixels), step.action == MouseStep::release ? keys : held);
    }
    juce::ModifierKeys::currentModifiers = {};
}

TEST (KnobGestures, TheHostSeesAChangeGestureOnlyForValueEditsAndAVaryEditIsOneHistoryEntry)
{
    using Step = MouseStep;
    // Expected: an 80 px Alt-drag sets range 0.2 with no host gesture and one history entry, and a
    // plain drag gives a begin/end pair and no entry. On course, which has no vary slot, an
    // Alt-click resets the value inside a gesture. An Alt double-click clears a 0.2 range as one
    // entry.
    const struct
    {
        const char* what;
        const char* parameter;
        std::optional<float> valueBefore;
        float rangeBefore;
        juce::ModifierKeys keys;
        std::vector<Step> steps;
        std::vector<std::string> gestures;
        int historyEntriesAdded;
        float rangeAfter;
    } cases[] {
        { "an Alt-drag sets the range, not the value",
          "decay",
          {},
          0.0f,
          altKey,
          { { Step::press }, { Step::dragUp, 40 }, { Step::dragUp, 80 }, { Step::release, 80 } },
          {},
          1,
          0.2f },
        { "a plain drag moves the value",
          "decay",
          {},
          0.0f,
          noModifiers,
          { { Step::press }, { Step::dragUp, 40 }, { Step::dragUp, 80 }, { Step::release, 80 } },
          { "begin decay", "end decay" },
          0,
          0.0f },
        { "an Alt-click on a knob without a vary slot resets its value",
          "course",
          3.0f, // "Fifth", away from its default
          0.0f,
          altKey,
          { { Step::press }, { Step::release } },
          { "begin course", "end course" },
          0,
          0.0f },
        { "an Alt double-click clears the range",
          "decay",
          {},
          0.2f,
          altKey,
          { { Step::press }, { Step::release }, { Step::press }, { Step::release } },
          {},
          1,
          0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh processor and knob for each case, so no range, value or history carries over.
        quillane::QuillaneProcessor processor;
        ambient::Knob knob (processor, c.parameter, "");
        knob.setBounds (0, 0, 112, 104);
        kittest::DesktopHost host (knob);

        // Ranges and values are set before the history baseline is taken, so they do not count as
        // added entries.
        if (c.rangeBefore > 0.0f)
            testsupport::setVaryRange (processor, c.parameter, c.rangeBefore);
        if (c.valueBefore)
            testsupport::setPlain (processor, c.parameter, *c.valueBefore);

        // Whatever the processor posted at its start has arrived; the history's current entry is
        // the sound now, so each undoable step from here adds exactly one.
        ASSERT_TRUE (messageloop::deliverPosted());
        processor.pushUndoState();
        const auto historyBefore = processor.getHistory().size();
        const auto valueBefore = testsupport::plainValue (processor, c.parameter);

        // The recorder starts after setup, so it hears only the gestures the mouse steps cause.
        GestureRecorder recorder (processor);
        sendMouse (host, knob.slider, c.steps, c.keys);
        ASSERT_TRUE (messageloop::deliverPosted());

        EXPECT_EQ (recorder.heard, c.gestures);
        EXPECT_EQ (static_cast<int> (processor.getHistory().size() - historyBefore), c.historyEntriesAdded);
        // The range is checked only on vary-capable knobs; course is not one.
        if (knob.slider.isVaryCapable())
        {
            EXPECT_FLOAT_EQ (knob.slider.getVaryRange(), c.rangeAfter);
        }

        const auto valueAfter = testsupport::plainValue (processor, c.parameter);
        // Without a gesture the value must not move. With one it must change, as course does from
        // 3 back to its default.
        if (c.gestures.empty())
        {
            EXPECT_EQ (valueAfter, valueBefore) << "no gesture, no value change";
        }
        else
        {
            EXPECT_NE (valueAfter, valueBefore);
        }
    }
}

// A disabled knob still takes the Alt double-click that clears its range. The clear also reaches
// the saved state, and an undo brings 0.2 back.
TEST_F (KnobOnInstrument, AnAltDoubleClickClearsTheRangeEvenOnADisabledKnob)
{
    ambient::Knob knob (processor, "bright", "");
    knob.setBounds (0, 0, 112, 104);
    altDragUp (knob, 80);
    EXPECT_FLOAT_EQ (range ("bright"), 0.2f);

    knob.setEnabled (false);
    kittest::doubleClick (knob.slider, { 20, 20 }, altKey);
    EXPECT_FLOAT_EQ (range ("bright"), 0.0f);
    EXPECT_EQ (stateVaryRange (processor, "bright"), 0.0);

    processor.undo();
    EXPECT_FLOAT_EQ (range ("bright"), 0.2f);
}

// On the choice parameter course an Alt-drag does the framework's Alt-click reset instead of a
// range edit. It adds no history and no active vary, and the help text leaves out the Alt+drag
// hint.
TEST_F (KnobOnInstrument, AChoiceKnobHasNoVaryAndAltClickResetsItsValue)
{
    ambient::Knob knob (processor, "course", "");
    knob.setBounds (0, 0, 112, 104);
    EXPECT_FALSE (knob.slider.isVaryCapable());
    EXPECT_EQ (knob.name, "Course");

    knob.slider.setValue (3.0, juce::sendNotificationSync); // "Fifth"
    // Plain 3 is the top of the range, so the normalised value is 1.
    EXPECT_EQ (testsupport::parameter (processor, "course").getValue(), 1.0f);

    const auto historyBefore = processor.getHistory().size();
    altDragUp (knob, 100);
    EXPECT_EQ (knob.slider.getValue(), 1.0); // the framework's Alt-click reset to "Unison"
    EXPECT_EQ (processor.getHistory().size(), historyBefore);
    EXPECT_EQ (processor.getVary().activeCount.load(), 0);

    const auto help = knob.getProperties()["qmHelpText"].toString();
    EXPECT_FALSE (help.contains ("Alt+drag"));
}

TEST_F (KnobOnInstrument, HelpNamesTheKnobAndMentionsTheVaryGesture)
{
    ambient::Knob knob (processor, "zeph", "");
    EXPECT_EQ (knob.getProperties()["qmHelpName"].toString(), "Zeph");
    EXPECT_EQ (knob.getProperties()["qmHelpText"].toString(), " (Alt+drag: random range)"); // no sentence for this product
    EXPECT_EQ (knob.slider.getName(), "Zeph");
    EXPECT_EQ (knob.label.getText(), "Zeph");

    ambient::Knob named (processor, "zeph", "Wind");
    EXPECT_EQ (named.getProperties()["qmHelpName"].toString(), "Wind");
}

// Automation set on another thread reaches the slider only after messages are let through. The
// other way, a synchronous slider change writes the parameter at once.
TEST_F (KnobOnInstrument, HostAutomationFromAnotherThreadMovesTheKnob)
{
    ambient::Knob knob (processor, "tune", "");
    auto& tune = testsupport::parameter (processor, "tune");

    std::thread host ([&] { tune.setValueNotifyingHost (tune.convertTo0to1 (7.0f)); });
    host.join();
    letMessagesArrive (50);
    EXPECT_NEAR (knob.slider.getValue(), 7.0, 1.0e-4);

    knob.slider.setValue (-5.0, juce::sendNotificationSync);
    EXPECT_NEAR (testsupport::plainValue (processor, "tune"), -5.0f, 1.0e-4f);
}

TEST_F (KnobOnInstrument, TheTimerMirrorsTheEnginesRangeIntoTheSlider)
{
    ambient::Knob knob (processor, "air", "");
    testsupport::setVaryRange (processor, "air", 0.4f);
    // The range was set on the engine, not the slider; the slider's qmVaryRange property shows it
    // only after messages have run.
    letMessagesArrive (200);
    EXPECT_NEAR (static_cast<double> (knob.slider.getProperties()["qmVaryRange"]), 0.4, 1.0e-6);
}

// setVaryRange clamps to 0..0.5, and countTicket moves only when a range crosses between zero and
// non-zero. 0.7 stored as 0.5 counts, -1 stored as 0 counts, 0.2 counts, 0.3 does not, 0 counts,
// and a second 0 does not.
TEST_F (KnobOnInstrument, RangesAreClampedAndRecountedOnlyWhenTheyCrossZero)
{
    ambient::Knob knob (processor, "noise", "");
    auto& vary = processor.getVary();
    const struct
    {
        float set, stored;
        unsigned recounts;
    } steps[] {
        { 0.7f, 0.5f, 1 },
        { -1.0f, 0.0f, 1 },
        { 0.2f, 0.2f, 1 },
        { 0.3f, 0.3f, 0 },
        { 0.0f, 0.0f, 1 },
        { 0.0f, 0.0f, 0 },
    };
    for (const auto& s : steps)
    {
        const auto before = vary.countTicket.load();
        knob.slider.setVaryRange (s.set);
        EXPECT_FLOAT_EQ (knob.slider.getVaryRange(), s.stored) << s.set;
        EXPECT_EQ (vary.countTicket.load() - before, s.recounts) << s.set;
    }
}

TEST_F (KnobOnInstrument, AnUnknownParameterMakesAnInertDisabledKnob)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "debug builds assert on a missing parameter, by design";
#endif
    // An empty label falls back to the id itself, ghost, whereas a known id gives its parameter
    // name.
    for (const auto& [label, expectedName] : { std::pair { "Ghost", "Ghost" }, std::pair { "", "ghost" } })
    {
        ambient::Knob knob (processor, "ghost", label);
        knob.setBounds (0, 0, 112, 104);
        EXPECT_FALSE (knob.isEnabled());
        EXPECT_EQ (knob.name, expectedName);
        EXPECT_EQ (knob.attachment, nullptr);
        EXPECT_FALSE (knob.slider.isVaryCapable());

        // Alt gestures on the inert knob must change no vary state, and it must still lay out and
        // paint at 112 wide.
        altDragUp (knob, 100);
        kittest::doubleClick (knob.slider, { 20, 20 }, altKey);
        EXPECT_EQ (processor.getVary().activeCount.load(), 0);

        knob.metrics = qm::knobMetrics (0);
        knob.resized();
        const auto image = kittest::paintComponent (knob, qm::Palette::colour (3));
        EXPECT_EQ (image.getWidth(), 112);
    }
}

TEST_F (KnobOnInstrument, HoveringWithAltHeldShowsTheVaryRange)
{
    ambient::Knob knob (processor, "position", "");
    knob.setBounds (0, 0, 112, 104);
    knob.resized();
    // Hovering the slider swaps the label to the value text. With Alt held it shows the range as a
    // percentage, 0.25 as 25 %, and off the slider it shows the name. updateLabel is called by
    // hand after each change.
    knob.slider.setVaryRange (0.25f);

    kittest::DesktopHost host (knob);
    const auto inWindow = [&] (juce::Point<float> inKnob) { return inKnob + knob.getPosition().toFloat(); };
    ASSERT_TRUE (host.moveMouseTo (inWindow (knob.slider.getBounds().getCentre().toFloat()), knob.slider))
        << "the display did not put the mouse over the knob";
    ASSERT_TRUE (knob.slider.isMouseOver());

    const auto valueText = knob.slider.getTextFromValue (knob.slider.getValue());
    knob.updateLabel();
    EXPECT_EQ (knob.label.getText(), valueText);

    // The global modifiers are set directly; they are put back to none before the test leaves.
    juce::ModifierKeys::currentModifiers = altKey;
    knob.updateLabel();
    EXPECT_EQ (knob.label.getText(), varyPrefix + "25 %");

    juce::ModifierKeys::currentModifiers = noModifiers;
    knob.updateLabel();
    EXPECT_EQ (knob.label.getText(), valueText);

    // (1, 100) lies inside the knob's 112 x 104 but outside its slider.
    host.moveMouseTo (inWindow ({ 1, 100 }), knob); // over the knob, off its slider
    ASSERT_FALSE (knob.slider.isMouseOver());
    knob.updateLabel();
    EXPECT_EQ (knob.label.getText(), "Position");
}

TEST_F (KnobOnInstrument, TheLabelShowsTheRangeWhileAnAltDragRuns)
{
    ambient::Knob knob (processor, "length", "");
    knob.setBounds (0, 0, 112, 104);
    const auto down = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    // A direct Alt press and a 40 px drag give 0.1, shown as 10 % once messages have arrived.
    // After the release the label is back to the name at once.
    knob.slider.mouseDown (kittest::mouseEvent (knob.slider, { 20, 60 }, down, { 20, 60 }));
    knob.slider.mouseDrag (kittest::mouseEvent (knob.slider, { 20, 20 }, down, { 20, 60 }, 1, true));
    letMessagesArrive (150);
    EXPECT_EQ (knob.label.getText(), varyPrefix + "10 %");
    knob.slider.mouseUp (kittest::mouseEvent (knob.slider, { 20, 20 }, altKey, { 20, 60 }, 1, true));
    EXPECT_EQ (knob.label.getText(), "Length");
}

TEST_F (KnobOnInstrument, LaysItselfOutFreelyOrByItsMetrics)
{
    // With metrics the layout scales by width over cell width. Class 0 at 112 puts the slider at x
    // (112 - 60) / 2 = 26, y 4, and doubles at 224. Class 1 at 126 scales by 1.5: 69 across, x
    // 28.5 to 28, labelY 79.5 to 80, height 21.
    const struct
    {
        std::optional<int> sizeClass;
        int width, height;
        juce::Rectangle<int> slider, label;
    } cases[] {
        { {}, 100, 140, { 6, 28, 88, 88 }, { 0, 120, 100, 20 } },
        { {}, 60, 40, { 16, -2, 28, 28 }, { 0, 28, 60, 12 } }, // lh 12, d 28, top 28 - 2 - 28
        { 0, 112, 104, { 26, 4, 60, 60 }, { 0, 67, 112, 14 } },
        { 0, 224, 208, { 52, 8, 120, 120 }, { 0, 134, 224, 28 } },
        { 2, 64, 76, { 15, 3, 34, 34 }, { 0, 40, 64, 14 } },
        { 1, 126, 60, { 28, 6, 69, 69 }, { 0, 80, 126, 21 } }, // halves to even; the height is not consulted
    };
    for (const auto& c : cases)
    {
        ambient::Knob knob (processor, "speed", "");
        if (c.sizeClass)
            knob.metrics = qm::knobMetrics (*c.sizeClass);
        knob.setBounds (0, 0, c.width, c.height);
        knob.resized();
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << c.width << " x " << c.height;
        EXPECT_EQ (knob.label.getBounds(), c.label) << c.width << " x " << c.height;
    }

    ambient::Knob free (processor, "speed", "");
    free.setBounds (0, 0, 100, 140);
    EXPECT_FLOAT_EQ (free.label.getFont().getHeight(), 17.2f);
}

TEST_F (KnobOnInstrument, WithoutRoomForAValueLineOnlyTheCaptionIsDrawn)
{
    qm::LookAndFeel lookAndFeel;
    const auto ground = qm::Palette::colour (3);
    // Paints a small-class knob with its label hidden, so every pixel comes from the
    // look-and-feel. The look-and-feel is detached before the knob goes.
    const auto paintKnob = [&] (int height) {
        ambient::Knob knob (processor, "detune", "Detune");
        knob.setLookAndFeel (&lookAndFeel);
        knob.metrics = qm::knobMetrics (2);
        knob.label.setVisible (false);
        knob.setBounds (0, 0, 64, height);
        knob.resized();
        auto image = kittest::paintComponent (knob, ground);
        knob.setLookAndFeel (nullptr);
        return image;
    };

    const auto brightestIn = [&] (const juce::Image& image, juce::Rectangle<int> area) {
        juce::Colour best = ground;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (kittest::brightness (image.getPixelAt (x, y)) > kittest::brightness (best))
                    best = image.getPixelAt (x, y);
        return best;
    };

    // 74 - 0.5 > 60: the caption line, dimmed to 0.8, and no pill below it.
    const auto shortKnob = paintKnob (60);
    EXPECT_TRUE (kittest::near (brightestIn (shortKnob, { 0, 40, 64, 14 }), ground.interpolatedWith (qm::Palette::colour (68), 0.8f), 14));
    // Nothing brighter than the ground in y 55..59, so no pill was drawn under the caption.
    EXPECT_EQ (brightestIn (shortKnob, { 0, 55, 64, 5 }), ground);

    // At full height the name in full colour and the value in its pill.
    const auto tallKnob = paintKnob (76);
    // At the full 76 the caption has its full colour 68, and the pill's value line at y 58..73
    // shows colour 7.
    EXPECT_TRUE (kittest::near (brightestIn (tallKnob, { 0, 40, 64, 14 }), qm::Palette::colour (68), 14));
    EXPECT_TRUE (kittest::near (brightestIn (tallKnob, { 0, 58, 64, 16 }), qm::Palette::colour (7), 14));
}
} // namespace
