#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCullingType.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The legacy animation component: named clip states played on the nodes below its object, sampled in the
// frame's animation step.
class Animation final : public Behaviour {
public:
    ~Animation() override;

    std::shared_ptr<AnimationClip> clip;  // the default clip, played by Play() and automatically
    bool playAutomatically = true;
    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

    // Adds (or replaces) the state of that name, with the clip's wrap mode; the first clip added becomes
    // the default clip.
    AnimationState& AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    // In the order they were added.
    std::vector<AnimationState*> states() const;

    // Plays the default clip, or the named one; others stop. An already playing state keeps its time.
    bool Play();
    bool Play(std::string_view name);
    // Stops every state (or one) and rewinds it.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Applies the pose of every playing state at its current time now.
    void Sample();

    // The frame's animation step: advance the playing states by dt and pose the nodes.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
