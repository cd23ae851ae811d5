#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace testing_support {

// Input as a person gives it, sent as real X events by the xdotool program to the display named by DISPLAY.
// Positions are screen pixels from the top left. Each call waits for xdotool to finish; false when it failed.
class XdoTool {
public:
    static bool MoveTo(glm::ivec2 at);
    static bool Click(glm::ivec2 at);
    // Presses at `from`, moves to `to` in `steps` moves, and keeps the button down.
    static bool Press(glm::ivec2 from, glm::ivec2 to, int steps = 8);
    static bool Release();
    static bool Drag(glm::ivec2 from, glm::ivec2 to, int steps = 8);
    // A key by its X name, such as "space" or "Escape".
    static bool Key(const std::string& name);
    // Types the text into the window under the pointer, a key at a time.
    static bool Type(const std::string& text);
    // Gives the window of this title the size and puts it at the top left of the screen.
    static bool PlaceWindow(const std::string& title, glm::ivec2 size);

    // Runs xdotool with these arguments (no shell between); its standard output goes to `output` when given.
    static bool Run(const std::vector<std::string>& arguments, std::string* output = nullptr);
};

}  // namespace testing_support
