// The editor's size and its top strips: source bar, workspace, then the bands.
#include "layout/LayoutMetrics.h"
#include "layout/Solver.h"
#include "layout/SolverGeometry.h"

#include <algorithm>
#include <cmath>

namespace qm::layout
{
namespace
{
constexpr float margin = 12.0f;
constexpr float stripGap = 8.0f; // between the stacked strips, and between the workspace's side-by-side areas
constexpr float sourceItemGap = 4.0f;
constexpr float sourceBarPadding = 16.0f; // 8 inside the strip at each end
constexpr float sourceBarHeight = 40.0f;
constexpr float firstStripY = 48.0f; // the 36-unit editor header and a margin
constexpr float chromeHeight = 86.0f; // 48 above the first strip, 12 + the 26-unit help bar below
constexpr float allowedImbalance = 48.0f;
constexpr int stripSubtype = 4;

// Gaps between n items: 3 items give 2, and an empty list gives 0 rather than -1.
int countGaps (size_t n) { return std::max (static_cast<int> (n) - 1, 0); }

// Rounds up to the next multiple of 8: 209.5 gives ceil(26.1875) = 27, which is 216; an exact
// multiple such as 216 stays unchanged.
int roundUpTo8 (float v) { return 8 * static_cast<int> (std::ceil (v * 0.125f)); }

void addUtilityCell (Result& result, const juce::String& id, float x, float y, float w, float h, int subtype)
{
    result.cells.push_back ({ id, x, y, w, h, utilityKind, subtype, -1 });
}

// Estimated advance of one title character as a fraction of the font size. Capitals and digits
// count as wide, the listed punctuation and thin letters as narrow, and everything else as
// average.
float titleCharacterWidth (juce::juce_wchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return 0.66f;
    static const juce::String narrow { " il.,:;'|!" };
    if (narrow.containsChar (c))
        return 0.3f;
    return 0.54f;
}

void warnUnbalancedBands (Result& result, const std::vector<LayoutNode>& bands)
{
    for (const auto& band : bands)
    {
        if (band.type != NodeType::band)
            continue;
        // A child counts as unbalanced when its band is more than 48 units taller than it, so the
        // child leaves a visible hole beside its siblings.
        for (const auto& child : band.children)
            if (band.measuredHeight - child.measuredHeight > allowedImbalance)
                result.warnings.add ("Unbalanced band: " + child.id + " " + formatGeneral (child.measuredHeight)
                                     + " of " + formatGeneral (band.measuredHeight));
    }
}

void layoutSourceBar (Result& result, const LayoutSpec& spec, float width)
{
    addUtilityCell (result, "$source", margin, firstStripY, width - 2.0f * margin, sourceBarHeight, stripSubtype);

    // Fixed widths plus the gaps are taken first, and items with no width of their own split what
    // remains equally.
    float fixed = sourceItemGap * static_cast<float> (countGaps (spec.sourceItems.size()));
    int sharing = 0;
    for (const auto& item : spec.sourceItems)
    {
        if (item.width > 0.0f)
            fixed += item.width;
        else
            ++sharing;
    }

    // With no sharing item the divisor is 1, not 0, so no division by zero occurs.
    const auto share = (width - 2.0f * margin - sourceBarPadding - fixed) / static_cast<float> (std::max (sharing, 1));
    // Items start 8 units inside the strip, which is half of the padding.
    auto x = margin + sourceBarPadding / 2.0f;
    for (const auto& item : spec.sourceItems)
    {
        const auto w = item.width > 0.0f ? item.width : share;
        // A gap item advances x by its width and gap but adds no cell.
        if (item.kind != SourceItemKind::gap)
        {
            // Controls are centred vertically in the 40-unit bar: a 16-high swatch sits at y + 12
            // and a 24-high item at y + 8.
            const auto h = item.kind == SourceItemKind::swatch ? 16.0f : 24.0f;
            addUtilityCell (result, item.id, x, firstStripY + (sourceBarHeight - h) / 2.0f, w, h, item.kind);
        }
        x += w + sourceItemGap;
    }
}

// The strip takes the height's rounding slack, so the bands below keep their natural heights.
void layoutWorkspace (Result& result, const LayoutSpec& spec, float width, float y, float height)
{
    addUtilityCell (result, "$work", margin, y, width - 2.0f * margin, height, stripSubtype);

    float fixed = stripGap * static_cast<float> (countGaps (spec.workParts.size()));
    int sharing = 0;
    for (const auto& part : spec.workParts)
    {
        // A square part is as wide as the strip is high, so the slack added to the height widens
        // it too.
        if (part.square)
            fixed += height;
        else if (part.width > 0.0f)
            fixed += part.width;
        else
            ++sharing;
    }

    const auto share = (width - 2.0f * margin - fixed) / static_cast<float> (std::max (sharing, 1));
    auto x = margin;
    for (const auto& part : spec.workParts)
    {
        const auto w = part.square ? height : (part.width > 0.0f ? part.width : share);
        addUtilityCell (result, part.id, x, y, w, height, stripSubtype);

        if (part.split >= 1)
        {
            const auto n = static_cast<float> (part.split);
            // Splits the part into n stacked cells with 4-unit gaps: a height of 100 split 3 ways
            // gives cells (100 − 8) / 3 ≈ 30.67 high, at offsets 0, 34.67 and 69.33.
            const auto c = (height - 4.0f * (n - 1.0f)) / n;
            for (int j = 0; j < part.split; ++j)
                addUtilityCell (result, part.id + "/" + juce::String (j), x, y + static_cast<float> (j) * (c + 4.0f), w, c, stripSubtype);
        }
        x += w + stripGap;
    }

    // The parts are still placed, so sharing parts get a negative width and later parts run past
    // the strip.
    if (fixed > width - 2.0f * margin)
        result.warnings.add ("Workspace narrower than its fixed parts");
}
} // namespace

float headerWidthEstimate (const LayoutSpec& spec)
{
    float sum = 0.0f;
    for (const auto c : spec.title.toUpperCase())
        sum += titleCharacterWidth (c);

    // Scales the summed character fractions to a 13-unit font with 8% spacing, then adds 46 units
    // of fixed chrome around the title.
    const auto titleWidth = sum * 13.0f * 1.08f + 12.0f + 6.0f + 28.0f;
    return (spec.wideHeaderLeft ? 198.0f : 120.0f) + titleWidth + 8.0f + 8.0f + (spec.wideHeaderRight ? 190.0f : 40.0f);
}

Result computeLayout (LayoutSpec spec)
{
    Result result;

    // A non-empty item list overrides any given sourceBarWidth. Sharing items count at their
    // minWidth, and the sum is rounded up to whole units.
    if (! spec.sourceItems.empty())
    {
        float sum = sourceBarPadding + sourceItemGap * static_cast<float> (countGaps (spec.sourceItems.size()));
        for (const auto& item : spec.sourceItems)
            sum += item.width > 0.0f ? item.width : static_cast<float> (item.minWidth);
        spec.sourceBarWidth = static_cast<int> (std::ceil (sum));
    }
    const auto hasSourceBar = spec.sourceBarWidth != 0;
    const auto sourceBarWidth = static_cast<float> (spec.sourceBarWidth);

    float sumH = 0.0f, maxW = 0.0f;
    for (auto& band : spec.bands)
    {
        // Bands must be measured before the width and height below can be read, and before
        // layoutNode uses the measurements.
        measureNode (band);
        sumH += band.measuredHeight;
        maxW = std::max (maxW, band.measuredWidth);
    }
    warnUnbalancedBands (result, spec.bands);

    const auto headerWidth = headerWidthEstimate (spec);
    // In effect this is the largest of the source bar plus margins, the widest band plus margins,
    // and the header width. For example, a header of 500 with bands 400 wide and no source bar
    // gives 500, rounded up to 504.
    const auto v = headerWidth > maxW + 2.0f * margin ? std::max (sourceBarWidth + 2.0f * margin, headerWidth)
                                                      : std::max (sourceBarWidth + 2.0f * margin, maxW + 2.0f * margin);
    result.width = roundUpTo8 (v);

    // Total height: the band heights and gaps between them, the fixed chrome, plus each optional
    // strip together with its gap.
    const auto e = stripGap * static_cast<float> (countGaps (spec.bands.size())) + sumH + chromeHeight
                   + (hasSourceBar ? sourceBarHeight + stripGap : 0.0f)
                   + (spec.workspaceHeight != 0 ? static_cast<float> (spec.workspaceHeight) + stripGap : 0.0f);
    result.height = roundUpTo8 (e);
    // Lies in [0, 8); it is handed to one strip so that the last band ends exactly on the rounded
    // height.
    const auto roundingSlack = static_cast<float> (result.height) - e;
    const auto width = static_cast<float> (result.width);

    auto y = firstStripY;
    if (hasSourceBar)
    {
        layoutSourceBar (result, spec, width);
        y += sourceBarHeight + stripGap;
    }

    if (spec.workspaceHeight != 0)
    {
        const auto height = static_cast<float> (spec.workspaceHeight) + roundingSlack;
        layoutWorkspace (result, spec, width, y, height);
        y += height + stripGap;
    }

    for (size_t i = 0; i < spec.bands.size(); ++i)
    {
        const auto& band = spec.bands[i];
        // Without a workspace, the first band absorbs the slack instead.
        const auto extra = i == 0 && spec.workspaceHeight == 0 ? roundingSlack : 0.0f;
        const auto height = band.measuredHeight + extra;
        // Every band spans the full width inside the margins, whatever its measured width.
        layoutNode (result, band, { margin, y, width - 2.0f * margin, height });
        y += height + stripGap;
    }

    return result;
}
} // namespace qm::layout
