#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Records the repaints that a component asks for while the recorder lives, through the
    framework's cached-image hook, which every repaint of the component or of one of its children
    reaches first: each area in the component's own coordinates, and whether any repaint came from
    a thread other than the message thread. It makes the component visible, since an invisible one
    never repaints, and it may outlive the component. */
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch)
        : component (&componentToWatch)
    {
        componentToWatch.setVisible (true);
        componentToWatch.setCachedComponentImage (new Hook (componentToWatch, *this));

        // Installing the hook repaints the component once.
        areas.clear();
    }

    ~RepaintRecorder()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    int count() const { return static_cast<int> (areas.size()); }

    std::vector<juce::Rectangle<int>> areas;
    bool offMessageThread = false;

private:
    // Owned by the component once installed.
    struct Hook : public juce::CachedComponentImage
    {
        Hook (juce::Component& owner, RepaintRecorder& recorderToTell) : component (owner), recorder (recorderToTell) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return recorder.note (component.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override { return recorder.note (area); }
        void releaseResources() override {}

        juce::Component& component;
        RepaintRecorder& recorder;
    };

    bool note (juce::Rectangle<int> area)
    {
        areas.push_back (area);

        if (! juce::MessageManager::existsAndIsCurrentThread())
            offMessageThread = true;

        return true;
    }

    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};
