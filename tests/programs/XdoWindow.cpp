#include "tests/programs/XdoWindow.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace program_test {
namespace {

// A word for the shell: every text in single quotes.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (output) *output += buffer;
    return pclose(pipe) == 0;
}

}  // namespace

void XdoWindow::ReadGeometry(const std::string& shellLines) {
    std::istringstream lines(shellLines);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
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
        if (Run("xdotool search --onlyvisible --name " + Quoted("^" + title + "$") + " 2>/dev/null", &found)) {
            XdoWindow window;
            std::istringstream(found) >> window.id_;
            std::string geometry;
            if (!window.id_.empty() && Run("xdotool getwindowgeometry --shell " + window.id_, &geometry)) {
                window.ReadGeometry(geometry);
                if (window.width_ > 0) return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

bool XdoWindow::Click(int x, int y) const {
    return Run("xdotool mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y) +
               " click 1");
}

bool XdoWindow::Resize(int width, int height) {
    if (!Run("xdotool windowsize --sync " + id_ + " " + std::to_string(width) + " " + std::to_string(height))) return false;
    std::string geometry;
    if (!Run("xdotool getwindowgeometry --shell " + id_, &geometry)) return false;
    ReadGeometry(geometry);
    return width_ == width && height_ == height;
}

bool XdoWindow::Type(const std::string& text) const {
    return Run("xdotool type --delay 30 " + Quoted(text));
}

bool XdoWindow::Key(const std::string& key) const { return Run("xdotool key " + Quoted(key)); }

}  // namespace program_test
