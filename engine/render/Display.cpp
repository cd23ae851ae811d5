/*
 * Picks an off-screen or window display, keeps a pointer to the open one and reads its picture
 * back. The base constructor registers the instance and tells Screen its size before the derived
 * class builds its context; the base destructor unregisters it last. Functions that call GL first
 * check GlContext's generation, since a Display can exist without a context.
 */
#include "engine/render/Display.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/os/Screen.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/HeadlessDisplay.h"
#include "engine/render/WindowDisplay.h"

namespace engine {
namespace {
Display* current = nullptr;

// A variable that is set but empty counts as no server.
bool HasDisplayServer() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
    if (current) throw std::runtime_error("a display is already open");
    if (options.headless || !HasDisplayServer()) {
        return std::make_unique<HeadlessDisplay>(options.width, options.height, options.alternateScreens);
    }
    return std::make_unique<WindowDisplay>(options);
}

Display* Display::Current() { return current; }

// Reading clears the value: after a gain and then a loss, one call gives false and the next gives
// nullopt.
std::optional<bool> Display::TakeFocusChange() { return std::exchange(focusChange_, std::nullopt); }

// The screen's size is what layouts and input read; it follows the display.
Display::Display(int width, int height) : width_(width), height_(height) {
    current = this;
    Screen::DisplayResized(width, height);
}

// This also runs when a derived constructor throws, so a failed Open does not block the next one.
Display::~Display() {
    if (current == this) current = nullptr;
}

void Display::Resized(int width, int height) {
    width_ = width;
    height_ = height;
    Screen::DisplayResized(width, height);
}

Image Display::ReadScreen() {
    Image bottomUp(width_, height_);
    if (GlContext::generation() == 0) return bottomUp;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    // Rows are packed without padding, as Image stores them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // A screen has no transparency, whatever alpha the cameras cleared to.
    bottomUp.MakeOpaque();
    bottomUp.FlipVertically();
    return bottomUp;
}

std::string Display::DeviceName() {
    if (GlContext::generation() == 0) return "";
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        // glGetString can give null, from which a std::string must not be built.
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    return text(GL_VENDOR) + " " + text(GL_RENDERER);
}

}  // namespace engine
