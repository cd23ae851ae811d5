#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace quorrix {

// A placeholder label that goes while text is typed into its field.
class HideWhenInput : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

    // Shows the label exactly when `input` is empty.
    void SetVisibility(const std::string& input);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
