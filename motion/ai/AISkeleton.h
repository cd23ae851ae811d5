#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/RigType.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/ai/HumanoidRigData.h"

namespace quorrix {

// A rig whose bones are turned by the AI's per-frame values: bound to the reader's keys through the key table
// of its generation, or to pose vectors in on-premises order.
class AISkeleton : public engine::Behaviour {
public:
    class Bone {
    public:
        // Enabled when created active, with a transform and a value list.
        Bone(engine::Transform* transform, bool active, std::shared_ptr<const BoneInfo> values);

        std::string name;
        engine::Ref<engine::Transform> boneTransform;
        bool enabled = false;
        glm::quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 defaultEuler{0.0f};
        std::shared_ptr<const BoneInfo> boneInfo;

        void RefreshDefault();
    };

    std::string prefix;
    HumanoidRigData rigData;
    engine::Ref<AIOutputReader> reader;
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Transform> hips;
    float frameRate = 24.0f;
    bool useRootMotion = false;
    bool skeletonActiveOnStart = true;
    bool inputIsAdditive = false;
    bool ignoreAIReader = false;

    // The reader-order key tables; entry i turns the bone HumanoidRigData names at position i.
    static std::vector<std::string> gen30Keys();
    static std::vector<std::string> gen31Keys();
    // The table of Gen3 or Gen3x1; empty for any other generation.
    static std::vector<std::string> GetNames(RigType type);

    void SetupBonesToReader();
    void SetupBonesToOnPrem();
    void UpdateBonesAt(int index);
    void UpdateRootMotionAt(glm::vec3 position);
    void UpdateFromOnPrem(std::span<const float> results, bool isRightHanded, bool useRootMotionHere);
    void EnableAll();
    void DisableAll();

    engine::Transform* Root() const { return root.get(); }
    engine::Transform* Hips() const { return hips.get(); }
    const std::vector<Bone>& Bones() const { return bones; }
    RigType Type() const { return reader ? reader->Type() : RigType::Legacy; }

    std::vector<Bone> bones;
    std::vector<engine::Ref<engine::Transform>> boneTransforms;
    glm::vec3 rootPos{0.0f};

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Transform* FindBone(const std::string& boneName) const;
    engine::Routine Stepping();
};

}  // namespace quorrix
