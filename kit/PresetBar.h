#pragma once

#include "presets/PresetSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace parvolund
{
/** The maker's preset strip: "<", an LCD-style display with the current preset's tag and name
    (and a "*" while the preset is edited), ">", SAVE and DEL. A one-line name editor takes the
    display's place while a user preset is being named, and a question row with YES and NO asks
    before a user preset is deleted. A press on the display opens the preset menu.

    The bar knows nothing of the product but the PresetSource it is bound to for its whole life;
    the source must outlive the bar. The bar installs itself as the source's onChange while it
    exists and polls the edited state every 125 ms. Message thread only, except that the source
    may fire onChange on any thread: the refresh is then posted to the message thread. */
class PresetBar : public juce::Component,
                  public juce::Timer
{
public:
    /** The display: index tag, preset name and edited mark. Owned by the bar. */
    class LcdDisplay : public juce::Component
    {
    public:
        explicit LcdDisplay (PresetBar& ownerToUse);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;

    private:
        PresetBar& owner;
        bool hover = false;
    };

    /** A chevron key that steps through the presets; draws its own glyph, "<" or ">". */
    class ChevronButton : public juce::Button
    {
    public:
        explicit ChevronButton (juce::String glyphToDraw);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::String glyph;
    };

    /** A labelled key of the bar; its kind picks the colours. */
    class StampButton : public juce::Button
    {
    public:
        enum Kind
        {
            save = 0,
            remove = 1,
            yes = 2,
            no = 3
        };

        StampButton (juce::String textToDraw, int kindOfKey);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::String text;
        int kind;
    };

    /** The look of the preset menu, whatever look the rest of the window uses. */
    class MenuLook : public juce::LookAndFeel_V4
    {
    public:
        MenuLook();

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) override;
        juce::Font getPopupMenuFont() override;
    };

    // Item ids of the preset menu: factory presets from 1, user presets from 1001, then the files.
    static constexpr int firstFactoryItemId = 1;
    static constexpr int lastFactoryItemId = 1000;
    static constexpr int firstUserItemId = 1001;
    static constexpr int lastUserItemId = 1999;
    static constexpr int exportItemId = 2001;
    static constexpr int importItemId = 2002;

    static constexpr int exportChooserFlags = juce::FileBrowserComponent::saveMode
                                              | juce::FileBrowserComponent::canSelectFiles
                                              | juce::FileBrowserComponent::warnAboutOverwriting;
    static constexpr int importChooserFlags = juce::FileBrowserComponent::openMode
                                              | juce::FileBrowserComponent::canSelectFiles;

    explicit PresetBar (PresetSource& presetSource);
    ~PresetBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Repaints the display when the edited state changed since the last tick. */
    void timerCallback() override;

    /** Sets DEL for the current preset and repaints the display. */
    void refresh();

    /** Loads the previous preset for a negative direction, the next one otherwise. */
    void stepPreset (int direction);

    /** The current preset's name, or "(no preset)". */
    juce::String getDisplayName() const;

    /** "---" with no current preset, else "F" or "U" and the number within its group (F01, U01). */
    juce::String getIndexTag() const;

    bool isCurrentFactoryPreset() const;

    void showNameEditor();
    void hideNameEditor();
    void commitNameEditor();
    void askDeleteConfirmation();
    void hideDeleteConfirmation();

    /** Opens the preset menu against the display; the choice arrives later in handleMenuResult. */
    void showPresetMenu();

    /** The menu that showPresetMenu shows, drawn with the bar's menu look. */
    juce::PopupMenu buildPresetMenu();

    /** Where and how showPresetMenu opens the menu. */
    juce::PopupMenu::Options getPresetMenuOptions();

    /** Acts on a chosen menu item id; 0 (dismissed) and unknown ids do nothing. */
    void handleMenuResult (int itemId);

    /** The file that the export dialog proposes: the current preset's name in the documents folder. */
    juce::File getExportStartFile() const;

    void exportCurrentPreset();
    void importPresetFile();

    /** What the menu's and the choosers' callbacks do once the user has chosen: nothing when the
        bar has gone meanwhile, or when the choice is empty or cannot be used. */
    static void deliverMenuResult (juce::Component::SafePointer<PresetBar> bar, int itemId);
    static void deliverExportChoice (juce::Component::SafePointer<PresetBar> bar, const juce::File& file);
    static void deliverImportChoice (juce::Component::SafePointer<PresetBar> bar, const juce::File& file);

private:
    // The children of the normal row and of the delete question, in the order they are hidden.
    std::array<juce::Component*, 5> normalRow();
    std::array<juce::Component*, 3> confirmationRow();

    PresetSource& source;
    LcdDisplay lcd;
    ChevronButton prevButton;
    ChevronButton nextButton;
    StampButton saveButton;
    StampButton deleteButton;
    StampButton yesButton;
    StampButton noButton;
    juce::TextEditor nameEditor;
    juce::Label confirmLabel;
    MenuLook menuLook;
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool lastModified = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace parvolund
