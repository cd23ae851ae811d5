#pragma once

// One runtime owns the engine's systems and runs the frame. Each frame, in this order:
//  1. platform events and input: the display's events, the close request, video players and their sound,
//     network transfers; then the program's Input hooks
//  2. posted main-loop work: host messages, push and importer hand-overs
//  3. scene loads and held activations
//  4. the first-frame step of components that have not had one
//  5. update
//  6. routines resumed by "next frame", timed and condition waits
//  7. animation sampling: legacy clips, animators, tweens; then the program's Animation hooks
//  8. late update
//  9. rendering: cameras and screen overlays into the display, which presents; then the program's Render hooks
// 10. end-of-frame routines
// 11. deferred destruction

#include "engine/core/SystemState.h"
#include "engine/runtime/FramePhase.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Display;

// The engine's systems for as long as it lives: time, log sinks, posted work, routines, the build order,
// objects and scenes, input, screen and system bars, renderer and render settings, interface, animation,
// tweens, video players, the web client and the host channel. A program makes one; each test makes a fresh
// one. One at a time: the static calls of every system (Time::deltaTime(), SceneManager::LoadScene,
// Log::AddSink ...) use the running one, and fail with std::logic_error while none runs (Log alone still
// writes to standard error).
class Runtime {
public:
    // Throws std::logic_error while another runtime runs.
    Runtime();
    // Ends everything: the host channel closed, quit steps, every routine dropped and object destroyed.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running runtime; throws std::logic_error when there is none.
    static Runtime& Current();

    // The display whose events start each frame and which shows it; null for none (tests: a null renderer).
    // A display that asks to close quits the loop.
    void SetDisplay(Display* display);
    // Asked at each frame's platform step; true quits the loop.
    void SetCloseRequest(std::function<bool()> requested);

    // A program's own per-frame work, run under its name after the engine's steps of that phase.
    int AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    void RemoveHook(int id);
    int hookCount() const;

    // Runs one frame that lasted the given seconds (tests step with a set time step).
    void RunFrame(double seconds);
    // Runs frames on the wall clock, paced by the target frame rate, until Quit.
    void Run();
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Ends the program's objects while the display still lives: quit steps, routines dropped, every object
    // destroyed. The runtime itself goes on.
    void Shutdown();

private:
    struct Hook {
        int id;
        std::string name;
        std::function<void()> run;
    };

    static bool Claim(Runtime* runtime);
    void PlatformEvents();
    void RunHooks(FramePhase phase);

    // Made first, so that a second runtime is refused before it touches any system.
    bool claimed_;
    // Systems are made in this order and end in the reverse one: the log outlives everything that may write.
    SystemState log_;
    SystemState time_;
    SystemState postedWork_;
    SystemState routines_;
    SystemState buildOrder_;
    SystemState objects_;
    SystemState scenes_;
    SystemState input_;
    SystemState screen_;
    SystemState systemBars_;
    SystemState vibration_;
    SystemState renderer_;
    SystemState renderSettings_;
    SystemState interface_;
    SystemState developerPanels_;
    SystemState animation_;
    SystemState tweens_;
    SystemState videoPlayers_;
    SystemState webClient_;
    SystemState hostChannel_;

    Display* display_ = nullptr;
    std::function<bool()> closeRequested_;
    std::array<std::vector<Hook>, 3> hooks_;
    int nextHookId_ = 1;
    int runningHooks_ = 0;  // phases under way: removals only blank their hook until the phase ends
    bool quit_ = false;
};

}  // namespace engine
