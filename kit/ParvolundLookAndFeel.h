#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The interface kit's shared look: the kit's colour table and its own drawing of combo boxes,
    popup menus, toggle buttons and the guard of linear sliders. A panel owns one by value and
    sets it on itself, so that its children and the menus they show take it; the panel clears it
    before the look dies. Message thread only. */
class ParvolundLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ParvolundLookAndFeel();
    ~ParvolundLookAndFeel() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&,
                            const juce::Rectangle<int>& area,
                            bool isSeparator,
                            bool isActive,
                            bool isHighlighted,
                            bool isTicked,
                            bool hasSubMenu,
                            const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    /** The font of a toggle button's label; drawToggleButton asks for it, so a derived look can
      change the label font alone. */
    virtual juce::Font getToggleButtonFont (juce::Button&);
};
