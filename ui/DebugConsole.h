#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace quorrix {

// One line of log on the screen for a developer; hidden from users unless showInBuilds is set.
class DebugConsole : public engine::Behaviour {
public:
    engine::Ref<engine::Text> outputTF;
    bool showInBuilds = false;

    // The cached console, else the first one in the loaded scenes (shown or not); null without one.
    static DebugConsole* instance();

    // Replaces the line.
    void Log(const std::string& text);

protected:
    void OnStart() override;

private:
    static inline engine::Ref<DebugConsole> instance_;
};

}  // namespace quorrix
