/*
 * Turns a list of source items into child controls, one per item, kept index-aligned with the
 * items so an id lookup finds its control by position. Each control's callback carries its item id
 * out through the owner's std::function members. resized lays the items left to right in height/40
 * units, giving fixed widths first and sharing the rest equally. The drag-and-drop overrides
 * toggle a hover outline and hand dropped files to the owner with the item under the drop.
 */
#include "kit/SourceBar.h"

#include "kit/ChoiceButtons.h"
#include "kit/HelpBar.h"
#include "kit/IconButton.h"
#include "kit/Painters.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <cmath>

namespace qm
{
namespace
{
// The kinds the bar tells apart; every other kind is a text button.
constexpr int comboKind = layout::SourceItemKind::comboBox;
constexpr int labelKind = layout::SourceItemKind::label;
constexpr int choiceKind = layout::SourceItemKind::choice;
constexpr int toggleChoiceKind = layout::SourceItemKind::independentChoice;
constexpr int swatchKind = layout::SourceItemKind::swatch;
constexpr int gapKind = layout::SourceItemKind::gap;
constexpr int iconKind = layout::SourceItemKind::icon;

// Design units of a bar 40 units high.
constexpr float barUnits = 40.0f;
constexpr float margin = 8.0f;
constexpr float spacing = 4.0f;
constexpr float controlHeight = 24.0f;
constexpr float swatchHeight = 16.0f;

const juce::Colour darkText { 0xff111215 };
const juce::Colour lightText { 0xfff3e7d8 };
const juce::Colour dragOutline { 0xffa596d6 };

// Any label other than the three known names falls back to the plus glyph.
IconKind iconForLabel (const juce::String& label)
{
    if (label == "dice")
        return IconKind::dice;
    if (label == "close")
        return IconKind::close;
    if (label == "folder")
        return IconKind::folder;
    return IconKind::plus;
}

// Only dice and close get their own help text; any other icon shows its label as the name, with no
// description.
void setIconHelp (juce::Component& c, const juce::String& label)
{
    if (label == "dice")
        setHelp (c, "Random source", "A random sample for this slot; the parameters stay");
    else if (label == "close")
        setHelp (c, "Empty", "Empty this slot: no sample, silence");
    else
        setHelp (c, label, {});
}

/** Dark text on light swatches, cream on dark ones. */
juce::Colour swatchTextColour (juce::Colour background)
{
    // A weighted brightness in 0..1. White gives sqrt(0.241 + 0.691 + 0.068) = 1 and so dark text;
    // a 0.5 grey gives 0.5 and so cream text.
    const auto r = background.getFloatRed(), g = background.getFloatGreen(), b = background.getFloatBlue();
    const auto luminance = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    return luminance > 0.55f ? darkText : lightText;
}
} // namespace

SourceBar::SourceBar (std::vector<layout::SourceItem> sourceItems)
    : items (std::move (sourceItems))
{
    for (const auto& item : items)
    {
        // A gap pushes a null child so that children[i] still matches items[i]; it gets no name,
        // help or visibility.
        if (item.kind == gapKind)
        {
            children.emplace_back();
            continue;
        }

        auto component = makeItemComponent (item);
        component->setName (item.id);

        if (item.kind == iconKind)
            setIconHelp (*component, item.label);
        else
            setHelp (*component, item.label, {});

        addAndMakeVisible (*component);
        children.push_back (std::move (component));
    }
}

SourceBar::~SourceBar() = default;

std::unique_ptr<juce::Component> SourceBar::makeItemComponent (const layout::SourceItem& item)
{
    const auto id = item.id;

    // A combo item without choices skips this branch and ends as a text button at the bottom.
    if (item.kind == comboKind && ! item.choices.isEmpty())
    {
        auto box = std::make_unique<juce::ComboBox>();
        box->addItemList (item.choices, 1);
        box->setTextWhenNothingSelected (item.label);
        // The lambda keeps the raw pointer, because the unique_ptr is moved into children. With
        // nothing selected, getSelectedId is 0, so the reported index is -1.
        auto* raw = box.get();
        box->onChange = [this, id, raw] {
            if (onItemChoice)
                onItemChoice (id, raw->getSelectedId() - 1);
        };
        return box;
    }

    if (item.kind == labelKind || item.kind == swatchKind)
    {
        auto label = std::make_unique<juce::Label>();
        label->setText (item.label, juce::dontSendNotification);
        // Labels and swatches ignore the mouse, so clicks on them go to the bar behind.
        label->setInterceptsMouseClicks (false, false);

        if (item.kind == swatchKind)
        {
            // A colour of -1 (none) is clamped to 0 and shows section 0's colour.
            const auto background = sectionColour (std::max (item.colour, 0));
            label->setJustificationType (juce::Justification::centred);
            label->setColour (juce::Label::backgroundColourId, background);
            label->setColour (juce::Label::textColourId, swatchTextColour (background));
        }
        else
        {
            label->setJustificationType (juce::Justification::centredLeft);
        }
        return label;
    }

    if (item.kind == choiceKind || item.kind == toggleChoiceKind)
    {
        // The second argument is true only for independentChoice items.
        auto row = std::make_unique<ChoiceButtons> (item.choices, item.kind == toggleChoiceKind);
        // The toggle state is the row's own business; the owner hears the index only.
        row->onSelect = [this, id] (int index, bool) {
            if (onItemChoice)
                onItemChoice (id, index);
        };
        return row;
    }

    if (item.kind == iconKind)
    {
        auto button = std::make_unique<IconButton> (id, iconForLabel (item.label));
        button->onClick = [this, id] {
            if (onItemClicked)
                onItemClicked (id);
        };
        return button;
    }

    // Every other kind, and a choice item without choices.
    auto button = std::make_unique<juce::TextButton> (item.label);
    button->setButtonText (item.label);
    button->onClick = [this, id] {
        if (onItemClicked)
            onItemClicked (id);
    };
    return button;
}

void SourceBar::setItemText (const juce::String& itemId, const juce::String& text)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].id != itemId)
            continue;

        // For a gap this is null, so every dynamic_cast fails and nothing changes.
        auto* component = children[i].get();

        if (auto* box = dynamic_cast<juce::ComboBox*> (component))
            box->setText (text, juce::dontSendNotification);
        else if (auto* label = dynamic_cast<juce::Label*> (component))
            label->setText (text, juce::dontSendNotification);
        else if (auto* button = dynamic_cast<juce::Button*> (component))
            button->setButtonText (text);

        return; // the first item with the id decides, even a gap
    }
}

juce::Component* SourceBar::getItemComponent (const juce::String& itemId) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == itemId)
            return children[i].get();

    return nullptr;
}

juce::String SourceBar::itemAt (juce::Point<int> point) const
{
    // Null children (gaps) are skipped, and overlapping bounds resolve to the earliest item.
    for (size_t i = 0; i < items.size(); ++i)
        if (children[i] != nullptr && children[i]->getBounds().contains (point))
            return items[i].id;

    return {};
}

void SourceBar::resized()
{
    const auto height = static_cast<float> (getHeight());
    // A zero height would make u zero and divide by it below.
    if (height < 1.0f)
        return;

    const auto u = height / barUnits;
    const auto n = static_cast<int> (items.size());

    // Example: a bar 40 px high (u = 1) and 400 px wide holds three items, the middle one fixed at
    // 100. Then fixed = 4 x 2 + 100 = 108 and share = (400 - 16 - 108) / 2 = 138. The items span
    // 8..146, 150..250 and 254..392. Gaps count here both for spacing and for width.
    auto fixed = spacing * static_cast<float> (std::max (n - 1, 0));
    // When every width is fixed, sharers stays 0 and the divisor below is clamped to 1, so the
    // unused share stays finite.
    int sharers = 0;
    for (const auto& item : items)
    {
        if (item.width > 0.0f)
            fixed += item.width;
        else
            ++sharers;
    }

    // Not clamped: a bar narrower than its fixed items gives a negative share.
    const auto share = (static_cast<float> (getWidth()) / u - 2.0f * margin - fixed) / static_cast<float> (std::max (sharers, 1));

    auto x = margin;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const auto w = item.width > 0.0f ? item.width : share;

        if (auto* component = children[i].get())
        {
            // A 24-unit control sits 8 units below the top, and a 16-unit swatch sits 12 units
            // below.
            const auto ih = item.kind == swatchKind ? swatchHeight : controlHeight;
            // Rounding both edges rather than the width keeps rounding error from accumulating
            // along the row.
            const auto left = juce::roundToInt (x * u);
            const auto right = juce::roundToInt ((x + w) * u);
            component->setBounds (left, juce::roundToInt ((barUnits - ih) / 2.0f * u), right - left, juce::roundToInt (ih * u));

            if (auto* label = dynamic_cast<juce::Label*> (component))
                label->setFont (makeFont (bodyTypeface(), (item.kind == swatchKind ? 10.5f : 12.0f) * u, juce::Font::plain));
        }

        // x also advances for gap entries, which is how a gap takes its width.
        x += w + spacing;
    }
}

void SourceBar::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto u = h / barUnits;

    drawPanel (g, { 0.0f, 0.0f, w, h }, u);

    if (dragHover)
    {
        g.setColour (dragOutline);
        // The outline is inset one unit on each side, with each size clamped at zero for a bar
        // under two units.
        g.drawRoundedRectangle ({ u, u, std::max (w - 2.0f * u, 0.0f), std::max (h - 2.0f * u, 0.0f) }, 4.0f * u, 1.5f * u);
    }
}

bool SourceBar::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isInterestedInFiles)
        return isInterestedInFiles (files);

    // Without a filter, a drag is wanted only when a drop handler is set.
    return static_cast<bool> (onFilesDropped);
}

void SourceBar::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void SourceBar::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void SourceBar::filesDropped (const juce::StringArray& files, int x, int y)
{
    dragHover = false;
    repaint(); // before the callback, which may take the bar away with it

    // A drop on a gap, between items or in the margin gives an empty id.
    const auto target = itemAt ({ x, y });
    if (onFilesDropped)
        onFilesDropped (files, target);
}
} // namespace qm
