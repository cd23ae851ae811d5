#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Texture2D.h"

namespace quorrix {

// One catalogue entry: the characters it shows, its picker icon and its credits.
class ModelListItem {
public:
    std::string meshName;
    std::shared_ptr<engine::Texture2D> iconSprite;
    bool usesManyModelsContainer = false;
    bool usesAutoModelSwap = false;
    std::vector<engine::Ref<engine::Animator>> modelAnimators;
    std::string labelTextCreator = "Details";
    std::string linkURLCreator;
    std::string labelTextLicense = "CC Attribution";
    std::string linkURLLicense;
    std::string labelTextAccess = "Details";
    std::string linkURLAccess;
    std::string labelTextChanges = "added rig and physics";
};

}  // namespace quorrix
