#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "motion/retarget/CreditsListem.h"

namespace quorrix {

// Shows each credits row's rich text in the row's label.
class StudioCreditsRows : public engine::Behaviour {
public:
    struct Row {
        engine::Ref<CreditsListem> credits;
        engine::Ref<engine::Text> label;
    };
    std::vector<Row> rows;

protected:
    void OnLateUpdate() override;
};

}  // namespace quorrix
