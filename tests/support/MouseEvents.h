#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event on the component (which may be null) from the main mouse source, as the framework
    would deliver it: at position, with the button gone down at downPosition, now, in the
    component's own coordinates, with the default pressure, orientation, rotation and tilt. */
inline juce::MouseEvent makeMouseEvent (juce::Component* component,
                                        juce::Point<float> position,
                                        juce::Point<float> downPosition,
                                        juce::ModifierKeys modifiers,
                                        int numberOfClicks,
                                        bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             component,
                             component,
                             now,
                             downPosition,
                             now,
                             numberOfClicks,
                             dragged);
}
