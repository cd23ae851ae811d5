#pragma once

#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "motion/retarget/DynamicBoneColliderBase.h"

namespace quorrix {

// Swings the chain of bones below `m_Root` (hair, cloth, accessories) after the character's motion, as
// damped point particles kept at their bones' lengths. It simulates only in a frame for which a step was
// requested with SetToUpdate, so that its owner decides when time advances.
class DynamicBoneExt final : public engine::Behaviour {
public:
    enum class UpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
    enum class FreezeAxis { None = 0, X = 1, Y = 2, Z = 3 };

    class Particle {
    public:
        engine::Ref<engine::Transform> m_Transform;  // none for an end particle
        int m_ParentIndex = -1;
        float m_Damping = 0.0f;
        float m_Elasticity = 0.0f;
        float m_Stiffness = 0.0f;
        float m_Inert = 0.0f;
        float m_Radius = 0.0f;
        float m_BoneLength = 0.0f;
        glm::vec3 m_Position{0.0f};
        glm::vec3 m_PrevPosition{0.0f};
        glm::vec3 m_EndOffset{0.0f};
        glm::vec3 m_InitLocalPosition{0.0f};
        glm::quat m_InitLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Scene data.
    engine::Ref<engine::Transform> m_Root;
    float m_UpdateRate = 60.0f;
    // The engine has no physics step of its own, so every mode resets the pose in the update step.
    UpdateMode m_UpdateMode = UpdateMode::Normal;
    float m_Damping = 0.1f;
    std::optional<engine::AnimationCurve> m_DampingDistrib;
    float m_Elasticity = 0.1f;
    std::optional<engine::AnimationCurve> m_ElasticityDistrib;
    float m_Stiffness = 0.1f;
    std::optional<engine::AnimationCurve> m_StiffnessDistrib;
    float m_Inert = 0.0f;
    std::optional<engine::AnimationCurve> m_InertDistrib;
    float m_Radius = 0.0f;
    std::optional<engine::AnimationCurve> m_RadiusDistrib;
    float m_EndLength = 0.0f;
    glm::vec3 m_EndOffset{0.0f};
    glm::vec3 m_Gravity{0.0f};
    glm::vec3 m_Force{0.0f};
    std::vector<engine::Ref<DynamicBoneColliderBase>> m_Colliders;
    std::vector<engine::Ref<engine::Transform>> m_Exclusions;
    FreezeAxis m_FreezeAxis = FreezeAxis::None;
    bool m_DistantDisable = false;
    engine::Ref<engine::Transform> m_ReferenceObject;
    float m_DistanceToObject = 20.0f;

    // Requests one simulation step in the current frame.
    void SetToUpdate() { canUpdate = true; }
    bool IsUpdateRequested() const { return canUpdate; }
    // Clamped to [0, 1]: outside it the stiffness limit turns negative and the chain blows up.
    void SetWeight(float w);
    float GetWeight() const { return m_Weight; }

    void SetupParticles();
    void UpdateParameters();
    // One late-frame update over `t` seconds: up to three whole steps at the update rate, or the skip pass.
    void UpdateDynamicBones(float t);

    const std::vector<Particle>& Particles() const { return m_Particles; }
    bool IsDistantDisabled() const { return m_DistantDisabled; }

    static glm::vec3 MirrorVector(const glm::vec3& v, const glm::vec3& axis);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    bool ChainIntact() const;
    void AppendParticles(engine::Transform* b, int parentIndex, float boneLength);
    bool HasEndParticle() const;
    void InitTransforms();
    void ResetParticlesPosition();
    void CheckDistance();
    void UpdateParticles1();
    void UpdateParticles2();
    void SkipUpdateParticles();
    void ApplyParticlesToTransforms();
    // The bones stay put while one update runs its steps: where each particle rests relative to its parent
    // particle (a world offset), and the length it keeps from it, are read from the bones once per update.
    // Writing back, root to tip, each bone's new frame is worked out from its parent's instead of being read
    // back from the bones after every write, and only once the bone is turned, when a child is placed in it.
    struct BoneFrame {
        glm::vec3 restOffset{0.0f};
        float restLength = 0.0f;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 origin{0.0f};
        bool framed = false;  // toWorld holds the frame of rotation at origin
        glm::mat4 toWorld{1.0f};
    };
    void ReadBoneFrames();
    const BoneFrame& FrameAbove(const Particle& p) const;
    const glm::mat4& ToWorld(std::size_t index);
    void LimitToStiffness(Particle& p, const Particle& q, const BoneFrame& rest, bool pull) const;
    glm::vec3 LocalGravityNow() const;

    glm::vec3 m_LocalGravity{0.0f};
    glm::vec3 m_ObjectMove{0.0f};
    glm::vec3 m_ObjectPrevPosition{0.0f};
    float m_BoneTotalLength = 0.0f;
    float m_ObjectScale = 1.0f;
    float m_Time = 0.0f;
    float m_Weight = 1.0f;
    bool m_DistantDisabled = false;
    bool canUpdate = false;
    std::vector<Particle> m_Particles;
    std::vector<BoneFrame> m_BoneFrames;  // one per particle, sized with the chain
    BoneFrame m_RootParentFrame;          // the frame of the root bone's parent node
};

}  // namespace quorrix
