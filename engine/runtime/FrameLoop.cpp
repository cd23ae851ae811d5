/*
 * Forwards each call to the runtime current at that moment and keeps no state, so a hook must be
 * removed while the runtime that issued its id is still the current one.
 */
#include "engine/runtime/FrameLoop.h"

#include "engine/runtime/Runtime.h"

namespace engine {

int FrameLoop::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    return Runtime::Current().AddHook(phase, std::move(name), std::move(hook));
}

void FrameLoop::RemoveHook(int id) { Runtime::Current().RemoveHook(id); }
void FrameLoop::RunFrame(double seconds) { Runtime::Current().RunFrame(seconds); }
void FrameLoop::Quit() { Runtime::Current().Quit(); }
bool FrameLoop::quitRequested() { return Runtime::Current().quitRequested(); }
void FrameLoop::Shutdown() { Runtime::Current().Shutdown(); }

}  // namespace engine
