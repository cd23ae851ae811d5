/*
 * Keeps a scaled and an unscaled clock, both moved only by BeginFrame, so every reader within a
 * frame sees the same time. The state belongs to the running runtime, and access without one
 * throws.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {

struct TimeState {
    double time = 0;
    double delta = 0;
    double unscaledTime = 0;
    double unscaledDelta = 0;
    double scale = 1;
    long frames = 0;
    int targetFrameRate = -1;
    int captureFramerate = 0;
};

TimeState& State() { return Installed<TimeState>::Get("engine::Time"); }

}  // namespace

double Time::time() { return State().time; }
double Time::deltaTime() { return State().delta; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::unscaledDeltaTime() { return State().unscaledDelta; }
double Time::timeScale() { return State().scale; }
// Negative scales become 0, which holds scaled time still while unscaled time goes on.
void Time::SetTimeScale(double scale) { State().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return State().frames; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Time::captureFramerate() { return State().captureFramerate; }
void Time::SetCaptureFramerate(int fps) { State().captureFramerate = fps < 0 ? 0 : fps; }

// The capture rate replaces the measured delta before scaling: at rate 50 and scale 0.5, unscaled
// time gains 0.02 and scaled time 0.01.
void Time::BeginFrame(double unscaledDelta) {
    TimeState& s = State();
    if (s.captureFramerate > 0) unscaledDelta = 1.0 / s.captureFramerate;
    s.unscaledDelta = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.time += s.delta;
    ++s.frames;
}

SystemState Time::NewSystem() { return SystemState::Make<TimeState>(); }

}  // namespace engine
