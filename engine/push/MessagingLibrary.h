#pragma once

namespace engine {

// Starts libmosquitto once per process; false when it would not start.
bool StartMessagingLibrary();

}  // namespace engine
