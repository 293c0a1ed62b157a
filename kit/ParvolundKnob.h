#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The interface kit's rotary knob: a 270-degree rotary slider without a text box, with an accent
    colour from a small palette, a value text in one of nine formats (or from a function the
    product supplies), an optional marker tick, a complete look of its own, and a text field that a
    double-click opens over the knob to type an exact value. Products use it as it is or derive
    from it and replace only paint. Owned by its panel; message thread only. */
class ParvolundKnob : public juce::Slider
{
public:
    /** Palette entries of accentKind; any other value gives lime. */
    struct AccentKind
    {
        enum : int
        {
            lime = 0,
            amber = 1,
            cyan = 2,
            slate = 3,
            violet = 4,
            teal = 5,
            muted = 6
        };
    };

    /** Built-in value texts of valueFormat; any other value shows one decimal. */
    struct ValueFormat
    {
        enum : int
        {
            automatic = 0,
            milliseconds = 1,
            percent = 2,
            decibels = 3,
            hertz = 4,
            twoDecimals = 5,
            noteDivision = 6,
            rangePercent = 7,
            bipolarPercent = 8
        };
    };

    /** Where the value arc starts; any other value of arcOrigin behaves as fromStart. */
    struct ArcOrigin
    {
        enum : int
        {
            automatic = 0, // from value 0 when the range goes below 0, else from the start angle
            fromStart = 1,
            fromZero = 2
        };
    };

    /** Watches the whole desktop's mouse-downs while the inline field is open, so that a click
      anywhere outside the field accepts the typed value. */
    struct GlobalClickListener : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override;

        ParvolundKnob* owner = nullptr;
        juce::TextEditor* editor = nullptr;
    };

    explicit ParvolundKnob (int accentKindToUse);
    ~ParvolundKnob() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** customAccent when it has any alpha, else the palette colour of accentKind. */
    juce::Colour getAccentColour() const;

    /** The current value as text: valueTextFunction's text when set, else valueFormat's. */
    juce::String getValueText() const;

    /** The font of value texts: the kit's mono font when it is loaded, else the default font. */
    static juce::Font getValueFont (float height);

    /** Closes the inline field, first applying its text when commit is true. Does nothing while
      no field is open, so it is safe to call at any time. */
    void finishInlineEdit (bool commit);

    // Configuration, written by the product after construction and read at every paint.
    int accentKind;
    int valueFormat = ValueFormat::automatic;
    juce::Colour customAccent { 0x00000000 };
    int arcOrigin = ArcOrigin::automatic;
    float valueTextHeight = 13.0f;
    std::function<juce::String (double)> valueTextFunction;
    bool showMarker = false;
    double markerValue = 0.0;
    juce::Colour markerColour { 0x00000000 };

protected:
    /** The rotary angle of a value, first limited to the range: radians clockwise from twelve
      o'clock, as the rotary parameters give them. For paint, of this knob or a derived one. */
    float angleOfValue (double value);

    /** Where the value arc starts: at value 0's angle when arcOrigin says fromZero, or automatic
      with a range that goes below 0; else at the start angle. */
    float arcOriginAngle();

    // The inline field: open while editing is true; the knob owns the field until it hands it to
    // the deferred deletion.
    bool editing = false;
    juce::TextEditor* inlineEditor = nullptr;
    GlobalClickListener clickListener;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParvolundKnob)
};
