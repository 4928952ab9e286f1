// The instrument's editor painted as a host shows it: at its design size while a chord rings
// (written as quillane-editor.png), and at scale 2 while an audio file is dragged over a knob
// (quillane-editor-drop-2x.png), where the wind view carries the accent outline.
#include "ViewFixtures.h"
#include "kit/ComponentRendering.h"
#include "support/Pictures.h"

#include "editor/QuillaneEditor.h"

#include <gtest/gtest.h>

namespace
{
using quillane::QuillaneEditor;

juce::Rectangle<int> inEditor (QuillaneEditor& editor, juce::Component& c)
{
    return editor.getLocalArea (c.getParentComponent(), c.getBounds());
}

/** The largest green-over-red excess in an area: played strings are drawn green, the idle lines
    only faintly so. */
int greenest (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            best = juce::jmax (best, (int) c.getGreen() - (int) c.getRed());
        }
    return best;
}

void showNewestFrame (QuillaneEditor& editor)
{
    editor.getWindView().tick (0.0);
    editor.getStringsView().tick (0.0);
}

TEST (InstrumentEditorPicture, AChordReachesTheStringsViewInsideTheEditor)
{
    viewtest::LiveProcessor live;
    QuillaneEditor editor (*live.processor);
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 752, 632));

    live.renderFrames (4);
    showNewestFrame (editor);
    const auto silent = editor.createComponentSnapshot (editor.getLocalBounds());

    using enginetest::on;
    live.renderFrames (20, { on (0, 48), on (0, 55), on (0, 60), on (0, 64), on (0, 67), on (0, 72) });
    showNewestFrame (editor);
    ASSERT_GT (editor.getStringsView().getShownFrame().count, 0);
    const auto ringing = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_TRUE (pictures::write (ringing, "quillane-editor.png"));

    const auto strings = inEditor (editor, editor.getStringsView()).reduced (8);
    EXPECT_GT (greenest (ringing, strings), greenest (silent, strings) + 20);
}

TEST (InstrumentEditorPicture, ADragOverAKnobOutlinesTheWindViewInTheAccentColour)
{
    viewtest::LiveProcessor live;
    QuillaneEditor editor (*live.processor);
    editor.setSize (1504, 1264);
    live.renderFrames (4);
    showNewestFrame (editor);

    const auto file = juce::File::createTempFile (".wav");
    ASSERT_TRUE (file.replaceWithText ("only the name is tested while dragging"));
    const juce::StringArray files { file.getFullPathName() };
    const auto knob = editor.getLayout().findCell ("decay")->bounds().getCentre() * 2.0f;
    ASSERT_TRUE (editor.isInterestedInFileDrag (files));
    editor.fileDragMove (files, juce::roundToInt (knob.x), juce::roundToInt (knob.y));

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_TRUE (pictures::write (image, "quillane-editor-drop-2x.png"));

    // The outline is inset by the scale and 1.5 x scale thick: at scale 2 it covers 1 to 3 pixels
    // inside each edge of the view.
    const juce::Colour accent (live.processor->getAccentColour());
    const auto wind = inEditor (editor, editor.getWindView());
    const juce::Point<int> onOutline[] {
        { wind.getCentreX(), wind.getY() + 2 },
        { wind.getCentreX(), wind.getBottom() - 3 },
        { wind.getX() + 2, wind.getCentreY() },
        { wind.getRight() - 3, wind.getCentreY() },
    };
    for (const auto p : onOutline)
        EXPECT_TRUE (kittest::near (image.getPixelAt (p.x, p.y), accent, 48))
            << p.toString() << " " << image.getPixelAt (p.x, p.y).toDisplayString (true);

    const auto underPointer = image.getPixelAt (juce::roundToInt (knob.x), juce::roundToInt (knob.y) - 60);
    EXPECT_FALSE (kittest::near (underPointer, accent, 48)) << "the knob itself is not outlined";

    editor.fileDragExit (files);
    file.deleteFile();
}
} // namespace
