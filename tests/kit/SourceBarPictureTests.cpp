// A picture of the source bar with one item of every kind, as the editor's look-and-feel draws
// it: still, with the mouse over a button, and while a file drag hovers. Written to
// source-bar.png in the working directory for a reviewer.
#include "kit/SourceBar.h"

#include "SourceItems.h"

#include "kit/AmbientLookAndFeel.h"
#include "kit/ChoiceButtons.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
using kittest::sourceItem;
using qm::layout::SourceItem;

std::vector<SourceItem> everyKindPictured()
{
    return { sourceItem ("prev", "<", 8, 24), sourceItem ("name", "Tape Strings", 1, 150), sourceItem ("next", ">", 8, 24), sourceItem ("mode", "Mode", 1, 92, { "Loop", "Once" }), sourceItem ("title", "Wind", 4, 44), sourceItem ("slot", "Slot", 5, 96, { "A", "B", "C" }), sourceItem ("flags", "Flags", 6, 100, { "Hold", "Rev" }), sourceItem ("tag", "AIR", 7, 40, {}, 2), sourceItem ("dice", "dice", 13, 24), sourceItem ("clear", "close", 13, 24), sourceItem ("folder", "folder", 13, 24), sourceItem ("add", "add", 13, 24), sourceItem ("gap", "", 11, 0), sourceItem ("load", "Load", 3, 64) };
}

TEST (SourceBarPicture, ShowsEveryItemKindStillAndWhileADragHovers)
{
    constexpr int width = 900, barHeight = 40, gap = 12;
    ambient::LookAndFeel lookAndFeel;

    juce::Component sheet;
    sheet.setLookAndFeel (&lookAndFeel);
    sheet.setSize (width + 2 * gap, 3 * (barHeight + gap) + gap);

    std::vector<std::unique_ptr<qm::SourceBar>> bars;
    for (int i = 0; i < 3; ++i)
    {
        auto bar = std::make_unique<qm::SourceBar> (everyKindPictured());
        bar->onFilesDropped = [] (const juce::StringArray&, const juce::String&) {};
        bar->setBounds (gap, gap + i * (barHeight + gap), width, barHeight);
        sheet.addAndMakeVisible (*bar);
        if (auto* slot = dynamic_cast<qm::ChoiceButtons*> (bar->getItemComponent ("slot")))
            slot->setSelectedIndex (1);
        bars.push_back (std::move (bar));
    }

    // Second bar: the mouse over "Load" and a toggle on; third: a file drag over the bar.
    auto& load = *dynamic_cast<juce::Button*> (bars[1]->getItemComponent ("load"));
    load.setState (juce::Button::buttonOver);
    dynamic_cast<qm::ChoiceButtons*> (bars[1]->getItemComponent ("flags"))->getButton (0).setToggleState (true, juce::dontSendNotification);
    bars[2]->fileDragEnter ({ "/tmp/wind.wav" }, 10, 10);

    juce::Image image (juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff0c0d10));
        sheet.paintEntireComponent (g, true);
    }

    // The drag outline shows on the third bar only: its lavender at the middle of the top edge.
    auto lavender = [&] (int barIndex) {
        const auto c = image.getPixelAt (gap + width / 2, gap + barIndex * (barHeight + gap) + 1);
        return c.getBlue() > 160 && c.getRed() > 120 && c.getGreen() > 110;
    };
    EXPECT_FALSE (lavender (0));
    EXPECT_TRUE (lavender (2));

    // The swatch is the sage section colour with dark text.
    auto* tag = bars[0]->getItemComponent ("tag");
    const auto swatch = image.getPixelAt (gap + tag->getX() + 2, gap + tag->getY() + 2);
    EXPECT_NEAR (swatch.getGreen(), 0xb8, 12);

    ASSERT_TRUE (pictures::write (image, "source-bar.png"));

    sheet.setLookAndFeel (nullptr);
}
} // namespace
