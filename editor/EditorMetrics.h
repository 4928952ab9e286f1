#pragma once

namespace ambient
{
/** The range an editor may be resized in, as scales of its design size: the base editor's resize
    limits and the generic grid's smallest and largest sizes come from the same two numbers. */
constexpr double minimumScale = 0.6, maximumScale = 2.5;

/** The design widths from which the header shows the subtitle and the maker's wordmark: the
    header paints them from these widths and its arrangement leaves room for them from the same. */
constexpr float subtitleFromWidth = 900.0f; // design units
constexpr float wordmarkFromWidth = 680.0f; // design units

/** A scaled length in whole pixels as the editors cut it: the fraction is dropped, not rounded. */
inline int truncated (float value) { return static_cast<int> (value); }
} // namespace ambient
