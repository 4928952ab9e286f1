#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qm::layout
{
/** One section panel: its area, the height its content needs, and the cells that belong to it. */
struct LayoutSection
{
    juce::String id {};
    juce::String title {};
    juce::Rectangle<float> bounds {};
    float naturalHeight = 0.0f;
    juce::StringArray members {}; // ids of the section's cells except its dice cell, in placing order
    juce::String diceId {}; // empty when the section has no dice cell
};

/** A placed cell. Row items carry the row's kind and the item's kind as subtype; every other
    cell has kind 3. */
struct LayoutCell
{
    juce::String id {};
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    int kind = 0;
    int subtype = 0;
    int colourIndex = -1; // section colour index, -1 = none

    juce::Rectangle<float> bounds() const { return { x, y, w, h }; }
};

/** The pill over a column of a section. */
struct ColumnHeader
{
    juce::String id {};
    juce::String label {};
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f; // h is 16
    int colourIndex = 0; // never negative
    bool roundHeader = false;

    juce::Rectangle<float> bounds() const { return { x, y, w, h }; }
};

/** A caption above a control. */
struct LayoutLabel
{
    juce::String text {};
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f; // h is 14

    juce::Rectangle<float> bounds() const { return { x, y, w, h }; }
};

/** A solved layout in design units, in the editor's coordinates. Made once by computeLayout,
    moved into the editor that keeps it for its whole life and only read afterwards (message
    thread). A moved-from Result is empty, its size included. */
struct Result
{
    int width = 0; // a multiple of 8
    int height = 0; // a multiple of 8
    std::vector<LayoutSection> sections {};
    std::vector<LayoutCell> cells {};
    juce::StringArray warnings {}; // shown and logged nowhere
    std::vector<ColumnHeader> columnHeaders {};
    std::vector<LayoutLabel> labels {};

    Result() = default;
    Result (const Result&) = default;
    Result& operator= (const Result&) = default;
    Result (Result&& other) noexcept;
    Result& operator= (Result&& other) noexcept;

    /** The first cell with the id, or null. */
    const LayoutCell* findCell (const juce::String& id) const;

    /** The section with the id, or null. */
    const LayoutSection* findSection (const juce::String& id) const;
};
} // namespace qm::layout
