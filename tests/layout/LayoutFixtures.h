#pragma once

#include "layout/Solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

// Small builders for layout descriptions written in tests, and checks of placed rectangles.
namespace layouttest
{
using namespace qm::layout;

/** A row of knob items (span 1, item kind 0) with the given ids. */
inline LayoutRow knobRow (int rowKind, int sizeClass, std::initializer_list<const char*> ids)
{
    LayoutRow row { rowKind, {}, sizeClass };
    for (const auto* id : ids)
        row.items.push_back ({ id });
    return row;
}

/** A section of `knobs` small knobs in one row: 24 + 64 x knobs wide and 112 high. */
inline LayoutNode smallSection (const juce::String& id, int knobs, bool flexible = false)
{
    LayoutRow row { RowKind::smallKnobs, {}, 2 };
    for (int i = 0; i < knobs; ++i)
        row.items.push_back ({ id + juce::String (i) });
    LayoutNode node (id, id, { row });
    node.flexible = flexible;
    return node;
}

inline LayoutNode stackOf (std::vector<LayoutNode> children)
{
    LayoutNode node (std::move (children));
    node.type = NodeType::stack;
    return node;
}

struct Rect
{
    float x, y, w, h;
};

inline std::ostream& operator<< (std::ostream& s, const Rect& r)
{
    return s << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

inline ::testing::AssertionResult near (juce::Rectangle<float> actual, Rect expected, float tolerance = 1.0e-3f)
{
    const auto ok = std::abs (actual.getX() - expected.x) <= tolerance && std::abs (actual.getY() - expected.y) <= tolerance
                    && std::abs (actual.getWidth() - expected.w) <= tolerance
                    && std::abs (actual.getHeight() - expected.h) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Rect { actual.getX(), actual.getY(), actual.getWidth(), actual.getHeight() }
                                         << ", expected " << expected;
}

/** The first cell with the id; fails the test and returns an empty rectangle when there is none. */
inline juce::Rectangle<float> cell (const Result& result, const juce::String& id)
{
    if (const auto* c = result.findCell (id))
        return c->bounds();
    ADD_FAILURE() << "no cell " << id;
    return {};
}

inline juce::Rectangle<float> section (const Result& result, const juce::String& id)
{
    if (const auto* s = result.findSection (id))
        return s->bounds;
    ADD_FAILURE() << "no section " << id;
    return {};
}

inline bool hasNaN (const Result& result)
{
    for (const auto& c : result.cells)
        if (std::isnan (c.x) || std::isnan (c.y) || std::isnan (c.w) || std::isnan (c.h))
            return true;
    for (const auto& s : result.sections)
        if (std::isnan (s.bounds.getX()) || std::isnan (s.bounds.getWidth()))
            return true;
    return false;
}

inline std::vector<std::string> cellIds (const Result& result)
{
    std::vector<std::string> ids;
    for (const auto& c : result.cells)
        ids.push_back (c.id.toStdString());
    return ids;
}

inline std::vector<std::string> strings (const juce::StringArray& array)
{
    std::vector<std::string> out;
    for (const auto& s : array)
        out.push_back (s.toStdString());
    return out;
}
} // namespace layouttest
