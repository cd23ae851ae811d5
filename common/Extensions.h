#pragma once

#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorrix {

class Extensions {
public:
    // The first maxChar characters and "..." when longer; otherwise the input unchanged.
    static std::string AbbreviateIfTooLong(const std::string& input, int maxChar);
    // A like count plus delta; an abbreviated count ("1.2k", "3m") comes back unchanged.
    // Throws std::invalid_argument when likes is not a whole number.
    static std::string ProcessText(const std::string& likes, int delta);
    static engine::Transform* FindDeepChild(const engine::Transform& origin, std::string_view name);

    // Call-later helpers; each runs on host, so nothing is called once host is deactivated or destroyed.
    static engine::RoutineHandle CallDelayed(engine::Behaviour& host, float seconds, std::function<void()> call);
    static engine::RoutineHandle CallNextFrame(engine::Behaviour& host, std::function<void()> call);
    static engine::RoutineHandle CallAfterFrames(engine::Behaviour& host, int frames, std::function<void()> call);
    static engine::RoutineHandle CallAfterCondition(engine::Behaviour& host, std::function<bool()> predicate,
                                                    std::function<void()> call);
};

}  // namespace quorrix
