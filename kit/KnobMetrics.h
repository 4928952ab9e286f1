#pragma once

namespace qm
{
/** The geometry of one knob size class, in design pixels of an unscaled layout cell. The knob
    widget lays itself out by it, the knob drawing snaps its thin lines with `diameter`, and the
    layout solver sizes knob rows and cells with the same numbers. */
struct KnobMetrics
{
    float diameter; // side of the square the knob is drawn in
    float cellWidth; // width of one knob's layout cell; a knob widget's scale is width / cellWidth
    float cellHeight; // height of one knob's layout cell (and of a knob row)
    float knobTop; // y of the knob square inside the cell
    float labelY; // y of the name line
    float labelHeight; // height of the name line
    float valueY; // y of the value line
    float valueHeight; // height of the value line
};

/** Size class 1 is medium, 2 small; every other value (negative ones too) is large. */
KnobMetrics knobMetrics (int sizeClass);
} // namespace qm
