#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"

namespace quorrix {

// One key of an AI output text: its name and one value per frame, in text order.
class BoneInfo {
public:
    // One group of numbers: a translation (fewer than four numbers) or a rotation written w, x, y, z.
    struct BoneValue {
        glm::vec3 vector3{0.0f};
        glm::quat quaternion{0.0f, 0.0f, 0.0f, 0.0f};  // zero for a translation
        std::string raw;
        bool isVector3 = false;

        // Fails for a group of fewer than three numbers. A number that does not parse reads as 0.
        static engine::Result<BoneValue> Parse(std::string_view raw, bool isRightHanded, bool commaDecimals);
        // The text the number parser is handed for one part of a group.
        static std::string NumberText(std::string_view part, bool commaDecimals);
    };

    std::string name;

    const std::vector<BoneValue>& values() const { return values_; }
    void SetValues(std::vector<BoneValue> values) { values_ = std::move(values); }

    engine::Status AddValue(std::string_view raw, bool isRightHanded, bool commaDecimals);
    void ResetValues() { values_ = {}; }

private:
    std::vector<BoneValue> values_;
};

}  // namespace quorrix
