#pragma once

#include <cstdio>
#include <string_view>

#include "engine/core/WholeNumber.h"

namespace program_options {

// The options every windowed program takes.
struct WindowOptions {
    bool help = false;
    bool headless = false;
    // Frames to run before ending; 0 runs until asked to close.
    long frames = 0;
};

enum class Taken { No, Yes, Refused };

// Takes argv[i] when it is --help, --headless or --frames N, moving i past its value; a value that is refused
// says why on standard error.
inline Taken TakeWindowOption(int argc, char** argv, int& i, WindowOptions& options) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
        options.help = true;
        return Taken::Yes;
    }
    if (arg == "--headless") {
        options.headless = true;
        return Taken::Yes;
    }
    if (arg != "--frames" || i + 1 >= argc) return Taken::No;
    options.frames = engine::ParseWholeNumber<long>(argv[++i]).value_or(-1);
    if (options.frames > 0) return Taken::Yes;
    std::fprintf(stderr, "--frames needs a whole number above 0\n");
    return Taken::Refused;
}

}  // namespace program_options
