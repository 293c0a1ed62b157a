#include "editor/InfoBar.h"

#include "kit/FontShim.h"

#include <cmath>

namespace
{
const juce::Colour infoDotColour { 0xffc5f536 };
const juce::Colour infoTextColour { 0xff8a8888 };

constexpr float inactiveDotAlpha = 0.55f;
constexpr float inactiveTextAlpha = 0.65f;

constexpr float defaultFontHeight = 11.5f;
constexpr int maximumLines = 4;

juce::String callOrEmpty (const std::function<juce::String()>& callback)
{
    return callback ? callback() : juce::String();
}
} // namespace

InfoBar::InfoBar (Config configToUse)
    : config (std::move (configToUse)),
      font (fontshim::withDefaultTypeface (defaultFontHeight))
{
    // The panel's background shows through, and the panel keeps tracking the hover over the bar.
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

InfoBar::~InfoBar() = default;

void InfoBar::setKey (const juce::String& newKey)
{
    if (newKey == key)
        return;

    key = newKey;
    updateDisplayText();
    repaint();
}

void InfoBar::updateDisplayText()
{
    if (! active)
    {
        displayText = callOrEmpty (config.inactiveText);
        return;
    }

    if (pinnedText.isNotEmpty())
    {
        displayText = pinnedText;
        return;
    }

    if (key.isEmpty())
    {
        displayText = callOrEmpty (config.defaultText);
        return;
    }

    const auto text = config.textForKey ? config.textForKey (key) : juce::String();
    displayText = text.isNotEmpty() ? text : callOrEmpty (config.defaultText);
}

void InfoBar::paint (juce::Graphics& g)
{
    // A bar that was never given a key shows the default text from its first paint on.
    if (displayText.isEmpty())
        updateDisplayText();

    const auto height = static_cast<float> (getHeight());

    g.setColour (active ? infoDotColour : infoTextColour.withMultipliedAlpha (inactiveDotAlpha));
    g.fillEllipse (11.0f, height * 0.5f - 3.0f, 6.0f, 6.0f);

    g.setColour (active ? infoTextColour : infoTextColour.withMultipliedAlpha (inactiveTextAlpha));
    g.setFont (font);

    // 14 px margins left and right, 4 top and bottom, and 18 more on the left for the dot.
    const auto area = getLocalBounds().toFloat().reduced (14.0f, 4.0f).withTrimmedLeft (18.0f);
    const juce::Rectangle<int> textArea (static_cast<int> (std::round (area.getX())),
                                         static_cast<int> (std::round (area.getY())),
                                         static_cast<int> (std::round (area.getWidth())),
                                         static_cast<int> (std::round (area.getHeight())));

    g.drawFittedText (displayText, textArea, juce::Justification::centredLeft, maximumLines);
}
