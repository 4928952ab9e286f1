#pragma once

#include "editor/EditorBase.h"

#include <memory>
#include <vector>

namespace ambient
{
/** The framework's default editor: one control per ranged parameter, in parameter order, in a
    grid centred below the header (a knob for a continuous parameter, a toggle button for a
    switch, a labelled list for a choice). It stays in the editor base's full-width header
    arrangement and accepts no file drops. Message thread only. */
class GenericEditor : public EditorBase
{
public:
    explicit GenericEditor (BaseProcessor& processor);
    ~GenericEditor() override;

    void layoutContent (juce::Rectangle<int> contentArea) override;

    int getColumnCount() const noexcept { return columnCount; }
    int getRowCount() const noexcept { return rowCount; }
    const std::vector<std::unique_ptr<juce::Component>>& getControls() const noexcept { return controls; }

private:
    std::vector<std::unique_ptr<juce::Component>> controls;
    int columnCount = 1;
    int rowCount = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericEditor)
};
} // namespace ambient
