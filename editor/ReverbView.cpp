#include "editor/GloamspirePanel.h"
#include "editor/HelpTexts.h"
#include "editor/PanelColours.h"
#include "kit/ParvolundTheme.h"
#include "processor/GloamspireProcessor.h"

#include <algorithm>
#include <cmath>

static_assert (GloamspirePanel::ReverbView::historySize == GloamspireProcessor::meterHistorySize,
               "the view shows the processor's histories entry for entry");

namespace
{
const juce::Colour backgroundColour { 0xff06090c };
const juce::Colour outlineColour { 0xff2d353f };
const juce::Colour baselineColour { 0xff1c232b };
const juce::Colour indicatorDotColour { 0xff1b2026 };
constexpr juce::uint8 inputAreaAlpha = 0x8c;
constexpr float cornerSize = 4.0f;

// The plot spans 4 px in from the sides, 10 px from the top and ends 22 px above the bottom,
// leaving a strip for the indicator under the baseline.
constexpr float plotSideMargin = 4.0f;
constexpr float plotTop = 10.0f;
constexpr float plotBottomMargin = 22.0f;

// Levels from here down sit on the baseline; 0 dB sits at the top.
constexpr float floorDb = -60.0f;

// The indicator keeps its place on the panel, not on the view.
const juce::Rectangle<float> indicatorOnPanel { 432.0f, 222.0f, 96.0f, 16.0f };
constexpr float captionHeight = 12.0f;

struct PlotMapping
{
    float left;
    float right;
    float top;
    float bottom;

    float x (int entry) const
    {
        constexpr auto lastEntry = static_cast<float> (GloamspirePanel::ReverbView::historySize - 1);
        return left + ((right - left) * static_cast<float> (entry)) / lastEntry;
    }

    float y (float levelDb) const
    {
        // Anything that is not a level (NaN) counts as silence and sits on the baseline.
        const auto t = (levelDb - floorDb) / -floorDb;
        const auto clamped = t > 0.0f ? std::min (t, 1.0f) : 0.0f;
        return bottom - (bottom - top) * clamped;
    }
};
} // namespace

GloamspirePanel::ReverbView::ReverbView() = default;

GloamspirePanel::ReverbView::~ReverbView() = default;

void GloamspirePanel::ReverbView::setHistories (const float* inputHistoryDb, const float* wetHistoryDb)
{
    jassert (inputHistoryDb != nullptr && wetHistoryDb != nullptr);

    if (inputHistoryDb != nullptr)
        std::copy (inputHistoryDb, inputHistoryDb + historySize, inputDb);

    if (wetHistoryDb != nullptr)
        std::copy (wetHistoryDb, wetHistoryDb + historySize, wetDb);

    repaint();
}

void GloamspirePanel::ReverbView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (width - 1.0f, 0.0f), std::max (height - 1.0f, 0.0f), cornerSize, 1.0f);

    const PlotMapping plot { plotSideMargin, width - plotSideMargin, plotTop, height - plotBottomMargin };

    g.setColour (baselineColour);
    g.fillRect (juce::Rectangle<float> (plotSideMargin, plot.bottom, width - 2.0f * plotSideMargin, 1.0f));

    juce::Path inputArea;
    inputArea.startNewSubPath (plot.x (0), plot.bottom);

    for (int i = 0; i < historySize; ++i)
        inputArea.lineTo (plot.x (i), plot.y (inputDb[i]));

    inputArea.lineTo (plot.right, plot.bottom);
    inputArea.closeSubPath();

    g.setColour (PanelColours::dimText.withAlpha (inputAreaAlpha));
    g.fillPath (inputArea);

    // Silence breaks the wet line instead of dropping it to the baseline, so each run of sound is
    // its own polyline. A value that is not a level counts as silence.
    juce::Path wetLine;
    bool penDown = false;

    for (int j = 0; j < historySize; ++j)
    {
        if (! (wetDb[j] > floorDb))
        {
            penDown = false;
            continue;
        }

        const juce::Point<float> point (plot.x (j), plot.y (wetDb[j]));

        if (penDown)
        {
            wetLine.lineTo (point);
        }
        else
        {
            wetLine.startNewSubPath (point);
            penDown = true;
        }
    }

    g.setColour (ParvolundTheme::brandCyan);
    g.strokePath (wetLine, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto indicator = indicatorOnPanel - getPosition().toFloat();
    const juce::Point<float> centre (indicator.getX() + 6.0f, indicator.getY() + 8.0f);
    const juce::Rectangle<float> dot (centre.x - 4.5f, centre.y - 4.5f, 9.0f, 9.0f);

    g.setColour (indicatorDotColour);
    g.fillEllipse (dot);
    g.setColour (outlineColour);
    g.drawEllipse (dot, 1.0f);

    g.setColour (PanelColours::dimText);
    g.setFont (ParvolundTheme::sansFont (captionHeight));
    g.drawText (pickText ("声を優先中", "Voice first"), indicator.withTrimmedLeft (16.0f), juce::Justification::centredLeft, false);
}
