#pragma once

#include "kit/IconButton.h"
#include "layout/Result.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qm
{
/** One dice button per section of a solved layout: a click randomises only the parameters whose
    controls sit in that section. Which parameters those are is decided at each click, from the
    controls that exist and are visible then: each control carries its parameter ids
    ("qmParameterID", "qmParameterIDs") and its layout cell ("qmLayoutCell") as component
    properties. What a dice does with the ids is the owner's callback.

    A plain object owned by the editor; the buttons are children of the root component and
    live until the next attach or until this object is destroyed. Message thread only. */
class SectionDice
{
public:
    using Filter = std::function<bool (const juce::String& parameterId)>;
    using DiceAction = std::function<void (const juce::String& sectionId, const juce::StringArray& parameterIds)>;

    /** A section's own help text and click action in place of the default roll. */
    struct Override
    {
        juce::String helpText;
        std::function<void()> action;
    };

    SectionDice() = default;
    ~SectionDice();

    /** Makes the buttons, replacing those of an earlier attach. The layout result must outlive
        this object (the editor keeps it). A section gets a button when it has a dice id and
        either an override or at least one control whose parameters pass the filter (an empty
        filter passes everything). */
    void attach (juce::Component& root, const layout::Result& layout, Filter filter, DiceAction onDice, std::map<juce::String, Override> overrides = {});

    /** The parameter ids of the controls in a section's cells, in the order the depth-first
        walk below the root first finds them, without repeats and only those the filter passes.
        With visibleOnly, a hidden component and everything below it is skipped. */
    juce::StringArray collect (const juce::String& sectionId, bool visibleOnly) const;

    bool isAttached() const noexcept { return root != nullptr; }

    /** The buttons with their dice (cell) ids, in creation order. */
    const std::vector<std::pair<juce::String, std::unique_ptr<IconButton>>>& getButtons() const noexcept { return buttons; }

    /** The button of a dice id, or null. */
    IconButton* findButton (const juce::String& diceId) const;

private:
    void rollSection (const juce::String& sectionId) const;

    juce::Component* root = nullptr;
    const layout::Result* layout = nullptr;
    Filter filter;
    DiceAction onDice;
    std::vector<std::pair<juce::String, std::unique_ptr<IconButton>>> buttons;

    JUCE_DECLARE_NON_COPYABLE (SectionDice)
};
} // namespace qm
