/*
 * Logs and counts requests to vibrate; counting and reading both go through State(), so they share
 * the one Vibrations object that is installed.
 */
#include "engine/os/Vibration.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Vibrations {
    int count = 0;
};

Vibrations& State() { return Installed<Vibrations>::Get("engine::Vibration"); }

}  // namespace

void Vibration::Vibrate() {
    ++State().count;
    Log::Info("Vibrating the device");
}

int Vibration::count() { return State().count; }

SystemState Vibration::NewSystem() { return SystemState::Make<Vibrations>(); }

}  // namespace engine
