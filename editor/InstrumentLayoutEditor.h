#pragma once

#include "editor/EditorBase.h"
#include "kit/ChoiceButtons.h"
#include "kit/HelpText.h"
#include "kit/Knob.h"
#include "layout/Editor.h"
#include "layout/Result.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ambient
{
/** The editor base driven by a solved layout. It keeps the Result for its whole life, creates
    the parameter controls (knobs and choice rows) that it owns, registers components owned by
    the derived editor (bars, views), and on every resize gives each of them the scaled rectangle
    of its layout cell. It paints the layout's panels, titles and captions under the controls.

    A derived editor describes its layout, adds its content with addKnob, addChoiceButtons and
    addExtraComponent, then calls initialiseLayout with getLayout(). Message thread only. */
class InstrumentLayoutEditor : public EditorBase,
                               public qm::layout::Editor
{
public:
    /** The help table must outlive the editor (it is static data of the derived editor). */
    InstrumentLayoutEditor (BaseProcessor& processor, qm::layout::Result layout, const qm::HelpTable* helpTable);
    ~InstrumentLayoutEditor() override;

    /** A knob for a parameter on a cell (an empty cell id names the cell like the parameter), in
        size class 0 (large), 1 (medium) or 2 (small); any other class draws with the large
        metrics. */
    Knob& addKnob (const juce::String& parameterId, const juce::String& label, int sizeClass, const juce::String& cellId);

    /** A row of choice buttons bound to a parameter, on a cell (empty: named like the parameter). */
    qm::ChoiceButtons& addChoiceButtons (const juce::String& parameterId, const juce::StringArray& labels, const juce::String& cellId);

    /** Places a component owned elsewhere on a cell; it must outlive this editor's layout calls. */
    void addExtraComponent (juce::Component& component, const juce::String& cellId);

    void layoutContent (juce::Rectangle<int> contentArea) override;
    void paintContent (juce::Graphics& g, juce::Rectangle<int> contentArea) override;

    /** Whether a column header is drawn lit: headers without a parameter always are; a mapped one
        while its parameter's plain value exceeds 0.5. */
    bool isHeaderLit (const juce::String& headerId) const;

    const qm::layout::Result& getLayout() const override { return layout; }

    /** Called at the end of every content layout with the editor's scale. */
    virtual void contentScaleChanged (float scale);

protected:
    /** Column header id to the parameter that lights it. */
    std::map<juce::String, juce::String> headerParameters;

private:
    BaseProcessor& instrument;
    qm::layout::Result layout;
    const qm::HelpTable* helpTable;
    std::vector<std::pair<juce::String, std::unique_ptr<juce::Component>>> parameterControls;
    std::vector<std::pair<juce::String, juce::Component*>> extraComponents;

    juce::String helpTextFor (const juce::String& parameterId) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentLayoutEditor)
};
} // namespace ambient
