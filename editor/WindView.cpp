/*
 * Shows the current sample's waveform with its loop, and lets the loop edges be dragged to set the
 * position and length parameters. Position is a percentage of the sample and length is in seconds.
 * loopFractions turns both into 0..1 fractions of the sample's duration, which geo.xOf maps to
 * pixels. A press near an edge opens a gesture on both parameters, each drag writes them through
 * setPlainValue, and release or destruction closes both. tick repaints on a new display frame or a
 * new sample. paint caches the waveform per sample and pixel size and draws the loop, play head
 * and meter over it.
 */
#include "editor/WindView.h"

#include "editor/LiveFrame.h"
#include "editor/QuillaneColours.h"
#include "engine/QuillaneProcessor.h"
#include "kit/HelpBar.h"
#include "kit/ParameterBinding.h"
#include "sources/SampleData.h"

#include <cmath>

namespace quillane
{
namespace
{
// Each loop parameter is held two ways: as the parameter object, written inside gestures, and as
// the raw atomic, read by the loop maths.
juce::RangedAudioParameter& parameterOf (QuillaneProcessor& p, const char* id)
{
    auto* parameter = p.getParameterState().getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}

// The raw value is the plain, unnormalised one, so position reads in percent and length in
// seconds.
const std::atomic<float>& plainValueOf (QuillaneProcessor& p, const char* id)
{
    return *p.getParameterState().getRawParameterValue (id);
}

const juce::Colour loopColour { 0xff79a8b8 };
const juce::Colour playHeadColour { 0xffe6a56e };
const juce::Colour windGreen { 0xff8fb88d };
} // namespace

WindView::WindView (QuillaneProcessor& p)
    : processor (p),
      position (parameterOf (p, "position")),
      length (parameterOf (p, "length")),
      positionValue (plainValueOf (p, "position")),
      lengthValue (plainValueOf (p, "length"))
{
    qm::setHelp (*this, "Wind", "The sample that blows on the strings: drag the edges of the loop to set Position and Length; "
                                "the meter on the right is the zeph level");
    qm::layout::bindParameterView (*this, { "position", "length" }, "wind-view");
    getProperties().set ("qmSecondaryView", true);
}

WindView::~WindView()
{
    // A host may close the window while an edge is held: the open gestures end with the view.
    endGestures();
}

std::optional<double> WindView::parameterValue (const juce::String& parameterId) const
{
    // Only the two loop parameters have a live value here; any other id gives nothing.
    if (parameterId == "position")
        return static_cast<double> (positionValue.load());
    if (parameterId == "length")
        return static_cast<double> (lengthValue.load());
    return {};
}

double WindView::sampleDuration (const ambient::SampleData* sample) noexcept
{
    // A missing sample, or a rate that fails the > 0 test (NaN included), gives a duration of 1
    // second, so later divisions stay finite.
    if (sample == nullptr || ! (sample->sampleRate > 0.0))
        return 1.0;

    const double duration = sample->buffer.getNumSamples() / sample->sampleRate;
    return std::isfinite (duration) ? duration : 1.0;
}

WindView::LoopFractions WindView::loopFractions (double positionPercent, double lengthSeconds, double duration) noexcept
{
    // Example: position 80 %, length 1 s, duration 4 s. The length fraction is 0.25, and the
    // wanted start of 0.8 is capped at 0.75, so the loop ends at 1.0.
    const double lengthFraction = std::min (lengthSeconds / duration, 1.0);
    const double wanted = positionPercent / 100.0;
    LoopFractions f;
    // A negative position starts at 0, and a loop longer than the sample gets fraction 1 from
    // start 0. The shown start can therefore differ from the stored position.
    f.start = wanted < 0.0 ? 0.0 : std::min (wanted, std::max (1.0 - lengthFraction, 0.0));
    f.end = f.start + lengthFraction;
    return f;
}

double WindView::getSampleDuration() const
{
    return sampleDuration (processor.getSourcePicker().getCurrentSample().get());
}

WindView::LoopFractions WindView::getLoopFractions() const
{
    return loopFractions (positionValue.load(), lengthValue.load(), getSampleDuration());
}

WindView::Geometry WindView::getGeometry() const noexcept
{
    Geometry geo;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float u = scale > 0.0f ? scale : h / 48.0f;
    geo.u = u;
    // The margins are 8u at the sides and 7u at top and bottom; the plot leaves 20u at the right
    // for the meter.
    geo.area = { 8.0f * u, 7.0f * u, std::max (w - 16.0f * u, 0.0f), std::max (h - 14.0f * u, 0.0f) };
    geo.plotWidth = std::max (geo.area.getWidth() - 20.0f * u, 0.0f);
    return geo;
}

void WindView::tick (double)
{
    // The early return skips the sample check, because a repaint is already queued.
    if (takeNewFrame (processor.getDisplayFrames(), lastSequence, shownFrame))
    {
        repaint();
        return;
    }

    // A new sample shows at once, even while no new frame arrives.
    if (processor.getSourcePicker().getCurrentSample() != paintedSample)
        repaint();
}

void WindView::setPlainValue (juce::RangedAudioParameter& parameter, double value)
{
    // The value is snapped to the range's legal steps before normalising, so the host only
    // receives legal values.
    const auto legal = parameter.getNormalisableRange().snapToLegalValue (static_cast<float> (value));
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (legal));
}

void WindView::endGestures()
{
    // A negative dragEdge means no gesture is open, so the gestures are never ended twice.
    if (dragEdge < 0)
        return;

    position.endChangeGesture();
    length.endChangeGesture();
    dragEdge = -1;
}

void WindView::mouseDown (const juce::MouseEvent& e)
{
    const auto geo = getGeometry();
    const auto loop = getLoopFractions();
    const float x = e.position.x;
    const float ds = std::abs (x - geo.xOf (loop.start));
    const float de = std::abs (x - geo.xOf (loop.end));

    // A press farther than grabDistance units from both edges starts no drag, and its later drag
    // events are ignored.
    if (std::min (ds, de) > grabDistance * geo.u)
    {
        dragEdge = -1;
        return;
    }

    dragEdge = de < ds ? 1 : 0; // a tie grabs the start
    // The end is captured at the press, so a start drag keeps it fixed.
    anchoredEnd = loop.end;
    position.beginChangeGesture();
    length.beginChangeGesture();
    // The press position is applied at once, so a click on an edge moves it to the pointer.
    mouseDrag (e);
}

void WindView::mouseDrag (const juce::MouseEvent& e)
{
    if (dragEdge < 0)
        return;

    const auto geo = getGeometry();
    // The pointer becomes a 0..1 fraction of the plot width; the 1-pixel floor keeps the division
    // finite.
    const double c = juce::jlimit (0.0, 1.0, static_cast<double> (e.position.x - geo.area.getX()) / std::max (geo.plotWidth, 1.0f));
    const double d = getSampleDuration();
    const auto loop = getLoopFractions();

    if (dragEdge == 1)
    {
        // A stored position past the shown start is moved to it first, so the start stays put.
        if (std::abs (positionValue.load() / 100.0 - loop.start) > 0.0001)
            setPlainValue (position, loop.start * 100.0);
        // The end never moves before the start, and the length is at least minimumLength seconds.
        // Example: start 0.25, pointer 0.6, duration 4 s gives a length of 1.4 s.
        setPlainValue (length, std::max ((std::max (loop.start, c) - loop.start) * d, minimumLength));
    }
    else
    {
        // The end stays where it was at the press. Reading it again at each event would let the
        // shortest length push it right, event by event, while the start is held past it.
        const double newStart = std::min (anchoredEnd - minimumLoopFraction, c);
        setPlainValue (position, newStart * 100.0);
        setPlainValue (length, std::max ((anchoredEnd - newStart) * d, minimumLength));
    }

    repaint();
}

void WindView::mouseUp (const juce::MouseEvent&)
{
    endGestures();
}

void WindView::paint (juce::Graphics& g)
{
    const auto geo = getGeometry();
    const auto sample = processor.getSourcePicker().getCurrentSample();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    const float p = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const int iw = juce::roundToInt (w * p), ih = juce::roundToInt (h * p);

    // The waveform is redrawn only for a new sample pointer, an invalid image or a new pixel size;
    // otherwise the cached image is reused.
    if (sample.get() != imageSample || ! waveImage.isValid() || waveImage.getWidth() != iw || waveImage.getHeight() != ih)
    {
        imageSample = sample.get();
        waveImage = juce::Image (juce::Image::ARGB, std::max (iw, 1), std::max (ih, 1), true);
        juce::Graphics ig (waveImage);
        ig.addTransform (juce::AffineTransform::scale (static_cast<float> (iw) / std::max (w, 1.0f),
                                                       static_cast<float> (ih) / std::max (h, 1.0f)));
        drawWaveImage (ig, sample.get(), geo);
    }

    g.setOpacity (1.0f);
    g.drawImage (waveImage, { 0.0f, 0.0f, w, h });
    // Remembering the sample lets tick notice when a different one arrives.
    paintedSample = sample;

    // Without a sample only the cached image is shown.
    if (sample != nullptr)
        drawOverlay (g, geo);
}

void WindView::drawOverlay (juce::Graphics& g, const Geometry& geo) const
{
    const float u = geo.u;
    const auto& area = geo.area;
    const float ay = area.getY(), ah = area.getHeight(), bottom = area.getBottom();
    const auto loop = getLoopFractions();
    const float sx = geo.xOf (loop.start), ex = geo.xOf (loop.end);

    // Loop region and its top bar.
    const juce::Rectangle<float> region (sx, ay, std::max (ex - sx, 1.0f), ah);
    g.setGradientFill (juce::ColourGradient::vertical (loopColour.withAlpha (0.09f), ay, loopColour.withAlpha (0.02f), bottom));
    g.fillRect (region);
    g.setColour (loopColour.withAlpha (0.7f));
    g.fillRect (region.withHeight (std::max (u, 1.0f)));

    for (const float x : { sx, ex })
    {
        qm::drawGlowLine (g, x, ay, bottom, loopColour, u, 0.6f);
        g.setColour (loopColour);
        // Each edge gets a 6u handle dot centred 1.5u below the top of the area.
        g.fillEllipse (x - 3.0f * u, ay + 1.5f * u - 3.0f * u, 6.0f * u, 6.0f * u);
    }

    // Play head, brighter while the wind is loud.
    const float loudness = juce::jlimit (0.0f, 1.0f, 3.0f * shownFrame.windPeak);
    qm::drawGlowLine (g, geo.xOf (shownFrame.playPos), ay, bottom, playHeadColour, u, 0.45f + 0.55f * loudness);

    // Swell meter at the right of the area.
    const float mw = std::min (area.getWidth(), 7.0f * u);
    const float mx = area.getRight() - mw;
    const juce::Rectangle<float> meter (mx, ay, mw, ah);
    g.setColour (juce::Colour (0x99000000));
    g.fillRoundedRectangle (meter, 2.5f * u);
    {
        // The saved state restores the clip when the block ends, so the marks drawn after it are
        // not clipped to the meter.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (meter, 2.5f * u);
        g.reduceClipRegion (clip);

        // A dark shade fades out over the top 6u of the meter.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0x8c000000), ay, juce::Colour (0x00000000), ay + 6.0f * u));
        g.fillRect (meter.withHeight (6.0f * u));

        const float z = juce::jlimit (0.0f, 1.0f, shownFrame.zephLevel);
        // Levels at or below 0.002 draw no bar.
        if (z > 0.002f)
        {
            // Example: ah = 100, u = 1. The inner height is 97 and the bar's bottom is at ay +
            // 98.5, so z = 0.5 puts its top at ay + 50.
            const float inner = std::max (ah - 3.0f * u, 0.0f);
            const float yb = ay + 1.5f * u + inner;
            const float yt = yb - inner * z;
            const float barWidth = std::max (mw - 3.0f * u, 0.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0x598fb88d), yb, juce::Colour (0xd98fb88d), yt));
            g.fillRect (juce::Rectangle<float> (mx + 1.5f * u, yt, barWidth, std::max (yb - yt, 0.0f)));
            g.setColour (windGreen.interpolatedWith (sand, 0.55f));
            g.fillRect (juce::Rectangle<float> (mx + 1.5f * u, yt, barWidth, std::max (u, 1.0f)));
        }
    }

    // A faint mark at the meter's bottom, and a short brighter tick just left of the meter at
    // mid-height.
    g.setColour (juce::Colour (0x14f3e7d8));
    g.fillRect (juce::Rectangle<float> (mx + 2.5f * u, ay + ah - u / 2.0f, mw - 5.0f * u, std::max (u / 2.0f, 1.0f)));
    g.setColour (juce::Colour (0x47f3e7d8));
    g.fillRect (juce::Rectangle<float> (mx - 4.0f * u, ay + ah / 2.0f - u / 2.0f, 3.0f * u, std::max (0.75f * u, 1.0f)));
}
} // namespace quillane
