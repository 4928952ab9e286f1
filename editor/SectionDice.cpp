/*
 * Creates and runs the per-section dice buttons of a solved layout. attach stores the root, the
 * layout, the filter and the callback. It makes a button for each section that has a dice id and
 * either an override or at least one control that passes the filter. A click without an override
 * goes to rollSection, which collects only the controls visible at that moment and hands their ids
 * to the owner's callback. collect walks the component tree depth-first from the root and keeps
 * the ids of tagged controls whose cell belongs to the section.
 */
#include "editor/SectionDice.h"

#include "kit/HelpBar.h"

namespace qm
{
namespace
{
const juce::Identifier parameterIdProperty { "qmParameterID" };
const juce::Identifier parameterIdsProperty { "qmParameterIDs" };
const juce::Identifier layoutCellProperty { "qmLayoutCell" };
constexpr const char* defaultDiceHelp = "Randomize only this section, by the Random amount; undo restores it";

/** The parameter ids a component stands for: its own id, then the ids of a multi-parameter view. */
juce::StringArray parameterIdsOf (const juce::Component& c)
{
    juce::StringArray ids;
    const auto& properties = c.getProperties();

    // When a control carries both properties its own id comes first, so it becomes ids[0] and
    // stands in as the cell when no explicit cell is set.
    if (properties.contains (parameterIdProperty))
        ids.add (properties[parameterIdProperty].toString());

    if (properties.contains (parameterIdsProperty))
        if (const auto* array = properties[parameterIdsProperty].getArray())
            for (const auto& id : *array)
                ids.add (id.toString());

    return ids;
}
} // namespace

SectionDice::~SectionDice()
{
    buttons.clear(); // removes them from the root before it goes
}

void SectionDice::attach (juce::Component& rootComponent, const layout::Result& result, Filter parameterFilter, DiceAction diceAction, std::map<juce::String, Override> overrides)
{
    buttons.clear();
    root = &rootComponent;
    layout = &result;
    filter = std::move (parameterFilter); // collect below needs it
    onDice = std::move (diceAction);

    for (const auto& section : result.sections)
    {
        if (section.diceId.isEmpty())
            continue;

        const auto override = overrides.find (section.id);
        const bool hasOverride = override != overrides.end();

        // This check counts hidden controls too (visibleOnly false). A section whose controls are
        // all hidden now still gets a button, but its click then finds no ids and does nothing.
        if (! hasOverride && collect (section.id, false).isEmpty())
            continue;

        auto button = std::make_unique<IconButton> (section.diceId, IconKind::dice);
        setHelp (*button, "Random " + section.title, hasOverride ? override->second.helpText : juce::String (defaultDiceHelp));

        if (hasOverride)
            button->onClick = override->second.action;
        else
            button->onClick = [this, id = section.id] { rollSection (id); };

        root->addAndMakeVisible (*button);
        buttons.emplace_back (section.diceId, std::move (button));
    }
}

void SectionDice::rollSection (const juce::String& sectionId) const
{
    const auto ids = collect (sectionId, true);
    // An empty id list or an empty callback makes the click a no-op.
    if (! ids.isEmpty() && onDice)
        onDice (sectionId, ids);
}

juce::StringArray SectionDice::collect (const juce::String& sectionId, bool visibleOnly) const
{
    juce::StringArray found;
    // Before any attach there is no root or layout, so the result is empty.
    if (root == nullptr || layout == nullptr)
        return found;

    // Sections may share an id: the last one counts.
    const juce::StringArray* members = nullptr;
    for (const auto& section : layout->sections)
        if (section.id == sectionId)
            members = &section.members;

    if (members == nullptr)
        return found;

    // The walk needs a std::function so the lambda can call itself for each child.
    const std::function<void (const juce::Component&)> visit = [&] (const juce::Component& parent) {
        for (const auto* child : parent.getChildren())
        {
            if (visibleOnly && ! child->isVisible())
                continue; // and everything below it

            if (const auto ids = parameterIdsOf (*child); ! ids.isEmpty())
            {
                const auto& properties = child->getProperties();
                // A control without a layout cell is placed by its first parameter id. For
                // example, a view tagged with position and length and no cell counts as cell
                // "position".
                const auto cell = properties.contains (layoutCellProperty) ? properties[layoutCellProperty].toString() : ids[0];

                if (members->contains (cell))
                    for (const auto& id : ids)
                        if ((! filter || filter (id)) && ! found.contains (id))
                            found.add (id);
            }

            // The walk also descends below tagged controls, so tagged children of a tagged control
            // are collected as well.
            visit (*child);
        }
    };

    visit (*root);
    return found;
}

IconButton* SectionDice::findButton (const juce::String& diceId) const
{
    for (const auto& [id, button] : buttons)
        if (id == diceId)
            return button.get();
    return nullptr;
}
} // namespace qm
