#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/SystemState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Runtime;

// This frame's touches, mouse and keys. Screen positions are pixels from the lower left corner.
//
// Axes, with fixed scales:
//   "Mouse X", "Mouse Y"   pointer movement this frame in pixels x 0.1 (right and up are positive)
//   "Mouse ScrollWheel"    wheel notches this frame x 0.1 (away from the user is positive)
//
// The mouse stands in for one touch (finger 0) while its primary button is down and no real finger is.
// The window feeds events after BeginFrame(); tests feed the same calls to script input.
class Input {
public:
    static constexpr float kPointerAxisScale = 0.1f;
    static constexpr float kScrollAxisScale = 0.1f;

    static int touchCount();
    // index 0 .. touchCount() - 1; real fingers in the order they touched down.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // A key or mouse button went down this frame.
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // Buttons: 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseScrollDelta();
    // One of the axes above; an unknown name is logged and reads 0.
    static float GetAxis(std::string_view name);

    // Whether the pointer (the mouse, or the given touch's position) is over the user interface; answered
    // by the query the UI layer sets, false without one.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(glm::vec2 position);
    static void SetPointerOverUIQuery(std::function<bool(glm::vec2 position)> query);

    // Feeding: a new frame ends the previous frame's presses, releases, movement and text. A button or finger
    // let go in the frame it went down is let go at the start of the next one, so a quick click is seen.
    static void BeginFrame(float deltaTime);
    static void FeedMouseMove(glm::vec2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedScroll(float notches);
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(std::string_view text);
    // Began, Moved, Ended or Canceled for one finger.
    static void FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // Forgets everything, including the UI query.
    static void Reset();

private:
    friend class Runtime;
    // Each runtime starts with nothing held and no UI query.
    static SystemState NewSystem();
};

}  // namespace engine
