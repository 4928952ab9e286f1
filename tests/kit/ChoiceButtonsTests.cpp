// The choice-button row bound to the instrument's own choice parameters, watched the way a host
// watches them (processor listener: values and gestures), and the row's geometry.
#include "kit/ChoiceButtons.h"

#include "engine/QuillaneProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace
{
/** What a host sees of one parameter: every value it is told and every gesture. */
struct HostWatch : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction. A watch must be declared after the
    // processor it listens to, so it is destroyed first.
    HostWatch (juce::AudioProcessor& p, int watchedIndex) : processor (p), index (watchedIndex) { processor.addListener (this); }
    ~HostWatch() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
    {
        if (parameterIndex != index)
            return;
        // The lock guards the value list, because parameter notifications can arrive on a thread
        // other than the one reading it.
        std::scoped_lock lock (mutex);
        values.push_back (newValue);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override
    {
        // Gesture counts are atomics, so they can be bumped from any thread without the lock.
        if (parameterIndex == index)
            ++begins;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override
    {
        if (parameterIndex == index)
            ++ends;
    }

    juce::AudioProcessor& processor;
    const int index;
    std::mutex mutex;
    std::vector<float> values;
    std::atomic<int> begins { 0 }, ends { 0 };
};

/** The message loop for a moment, then on until the clicks and parameter updates posted by then,
    and what they post, have been delivered, however slowly a loaded machine gets round to them. */
void deliverButtonClicks()
{
    // The loop runs for 30 ms. Each following deliverPosted pass then delivers what the pass
    // before it posted, so a chain of two posted steps is flushed too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    messageloop::deliverPosted();
    messageloop::deliverPosted();
}

/** A click as the message loop delivers it: JUCE flips the toggle, then runs onClick. */
void click (juce::Button& button)
{
    // triggerClick only posts the click. Nothing changes until the message loop delivers it, hence
    // the flush.
    button.triggerClick();
    deliverButtonClicks();
}

// Collects each button's toggle state in button order, for comparing a row against an expected
// pattern.
std::vector<bool> litButtons (qm::ChoiceButtons& row)
{
    std::vector<bool> lit;
    for (int i = 0; i < row.getNumButtons(); ++i)
        lit.push_back (row.getButton (i).getToggleState());
    return lit;
}

struct BoundRow : ::testing::Test
{
    quillane::QuillaneProcessor processor;
    // This relies on processor being declared first, so it exists when course is looked up from
    // its parameter state.
    juce::RangedAudioParameter& course = *processor.getParameterState().getParameter ("course");
    // A row of four mutually exclusive buttons. The false here contrasts with the independent row
    // below, which is built with true.
    qm::ChoiceButtons row { { "Single", "Unison", "Octave", "Fifth" }, false };

    // setCourse goes through the normalised range and notifies the host. courseIndex rounds the
    // value back to a button index.
    void setCourse (int index) { course.setValueNotifyingHost (course.convertTo0to1 (static_cast<float> (index))); }
    int courseIndex() const { return juce::roundToInt (course.convertFrom0to1 (course.getValue())); }
};

TEST_F (BoundRow, ShowsTheParametersChoiceAsSoonAsItIsAttached)
{
    setCourse (2);
    // Before attaching, the row still shows its own start, button 0, and ignores the parameter.
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false, false, false })) << "button 0 before attaching";
    EXPECT_FALSE (row.parameterValue ("course").has_value());

    row.attach (course, {});

    // No message loop has run: the attachment's first update is synchronous.
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, true, false }));
    EXPECT_EQ (row.parameterValue ("course"), 2.0);
    EXPECT_EQ (row.parameterValue ("anything"), 2.0) << "the row reports its index whatever the id";
    EXPECT_EQ (row.getProperties()["qmParameterID"].toString(), "course");
    EXPECT_EQ (row.getProperties()["qmLayoutCell"].toString(), "course") << "an empty cell id names the parameter";
}

TEST_F (BoundRow, AClickOnAnotherButtonIsOneGestureWithTheNewValue)
{
    // A non-empty cell id replaces the parameter id as the layout cell name.
    row.attach (course, "voicing");
    EXPECT_EQ (row.getProperties()["qmLayoutCell"].toString(), "voicing");
    std::vector<std::pair<int, bool>> selections;
    row.onSelect = [&] (int i, bool state) { selections.emplace_back (i, state); };

    // The watch is registered after attaching, so only what the click causes is recorded.
    HostWatch host (processor, course.getParameterIndex());
    click (row.getButton (3));

    EXPECT_EQ (courseIndex(), 3);
    EXPECT_EQ (host.begins.load(), 1);
    EXPECT_EQ (host.ends.load(), 1);
    // Exactly one value must arrive, inside one begin/end pair.
    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_FLOAT_EQ (host.values[0], course.convertTo0to1 (3.0f));
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false, true }));
    EXPECT_EQ (selections, (std::vector<std::pair<int, bool>> { { 3, true } }));
}

TEST_F (BoundRow, AClickOnTheLitButtonKeepsItLitAndTouchesNoParameter)
{
    setCourse (1);
    row.attach (course, {});
    std::vector<std::pair<int, bool>> selections;
    row.onSelect = [&] (int i, bool state) { selections.emplace_back (i, state); };

    HostWatch host (processor, course.getParameterIndex());
    click (row.getButton (1));
    // Clicking the lit button twice still fires onSelect with true each time, but the host sees no
    // gesture and no value.
    click (row.getButton (1));

    EXPECT_EQ (host.begins.load(), 0);
    EXPECT_EQ (host.ends.load(), 0);
    EXPECT_TRUE (host.values.empty());
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, true, false, false }));
    EXPECT_EQ (selections, (std::vector<std::pair<int, bool>> { { 1, true }, { 1, true } }));
}

TEST_F (BoundRow, FollowsTheParameterWhenItChangesOnTheMessageThreadOrAnotherOne)
{
    row.attach (course, {});
    int selections = 0;
    row.onSelect = [&] (int, bool) { ++selections; };

    // On the message thread, the row follows at once.
    setCourse (3); // e.g. a preset load on the message thread: at once
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false, true }));

    std::thread hostThread ([this] { setCourse (0); });
    // From another thread, the row's update is deferred until the message loop delivers it.
    hostThread.join();
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false, true })) << "not before the message loop runs";
    deliverButtonClicks();
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false, false, false }));

    EXPECT_EQ (selections, 0) << "parameter changes are not clicks";
}

TEST_F (BoundRow, SettingTheIndexSendsNothing)
{
    row.attach (course, {});
    int selections = 0;
    row.onSelect = [&] (int, bool) { ++selections; };
    HostWatch host (processor, course.getParameterIndex());

    row.setSelectedIndex (3);
    deliverButtonClicks();

    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false, true }));
    EXPECT_EQ (selections, 0);
    EXPECT_TRUE (host.values.empty());
    // setSelectedIndex changes only the buttons. The parameter is left at 1.
    EXPECT_EQ (courseIndex(), 1) << "the parameter keeps its default";
}

TEST (ChoiceButtons, RoundsAPlainValueAndTurnsEverythingOffPastTheLastButton)
{
    // A float parameter from 0 to 5. Its plain value is rounded to a button index.
    juce::AudioParameterFloat amount (juce::ParameterID { "amount", 1 }, "Amount", 0.0f, 5.0f, 0.0f);
    qm::ChoiceButtons row ({ "A", "B", "C" }, false);
    row.attach (amount, {});

    struct Case
    {
        float plain;
        std::vector<bool> lit;
    };
    // 1.6 rounds to 2 and 0.4 to 0. 4.0 is past the last index, 2, so no button is lit.
    const Case cases[] { { 1.6f, { false, false, true } },
                         { 0.4f, { true, false, false } },
                         { 4.0f, { false, false, false } } };

    for (const auto& c : cases)
    {
        amount.setValueNotifyingHost (amount.convertTo0to1 (c.plain));
        EXPECT_EQ (litButtons (row), c.lit) << c.plain;
    }
}

TEST (ChoiceButtons, IndependentButtonsToggleAloneAndTouchNoParameter)
{
    quillane::QuillaneProcessor processor;
    // The processor's whole state is captured as XML before the clicks and compared after, proving
    // the row left it unchanged.
    const auto before = processor.captureState().toXmlString();

    qm::ChoiceButtons row ({ "Loop", "Hold", "Rev" }, true);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false })) << "nothing lit at first";

    std::vector<std::pair<int, bool>> selections;
    row.onSelect = [&] (int i, bool state) { selections.emplace_back (i, state); };

    click (row.getButton (1));
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, true, false }));
    click (row.getButton (2));
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, true, true }));
    click (row.getButton (1));
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, true }));

    EXPECT_EQ (selections, (std::vector<std::pair<int, bool>> { { 1, true }, { 2, true }, { 1, false } }));
    // With no attachment, parameterValue is empty for any id.
    EXPECT_FALSE (row.parameterValue ("body").has_value());
    EXPECT_EQ (processor.captureState().toXmlString(), before);
}

TEST (ChoiceButtons, ButtonsAreCompactJoinedAndShareTheWidth)
{
    constexpr int left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight;
    struct Case
    {
        juce::StringArray labels;
        int width;
        std::vector<juce::Rectangle<int>> bounds;
        std::vector<int> edges;
    };
    const Case cases[] {
        { { "Only" }, 80, { { 0, 0, 80, 24 } }, { 0 } },
        { { "String", "Tube", "Bar" }, 100, { { 0, 0, 33, 24 }, { 33, 0, 34, 24 }, { 67, 0, 33, 24 } }, { right, left | right, left } },
        // 48.5 and 145.5 round to even: edges at 48 and 146.
        { { "Single", "Unison", "Octave", "Fifth" }, 194, { { 0, 0, 48, 24 }, { 48, 0, 49, 24 }, { 97, 0, 49, 24 }, { 146, 0, 48, 24 } }, { right, left | right, left | right, left } },
    };

    for (const auto& c : cases)
    {
        qm::ChoiceButtons row (c.labels, false);
        row.setSize (c.width, 24);
        // The count is checked first so the indexing of c.bounds and c.edges below stays in range.
        ASSERT_EQ (row.getNumButtons(), c.labels.size());

        for (int i = 0; i < row.getNumButtons(); ++i)
        {
            auto& button = row.getButton (i);
            SCOPED_TRACE (button.getButtonText());
            EXPECT_EQ (button.getBounds(), c.bounds[static_cast<size_t> (i)]);
            EXPECT_EQ (button.getConnectedEdgeFlags(), c.edges[static_cast<size_t> (i)]);
            // Every button in a row carries "qmCompactChoice", the property that gives a button
            // the smaller text inset checked in the look tests.
            EXPECT_TRUE (static_cast<bool> (button.getProperties()["qmCompactChoice"]));
            EXPECT_EQ (button.getName(), c.labels[i]);
            EXPECT_EQ (button.getButtonText(), c.labels[i]);
            EXPECT_EQ (button.getParentComponent(), &row);
        }
    }
}
} // namespace
