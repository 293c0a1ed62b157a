#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The interface kit's shared visual resources: the compiled-in typefaces and the font getters
    that every text of the kit and the editor is drawn with, the interface-language test, the logo
    badge and the brand colours. Message thread only. */
namespace ParvolundTheme
{
/** Loads the four compiled-in typefaces, replacing any loaded before. The editor panel owns one as
    its first member so that the faces are there before anything is built or painted; the faces
    outlive it and are released when the framework shuts down. */
struct TypefaceLoader
{
    TypefaceLoader();
};

namespace detail
{
    /** Releases the loaded typefaces when the framework's shutdown list is deleted. At most one
      exists at a time; the next loader after it has run creates a new one. */
    struct TypefaceReleaser : public juce::DeletedAtShutdown
    {
        ~TypefaceReleaser() override;
    };

    /** The releaser that exists now, or null. */
    TypefaceReleaser* currentTypefaceReleaser();

    // Holders of the loaded faces; null until a loader has run and after the releaser has run.
    juce::Typeface::Ptr& sansTypeface();
    juce::Typeface::Ptr& sansBoldTypeface();
    juce::Typeface::Ptr& monoTypeface();
    juce::Typeface::Ptr& monoBoldTypeface();

    /** True for every language tag but Japanese ones: "ja", "ja-..." and "ja_...", ignoring case
      and surrounding white space. */
    bool isEnglishLanguageTag (const juce::String& languageTag);
} // namespace detail

/** Noto Sans JP regular at the height (never below 10), or the default sans-serif font. */
juce::Font sansFont (float height);

/** Noto Sans JP bold at the height (never below 10), else the nearest bold available. */
juce::Font sansBoldFont (float height);

/** JetBrains Mono regular at the height (never below 10), else the system's JetBrains Mono. */
juce::Font monoFont (float height);

/** JetBrains Mono bold at the height (never below 10), else the mono font made bold. */
juce::Font monoBoldFont (float height);

/** True when the interface texts are to be English, false for Japanese. Decided once per process
    from the user's interface language. */
bool isEnglish();

/** A new 40 x 40 drawable of the logo's badge (the names beside it left out), or null. */
std::unique_ptr<juce::Drawable> createLogoBadge();

inline const juce::Colour brandBlue { 0xff378add };
inline const juce::Colour brandCyan { 0xff36d6e7 };
inline const juce::Colour brandViolet { 0xffa78bfa };
} // namespace ParvolundTheme
