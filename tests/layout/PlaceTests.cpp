// Placing components on cells: rounded edges at every scale, missing cells, section colours on
// knobs, editors deeper than a direct parent; and the editor interface.
#include "LayoutFixtures.h"

#include "layout/Editor.h"
#include "layout/Place.h"

#include "kit/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using namespace layouttest;

// Wraps cells in an 800 by 600 Result, so each test lists only the cells that place() will look
// up.
Result resultWith (std::vector<LayoutCell> cells)
{
    Result r;
    r.width = 800;
    r.height = 600;
    r.cells = std::move (cells);
    return r;
}

// Test cells are kind 3 with subtype 4 and, by default, colour index -1, which means no section
// colour.
LayoutCell cellAt (const juce::String& id, Rect b, int colour = -1) { return { id, b.x, b.y, b.w, b.h, 3, 4, colour }; }

TEST (Place, RoundsTheFourEdgesHalvesToEven)
{
    const struct
    {
        float scale;
        Rect cell;
        juce::Rectangle<int> bounds;
    } cases[] {
        { 1.0f, { 24, 10, 112, 30 }, { 24, 10, 112, 30 } },
        { 1.0f, { 0.5f, 1.5f, 2, 1 }, { 0, 2, 2, 0 } }, // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 2.5 -> 2
        { 1.0f, { 2.5f, 0, 1, 1 }, { 2, 0, 2, 1 } }, // 2.5 -> 2, 3.5 -> 4
        { 0.6f, { 28, 307, 126.4f, 24 }, { 17, 184, 76, 15 } },
        { 0.6f, { 12, 96, 728, 154 }, { 7, 58, 437, 92 } },
        { 2.0f, { 28, 307, 126.4f, 24 }, { 56, 614, 253, 48 } },
        { 2.0f, { 0.25f, 0.75f, 1, 1 }, { 0, 2, 2, 2 } }, // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
        { 1.5f, { 24, 0, 112, 10 }, { 36, 0, 168, 15 } },
        { 1.5f, { 136, 0, 112, 10 }, { 204, 0, 168, 15 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << ", cell " << c.cell);
        const auto result = resultWith ({ cellAt ("c", c.cell) });
        juce::Component component;
        place (result, component, "c", c.scale);
        EXPECT_EQ (component.getBounds(), c.bounds);
    }
}

// Because edges are rounded rather than sizes, cells that share an edge in units (136.3 here, and
// 43.3) land on the same pixel at every scale. Adjacent components therefore neither overlap nor
// leave a gap.
TEST (Place, NeighbouringCellsMeetAtEveryScale)
{
    const auto result = resultWith ({ cellAt ("a", { 24, 3.3f, 112.3f, 40 }), cellAt ("b", { 136.3f, 43.3f, 112, 40 }) });
    for (const auto scale : { 0.6f, 0.75f, 1.0f, 1.37f, 1.5f, 2.0f, 2.5f })
    {
        juce::Component a, b;
        place (result, a, "a", scale);
        place (result, b, "b", scale);
        EXPECT_EQ (a.getRight(), b.getX()) << scale;
        EXPECT_EQ (a.getBottom(), b.getY()) << scale;
    }
}

// An unknown id overwrites earlier bounds with an empty rectangle at the origin, rather than
// leaving them as they were.
TEST (Place, AMissingCellGivesEmptyBoundsAtTheOrigin)
{
    juce::Component component;
    component.setBounds (5, 6, 70, 80);
    place (resultWith ({ cellAt ("a", { 10, 10, 10, 10 }) }), component, "b", 1.0f);
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int>());
}

TEST (Place, SectionColourGoesToTheFirstSliderAsArcColour)
{
    const juce::Identifier arc { "arcColour" };
    // The colour index 2 cell's expected colour, given as an ARGB literal and stored as a signed
    // int, because the property holds an int.
    const auto sage = static_cast<int> (juce::uint32 { 0xff8fb88d });
    // "plain" has no colour and "knob" has colour 2. "twice" appears first without a colour and
    // then with colour 3, to separate the bounds lookup from the colour lookup.
    const auto result = resultWith ({ cellAt ("plain", { 0, 0, 10, 10 }), cellAt ("knob", { 0, 0, 10, 10 }, 2), cellAt ("twice", { 1, 2, 3, 4 }), cellAt ("twice", { 50, 50, 10, 10 }, 3) });

    // A slider itself.
    juce::Slider slider;
    place (result, slider, "knob", 1.0f);
    ASSERT_TRUE (slider.getProperties().contains (arc));
    EXPECT_TRUE (slider.getProperties()[arc].isInt());
    EXPECT_EQ (static_cast<int> (slider.getProperties()[arc]), sage);

    // A knob control: the first slider among its direct children, not the second, not a grandchild.
    juce::Component knob, holder;
    juce::Label label;
    juce::Slider first, second, nested;
    knob.addAndMakeVisible (label);
    knob.addAndMakeVisible (holder);
    holder.addAndMakeVisible (nested);
    knob.addAndMakeVisible (first);
    knob.addAndMakeVisible (second);
    place (result, knob, "knob", 1.0f);
    EXPECT_EQ (static_cast<int> (first.getProperties()[arc]), sage);
    EXPECT_FALSE (second.getProperties().contains (arc));
    EXPECT_FALSE (nested.getProperties().contains (arc));

    // No colour: an earlier colour stays as it was.
    place (result, first, "plain", 1.0f);
    EXPECT_EQ (static_cast<int> (first.getProperties()[arc]), sage);
    juce::Slider untouched;
    place (result, untouched, "plain", 1.0f);
    EXPECT_FALSE (untouched.getProperties().contains (arc));

    // An id used twice: bounds from the first cell, colour from the first cell that has one.
    juce::Slider both;
    place (result, both, "twice", 1.0f);
    EXPECT_EQ (both.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (static_cast<int> (both.getProperties()[arc]), static_cast<int> (qm::sectionColour (3).getARGB()));
}

// A minimal AudioProcessor that only exists so PlainEditor can be constructed. The
// using-declaration keeps the base's other processBlock overload visible, since overriding one
// overload would otherwise hide it.
struct NullProcessor final : juce::AudioProcessor
{
    using juce::AudioProcessor::processBlock;
    const juce::String getName() const override { return "null"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

struct PlainEditor final : juce::AudioProcessorEditor
{
    // The editor is given a size so that its children's coordinates are converted inside a sized
    // component.
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (400, 300); }
};

// place() turns the cell's editor-space rectangle into the component's parent coordinates. For
// "direct", the panel at 50, 40 gives 60 - 50 = 10 and 50 - 40 = 10. For "deep" at scale 2, the
// cell is 120, 100 in the editor and inner sits at 55, 45, which gives 65, 55.
TEST (Place, CellsAreInTheEditorsCoordinatesWhateverTheParent)
{
    NullProcessor processor;
    PlainEditor editor (processor);
    juce::Component panel, inner, direct, deep;
    editor.addAndMakeVisible (panel);
    panel.setBounds (50, 40, 200, 200);
    panel.addAndMakeVisible (inner);
    inner.setBounds (5, 5, 150, 150);
    panel.addAndMakeVisible (direct);
    inner.addAndMakeVisible (deep);
    const auto result = resultWith ({ cellAt ("c", { 60, 50, 20, 10 }) });

    place (result, direct, "c", 1.0f);
    EXPECT_EQ (direct.getBounds(), juce::Rectangle<int> (10, 10, 20, 10)) << "one level down";
    place (result, deep, "c", 2.0f);
    EXPECT_EQ (deep.getBounds(), juce::Rectangle<int> (65, 55, 40, 20)) << "two levels down, at scale 2";
    EXPECT_EQ (editor.getLocalArea (&deep, deep.getLocalBounds()), juce::Rectangle<int> (120, 100, 40, 20));

    juce::Component child;
    editor.addAndMakeVisible (child);
    place (result, child, "c", 1.0f);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (60, 50, 20, 10)) << "a direct child of the editor";

    // Without an editor above it the rectangle is taken as the parent's own.
    juce::Component parent, orphan;
    parent.setBounds (30, 30, 100, 100);
    parent.addAndMakeVisible (orphan);
    place (result, orphan, "c", 1.0f);
    EXPECT_EQ (orphan.getBounds(), juce::Rectangle<int> (60, 50, 20, 10));
}

// An editor whose getLayout returns its own member, so the test can compare addresses.
struct OneLayoutEditor final : qm::layout::Editor
{
    Result layout = resultWith ({ cellAt ("c", { 1, 2, 3, 4 }) });
    const Result& getLayout() const override { return layout; }
};

TEST (LayoutEditorInterface, GivesItsLayoutAndRunsAnActionAtOnce)
{
    OneLayoutEditor owner;
    const qm::layout::Editor& editor = owner;
    EXPECT_EQ (&editor.getLayout(), &owner.layout);

    int calls = 0;
    owner.perform ([&] { ++calls; });
    EXPECT_EQ (calls, 1);
    // An empty std::function is called as given and throws, which shows perform invokes the action
    // without checking it first.
    EXPECT_THROW (owner.perform ({}), std::bad_function_call);
}
} // namespace
