// The source bar as its owner and a host's file drop see it: the controls made from the items,
// their bounds at two heights, texts, reported clicks and choices, drop targets and the drag
// outline.
#include "kit/SourceBar.h"

#include "ComponentRendering.h"
#include "SourceItems.h"

#include "kit/ChoiceButtons.h"
#include "kit/IconButton.h"
#include "kit/Palette.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kittest::snapshot;
using qm::layout::SourceItem;

// Colour -1 is the default; the swatch test below shows it draws the same swatch as section colour
// 0.
SourceItem item (const char* id, const char* label, int kind, float width, juce::StringArray choices = {}, int colour = -1)
{
    return kittest::sourceItem (id, label, kind, width, choices, colour, 60);
}

/** The instrument's own seven items. */
std::vector<SourceItem> instrumentItems()
{
    // Seven items but six controls: the kind-11 "src-flex" item makes no component.
    return { item ("src-prev", "<", 8, 24), item ("src-name", "Source", 1, 220), item ("src-next", ">", 8, 24), item ("src-dice", "dice", 13, 24), item ("src-clear", "close", 13, 24), item ("src-load", "Load", 3, 64), item ("src-flex", "", 11, 0) };
}

/** One item of every kind the bar knows. */
std::vector<SourceItem> everyKind()
{
    return { item ("prev", "<", 8, 24), item ("mode", "Mode", 1, 90, { "One", "Two", "Three" }), item ("title", "Wind", 4, 60), item ("slot", "Slot", 5, 100, { "A", "B" }), item ("flags", "Flags", 6, 100, { "Loop", "Hold" }), item ("tag", "Air", 7, 40, {}, 2), item ("dice", "dice", 13, 24), item ("folder", "folder", 13, 24), item ("gap", "", 11, 0), item ("load", "Load", 3, 64) };
}

// With u = height / 40, the bar has an 8-unit margin, a 24-unit row and 4 units between controls.
// At 40: prev 8..32, name at 32 + 4 = 36 and 220 wide, next at 36 + 220 + 4 = 260. At 20 every
// number halves (name at 18, 110 wide), so widths and gaps scale as well as heights.
TEST (SourceBar, PlacesTheInstrumentsItemsInUnitsOfAFortiethOfItsHeight)
{
    struct Case
    {
        int height;
        std::vector<std::pair<const char*, juce::Rectangle<int>>> bounds;
    };
    const Case cases[] {
        { 40, { { "src-prev", { 8, 8, 24, 24 } }, { "src-name", { 36, 8, 220, 24 } }, { "src-next", { 260, 8, 24, 24 } }, { "src-dice", { 288, 8, 24, 24 } }, { "src-clear", { 316, 8, 24, 24 } }, { "src-load", { 344, 8, 64, 24 } } } },
        { 20, { { "src-prev", { 4, 4, 12, 12 } }, { "src-name", { 18, 4, 110, 12 } }, { "src-next", { 130, 4, 12, 12 } }, { "src-dice", { 144, 4, 12, 12 } }, { "src-clear", { 158, 4, 12, 12 } }, { "src-load", { 172, 4, 32, 12 } } } },
    };

    for (const auto& c : cases)
    {
        qm::SourceBar bar (instrumentItems());
        bar.setSize (600, c.height);
        SCOPED_TRACE (c.height);

        EXPECT_EQ (bar.getNumChildComponents(), 6) << "the gap has no control";
        // Looking up an item with no control gives nullptr rather than a placeholder.
        EXPECT_EQ (bar.getItemComponent ("src-flex"), nullptr);
        for (const auto& [id, bounds] : c.bounds)
        {
            auto* control = bar.getItemComponent (id);
            ASSERT_NE (control, nullptr) << id;
            EXPECT_EQ (control->getBounds(), bounds) << id;
            EXPECT_EQ (control->getName(), id);
            EXPECT_TRUE (control->isVisible());
        }
    }
}

// Kinds as checked here: 8 and 3 make TextButtons; 1 makes a ComboBox when it has choices,
// otherwise a TextButton; 4 a Label that ignores the mouse; 5 ChoiceButtons with one choice at a
// time, 6 ChoiceButtons that toggle independently; 7 a centred Label in its section colour; 13 an
// IconButton whose icon follows the label text.
TEST (SourceBar, MakesTheControlOfEachKind)
{
    qm::SourceBar bar (everyKind());

    EXPECT_NE (dynamic_cast<juce::TextButton*> (bar.getItemComponent ("prev")), nullptr);
    EXPECT_NE (dynamic_cast<juce::TextButton*> (bar.getItemComponent ("load")), nullptr);

    auto* box = dynamic_cast<juce::ComboBox*> (bar.getItemComponent ("mode"));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getNumItems(), 3);
    EXPECT_EQ (box->getItemId (0), 1);
    EXPECT_EQ (box->getItemText (2), "Three");
    EXPECT_EQ (box->getTextWhenNothingSelected(), "Mode");
    // Nothing is selected at first, so the box shows its label "Mode" as the nothing-selected
    // text.
    EXPECT_EQ (box->getSelectedId(), 0);

    auto* title = dynamic_cast<juce::Label*> (bar.getItemComponent ("title"));
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->getText(), "Wind");
    EXPECT_EQ (title->getJustificationType(), juce::Justification::centredLeft);
    // Both start true, so the checks pass only if getInterceptsMouseClicks writes false into each.
    bool self = true, children = true;
    title->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    auto* slot = dynamic_cast<qm::ChoiceButtons*> (bar.getItemComponent ("slot"));
    auto* flags = dynamic_cast<qm::ChoiceButtons*> (bar.getItemComponent ("flags"));
    ASSERT_NE (slot, nullptr);
    ASSERT_NE (flags, nullptr);
    EXPECT_FALSE (slot->isIndependent());
    EXPECT_TRUE (flags->isIndependent());
    EXPECT_FALSE (slot->isAttached());
    EXPECT_EQ (slot->getNumButtons(), 2);

    auto* tag = dynamic_cast<juce::Label*> (bar.getItemComponent ("tag"));
    ASSERT_NE (tag, nullptr);
    EXPECT_EQ (tag->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (tag->findColour (juce::Label::backgroundColourId), qm::sectionColour (2));

    struct Icon
    {
        const char* id;
        qm::IconKind kind;
    };
    for (const auto& icon : { Icon { "dice", qm::IconKind::dice }, Icon { "folder", qm::IconKind::folder } })
    {
        auto* button = dynamic_cast<qm::IconButton*> (bar.getItemComponent (icon.id));
        ASSERT_NE (button, nullptr) << icon.id;
        EXPECT_EQ (button->icon, icon.kind) << icon.id;
    }
    // The "close" and "add" labels give the close and plus icons.
    qm::SourceBar instrument (instrumentItems());
    EXPECT_EQ (dynamic_cast<qm::IconButton*> (instrument.getItemComponent ("src-clear"))->icon, qm::IconKind::close);
    qm::SourceBar other ({ item ("add", "add", 13, 24) });
    EXPECT_EQ (dynamic_cast<qm::IconButton*> (other.getItemComponent ("add"))->icon, qm::IconKind::plus);

    // A choice item without choices is a plain button.
    qm::SourceBar plain ({ item ("name", "Source", 1, 100) });
    EXPECT_NE (dynamic_cast<juce::TextButton*> (plain.getItemComponent ("name")), nullptr);
    EXPECT_EQ (dynamic_cast<juce::TextButton*> (plain.getItemComponent ("name"))->getButtonText(), "Source");
}

TEST (SourceBar, LabelsSwatchesAndSharedWidthsFollowTheHeight)
{
    // Two sharers split what the fixed items leave; labels get their font from the height.
    std::vector<SourceItem> items { item ("title", "Wind", 4, 0), item ("tag", "Air", 7, 40, {}, 0), item ("rest", "", 11, -5) };

    struct Case
    {
        int height;
        juce::Rectangle<int> title, tag;
        float titleFont, tagFont;
    };
    const Case cases[] {
        // share = (400 - 16 - (8 + 40)) / 2 = 168
        { 40, { 8, 8, 168, 24 }, { 180, 12, 40, 16 }, 12.0f, 10.5f },
        // u = 0.5: share = (800 - 16 - 48) / 2 = 368
        { 20, { 4, 4, 184, 12 }, { 190, 6, 20, 8 }, 6.0f, 5.25f },
    };

    for (const auto& c : cases)
    {
        qm::SourceBar bar (items);
        bar.setSize (400, c.height);
        auto* title = dynamic_cast<juce::Label*> (bar.getItemComponent ("title"));
        auto* tag = dynamic_cast<juce::Label*> (bar.getItemComponent ("tag"));
        ASSERT_NE (title, nullptr);
        ASSERT_NE (tag, nullptr);
        EXPECT_EQ (title->getBounds(), c.title) << c.height;
        EXPECT_EQ (tag->getBounds(), c.tag) << c.height;
        EXPECT_FLOAT_EQ (title->getFont().getHeight(), c.titleFont);
        EXPECT_FLOAT_EQ (tag->getFont().getHeight(), c.tagFont);
        EXPECT_EQ (title->getFont().getTypefaceName(), "Archivo");
    }
}

// Left to right, each control keeps its own width: a at 8, b at 8 + 50 + 4 = 62, c at 62 + 50 + 4
// = 116.
TEST (SourceBar, WithoutASharingItemNothingIsStretched)
{
    qm::SourceBar bar ({ item ("a", "A", 3, 50), item ("b", "B", 3, 50), item ("c", "C", 3, 50) });
    bar.setSize (600, 40);

    EXPECT_EQ (bar.getItemComponent ("a")->getBounds(), juce::Rectangle<int> (8, 8, 50, 24));
    EXPECT_EQ (bar.getItemComponent ("b")->getBounds(), juce::Rectangle<int> (62, 8, 50, 24));
    EXPECT_EQ (bar.getItemComponent ("c")->getBounds(), juce::Rectangle<int> (116, 8, 50, 24));

    // Narrower than its fixed items: the bar keeps the fixed widths and overflows.
    bar.setSize (100, 40);
    // c still ends at 166, past the 100-pixel edge; nothing is shrunk to fit.
    EXPECT_EQ (bar.getItemComponent ("c")->getBounds(), juce::Rectangle<int> (116, 8, 50, 24));
}

TEST (SourceBar, EverySectionColourGivesASwatchWithDarkText)
{
    // Runs -1 through 5; -1 clamps to section colour 0, and the text colour is the same dark one
    // for every section.
    for (int colour = -1; colour < 6; ++colour)
    {
        qm::SourceBar bar ({ item ("tag", "Air", 7, 40, {}, colour) });
        auto* tag = dynamic_cast<juce::Label*> (bar.getItemComponent ("tag"));
        ASSERT_NE (tag, nullptr);
        EXPECT_EQ (tag->findColour (juce::Label::backgroundColourId), qm::sectionColour (std::max (colour, 0))) << colour;
        EXPECT_EQ (tag->findColour (juce::Label::textColourId), juce::Colour (0xff111215)) << colour;
    }
}

// Only some icon items have help of their own: "dice" gets a name and a sentence. The "folder"
// icon, like every non-icon item, takes its label as qmHelpName and an empty qmHelpText.
TEST (SourceBar, IconItemsCarryTheirHelpAndOtherItemsTheirLabel)
{
    qm::SourceBar bar (everyKind());
    struct Case
    {
        const char* id;
        const char* name;
        const char* text;
    };
    const Case cases[] {
        { "dice", "Random source", "A random sample for this slot; the parameters stay" },
        { "folder", "folder", "" },
        { "prev", "<", "" },
        { "mode", "Mode", "" },
        { "title", "Wind", "" },
        { "flags", "Flags", "" },
        { "load", "Load", "" },
    };
    for (const auto& c : cases)
    {
        const auto& properties = bar.getItemComponent (c.id)->getProperties();
        EXPECT_EQ (properties["qmHelpName"].toString(), c.name) << c.id;
        // The empty help text must be set, not missing; a missing property would also read as an
        // empty string.
        ASSERT_TRUE (properties.contains ("qmHelpText")) << c.id;
        EXPECT_EQ (properties["qmHelpText"].toString(), c.text) << c.id;
    }

    // The "close" icon in the instrument's items is named "Empty", not by its label.
    qm::SourceBar instrument (instrumentItems());
    EXPECT_EQ (instrument.getItemComponent ("src-clear")->getProperties()["qmHelpName"].toString(), "Empty");
    EXPECT_EQ (instrument.getItemComponent ("src-clear")->getProperties()["qmHelpText"].toString(), "Empty this slot: no sample, silence");
}

// Buttons report through onItemClicked; the combo box and both ChoiceButtons report through
// onItemChoice with a zero-based index, so box id 1 arrives as 0.
TEST (SourceBar, ReportsClicksAndChoicesWithTheItemId)
{
    qm::SourceBar bar (everyKind());
    std::vector<juce::String> clicks;
    std::vector<std::pair<juce::String, int>> choices;
    bar.onItemClicked = [&] (const juce::String& id) { clicks.push_back (id); };
    bar.onItemChoice = [&] (const juce::String& id, int index) { choices.emplace_back (id, index); };

    auto press = [] (juce::Component* c) {
        // triggerClick only posts the click, so the loop and the posted messages must run before
        // the vectors are read.
        dynamic_cast<juce::Button*> (c)->triggerClick(); // a click JUCE posts
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        messageloop::deliverPosted();
    };

    press (bar.getItemComponent ("prev"));
    press (bar.getItemComponent ("dice"));
    press (bar.getItemComponent ("load"));
    dynamic_cast<juce::ComboBox*> (bar.getItemComponent ("mode"))->setSelectedId (1, juce::sendNotificationSync);
    press (&dynamic_cast<qm::ChoiceButtons*> (bar.getItemComponent ("slot"))->getButton (1));
    auto& flags = *dynamic_cast<qm::ChoiceButtons*> (bar.getItemComponent ("flags"));
    press (&flags.getButton (0));
    // The second press toggles flags button 0 off and is reported again as ("flags", 0), the same
    // as when it was turned on.
    press (&flags.getButton (0)); // toggled off: still reported, without its state

    EXPECT_EQ (clicks, (std::vector<juce::String> { "prev", "dice", "load" }));
    EXPECT_EQ (choices, (std::vector<std::pair<juce::String, int>> { { "mode", 0 }, { "slot", 1 }, { "flags", 0 }, { "flags", 0 } }));

    // Unset callbacks ignore the actions.
    bar.onItemClicked = nullptr;
    bar.onItemChoice = nullptr;
    press (bar.getItemComponent ("load"));
    press (&flags.getButton (1));
    EXPECT_EQ (clicks.size(), 3u);
}

// setItemText acts on the first control with that id: a button's text, a label's text, or the
// combo box's selection. The gap, an unknown id and a ChoiceButtons item are left alone, and no
// change sends a notification.
TEST (SourceBar, SetItemTextChangesTheFirstItemOfThatIdQuietly)
{
    auto items = everyKind();
    // This second "load" is the bar's last child; its text stays "Second load" after setItemText
    // ("load", "Open").
    items.push_back (item ("load", "Second load", 3, 64)); // a later duplicate id is never reached
    qm::SourceBar bar (items);
    int choices = 0;
    bar.onItemChoice = [&] (const juce::String&, int) { ++choices; };

    bar.setItemText ("prev", "Back");
    bar.setItemText ("title", "Breeze");
    bar.setItemText ("load", "Open");
    // "Two" matches item 2's text, so id 2 becomes selected.
    bar.setItemText ("mode", "Two");
    bar.setItemText ("gap", "ignored");
    bar.setItemText ("nothing", "ignored");
    bar.setItemText ("slot", "ignored");

    EXPECT_EQ (dynamic_cast<juce::TextButton*> (bar.getItemComponent ("prev"))->getButtonText(), "Back");
    EXPECT_EQ (dynamic_cast<juce::Label*> (bar.getItemComponent ("title"))->getText(), "Breeze");
    EXPECT_EQ (dynamic_cast<juce::Button*> (bar.getChildComponent (bar.getNumChildComponents() - 1))->getButtonText(), "Second load");
    auto* box = dynamic_cast<juce::ComboBox*> (bar.getItemComponent ("mode"));
    EXPECT_EQ (box->getSelectedId(), 2) << "a choice's text selects it";
    // A text that matches no item clears the selection and shows the text as given.
    bar.setItemText ("mode", "Elsewhere");
    EXPECT_EQ (box->getSelectedId(), 0);
    EXPECT_EQ (box->getText(), "Elsewhere");
    // Run the loop and deliver posted messages, so that any notification sent asynchronously would
    // be counted before choices is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    messageloop::deliverPosted(); // a notification posted would have arrived by now
    EXPECT_EQ (choices, 0) << "no notification";

    auto* slot = dynamic_cast<qm::ChoiceButtons*> (bar.getItemComponent ("slot"));
    EXPECT_EQ (slot->getButton (0).getButtonText(), "A");
}

// Once isInterestedInFiles is set, it decides; otherwise interest follows whether onFilesDropped
// is set. The last case shows a false answer wins over a set drop callback.
TEST (SourceBar, FileDragInterestFollowsTheCallbacks)
{
    const juce::StringArray files { "/tmp/wind.wav" };
    struct Case
    {
        bool interest, interestSet, dropSet, expected;
    };
    const Case cases[] {
        { false, false, false, false },
        { false, false, true, true },
        { true, true, false, true },
        { false, true, true, false },
    };
    for (const auto& c : cases)
    {
        qm::SourceBar bar (instrumentItems());
        if (c.interestSet)
            bar.isInterestedInFiles = [&] (const juce::StringArray& f) { return f == files && c.interest; };
        if (c.dropSet)
            bar.onFilesDropped = [] (const juce::StringArray&, const juce::String&) {};
        EXPECT_EQ (bar.isInterestedInFileDrag (files), c.expected) << c.interestSet << c.dropSet;
    }
}

// A drop names the control whose bounds hold the point, with the right and bottom edges outside:
// src-load covers x 344..407 and y 8..31 at height 40. Points in the margin, above the row,
// between controls or over the gap give an empty id.
TEST (SourceBar, ADropNamesTheItemUnderIt)
{
    qm::SourceBar bar (instrumentItems());
    bar.setSize (600, 40);
    std::vector<juce::String> targets;
    bar.onFilesDropped = [&] (const juce::StringArray& f, const juce::String& id) {
        EXPECT_EQ (f, juce::StringArray ({ "/tmp/a.wav", "/tmp/b.wav" }));
        targets.push_back (id);
    };

    struct Case
    {
        juce::Point<int> point;
        const char* id;
    };
    const Case cases[] {
        { { 344, 8 }, "src-load" }, // top-left corner is inside
        { { 407, 31 }, "src-load" }, // last pixel inside
        { { 408, 20 }, "" }, // right edge is outside: the space before the gap
        { { 500, 20 }, "" }, // the gap
        { { 4, 20 }, "" }, // the margin
        { { 40, 4 }, "" }, // above the controls
        { { 100, 20 }, "src-name" },
    };
    for (const auto& c : cases)
    {
        bar.fileDragEnter ({ "/tmp/a.wav" }, c.point.x, c.point.y);
        bar.filesDropped ({ "/tmp/a.wav", "/tmp/b.wav" }, c.point.x, c.point.y);
        // Each drop ends the hover that fileDragEnter started.
        EXPECT_FALSE (bar.isDragHovering());
    }

    // Every drop calls onFilesDropped, even with an empty id, so the expected ids line up one to
    // one with the cases.
    std::vector<juce::String> expected;
    for (const auto& c : cases)
        expected.push_back (c.id);
    EXPECT_EQ (targets, expected);
}

// The window's point (370, 50) minus the bar's offset (20, 30) is (350, 20) in the bar, inside
// src-load's 344..407 span.
TEST (SourceBar, ADropThroughTheWindowReachesTheBarWithThePointInItsCoordinates)
{
    juce::Component window;
    window.setSize (640, 80);
    qm::SourceBar bar (instrumentItems());
    bar.setBounds (20, 30, 600, 40);
    window.addAndMakeVisible (bar);
    juce::String target;
    bar.onFilesDropped = [&] (const juce::StringArray&, const juce::String& id) { target = id; };

    // A component gets a peer only on the desktop; without one there is no handleDragMove or
    // handleDragDrop to route the drag through.
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    const juce::ComponentPeer::DragInfo drag { juce::StringArray { "/tmp/a.wav" }, {}, { 20 + 350, 30 + 20 } };
    peer->handleDragMove (drag);
    // The hover state is set as soon as the drag moves over the bar, before any drop.
    EXPECT_TRUE (bar.isDragHovering());
    peer->handleDragDrop (drag);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30); // JUCE delivers drops asynchronously
    ASSERT_TRUE (messageloop::deliverPosted());
    EXPECT_FALSE (bar.isDragHovering());
    EXPECT_EQ (target, "src-load");
    window.removeFromDesktop();
}

// At 1200 x 80 the bar has u = 2. Each snapshot samples three points 2 pixels in from the top,
// left and right edges, clear of the corners. The outline appears after fileDragEnter and is gone
// again after fileDragExit or filesDropped.
TEST (SourceBar, DrawsTheDragOutlineOnlyWhileADragHovers)
{
    qm::SourceBar bar (instrumentItems());
    bar.setSize (1200, 80); // u = 2: the outline runs from 0.5 to 3.5 pixels in from each edge
    bar.onFilesDropped = [] (const juce::StringArray&, const juce::String&) {};
    const juce::Colour outline (0xffa596d6);

    auto outlined = [&] {
        const auto image = snapshot (bar);
        // Mid-top, mid-left and mid-right of the outline, clear of the rounded corners.
        for (const auto p : { juce::Point<int> (600, 2), juce::Point<int> (2, 40), juce::Point<int> (1197, 40) })
        {
            const auto c = image.getPixelAt (p.x, p.y);
            // A channel more than 24 away from the outline colour at any one of the three points
            // counts as no outline.
            if (std::abs (c.getRed() - outline.getRed()) > 24 || std::abs (c.getGreen() - outline.getGreen()) > 24
                || std::abs (c.getBlue() - outline.getBlue()) > 24)
                return false;
        }
        return true;
    };

    EXPECT_FALSE (outlined());
    bar.fileDragEnter ({ "/tmp/a.wav" }, 300, 40);
    EXPECT_TRUE (outlined());
    bar.fileDragExit ({ "/tmp/a.wav" });
    EXPECT_FALSE (outlined());
    bar.fileDragEnter ({ "/tmp/a.wav" }, 300, 40);
    bar.filesDropped ({ "/tmp/a.wav" }, 300, 40);
    EXPECT_FALSE (outlined());
}
} // namespace
