/*
 * Describes the instrument's editor as data. It holds the source bar items, a layout of five
 * sections in two bands over a workspace of two views, the help texts, and the plans the editor
 * walks to create its knobs and choice buttons. Parameter ids tie the tables together. Each knob
 * id in makeLayout's rows appears in knobPlan with the size class of its row, and every one of the
 * 21 control ids has a help text. The help table and both plans are function-local statics, built
 * on first call and returned by reference.
 */
#include "editor/QuillaneLayout.h"

namespace quillane
{
namespace
{
using namespace qm::layout;

// Each item gets only its id; the row's kind and size class are shared by all of them.
LayoutRow knobRow (int rowKind, int sizeClass, std::initializer_list<const char*> ids)
{
    LayoutRow row;
    row.kind = rowKind;
    row.sizeClass = sizeClass;
    for (const auto* id : ids)
        row.items.push_back (LayoutItem { id });
    return row;
}

// Every section is made with dice set; among the callers below only wind passes flexible as true.
LayoutNode section (const char* id, const char* title, std::vector<LayoutRow> rows, bool flexible = false)
{
    LayoutNode node (id, title, std::move (rows));
    node.flexible = flexible;
    node.dice = true;
    return node;
}
} // namespace

// Called both for the editor's source bar and for the layout spec. QuillaneEditor::onSourceCommand
// tests src-prev, src-next, src-dice, src-clear and src-load; any other clicked id, src-name
// included, opens the source menu.
std::vector<SourceItem> makeSourceItems()
{
    // The source's name is a combo box kind without choices, so it shows as a text button too.
    // minWidth only feeds the solver.
    return {
        { "src-prev", "<", SourceItemKind::stepButton, 24.0f, 60 },
        { "src-name", "Source", SourceItemKind::comboBox, 220.0f, 60 },
        { "src-next", ">", SourceItemKind::stepButton, 24.0f, 60 },
        { "src-dice", "dice", SourceItemKind::icon, 24.0f, 60 },
        { "src-clear", "close", SourceItemKind::icon, 24.0f, 60 },
        { "src-load", "Load", SourceItemKind::button, 64.0f, 60 },
        { "src-flex", "", SourceItemKind::gap, 0.0f, 8 },
    };
}

LayoutSpec makeLayout()
{
    LayoutRow choiceStrip;
    choiceStrip.kind = RowKind::controlStrip;
    choiceStrip.sizeClass = 2;
    // Item kind 5: a row of choice buttons, inset in its cell like every non-knob control.
    choiceStrip.items = { LayoutItem { "body", 2, 5, "Resonator" }, LayoutItem { "course", 3, 5, "Voicing" } };

    // Each knob row's kind and size class go together: large knobs with 0, medium with 1, small
    // with 2. The same numbers are used in knobPlan.
    auto strings = section ("strings", "Strings", { choiceStrip, knobRow (RowKind::largeKnobs, 0, { "decay", "bright", "bloom" }) });
    auto wind = section ("wind", "Wind", { knobRow (RowKind::mediumKnobs, 1, { "position", "length", "speed" }), knobRow (RowKind::mediumKnobs, 1, { "color", "noise", "zeph" }) }, true);
    auto memory = section ("memory", "Memory", { knobRow (RowKind::smallKnobs, 2, { "sympathy", "air" }) });
    auto play = section ("play", "Play", { knobRow (RowKind::smallKnobs, 2, { "release", "detune", "velsens", "tune" }) });
    auto output = section ("output", "Output", { knobRow (RowKind::smallKnobs, 2, { "tone", "space", "size", "volume" }) });

    LayoutSpec spec;
    spec.title = "Quillane";
    // The first band holds strings and wind; the second holds memory, play and output.
    spec.bands.push_back (LayoutNode (std::vector<LayoutNode> { std::move (strings), std::move (wind) }));
    spec.bands.push_back (LayoutNode (std::vector<LayoutNode> { std::move (memory), std::move (play), std::move (output) }));
    spec.wideHeaderLeft = true;
    spec.wideHeaderRight = true;
    spec.sourceBarWidth = 0; // the solver takes it from the items
    spec.workspaceHeight = 150;
    spec.sourceItems = makeSourceItems();
    // These names are the ones QuillaneEditor passes to addExtraComponent for its wind and strings
    // views.
    spec.workParts = { WorkPart { "wind-view", 0.0f, false, 0 }, WorkPart { "strings-view", 260.0f, false, 0 } };
    return spec;
}

const qm::HelpTable& helpTable()
{
    static const qm::HelpTable table {
        { "body", "String: all harmonics. Tube: odd harmonics, hollow. Bar: inharmonic, bell-like" },
        { "course", "Strings per note: Single, Unison (two detuned), Octave, Fifth (root, fifth, octave)" },
        { "decay", "How long the strings ring" },
        { "bright", "Brightness of the strings: low = dark and soft, high = bright" },
        { "bloom", "How slowly the strings open up when you play a note" },
        { "position", "Start of the wind loop in the sample" },
        { "length", "Length of the wind loop" },
        { "speed", "Playback speed of the wind (it does not change the pitch of the strings)" },
        { "color", "Low-pass on the wind: low excites only the lower harmonics" },
        { "noise", "Air noise added to the wind" },
        { "zeph", "Slow random swells of the wind" },
        { "sympathy", "Level of the six sympathetic strings that keep ringing on the last notes you played" },
        { "air", "Level of the dry wind in the output" },
        { "release", "How quickly the strings are damped after you let go" },
        { "detune", "Detune between the two strings of the Unison course" },
        { "velsens", "How much the note velocity changes how hard the wind blows on the string" },
        { "tune", "Transposition of the whole instrument" },
        { "tone", "Low-pass filter on the output" },
        { "space", "Amount of reverb" },
        { "size", "Size and length of the reverb" },
        { "volume", "Output level" },
    };
    return table;
}

// The editor adds one knob per entry, in this order, labelled by the parameter's own name cut to
// 32 characters.
const std::vector<KnobPlan>& knobPlan()
{
    static const std::vector<KnobPlan> plan {
        { "decay", 0 },
        { "bright", 0 },
        { "bloom", 0 },
        { "position", 1 },
        { "length", 1 },
        { "speed", 1 },
        { "color", 1 },
        { "noise", 1 },
        { "zeph", 1 },
        { "sympathy", 2 },
        { "air", 2 },
        { "release", 2 },
        { "detune", 2 },
        { "velsens", 2 },
        { "tune", 2 },
        { "tone", 2 },
        { "space", 2 },
        { "size", 2 },
        { "volume", 2 },
    };
    return plan;
}

const std::vector<ChoicePlan>& choicePlan()
{
    // Each list is handed with its id to addChoiceButtons. Body has three labels and course four,
    // the same names the help texts give.
    static const std::vector<ChoicePlan> plan {
        { "body", { "String", "Tube", "Bar" } },
        { "course", { "Single", "Unison", "Octave", "Fifth" } },
    };
    return plan;
}
} // namespace quillane
