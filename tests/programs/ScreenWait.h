#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/support/XdoTool.h"

namespace program_test {

// Takes screenshots until one satisfies `done`; the deadline only guards against a hang.
inline bool WaitForScreen(const std::function<bool(const engine::Image&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const engine::Image shot = render_test::XScreenshot();
        if (!shot.empty() && done(shot)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The studio's interface fades 2.5 s after the last input, and a faded one lets clicks through: a mouse move
// brings it back.
inline bool WakeInterface() {
    return testing_support::XdoTool::MoveTo({300, 300}) && testing_support::XdoTool::MoveTo({320, 320});
}

}  // namespace program_test
