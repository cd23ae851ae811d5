#pragma once

#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/humanoid/Avatar.h"

namespace engine {

class Transform;

// A humanoid's feet against its floor. On a source, Sense tells frame by frame how high each foot stands
// above the floor its motion walks on; on a character, Plant puts the feet that stand on their floor onto the
// character's own, bending each leg in its own plane, so that rigs of other proportions keep their footing.
// Heights are in leg lengths, so a character takes them in its own legs' measure.
class FloorContact {
public:
    // Feet within this of the floor stand on it; up to twice that away a foot is let go of it gradually.
    static constexpr float kContact = 0.03f;
    // The most a foot is moved: a nearly straight leg bends far for a little height, so a foot that lands
    // farther from the floor than this keeps the rest of its distance rather than a knee turned far from the
    // source's.
    static constexpr float kMostLift = 0.03f;
    // A height that stands on no floor: a foot whose source has not told.
    static constexpr float kUnknown = 1.0f;

    // The rig must stand at rest: a character's floor is where its feet stood then. Throws
    // std::invalid_argument when the avatar is not human or a leg bone is not below root.
    FloorContact(std::shared_ptr<const Avatar> avatar, Transform& root);

    // Each foot's lower joint (ankle or toes) above the floor. The floor is the lowest the lower foot has
    // stood on three frames running, so that one stray frame, or a clip's bind pose on its first, does not set
    // it (the first frame alone tells nothing: kUnknown), while a rig whose root is not on its floor (a
    // Biovision skeleton rooted at the hips) still finds it.
    std::array<float, 2> Sense();
    // Moves each foot that stands within kContact of the source's floor onto this rig's floor, keeping its
    // turn, by at most kMostLift; between kContact and twice that, partly. Feet farther up or down stay where
    // the pose put them.
    void Plant(const std::array<float, 2>& heights);

private:
    struct Leg {
        Ref<Transform> thigh, shin, foot, toes;
    };
    float Height(const Leg& leg) const;  // root units above the root, along the body's up
    void PlantLeg(const Leg& leg, float lift);

    std::shared_ptr<const Avatar> avatar_;
    Ref<Transform> root_;
    std::array<Leg, 2> legs_;
    glm::vec3 up_{0.0f, 1.0f, 0.0f};  // the body's up in the root's space
    float restFloor_ = 0.0f;           // root units
    // The source's floor: the lowest a window of three frames held, and the lower foot's last heights.
    float floor_ = 0.0f;
    std::array<float, 3> recent_{};
    int seen_ = 0;
};

}  // namespace engine
