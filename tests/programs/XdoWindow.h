#pragma once

#include <optional>
#include <string>

namespace program_test {

// A program's top-level window on the display of DISPLAY, used as a person would through xdotool: clicks at
// points of the window, then typing and key presses as real input to the window under the pointer (there
// is no window manager: the focus follows the pointer). Positions are window pixels from its top left.
class XdoWindow {
public:
    // The first window with this title; waits for it to map (the wait only guards against a hang).
    static std::optional<XdoWindow> Find(const std::string& title);

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool Click(int x, int y) const;
    // Resizes the window and reads its new size back.
    bool Resize(int width, int height);
    bool Type(const std::string& text) const;
    bool Key(const std::string& key) const;
    // Gives the window the keyboard focus, waiting until it has it.
    bool Focus() const;

private:
    // The output of getwindowgeometry --shell.
    void ReadGeometry(const std::string& shellLines);

    std::string id_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace program_test
