/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into engine input. The
 * constructor either finishes with a current context announced to GlContext, or cleans up and
 * throws. PumpEvents() starts the input frame, drains the event queue and returns false once the
 * user asks to quit; Present() then shows what was drawn. Pointer and touch positions are
 * converted to drawable pixels with y counted from the bottom.
 */
#include "engine/render/WindowDisplay.h"

#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

constexpr const char* kDriverHint = " (OpenGL 3.3 needs the package libgl1-mesa-dri)";

// Reads SDL's error text before shutting video down, which could replace it. The shutdown happens
// here because a constructor that throws never reaches its destructor.
[[noreturn]] void Fail(const std::string& what, const char* hint = kDriverHint) {
    std::string reason = what + ": " + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("the window cannot be opened: " + reason + hint);
}

KeyCode ToKeyCode(SDL_Keycode key) {
    // The cast relies on KeyCode giving letters and digits the same values as SDL, which uses
    // their ASCII codes: SDLK_a is 97.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        // SDLK_AC_BACK is the back button on Android, treated as Escape.
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, so right and middle trade places as well as
// shifting down; other buttons give -1.
int ToButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

WindowDisplay::WindowDisplay(const DisplayOptions& options) : Display(options.width, options.height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("no display server answers", " (unset DISPLAY or ask for a headless display to draw off-screen)");
    }
    // SDL reads these attributes while creating the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) Fail("no OpenGL window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The window has to go before Fail() shuts down the video subsystem it belongs to.
        SDL_DestroyWindow(window);
        Fail("no OpenGL 3.3 core context");
    }
    window_ = window;
    context_ = context;
    // Interval 0 means that swapping buffers does not wait for the screen's refresh.
    SDL_GL_SetSwapInterval(0);
    // SDL makes the new context current on creation, so GL objects can be made from here on.
    GlContext::MarkCreated();
    int w = 0, h = 0;
    // The drawable may differ from the requested size, so the display takes the real one in
    // pixels.
    SDL_GL_GetDrawableSize(window, &w, &h);
    Resized(w, h);
}

WindowDisplay::~WindowDisplay() {
    // Teardown reverses the constructor: the context goes before its window, and the window before
    // the video subsystem.
    GlContext::MarkDestroyed();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowDisplay::PumpEvents(float deltaTime) {
    // Opens the input frame before any event of this frame is fed into it.
    Input::BeginFrame(deltaTime);
    auto* window = static_cast<SDL_Window*>(window_);
    bool open = true;
    // SDL counts y from the top; the rest of the engine from the bottom.
    auto pixel = [this, window](float x, float y) {
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        // Mouse events use window units, which may not be pixels. With a window of 800 x 600 and a
        // drawable of 1600 x 1200, (100, 50) becomes (200, 1100).
        float scaleX = static_cast<float>(width()) / static_cast<float>(windowWidth);
        float scaleY = static_cast<float>(height()) / static_cast<float>(windowHeight);
        return glm::vec2(x * scaleX, static_cast<float>(height()) - y * scaleY);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // The loop keeps draining after a quit, so events queued behind it still reach Input.
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                // SDL sends this for resizes by the user and by the program alike.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GL_GetDrawableSize(window, &w, &h);
                    Resized(w, h);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    FocusChanged(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedMouseMove(pixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The position goes in first, so that the press or release happens where the
                // pointer was at that moment.
                Input::FeedMouseMove(pixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                Input::FeedMouseButton(ToButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                Input::FeedScroll(event.wheel.preciseY);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                Input::FeedKey(ToKeyCode(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                Input::FeedText(event.text.text);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                // Finger positions run from 0 to 1 across the window, so no window size is needed:
                // y 0.25 at height 800 gives 600 from the bottom.
                glm::vec2 position(event.tfinger.x * static_cast<float>(width()),
                                   (1.0f - event.tfinger.y) * static_cast<float>(height()));
                Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), phase, position);
                break;
            }
            default: break;
        }
    }
    return open;
}

void WindowDisplay::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
