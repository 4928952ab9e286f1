#pragma once

// Editors for the editor base's tests: a bare one that records its content area, and one in
// layout mode over a small hand-made layout with plain components standing for its controls.
#include "EditorTestSupport.h"

#include "editor/EditorBase.h"
#include "kit/ParameterBinding.h"
#include "layout/Place.h"
#include "layout/Result.h"

#include <memory>
#include <vector>

namespace editortest
{
struct ProbeEditor : ambient::EditorBase
{
    explicit ProbeEditor (ambient::BaseProcessor& p) : EditorBase (p) {}

    void layoutContent (juce::Rectangle<int> area) override
    {
        lastContent = area;
        ++layouts;
    }

    void setDesignWidth (int width) { designWidth = width; }

    juce::Rectangle<int> lastContent;
    int layouts = 0;
};

/** Six float parameters "f0".."f5" and "volume", which randomisation never touches. The ranges
    are continuous: JUCE's minimum-maximum constructor steps by 0.01, and a random move could then
    land back on the value it started from. */
struct DiceProcessor : ambient::BaseProcessor
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (int i = 0; i < 6; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "f" + juce::String (i), 1 }, "Float " + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "volume", 1 }, "Volume", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return l;
    }

    DiceProcessor() : BaseProcessor (layout(), "dice tagline", 0xff44b2f6, {}, 1.0) {}
    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** A 752 x 632 layout: "wind" (f0, f1 and a view of f5 and f0) and "strings" (f2 twice, and f3
    inside a panel) carry dice; "output" holds only "volume", "tone" has no dice id and "empty"
    no control. */
inline qm::layout::Result diceLayout()
{
    qm::layout::Result r;
    r.width = 752;
    r.height = 632;

    const auto section = [&] (const char* id, const char* title, juce::Rectangle<float> bounds, juce::StringArray members, const char* dice) {
        qm::layout::LayoutSection s;
        s.id = id;
        s.title = title;
        s.bounds = bounds;
        s.naturalHeight = bounds.getHeight();
        s.members = members;
        s.diceId = dice;
        r.sections.push_back (s);
    };
    const auto cell = [&] (const char* id, float x, float y, float w, float h) {
        qm::layout::LayoutCell c;
        c.id = id;
        c.x = x;
        c.y = y;
        c.w = w;
        c.h = h;
        r.cells.push_back (c);
    };

    section ("wind", "Wind", { 12, 48, 360, 240 }, { "f0", "f1", "windview" }, "wind$dice");
    section ("strings", "Strings", { 380, 48, 360, 240 }, { "f2", "panel" }, "strings$dice");
    section ("output", "Output", { 12, 296, 360, 240 }, { "volume" }, "output$dice");
    section ("tone", "Tone", { 380, 296, 360, 240 }, { "f4" }, "");
    section ("empty", "Empty", { 12, 544, 728, 40 }, { "nothing" }, "empty$dice");

    cell ("f0", 24, 80, 84, 90);
    cell ("f1", 108, 80, 84, 90);
    cell ("windview", 24, 180, 330, 90);
    cell ("wind$dice", 340, 49, 22, 22);
    cell ("f2", 392, 80, 84, 90);
    cell ("panel", 476, 80, 168, 90);
    cell ("strings$dice", 708, 49, 22, 22);
    cell ("volume", 24, 330, 84, 90);
    cell ("output$dice", 340, 297, 22, 22);
    cell ("f4", 392, 330, 84, 90);
    return r;
}

/** The editor base in layout mode over diceLayout, with plain components bound as its controls. */
struct LayoutProbeEditor : ambient::EditorBase
{
    explicit LayoutProbeEditor (ambient::BaseProcessor& p) : EditorBase (p), layout (diceLayout())
    {
        addControl ("f0", "f0");
        addControl ("f1", "f1");
        addControl ("f2", "f2");
        addControl ("f2", "f2"); // the same parameter twice in one section
        addControl ("volume", "volume");
        addControl ("f4", "f4");

        windView = add ("windview");
        qm::layout::bindParameterView (*windView, { "f5", "f0" }, "windview");

        panel = add ("panel");
        auto nested = std::make_unique<juce::Component>();
        qm::layout::bindParameter (*nested, "f3", "panel");
        panel->addAndMakeVisible (*nested);
        nestedControl = nested.get();
        nestedControls.push_back (std::move (nested));

        initialiseLayout (layout);
    }

    juce::Component* add (const juce::String& cellId)
    {
        auto component = std::make_unique<juce::Component>();
        component->setName (cellId);
        addAndMakeVisible (*component);
        controls.emplace_back (cellId, std::move (component));
        return controls.back().second.get();
    }

    juce::Component* addControl (const juce::String& parameterId, const juce::String& cellId)
    {
        auto* c = add (cellId);
        qm::layout::bindParameter (*c, parameterId, cellId);
        return c;
    }

    void layoutContent (juce::Rectangle<int> area) override
    {
        lastContent = area;
        for (auto& [cellId, component] : controls)
            qm::layout::place (layout, *component, cellId, getScale());
    }

    qm::layout::Result layout;
    std::vector<std::pair<juce::String, std::unique_ptr<juce::Component>>> controls;
    std::vector<std::unique_ptr<juce::Component>> nestedControls;
    juce::Component* windView = nullptr;
    juce::Component* panel = nullptr;
    juce::Component* nestedControl = nullptr;
    juce::Rectangle<int> lastContent;
};
} // namespace editortest
