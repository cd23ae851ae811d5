/*
 * Finds a window by its title through xdotool and keeps its id and last known geometry. Find
 * supplies the id that clicks, resizes and focus requests are aimed at, while typing and key
 * presses carry no id and go wherever the display sends them. The stored geometry changes only in
 * Find and Resize.
 */
#include "tests/programs/XdoWindow.h"

#include "tests/support/XdoTool.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace program_test {

using testing_support::XdoTool;

void XdoWindow::ReadGeometry(const std::string& shellLines) {
    std::istringstream lines(shellLines);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        // Each value is converted before its key is looked at, so a line whose value is no number
        // would make stoi throw, even under an unused key.
        const int value = std::stoi(line.substr(equals + 1));
        if (key == "X") x_ = value;
        if (key == "Y") y_ = value;
        if (key == "WIDTH") width_ = value;
        if (key == "HEIGHT") height_ = value;
    }
}

std::optional<XdoWindow> XdoWindow::Find(const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string found;
        if (XdoTool::Run({"search", "--onlyvisible", "--name", "^" + title + "$"}, &found)) {
            XdoWindow window;
            // Only the first id is taken when several windows match.
            std::istringstream(found) >> window.id_;
            std::string geometry;
            if (!window.id_.empty() && XdoTool::Run({"getwindowgeometry", "--shell", window.id_}, &geometry)) {
                window.ReadGeometry(geometry);
                // A width of 0 means that no geometry was read, so the search goes on until the
                // deadline.
                if (window.width_ > 0) return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

bool XdoWindow::Click(int x, int y) const {
    return XdoTool::Run({"mousemove", "--window", id_, std::to_string(x), std::to_string(y), "click", "1"});
}

bool XdoWindow::Resize(int width, int height) {
    if (!XdoTool::Run({"windowsize", "--sync", id_, std::to_string(width), std::to_string(height)})) return false;
    std::string geometry;
    if (!XdoTool::Run({"getwindowgeometry", "--shell", id_}, &geometry)) return false;
    ReadGeometry(geometry);
    // False also when the window settled on another size; the members then hold that real size.
    return width_ == width && height_ == height;
}

bool XdoWindow::Type(const std::string& text) const { return XdoTool::Type(text); }

bool XdoWindow::Key(const std::string& key) const { return XdoTool::Key(key); }

bool XdoWindow::Focus() const { return XdoTool::Run({"windowfocus", "--sync", id_}); }

}  // namespace program_test
