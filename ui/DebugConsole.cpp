/*
 * Looks the console up on demand and writes text to its label, if one is set.
 */
#include "ui/DebugConsole.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

DebugConsole* DebugConsole::instance() {
    // While none is found, the search runs again at each call.
    if (!instance_) instance_ = engine::FindObjectOfType<DebugConsole>(true);
    return instance_.get();
}

void DebugConsole::OnStart() {
    if (!showInBuilds) sceneObject().SetActive(false);
}

void DebugConsole::Log(const std::string& text) {
    if (outputTF) outputTF->text = text;
}

}  // namespace quorrix
