/*
 * Stores the two bar states and hands back what was last set, without touching a real bar. The
 * accessors share the record found by State(), and NewSystem makes one for Runtime.
 */
#include "engine/os/SystemBars.h"

namespace engine {
namespace {

struct BarStates {
    SystemBarState status = SystemBarState::Visible;
    SystemBarState navigation = SystemBarState::Visible;
};

BarStates& State() { return Installed<BarStates>::Get("engine::SystemBars"); }

}  // namespace

SystemBarState SystemBars::statusBarState() { return State().status; }
SystemBarState SystemBars::navigationBarState() { return State().navigation; }
void SystemBars::SetStatusBarState(SystemBarState state) { State().status = state; }
void SystemBars::SetNavigationBarState(SystemBarState state) { State().navigation = state; }

// Assigning a fresh record takes both values from the initialisers of BarStates.
void SystemBars::Reset() { State() = BarStates{}; }

SystemState SystemBars::NewSystem() { return SystemState::Make<BarStates>(); }

}  // namespace engine
