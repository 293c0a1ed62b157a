/*
 * Reads a window's pixels through a display connection of its own and converts each pixel to
 * 0xffRRGGBB, whatever channel layout the server's image uses. captureWindow reads the window's
 * size, grabs a ZPixmap image of it, and scales each masked channel to 8 bits through shiftOf and
 * channel. The connection is closed on every path that opened it.
 */
#include "tests/host/WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// How far a channel mask must be shifted right to give an 8-bit value.
int shiftOf (unsigned long mask)
{
    int shift = 0;

    // Counts the trailing zero bits of the mask; a zero mask stops at once with shift 0.
    while (mask != 0 && (mask & 1ul) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}

std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    const auto value = (pixel & mask) >> shiftOf (mask);
    const auto maximum = mask >> shiftOf (mask);
    // Scales the value by the channel's full range. For a 5-bit channel, 31 gives 255 and 16 gives
    // 131; a zero mask gives 0.
    return maximum == 0 ? 0u : static_cast<std::uint32_t> (value * 255ul / maximum);
}
} // namespace

bool captureWindow (unsigned long windowId, CapturedWindow& captured)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    bool ok = false;
    XWindowAttributes attributes {};

    // A nonzero status means the attributes were read; windows of zero width or height are
    // rejected before XGetImage.
    if (XGetWindowAttributes (display, windowId, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
    {
        if (auto* image = XGetImage (display, windowId, 0, 0, static_cast<unsigned int> (attributes.width), static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap))
        {
            captured.width = attributes.width;
            captured.height = attributes.height;
            captured.pixels.assign (static_cast<size_t> (attributes.width) * static_cast<size_t> (attributes.height), 0u);

            for (int y = 0; y < attributes.height; ++y)
            {
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto pixel = XGetPixel (image, x, y);
                    captured.pixels[static_cast<size_t> (y) * static_cast<size_t> (attributes.width) + static_cast<size_t> (x)] =
                        0xff000000u | (channel (pixel, image->red_mask) << 16) | (channel (pixel, image->green_mask) << 8)
                        | channel (pixel, image->blue_mask);
                }
            }

            XDestroyImage (image);
            ok = true;
        }
    }

    XCloseDisplay (display);
    return ok;
}
