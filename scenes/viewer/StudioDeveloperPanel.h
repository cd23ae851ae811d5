#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace quorrix {

// The developer's aids, built when the setting debug_tools is "1": a line of feedback at the top, and behind
// the "Dev" button the frame-rate indicator's switch, the phone's status and navigation bar states and a dump
// of the loaded scenes to the log.
void BuildStudioDeveloperPanel(engine::Transform& ui, engine::SceneObject& performanceIndicator);

}  // namespace quorrix
