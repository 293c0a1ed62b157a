#pragma once

#include <cstdint>
#include <vector>

/** The pixels of an X11 window as the X server shows it now, children included, read through a
    connection of its own to the display the tests run on (DISPLAY). Kept apart from the
    framework's headers, since the X11 headers' macros clash with them. Any thread. */
struct CapturedWindow
{
    int width = 0;
    int height = 0;

    /** Opaque 0xffRRGGBB pixels, row by row from the top left. */
    std::vector<std::uint32_t> pixels;
};

/** False when the display or the window cannot be read. */
bool captureWindow (unsigned long windowId, CapturedWindow& captured);
