#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

// Runs one step; an exception is logged with the operation's name and goes no further, so one bad input
// never ends the program. `operationName` is a callable giving the name, asked only when the step fails.
template <class NameF, class F>
bool GuardNamed(const NameF& operationName, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(operationName()) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(operationName()) + " failed with an unknown exception");
    }
    return false;
}

template <class F>
bool Guard(std::string_view operation, F&& step) {
    return GuardNamed([operation] { return operation; }, std::forward<F>(step));
}

}  // namespace engine
