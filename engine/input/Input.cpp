/*
 * Keeps one shared InputState that the Feed calls write and the queries read. BeginFrame() turns
 * the frame over: it drops what lasts a single frame, applies mouse releases held back from the
 * frame before and takes the pointer position as the new baseline for movement. Events fed
 * afterwards add to that state, so queries belong after the feeding. Touch queries look at the
 * finger list first and build a touch from the mouse when the list is empty.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMouseButtons = 3;

// sinceEvent adds up frame times between this finger's events and becomes the touch's deltaTime at
// the next one.
struct FingerState {
    Touch touch;
    float sinceEvent = 0.0f;
};

struct InputState {
    std::vector<FingerState> fingers;
    std::set<KeyCode> held, pressed, released;
    std::string text;
    bool buttonHeld[kMouseButtons] = {};
    bool buttonPressed[kMouseButtons] = {};
    bool buttonReleased[kMouseButtons] = {};
    // A release in the frame of its press waits for the next frame, so that the click is seen at all.
    bool releaseNextFrame[kMouseButtons] = {};
    glm::vec2 mouse{0.0f};
    glm::vec2 mouseAtFrameStart{0.0f};
    float mouseSinceEvent = 0.0f;
    float mouseEventInterval = 0.0f;
    float scroll = 0.0f;
    std::function<bool(glm::vec2)> pointerOverUI;
};

InputState& State() { return Installed<InputState>::Get("engine::Input"); }

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// The release frame counts too, so that the touch can report Ended before it disappears.
bool MouseTouchActive(const InputState& s) {
    return s.fingers.empty() && (s.buttonHeld[0] || s.buttonReleased[0]);
}

Touch MouseTouch(const InputState& s) {
    Touch touch;
    touch.fingerId = 0;
    touch.position = s.mouse;
    touch.deltaPosition = s.mouse - s.mouseAtFrameStart;
    touch.deltaTime = s.mouseEventInterval;
    // A click within one frame stays held until the next BeginFrame(), so it reads Began here and
    // Ended a frame later.
    if (s.buttonPressed[0] && s.buttonHeld[0]) {
        touch.phase = TouchPhase::Began;
    } else if (!s.buttonHeld[0]) {
        touch.phase = TouchPhase::Ended;
    } else {
        touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return touch;
}

}  // namespace

int Input::touchCount() {
    const InputState& s = State();
    if (!s.fingers.empty()) return static_cast<int>(s.fingers.size());
    return MouseTouchActive(s) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = State();
    // touchCount() includes the mouse touch, so index 0 passes with no finger down while the mouse
    // stands in.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range");
        return {};
    }
    if (!s.fingers.empty()) return s.fingers[static_cast<std::size_t>(index)].touch;
    return MouseTouch(s);
}

bool Input::GetKey(KeyCode key) { return State().held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return State().pressed.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return State().released.count(key) > 0; }

bool Input::anyKey() {
    const InputState& s = State();
    return !s.held.empty() || std::any_of(std::begin(s.buttonHeld), std::end(s.buttonHeld), [](bool b) { return b; });
}

const std::string& Input::inputString() { return State().text; }

bool Input::GetMouseButton(int button) { return ValidButton(button) && State().buttonHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && State().buttonPressed[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && State().buttonReleased[button]; }
glm::vec2 Input::mousePosition() { return State().mouse; }
glm::vec2 Input::mouseScrollDelta() { return {0.0f, State().scroll}; }

float Input::GetAxis(std::string_view name) {
    const InputState& s = State();
    // A pointer going from x 100 to x 130 within the frame reads 30 x 0.1 = 3.
    if (name == "Mouse X") return (s.mouse.x - s.mouseAtFrameStart.x) * kPointerAxisScale;
    if (name == "Mouse Y") return (s.mouse.y - s.mouseAtFrameStart.y) * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return s.scroll * kScrollAxisScale;
    Log::Error("Input axis \"" + std::string(name) + "\" is not set up");
    return 0.0f;
}

bool Input::IsPointerOverUI() { return IsPointerOverUI(State().mouse); }

bool Input::IsPointerOverUI(glm::vec2 position) {
    const InputState& s = State();
    return s.pointerOverUI ? s.pointerOverUI(position) : false;
}

void Input::SetPointerOverUIQuery(std::function<bool(glm::vec2)> query) { State().pointerOverUI = std::move(query); }

void Input::BeginFrame(float deltaTime) {
    InputState& s = State();
    // Ended fingers stayed readable for one frame. They must go before the loop below, which would
    // turn their phase into Stationary and keep them in the list.
    std::erase_if(s.fingers, [](const FingerState& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (FingerState& f : s.fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = glm::vec2(0.0f);
        f.sinceEvent += deltaTime;
    }
    s.pressed.clear();
    s.released.clear();
    s.text.clear();
    std::fill(std::begin(s.buttonPressed), std::end(s.buttonPressed), false);
    std::fill(std::begin(s.buttonReleased), std::end(s.buttonReleased), false);
    // Runs after the released flags are cleared; otherwise the delayed release would be wiped
    // before a query could see it.
    for (int button = 0; button < kMouseButtons; ++button) {
        if (!s.releaseNextFrame[button]) continue;
        s.releaseNextFrame[button] = false;
        s.buttonHeld[button] = false;
        s.buttonReleased[button] = true;
    }
    // Movement is the distance from this baseline, so several moves in one frame count as one.
    s.mouseAtFrameStart = s.mouse;
    s.mouseSinceEvent += deltaTime;
    s.scroll = 0.0f;
}

void Input::FeedMouseMove(glm::vec2 position) {
    InputState& s = State();
    s.mouse = position;
    s.mouseEventInterval = s.mouseSinceEvent;
    s.mouseSinceEvent = 0.0f;
}

void Input::FeedMouseButton(int button, bool down) {
    InputState& s = State();
    // A repeat of the current state is ignored, so a second down event is not a new press.
    if (!ValidButton(button) || s.buttonHeld[button] == down) return;
    if (!down && s.buttonPressed[button]) {
        s.releaseNextFrame[button] = true;
        return;
    }
    s.buttonHeld[button] = down;
    (down ? s.buttonPressed : s.buttonReleased)[button] = true;
    s.mouseEventInterval = s.mouseSinceEvent;
    s.mouseSinceEvent = 0.0f;
}

void Input::FeedScroll(float notches) { State().scroll += notches; }

void Input::FeedKey(KeyCode key, bool down) {
    InputState& s = State();
    if (key == KeyCode::None) return;
    if (down) {
        // insert() reports false for a key already held, so auto-repeat makes no new press. A key
        // that goes down and up in one frame ends up in both pressed and released.
        if (s.held.insert(key).second) s.pressed.insert(key);
    } else if (s.held.erase(key) > 0) {
        s.released.insert(key);
    }
}

void Input::FeedText(std::string_view text) { State().text += text; }

void Input::FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    InputState& s = State();
    auto finger = std::find_if(s.fingers.begin(), s.fingers.end(),
                               [fingerId](const FingerState& f) { return f.touch.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        // A known finger id is restarted in place, so that an id appears in the list only once.
        if (finger == s.fingers.end()) finger = s.fingers.insert(s.fingers.end(), FingerState{});
        finger->touch = Touch{fingerId, position, glm::vec2(0.0f), 0.0f, TouchPhase::Began};
        finger->sinceEvent = 0.0f;
        return;
    }
    if (finger == s.fingers.end()) return;  // a finger we never saw go down
    Touch& touch = finger->touch;
    // Events add up within a frame: x going from 10 to 14 to 20 gives 4 + 6 = 10.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.deltaTime = finger->sinceEvent;
    finger->sinceEvent = 0.0f;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        touch.phase = phase;
    } else if (touch.phase != TouchPhase::Began) {
        touch.phase = TouchPhase::Moved;
    }
}

void Input::Reset() { State() = InputState{}; }

SystemState Input::NewSystem() { return SystemState::Make<InputState>(); }

}  // namespace engine
