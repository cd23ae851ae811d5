#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

// Runs one step; an exception is logged with the operation's name and goes no further,
// so one bad input never ends the program.
template <class F>
bool Guard(std::string_view operation, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(operation) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(operation) + " failed with an unknown exception");
    }
    return false;
}

}  // namespace engine
