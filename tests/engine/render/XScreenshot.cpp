/*
 * Copies the X server's root window into an engine image through a connection of its own, opened
 * and closed within the one call. Pixels are unpacked one at a time into red, green and blue bytes
 * with full alpha. If the display cannot be opened or the image cannot be fetched, the result is
 * an empty image, which callers should check for.
 */
#include "tests/engine/render/XScreenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace render_test {

engine::Image XScreenshot() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    engine::Image image;
    // On failure the image stays empty, but the connection is still closed below.
    if (shot) {
        image = engine::Image(attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                unsigned long pixel = XGetPixel(shot, x, y);
                // Each mask picks one colour and the shift brings it down to the lowest byte. With
                // eight bits per colour and red on top, 0xFF8000 gives 255, 128 and 0.
                image.SetPixel(x, y, {static_cast<std::uint8_t>((pixel & shot->red_mask) >> 16),
                                      static_cast<std::uint8_t>((pixel & shot->green_mask) >> 8),
                                      static_cast<std::uint8_t>(pixel & shot->blue_mask), 255});
            }
        }
        // The fetched image belongs to the caller of XGetImage and has to be released separately
        // from the connection.
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

}  // namespace render_test
