#pragma once

#include "kit/HelpText.h"
#include "kit/SourceItem.h"
#include "layout/LayoutSpec.h"

#include <vector>

namespace quillane
{
/** What the instrument's editor shows and where: its layout description, its source bar items,
    the controls it makes per parameter and its help sentences. Plain data built on the message
    thread; the help table is made once and read-only after that. */

/** The seven source bar items, left to right: previous, the name (a button that opens the menu),
    next, dice, clear, load and the gap that takes the rest. */
std::vector<qm::layout::SourceItem> makeSourceItems();

/** Two bands of sections (strings and wind; memory, play and output), the source bar strip and
    the workspace with the wind view (the rest of the width) and the strings view (260 units).
    Solved, it gives the editor's design size of 752 x 632 units. */
qm::layout::LayoutSpec makeLayout();

/** The editor's help sentences, one per parameter id. */
const qm::HelpTable& helpTable();

/** One knob of the editor: its parameter (also its cell) and its size class (0 large, 1 medium,
    2 small). */
struct KnobPlan
{
    const char* parameterId;
    int sizeClass;
};

/** The knobs in the order the editor makes them. */
const std::vector<KnobPlan>& knobPlan();

/** The two rows of choice buttons, each a choice parameter with its button labels. */
struct ChoicePlan
{
    const char* parameterId;
    juce::StringArray labels;
};

const std::vector<ChoicePlan>& choicePlan();
} // namespace quillane
