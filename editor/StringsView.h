#pragma once

#include "engine/DisplayFrame.h"
#include "kit/AnimatedComponent.h"

#include <cstdint>
#include <vector>

namespace quillane
{
class QuillaneProcessor;

/** Every ringing string, one row each, highest pitch at the top, drawn as a vibrating string
    whose swing follows its energy: played notes in green, sympathetic strings in sand. With
    nothing ringing it shows six faint idle strings.

    Message thread only. Frames come through the processor's triple buffer and are copied before
    painting, so painting never touches the shared frames. */
class StringsView : public qm::AnimatedComponent
{
public:
    static constexpr int idleLines = 6;
    static constexpr float maxRowHeight = 18.0f; // units
    static constexpr float minNamedRowHeight = 9.0f;

    explicit StringsView (QuillaneProcessor& processor);
    ~StringsView() override;

    /** Local geometry in pixels: the unit, the note-name column, the strings (from x over a
        length) and the strings area (from top over a height). */
    struct Geometry
    {
        float u = 1.0f;
        float nameX = 0.0f, nameWidth = 0.0f;
        float stringsX = 0.0f, stringsLength = 0.0f;
        float top = 0.0f, height = 0.0f;
    };

    /** One drawn string: its entry, its row, whether its note is named, its level l (0..1,
        relative to the loudest), the swing of its arcs and the height of its core; arcs are
        drawn when the swing is over 0.3 units, a halo when the level is over 0.05. */
    struct Row
    {
        DisplayEntry entry;
        float top = 0.0f, height = 0.0f, centreY = 0.0f;
        bool named = false;
        float level = 0.0f;
        float swing = 0.0f;
        float coreHeight = 0.0f;
        bool arcs = false;
        bool halo = false;
    };

    Geometry getGeometry() const noexcept;

    /** The rows of `frame` in this view: by note, highest first, a played string before a
        sympathetic one of the same note. */
    std::vector<Row> rowsFor (const DisplayFrame& frame) const;
    std::vector<Row> getRows() const { return rowsFor (shownFrame); }

    const DisplayFrame& getShownFrame() const noexcept { return shownFrame; }

    void tick (double seconds) override;
    void paint (juce::Graphics& g) override;

private:
    void buildBackground (juce::Graphics& g) const;
    void drawRow (juce::Graphics& g, const Row& row, const Geometry& geo) const;

    QuillaneProcessor& processor;
    DisplayFrame shownFrame;
    std::uint64_t lastSequence = 0;
    juce::Image backgroundImage; // inset well, dimmed backdrop and vignette; never depends on frames
    bool backgroundValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringsView)
};
} // namespace quillane
