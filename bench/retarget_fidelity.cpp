// Moves a clip onto a character frame by frame through the humanoid pose and prints how far each limb
// segment of the character points from the clip's: mean and worst angle in degrees, and the bones mapped.
//   retarget_fidelity <clip file> <character file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/humanoid/LimbSegment.h"
#include "engine/import/AssetLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Rig {
    engine::SceneObject* root = nullptr;
    std::shared_ptr<engine::Avatar> avatar;
};

// The rig of a file, or a message on why it has none.
bool LoadRig(engine::AssetLoader& loader, const std::string& file, Rig& rig) {
    engine::ModelImporterOptions options;
    options.useLegacyAnimations = true;
    options.autoPlayAnimations = false;
    options.importMeshes = false;
    options.importMaterials = false;
    const engine::Result<engine::SceneObject*> loaded = loader.LoadFromFile(file, "", &options);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        return false;
    }
    rig.root = *loaded;
    const auto avatar = engine::AvatarBuilder::BuildHumanAvatar(rig.root->transform(),
                                                                engine::HumanBoneMapper::Guess(rig.root->transform()));
    if (!avatar) {
        std::fprintf(stderr, "%s has no usable humanoid skeleton: %s\n", file.c_str(), avatar.error().c_str());
        return false;
    }
    rig.avatar = *avatar;
    return true;
}

float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <clip file> <character file>\n", argv[0]);
        return 2;
    }
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    engine::AssetLoader loader;
    Rig source;
    Rig target;
    if (!LoadRig(loader, argv[1], source) || !LoadRig(loader, argv[2], target)) return 1;
    const auto* animation = source.root->GetComponent<engine::Animation>();
    if (!animation || animation->GetClipCount() == 0) {
        std::fprintf(stderr, "%s holds no animation clip\n", argv[1]);
        return 1;
    }
    const engine::AnimationClip& clip = *animation->states()[0]->clip();

    engine::HumanPoseHandler reader(source.avatar, source.root->transform());
    engine::HumanPoseHandler writer(target.avatar, target.root->transform());
    engine::HumanPose pose;
    const int frames = std::max(1, static_cast<int>(std::lround(clip.length * clip.frameRate)) + 1);
    double sum = 0.0;
    long measured = 0;
    float worst = 0.0f;
    std::string worstAt;
    for (int frame = 0; frame < frames; ++frame) {
        const float time = std::min(clip.length, static_cast<float>(frame) / clip.frameRate);
        clip.SampleAnimation(source.root->transform(), time);
        reader.GetHumanPose(pose);
        writer.SetHumanPose(pose);
        for (const engine::LimbSegment& segment : engine::LimbSegment::All()) {
            const auto from = segment.Direction(*source.avatar, source.root->transform());
            const auto to = segment.Direction(*target.avatar, target.root->transform());
            if (!from || !to) continue;
            const float angle = Degrees(*from, *to);
            sum += angle;
            ++measured;
            if (angle > worst) {
                worst = angle;
                worstAt = std::string(segment.name) + " at " + std::to_string(time) + " s";
            }
        }
    }
    if (measured == 0) {
        std::fprintf(stderr, "no limb segment is mapped on both rigs\n");
        return 1;
    }
    std::printf("clip \"%s\" (%d frames) onto %s\n", clip.name.c_str(), frames, argv[2]);
    std::printf("bones mapped: %zu on the clip's rig, %zu on the character\n",
                source.avatar->humanDescription().human.size(), target.avatar->humanDescription().human.size());
    std::printf("limb direction error: mean %.2f, worst %.2f degrees (%s)\n", sum / static_cast<double>(measured),
                worst, worstAt.c_str());
    return 0;
}
