#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** Pixel access for the drawing tests of the kit and the editor: a component drawn into an image,
    colours compared within a tolerance, and counts of the pixels of an area. */
namespace pixels
{
/** The component drawn into a fresh ARGB image (transparent where it draws nothing), at a scale. */
inline juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    return image.convertedToFormat (juce::Image::ARGB);
}

/** True when every channel, alpha included, lies within tolerance of the expected one. */
inline bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    auto close = [tolerance] (int a, int b)
    { return std::abs (a - b) <= tolerance; };
    return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
           && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 1)
{
    const auto actual = image.getPixelAt (x, y);

    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x" << actual.toString()
                                         << ", expected 0x" << expected.toString() << " within " << tolerance;
}

/** How many pixels of the area lie within tolerance of the colour. */
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 1)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

/** How many pixels of the area differ from the colour in any channel. */
inline int countDifferent (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return area.getWidth() * area.getHeight() - countNear (image, area, colour, 0);
}

/** How many pixels of the area differ between the two images in any channel. */
inline int countDiffering (const juce::Image& image, const juce::Image& reference, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != reference.getPixelAt (x, y))
                ++count;

    return count;
}
} // namespace pixels
