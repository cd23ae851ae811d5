#pragma once

#include <string>

#include "engine/core/Event.h"

namespace quorrix {

struct ErrorResponse;

// Event lists that a scene wires to handlers, named by their payload.
using ErrorResponseEvent = engine::Event<const ErrorResponse&>;
using TextEvent = engine::Event<const std::string&>;

}  // namespace quorrix
