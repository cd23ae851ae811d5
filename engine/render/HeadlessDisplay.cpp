/*
 * Builds a GL 3.3 core context with no EGL surface and draws the screen into one or two
 * RenderTextures. The constructor works in order: display, config, API, context, make current,
 * then screens; a failing step throws. A frame draws into screens_[drawing_], and Present switches
 * the index when a second screen exists, which makes the finished picture the shown one. The
 * destructor undoes these steps in reverse, starting while the context is still current.
 */
#include "engine/render/HeadlessDisplay.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/input/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("headless OpenGL is not available: " + what +
                             " (install the packages libegl-mesa0 and libgl1-mesa-dri)");
}

// eglGetError also resets the code, so it can be read just once per failure.
std::string EglErrorText() {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("EGL error ") + code;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(int width, int height, bool alternateScreens) : Display(width, height) {
    // This is an extension function, so its address is asked for at run time and may be null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) Fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) Fail("no surfaceless EGL display, " + EglErrorText());
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) Fail("eglInitialize failed, " + EglErrorText());
    display_ = display;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // No surface is made from the config, so one without 8-bit channels will do as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyConfig, &config, 1, &count) || count == 0) {
            eglTerminate(display);
            Fail("no EGL configuration for desktop OpenGL");
        }
    }
    // The bound API decides what kind of context eglCreateContext makes, and EGL starts out with
    // OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        Fail("EGL cannot bind desktop OpenGL");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        Fail("no OpenGL 3.3 core context, " + EglErrorText());
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        Fail("the context cannot be made current, " + EglErrorText());
    }
    context_ = context;
    // Marked before the screens are made, because GPU objects record the generation they are
    // created in.
    GlContext::MarkCreated();
    for (int i = 0; i < (alternateScreens ? 2 : 1); ++i) {
        screens_[i] = std::make_unique<RenderTexture>(width, height, 24, 1);
        if (!screens_[i]->Create()) Fail("the off-screen screen cannot be created");
    }
}

HeadlessDisplay::~HeadlessDisplay() {
    // The textures go first: after MarkDestroyed they would no longer count as alive and would
    // skip deleting their GL objects.
    for (auto& screen : screens_) screen.reset();
    GlContext::MarkDestroyed();
    auto display = static_cast<EGLDisplay>(display_);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglTerminate(display);
}

unsigned HeadlessDisplay::screenFramebuffer() { return screens_[drawing_]->framebuffer(); }

unsigned HeadlessDisplay::shownFramebuffer() {
    // After the first Present drawing_ is 1, so the shown screen is 1 - 1 = 0, the one just
    // finished.
    return screens_[1] ? screens_[1 - drawing_]->framebuffer() : screenFramebuffer();
}

bool HeadlessDisplay::PumpEvents(float deltaTime) {
    Input::BeginFrame(deltaTime);
    return true;
}

void HeadlessDisplay::Present() {
    glFlush();
    if (screens_[1]) drawing_ = 1 - drawing_;
}

}  // namespace engine
