/*
 * Builds and throws the error behind Installed::Get, keeping <stdexcept> and <string> out of the
 * header.
 */
#include "engine/core/SystemState.h"

#include <stdexcept>
#include <string>

namespace engine {

void FailWithoutRuntime(const char* system) {
    throw std::logic_error(std::string(system) + " was used with no engine::Runtime running; make one first");
}

}  // namespace engine
