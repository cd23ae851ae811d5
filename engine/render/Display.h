#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Quorrix";
    // Draw off-screen through EGL even when a display server is present.
    bool headless = false;
    // Off-screen only: each frame is drawn into the other of two screens, so that the last one can be read
    // while the next one draws (a software rasteriser finishes a frame inside the call that reads it).
    bool alternateScreens = false;
};

// Owns the GL 3.3 core context and the screen that cameras without a target draw to: a window (SDL2), or
// with no display server (or when asked) an off-screen surface through EGL on Mesa.
class Display {
public:
    // Throws std::runtime_error with a message that names the missing package when no GL driver is found.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    // The open display, or null.
    static Display* Current();

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display();

    virtual bool headless() const = 0;
    int width() const { return width_; }
    int height() const { return height_; }
    // The framebuffer that holds the screen picture.
    virtual unsigned screenFramebuffer() = 0;
    // The framebuffer that holds the last presented picture; the screen itself unless screens alternate,
    // when it stays as presented until the frame after next is drawn.
    virtual unsigned shownFramebuffer() { return screenFramebuffer(); }
    // Starts the input frame and feeds it this frame's events; false once the user asked to close.
    virtual bool PumpEvents(float deltaTime) = 0;
    // Shows the finished frame.
    virtual void Present() = 0;
    // Whether the window has the keyboard focus, when that changed since the last call (the latest state).
    std::optional<bool> TakeFocusChange();
    // The screen as it is now, rows from the top, opaque.
    Image ReadScreen();
    // The GL driver's vendor and renderer, e.g. "Mesa llvmpipe (LLVM 15.0.6, 256 bits)".
    static std::string DeviceName();

protected:
    Display(int width, int height);
    void Resized(int width, int height);
    void FocusChanged(bool hasFocus) { focusChange_ = hasFocus; }

private:
    int width_;
    int height_;
    std::optional<bool> focusChange_;
};

}  // namespace engine
