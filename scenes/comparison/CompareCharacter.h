#pragma once

#include <filesystem>
#include <string>

#include <glm/vec3.hpp>

#include "viewer/comparison/AnimatorInfo.h"
#include "engine/core/Result.h"
#include "engine/import/AssetLoader.h"
#include "engine/render/RendererComponent.h"

namespace quorrix {

struct CompareCharacterSpec {
    std::string name;
    std::string label;
    glm::vec3 position{0.0f};
    glm::vec3 color{0.8f};
    bool rootMotion = false;
    // A clip file whose skeleton plays the clips: every clip this character gets must be made for it.
    std::filesystem::path skeletonFile;
};

struct CompareCharacter {
    VisualiationTool::AnimatorInfo info;
    engine::RendererComponent* renderer = nullptr;
    engine::SceneObject* label = nullptr;
};

// One character of the comparison: the clip's skeleton (not drawn) plays through a humanoid animator, and a
// generated body of the same height takes its pose and follows its travel, with a label above it.
engine::Result<CompareCharacter> BuildCompareCharacter(const CompareCharacterSpec& spec, engine::AssetLoader& loader);

// The options the comparison's clip files are read with: the skeleton and its clip, no meshes.
engine::ModelImporterOptions ClipOnlyOptions();

}  // namespace quorrix
