// Measuring and placing of bands, stacks, sections and rows.
#include "layout/LayoutMetrics.h"
#include "layout/Solver.h"
#include "layout/SolverGeometry.h"

#include "kit/Typefaces.h"

#include <algorithm>
#include <cmath>

namespace qm::layout
{
namespace
{
constexpr float childGap = 8.0f; // between band children and stack children
constexpr float sectionChrome = 36.0f; // title band plus bottom padding
constexpr float headerViewHeight = 48.0f;
constexpr float columnHeaderBand = 20.0f;
constexpr float captionHeight = 14.0f;
// Slack of exactly 48 units stays silent; only more than that draws a warning.
constexpr float allowedSlack = 48.01f; // more vertical room than this is worth a warning
constexpr float diceSide = 18.0f;
constexpr float titleBandInset = 3.0f;
constexpr float titleControlHeight = 20.0f;
constexpr float headerTextHeight = 10.5f;
constexpr int viewSubtype = 4, columnLabelSubtype = 7, buttonSubtype = 3, toggleSubtype = 9;

bool fillsCell (int itemKind) { return itemKind == 0 || itemKind == 12; }

// Total spans times one span width: items of 1, 2 and 1 spans give four span widths.
float rowWidth (const LayoutRow& row)
{
    int spans = 0;
    for (const auto& item : row.items)
        spans += item.span;
    return static_cast<float> (spans) * spanWidth (row.sizeClass);
}

float headerTextWidth (const juce::String& text)
{
    return qm::textWidth (qm::makeFont (qm::bodyTypeface(), headerTextHeight, juce::Font::plain), text);
}

void addCell (Result& result, const juce::String& id, juce::Rectangle<float> r, int kind, int subtype, int colour)
{
    result.cells.push_back ({ id, r.getX(), r.getY(), r.getWidth(), r.getHeight(), kind, subtype, colour });
}

void measureSection (LayoutNode& node)
{
    // The section's fixed height before any rows: 36, or 84 with a header view.
    const auto top = sectionChrome + (node.headerView.isNotEmpty() ? headerViewHeight : 0.0f);

    if (node.columns.empty())
    {
        float widest = 0.0f, height = top;
        for (const auto& row : node.rows)
        {
            widest = std::max (widest, rowWidth (row));
            height += rowHeight (row.kind);
        }
        // A widest row of 300 gives a section 324 wide, with the padding counted on both sides.
        node.measuredWidth = 2.0f * sectionPadding + widest;
        node.measuredHeight = height;
        return;
    }

    float widest = 0.0f;
    for (const auto& column : node.columns)
        for (const auto& row : column.rows)
            widest = std::max (widest, rowWidth (row));

    // Only the first column's rows decide the height; the others are expected to match it.
    float height = top + columnHeaderBand;
    for (const auto& row : node.columns.front().rows)
        height += compactRowHeight (row.kind);

    // Every column takes the widest row of any column, so three columns whose widest row is 200
    // measure 600 plus 24 of padding.
    node.columnWidth = widest;
    node.measuredWidth = widest * static_cast<float> (node.columns.size()) + 2.0f * sectionPadding;
    node.measuredHeight = height;
}

void layoutBand (Result& result, const LayoutNode& node, juce::Rectangle<float> area)
{
    if (node.children.empty())
        return;

    // When any child holds a flexible node at any depth, only those children share the slack;
    // otherwise every child shares it.
    const auto flex = std::any_of (node.children.begin(), node.children.end(), [] (const LayoutNode& child) { return hasFlexible (child); });
    const auto shares = [flex] (const LayoutNode& child) { return ! flex || hasFlexible (child); };

    float total = 0.0f;
    size_t last = 0;
    // total sums the sharing children's widths, and last marks the final sharing child, which
    // takes the remainder.
    for (size_t i = 0; i < node.children.size(); ++i)
        if (shares (node.children[i]))
        {
            total += node.children[i].measuredWidth;
            last = i;
        }

    // The node's measured width already includes the gaps, so this is exactly the width to hand
    // out or take away.
    const auto slack = area.getWidth() - node.measuredWidth; // negative squeezes the sharing children
    float given = 0.0f, x = area.getX();

    for (size_t i = 0; i < node.children.size(); ++i)
    {
        const auto& child = node.children[i];
        float extra = 0.0f;
        if (i == last && shares (child))
            extra = slack - given;
        else if (shares (child) && total > 0.0f) // sharing children all 0 wide: the last takes it all
            extra = std::nearbyint (slack * child.measuredWidth / total); // halves to even
        given += extra;

        layoutNode (result, child, { x, area.getY(), child.measuredWidth + extra, area.getHeight() });
        x += child.measuredWidth + extra + childGap;
    }
}

void layoutStack (Result& result, const LayoutNode& node, juce::Rectangle<float> area)
{
    if (node.children.empty())
        return;

    const auto n = node.children.size();
    const auto slack = area.getHeight() - node.measuredHeight;
    float given = 0.0f, y = area.getY();

    for (size_t i = 0; i < n; ++i)
    {
        const auto& child = node.children[i];
        // A stack ignores flexibility: each child gets slack / n rounded half up and the last gets
        // the remainder, so a slack of 10 over three children gives 3, 3 and 4.
        const auto extra = i + 1 == n ? slack - given : std::floor (slack / static_cast<float> (n) + 0.5f);
        given += extra;

        layoutNode (result, child, { area.getX(), y, area.getWidth(), child.measuredHeight + extra });
        y += child.measuredHeight + extra + childGap;
    }
}

void layoutColumns (Result& result, const LayoutNode& node, float x, float top, float w, float d)
{
    // Columns split the section's actual inner width evenly, so any width the band added to the
    // section reaches every column.
    const auto colWidth = (w - 2.0f * sectionPadding) / static_cast<float> (node.columns.size());

    for (size_t j = 0; j < node.columns.size(); ++j)
    {
        const auto& column = node.columns[j];
        const auto cx = x + sectionPadding + static_cast<float> (j) * colWidth;
        const auto colour = column.colourIndex >= 0 ? column.colourIndex : static_cast<int> (j);

        float extrasWidth = 0.0f;
        for (const auto& extra : column.extras)
            extrasWidth += static_cast<float> (extra.size) + 2.0f;

        // The label sits 4 units in from each side of its column and 2 below the band top, 16 high
        // in the 20-unit header band, and gives up each extra's size plus 2 units.
        const juce::Rectangle<float> label { cx + 4.0f, top + 2.0f, colWidth - 8.0f - extrasWidth, 16.0f };
        addCell (result, column.id, label, utilityKind, columnLabelSubtype, -1);
        result.columnHeaders.push_back ({ column.id, column.label, label.getX(), label.getY(), label.getWidth(), label.getHeight(), colour, column.roundHeader });

        auto ex = label.getRight() + 2.0f;
        for (const auto& extra : column.extras)
        {
            const auto size = static_cast<float> (extra.size);
            // Each extra square is centred vertically in the header band: a size of 14 sits 3
            // units down.
            addCell (result, extra.id, { ex, top + (columnHeaderBand - size) / 2.0f, size, size }, utilityKind, buttonSubtype, -1);
            ex += size + 2.0f;
        }

        // Rows use the d derived from the first column, so every column spreads its rows by the
        // same per-row gap, half of it above the first row.
        auto y = top + columnHeaderBand + d / 2.0f;
        for (const auto& row : column.rows)
        {
            layoutRow (result, row, cx, y, colWidth, true, colour);
            y += compactRowHeight (row.kind) + d;
        }
    }
}

void layoutTitleBand (Result& result, const LayoutNode& node, LayoutSection& section, juce::Rectangle<float> area)
{
    const auto y = area.getY() + titleBandInset;
    auto r = area.getRight() - sectionPadding;

    if (node.dice)
    {
        r -= diceSide;
        section.diceId = node.id + "$dice";
        // Controls are placed right to left from the padded right edge; the dice square sits flush
        // with it and leaves 4 units, so an area ending at 500 puts the dice at 470 and continues
        // from 466.
        addCell (result, section.diceId, { r, y, diceSide, diceSide }, utilityKind, buttonSubtype, -1);
        r -= 4.0f;
    }

    if (node.headerChoice.has_value())
    {
        float width = 0.0f;
        for (const auto& label : node.headerChoice->labels)
            width += std::max (headerTextWidth (label) + 24.0f, 16.0f);
        r -= width;
        addCell (result, node.headerChoice->id, { r, y, width, titleControlHeight }, utilityKind, toggleSubtype, -1);
        r -= 3.0f;
    }

    // Buttons are walked from last to first so they read left to right in spec order, with 3 units
    // between them and none left of the first.
    for (auto i = node.headerButtons.size(); i-- > 0;)
    {
        const auto& button = node.headerButtons[i];
        const auto width = headerTextWidth (button.label) + 14.0f;
        r -= width;
        addCell (result, button.id, { r, y, width, titleControlHeight }, utilityKind, button.toggle ? toggleSubtype : buttonSubtype, -1);
        if (i > 0)
            r -= 3.0f;
    }
}

void layoutSection (Result& result, const LayoutNode& node, juce::Rectangle<float> area)
{
    const auto sectionIndex = result.sections.size();
    // The section is recorded before its contents so that every cell added from firstCell on can
    // be gathered as a member below.
    result.sections.push_back ({ node.id, node.title, area, node.measuredHeight, {}, {} });
    const auto firstCell = result.cells.size();

    const auto slack = area.getHeight() - node.measuredHeight;
    if (slack > allowedSlack)
        result.warnings.add (node.id + ": vertical slack >" + formatGeneral (48));

    const auto& firstRows = node.columns.empty() ? node.rows : node.columns.front().rows;
    const auto rows = static_cast<float> (firstRows.size());
    // Negative slack is clamped to 0, so the rows of an overfull section pack together; 30 units
    // of slack over three rows gives d = 10, 5 above and 5 below each row.
    const auto d = rows > 0.0f ? std::max (slack, 0.0f) / rows : 0.0f;

    const auto x = area.getX(), w = area.getWidth();
    // Rows start below the 24-unit title band; the other 12 of the 36 measured chrome units remain
    // as bottom padding.
    auto top = area.getY() + titleBand;
    if (node.headerView.isNotEmpty())
    {
        addCell (result, node.headerView, { x + sectionPadding, top, w - 2.0f * sectionPadding, headerViewHeight }, utilityKind, viewSubtype, -1);
        top += headerViewHeight;
    }

    if (node.columns.empty())
    {
        // Each row gets an equal share of the slack, half above it and half below.
        for (const auto& row : node.rows)
        {
            layoutRow (result, row, x + sectionPadding, top + d / 2.0f, w - 2.0f * sectionPadding, false, -1);
            top += rowHeight (row.kind) + d;
        }
    }
    else
    {
        layoutColumns (result, node, x, top, w, d);
    }

    // Fetched by index only now; layoutTitleBand appends cells, not sections, so this reference
    // stays valid while it fills in diceId.
    auto& section = result.sections[sectionIndex];
    layoutTitleBand (result, node, section, area);

    // Members are every cell placed for this section, in placement order, except the dice cell.
    for (auto i = firstCell; i < result.cells.size(); ++i)
        if (section.diceId.isEmpty() || result.cells[i].id != section.diceId)
            section.members.add (result.cells[i].id);
}
} // namespace

// Children are measured first so a band or stack can add up their sizes; a section measures from
// its own rows instead.
void measureNode (LayoutNode& node)
{
    for (auto& child : node.children)
        measureNode (child);

    if (node.type == NodeType::section)
    {
        measureSection (node);
        return;
    }

    // A band adds widths and takes the tallest child, a stack adds heights and takes the widest:
    // children 300 and 200 wide make a band 508 wide.
    const auto gaps = childGap * static_cast<float> (std::max<int> (static_cast<int> (node.children.size()) - 1, 0));
    float sum = 0.0f, largest = 0.0f;
    const auto isBand = node.type == NodeType::band;

    for (const auto& child : node.children)
    {
        sum += isBand ? child.measuredWidth : child.measuredHeight;
        largest = std::max (largest, isBand ? child.measuredHeight : child.measuredWidth);
    }

    node.measuredWidth = isBand ? sum + gaps : largest;
    node.measuredHeight = isBand ? largest : sum + gaps;
}

bool hasFlexible (const LayoutNode& node)
{
    return node.flexible || std::any_of (node.children.begin(), node.children.end(), [] (const LayoutNode& child) {
               return hasFlexible (child);
           });
}

void layoutNode (Result& result, const LayoutNode& node, juce::Rectangle<float> area)
{
    // Any type other than section and band lays out as a stack, as it measures.
    if (node.type == NodeType::section)
        layoutSection (result, node, area);
    else if (node.type == NodeType::band)
        layoutBand (result, node, area);
    else
        layoutStack (result, node, area);
}

void layoutRow (Result& result, const LayoutRow& row, float x, float y, float availableWidth, bool compact, int colourIndex)
{
    const auto unit = spanWidth (row.sizeClass);
    int spans = 0;
    for (const auto& item : row.items)
        spans += item.span;

    const auto stretches = row.kind == RowKind::controlStrip;
    // The room left after every item's span width; a strip spreads it over its items, while other
    // rows split it to either side.
    const auto slack = availableWidth - static_cast<float> (spans) * unit;
    const auto u = compact ? compactRowHeight (row.kind) : rowHeight (row.kind);
    const auto knob = rowKnob (row.kind);
    auto cx = stretches ? x : x + slack / 2.0f; // centred rows may start left of x

    for (const auto& item : row.items)
    {
        const auto span = static_cast<float> (item.span);
        auto w = span * unit;
        if (stretches && spans != 0) // a strip of zero spans has nothing to stretch
            w += span * slack / static_cast<float> (spans);

        const auto fills = fillsCell (item.kind);
        // Controls that do not fill the cell are centred vertically within the row height u.
        const auto ch = fills ? u : (item.kind == 1 ? 26.0f : 24.0f);
        juce::Rectangle<float> control = fills ? juce::Rectangle<float> { cx, y, w, u }
                                               : juce::Rectangle<float> { cx + 4.0f, y + (u - ch) / 2.0f, w - 8.0f, ch };

        // A knob-aligned control is centred on the height of the knob's centre rather than on the
        // row's middle.
        if (item.knobAligned && item.kind != 0)
            control.setY (y + knob.top + knob.diameter / 2.0f - ch / 2.0f);

        if (item.caption.isNotEmpty())
        {
            // Without knob alignment the control drops to the row's bottom so the 14-unit caption
            // fits above it.
            if (! item.knobAligned)
                control.setY (y + u - ch); // the control sits at the bottom, under its caption

            auto captionY = control.getY() - captionHeight;
            // A knob-aligned caption that would rise above the row's top goes to the knob's
            // caption line instead.
            if (item.knobAligned && captionY < y)
                captionY = y + knob.captionLine;
            result.labels.push_back ({ item.caption, cx, captionY, w, captionHeight });
        }

        addCell (result, item.id, control, row.kind, item.kind, colourIndex);
        cx += w; // items touch: no gaps
    }
}
} // namespace qm::layout
