#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorCullingMode.h"
#include "engine/anim/ClipBinding.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/humanoid/Avatar.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AnimatorController;

// Plays a controller's states on the nodes below its object, one current state per layer, sampled in the
// frame's animation step. The avatar (humanoid or generic) describes the rig for pose handlers.
class Animator final : public Behaviour {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    ~Animator() override;

    std::shared_ptr<Avatar> avatar;
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    // On: the clip's curves of this object's own node move the object by their change each frame.
    // Off: those curves are ignored and the object stays where it is.
    bool applyRootMotion = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    bool isHuman() const { return avatar && avatar->isHuman(); }
    float humanScale() const { return isHuman() ? avatar->humanScale() : 1.0f; }
    Transform* GetBoneTransform(HumanBodyBones bone) const {
        return avatar ? avatar->FindBone(transform(), bone) : nullptr;
    }

    // Makes the named state current (empty: the layer's current state) at a normalised time (kKeepTime:
    // unchanged for the current state, 0 for another). Layer -1 finds the first layer holding the name.
    // False when no layer has such a state.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    int layerCount() const;
    std::string GetCurrentStateName(int layer) const;
    float GetCurrentNormalizedTime(int layer) const;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { bools_[name] = true; }
    void ResetTrigger(const std::string& name) { bools_[name] = false; }

    // Back to the pose the nodes had when the animator was created; states and parameters to their defaults.
    void Rebind();

    // The frame's animation step.
    void Advance(float deltaTime);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerPlayback {
        int state = 0;
        float normalizedTime = 0.0f;
        float lastClipTime = 0.0f;
        bool sampled = false;
        ClipBinding binding;
    };
    struct BindPose {
        Ref<Transform> node;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    const AnimatorController* machine() const;
    void SyncLayers();
    void TakeTransitions(int layerIndex);
    void SampleLayer(int layerIndex, float deltaTime);
    void MoveByRoot(const NodeCurves& root, const AnimationClip& clip, float from, float to, bool wrapped);

    std::vector<LayerPlayback> layers_;
    std::vector<BindPose> bindPose_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    const AnimatorController* syncedWith_ = nullptr;
};

}  // namespace engine
