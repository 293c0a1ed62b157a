#pragma once

#include "kit/ParvolundTheme.h"

/** Lets go of the kit's loaded typefaces, as before any loader ran (fonts made earlier keep
    theirs), so that a test leaves no faces behind for the next. */
inline void clearTypefaces()
{
    namespace detail = ParvolundTheme::detail;
    detail::sansTypeface() = nullptr;
    detail::sansBoldTypeface() = nullptr;
    detail::monoTypeface() = nullptr;
    detail::monoBoldTypeface() = nullptr;
}
