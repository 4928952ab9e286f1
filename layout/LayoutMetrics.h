#pragma once

namespace qm::layout
{
/** A section's padding inside its left and right edges, design units: rows are placed within it
    and the title is painted within it, so the two line up. */
constexpr float sectionPadding = 12.0f;

/** The band at a section's top that holds its title, design units: rows start below it and the
    title is painted centred in it. */
constexpr float titleBand = 24.0f;

/** The kind of every cell that is not a row item (see LayoutCell). */
constexpr int utilityKind = 3;
} // namespace qm::layout
