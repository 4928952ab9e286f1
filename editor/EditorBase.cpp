/*
 * Builds the part of the instrument's editor that every derived editor shares. That is the header
 * with its preset bar, random bar and help bar, the painted background and title, and a highlight
 * for files dragged over it. resized() places the header pieces, then hands the content area to
 * layoutContent(). paint() draws the background and header, then calls paintContent() for the
 * derived editor. initialiseLayout() switches to layout mode: it stores the layout result, which
 * resized() reads afterwards, takes the design size that sets the scale, and attaches the
 * per-section dice. The look-and-feel member is installed in the constructor and taken back in the
 * destructor.
 */
#include "editor/EditorBase.h"

#include "editor/EditorMetrics.h"
#include "editor/HeaderArrangement.h"
#include "kit/Backdrop.h"
#include "kit/OnDark.h"
#include "kit/Painters.h"
#include "kit/Typefaces.h"
#include "layout/Place.h"
#include "processor/BaseProcessor.h"
#include "sources/SourceIds.h"

namespace ambient
{
namespace
{
constexpr juce::uint32 backgroundColour = 0xff0c0d10;
constexpr juce::uint32 amberColour = 0xffe6a56e;
constexpr juce::uint32 creamColour = 0xfff3e7d8;
constexpr juce::uint32 dimTextColour = 0xffa29684;
constexpr juce::uint32 markColour = 0xffd9a679;

// Keeps the colour and replaces its alpha with the given byte, 0 to 255.
juce::Colour withAlphaByte (juce::uint32 argb, juce::uint8 alpha)
{
    return juce::Colour (argb).withAlpha (alpha);
}

// The property is set in resized() from the current scale.
const juce::Identifier darkTopProperty { "qmDarkTop" };
} // namespace

EditorBase::EditorBase (BaseProcessor& p)
    : juce::AudioProcessorEditor (p),
      baseProcessor (p),
      presetBar (p),
      randomBar (p)
{
    // The look-and-feel is installed before the children are added, so they draw with it from the
    // start.
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (presetBar);
    addAndMakeVisible (randomBar);
    qm::markOnDark (presetBar);
    qm::markOnDark (randomBar);

    // The tagline is the help bar's fallback text.
    helpBar.defaultText = baseProcessor.getTagline();
    helpBar.repaint();
    addAndMakeVisible (helpBar);
    // The derived editor sets the size at the end of its own constructor.
}

EditorBase::~EditorBase()
{
    // The bars' menus and the save dialog are desktop windows that borrow this look-and-feel and
    // may still be open when the host closes the editor: they fall back to JUCE's own before it
    // goes (a look-and-feel must outlive every window that uses it).
    auto& desktop = juce::Desktop::getInstance();
    // The loop counts down by index so the desktop's list can change while windows are visited.
    // The editor itself is skipped, because it clears its own look-and-feel after the loop.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && window != this && &window->getLookAndFeel() == &lookAndFeel)
            window->setLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
}

// Derived editors override this; the default paints nothing beyond the shared background and
// header.
void EditorBase::paintContent (juce::Graphics&, juce::Rectangle<int>) {}

float EditorBase::getScale() const
{
    // The scale comes from the current width against the design width, so the width alone fixes
    // every scaled size.
    return editorScale (getWidth(), designWidth);
}

juce::Rectangle<int> EditorBase::getContentArea() const
{
    return contentAreaFor (getWidth(), getHeight(), getScale());
}

//==============================================================================
void EditorBase::resized()
{
    const int w = getWidth(), h = getHeight();
    const float s = getScale();

    // This runs on each resize, so the property follows the current scale.
    getProperties().set (darkTopProperty, darkTopFor (s));

    if (layoutMode)
    {
        // Below one pixel of width there is no design width to arrange in (0 / 0).
        if (w >= 1)
        {
            // In layout mode the look-and-feel follows the editor's scale and is marked fixed.
            lookAndFeel.scale = s;
            lookAndFeel.fixedScale = true;
            const auto slots = layoutModeHeader (w, s, designWidth);
            presetBar.setBounds (slots.presetBar);
            randomBar.setBounds (slots.randomBar);
        }
    }
    else
    {
        // The other mode makes room for the advanced button only while it is visible.
        const auto slots = otherModeHeader (w, h, s, advancedButton.isVisible());
        presetBar.setBounds (slots.presetBar);
        randomBar.setBounds (slots.randomBar);
        if (advancedButton.isVisible())
            advancedButton.setBounds (slots.advanced);
    }

    // The help bar takes the new scale before its bounds change, so its next paint uses it.
    helpBar.scale = s;
    helpBar.repaint();
    helpBar.setBounds (helpBarBoundsFor (w, h, s, layoutMode));

    // The derived content is laid out after the header, in whatever area remains.
    layoutContent (getContentArea());

    // The dice are placed only once they are attached and a layout is stored, which happens in
    // initialiseLayout().
    if (layoutMode && sectionDice.isAttached() && layout != nullptr)
        for (const auto& [cellId, button] : sectionDice.getButtons())
            qm::layout::place (*layout, *button, cellId, s);
}

//==============================================================================
void EditorBase::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const float s = getScale();
    // The frame and header line are 0.75 of a unit thick, never less than one pixel.
    const float u = juce::jmax (0.75f * s, 1.0f);
    const float o = juce::jmax (headerHeight * s, 0.0f);
    const float designUnits = designUnitsAcross (getWidth(), s, designWidth);

    g.fillAll (juce::Colour (backgroundColour));

    // The backdrop is requested at physical pixels, for example 1504 x 1264 for a 752 x 632 editor
    // on a 2x display, and then drawn back down to logical size.
    const float p = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const auto backdrop = qm::backdropImage (juce::roundToInt (w * p), juce::roundToInt (h * p));
    // When the image is not valid, the plain fill alone shows.
    if (backdrop.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (backdrop, { 0.0f, 0.0f, w, h }, juce::RectanglePlacement::stretchToFit);
    }

    // The darkening deepens towards the bottom: its alpha goes from 0x2e at the top to 0x61 at 28
    // %, 0x9e at 55 % and 0xe6 at the bottom.
    juce::ColourGradient shade (withAlphaByte (backgroundColour, 0x2e), 0.0f, 0.0f, withAlphaByte (backgroundColour, 0xe6), 0.0f, h, false);
    shade.addColour (0.28, withAlphaByte (backgroundColour, 0x61));
    shade.addColour (0.55, withAlphaByte (backgroundColour, 0x9e));
    g.setGradientFill (shade);
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (withAlphaByte (amberColour, 0x38), 0.0f, 0.0f, withAlphaByte (amberColour, 0x0a), 0.0f, h, false));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), u);

    // This darker band covers the header, from y 0 to o.
    g.setGradientFill (juce::ColourGradient (withAlphaByte (0xff000000, 0xa8), 0.0f, 0.0f, withAlphaByte (0xff000000, 0x75), 0.0f, o, false));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, o));

    // An amber line sits just inside the header's bottom edge. It fades to nothing at both ends
    // and is brightest at 18 % of the width.
    juce::ColourGradient line (withAlphaByte (amberColour, 0), 0.0f, 0.0f, withAlphaByte (amberColour, 0), w, 0.0f, false);
    line.addColour (0.18, withAlphaByte (amberColour, 0x4c));
    line.addColour (0.82, withAlphaByte (amberColour, 0x1f));
    g.setGradientFill (line);
    g.fillRect (juce::Rectangle<float> (0.0f, o - u, w, u));

    // Title and, on wide editors, the subtitle after a short divider.
    const auto title = juce::String (productWord).toUpperCase();
    // The title height is half the header height, capped at 17 units.
    const auto titleFont = headerTitleFont (juce::jmin (o / 2.0f, 17.0f * s));
    const float titleWidth = qm::textWidth (titleFont, title);
    g.setColour (juce::Colour (creamColour));
    g.setFont (titleFont);
    // The 4 extra pixels keep the last letter from being cut off by the text box.
    g.drawText (title, juce::Rectangle<float> (14.0f * s, 0.0f, titleWidth + 4.0f, o), juce::Justification::centredLeft, false);

    if (designUnits >= subtitleFromWidth)
    {
        // The subtitle starts 14 units after the title. Its divider sits 7 units before it, in the
        // middle of that gap.
        const float x = 14.0f * s + titleWidth + 14.0f * s;
        g.setColour (withAlphaByte (amberColour, 0x40));
        g.fillRect (juce::Rectangle<float> (x - 7.0f * s, o / 2.0f - 6.0f * s, u, 12.0f * s));

        const auto subtitle = juce::String (productSubtitle).toUpperCase();
        const auto subtitleFont = headerSubtitleFont (10.0f * s);
        g.setColour (juce::Colour (dimTextColour));
        g.setFont (subtitleFont);
        g.drawText (subtitle, juce::Rectangle<float> (x, 0.0f, qm::textWidth (subtitleFont, subtitle) + 4.0f, o), juce::Justification::centredLeft, false);
    }

    if (designUnits >= wordmarkFromWidth)
    {
        // The wordmark's height is 0.42 of the header height, at most 12.5 units. Its box is the
        // text width plus 3 times that height, right-aligned 12 units from the edge.
        const float k = juce::jmin (0.42f * o, 12.5f * s);
        const float a = qm::textWidth (qm::wordmarkFont (k), "TAMSOR AUDIO") + 3.0f * k;
        qm::drawWordmark (g, { w - 12.0f * s - a, o / 2.0f - k / 2.0f, a, k }, withAlphaByte (creamColour, 0xd1), juce::Justification::centredRight);
    }
    else
    {
        const float m = 14.0f * s;
        qm::drawWindMark (g, { w - 12.0f * s - 2.3f * m, o / 2.0f - m / 2.0f, 2.3f * m, m }, juce::Colour (markColour));
    }

    // The derived content is painted last, over the shared background and header.
    paintContent (g, getContentArea());
}

void EditorBase::paintOverChildren (juce::Graphics& g)
{
    // An empty highlight, which is the state after a drag leaves or a drop lands, draws nothing.
    if (dropHighlight.getWidth() <= 0 || dropHighlight.getHeight() <= 0)
        return;

    const float s = getScale();
    const auto r = dropHighlight.toFloat();
    g.setColour (juce::Colour (baseProcessor.getAccentColour()));
    // The outline is inset by one scale unit on each side, with the size clamped at zero so a tiny
    // area gives no negative rectangle.
    g.drawRoundedRectangle ({ r.getX() + s, r.getY() + s, juce::jmax (r.getWidth() - 2.0f * s, 0.0f), juce::jmax (r.getHeight() - 2.0f * s, 0.0f) },
                            4.0f * s,
                            1.5f * s);
}

//==============================================================================
juce::File EditorBase::firstDroppableFile (const juce::StringArray& paths)
{
    // Only the first usable path counts; when none is usable the result is a default File.
    for (const auto& path : paths)
        if (isUsableAudioFile (path))
            return juce::File (path);
    return {};
}

bool EditorBase::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Drags are refused unless a drop callback is set and at least one file is usable.
    return onFileDropped != nullptr && firstDroppableFile (files) != juce::File();
}

void EditorBase::fileDragMove (const juce::StringArray&, int x, int y)
{
    // dropArea may map the pointer to a smaller target; without it, the whole content area is
    // highlighted.
    const auto area = dropArea ? dropArea ({ x, y }) : getContentArea();
    // It repaints only when the target changes, not on every mouse move.
    if (area != dropHighlight)
    {
        dropHighlight = area;
        repaint();
    }
}

void EditorBase::fileDragExit (const juce::StringArray&)
{
    dropHighlight = {};
    repaint();
}

void EditorBase::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The highlight is cleared before the callback runs, so it is gone even if the callback takes
    // a while.
    dropHighlight = {};
    repaint();

    if (const auto file = firstDroppableFile (files); file != juce::File() && onFileDropped)
        onFileDropped (file, { x, y });
}

//==============================================================================
void EditorBase::initialiseLayout (const qm::layout::Result& result)
{
    layoutMode = true;
    advancedButton.setVisible (false);
    // Only a pointer is kept, and resized() reads it later, so the result must outlive the editor.
    layout = &result;

    // The first callback decides which parameters a section's dice may change; the second
    // randomises the given ids through the processor.
    sectionDice.attach (
        *this,
        result,
        [this] (const juce::String& id) { return baseProcessor.isRandomizable (id); },
        [this] (const juce::String&, const juce::StringArray& ids) { baseProcessor.randomizeSection (ids); });

    // The bars switch their own arrangement to layout mode.
    presetBar.setLayoutMode();
    randomBar.useLayout();

    // From here on getScale() measures the width against this design width.
    designWidth = result.width;
    designHeight = result.height;

    const auto w = static_cast<double> (designWidth), h = static_cast<double> (designHeight);
    setResizable (true, true);
    // The resize limits are the design size times the minimum and maximum scales, rounded.
    setResizeLimits (juce::roundToInt (minimumScale * w), juce::roundToInt (minimumScale * h), juce::roundToInt (maximumScale * w), juce::roundToInt (maximumScale * h));

    // No ratio (0) for a layout without a positive size, rather than an infinite or NaN one.
    const double ratio = h > 0.0 ? w / h : 0.0;
    getConstrainer()->setFixedAspectRatio (ratio > 0.0 ? ratio : 0.0);
    // This comes last, so the resized() it sets off already sees layout mode, the stored layout
    // and the design size.
    setSize (designWidth, designHeight);
}
} // namespace ambient
