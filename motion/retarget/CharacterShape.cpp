/*
 * Builds a T-posed humanoid from bone offsets and then wraps capsules around it, nearly all sized
 * as fractions of the height. Bones come first: the builder sums their offsets into root-space
 * positions by name, and the capsules look those positions up. A parent must therefore be made
 * before its children, and a bone before the capsules that use it. Finger tips are added as soon
 * as their finger is complete; the other capsules follow once both sides have their bones.
 */
#include "motion/retarget/CharacterShape.h"

#include <map>

namespace quorrix {

namespace {

class ShapeMaker {
public:
    explicit ShapeMaker(CharacterShape& shape) : shape_(shape) {}

    // The parent is looked up with at(), so a name not made yet throws std::out_of_range; an empty
    // parent marks the root. Positions are plain sums of offsets, which holds while no bone
    // carries a rotation of its own.
    void Bone(const std::string& name, const std::string& parent, glm::vec3 offset, bool human = true) {
        SkeletonDescription::Node node;
        node.name = name;
        node.parent = parent;
        node.position = offset;
        shape_.skeleton.nodes.push_back(node);
        if (human) shape_.skeleton.humanBones[name] = name;
        world_[name] = (parent.empty() ? glm::vec3(0.0f) : world_.at(parent)) + offset;
        parent_[name] = parent;
    }

    // A capsule from the bone to its child bone.
    void Segment(const std::string& bone, const std::string& endBone, float radius, bool blendEnd = true) {
        // With blendEnd false the capsule still reaches endBone, but the name stays empty so that
        // its end is not blended with that bone.
        Add(bone, world_.at(bone), world_.at(endBone), radius, blendEnd ? endBone : std::string());
    }
    // A capsule from the bone along an offset (a leaf: head, hands, toes, finger tips).
    void Tip(const std::string& bone, glm::vec3 offset, float radius) {
        Add(bone, world_.at(bone), world_.at(bone) + offset, radius, std::string());
    }
    glm::vec3 At(const std::string& bone) const { return world_.at(bone); }
    void Between(const std::string& bone, glm::vec3 from, glm::vec3 to, float radius) {
        Add(bone, from, to, radius, std::string());
    }

private:
    void Add(const std::string& bone, glm::vec3 from, glm::vec3 to, float radius, std::string endBone) {
        shape_.segments.push_back({bone, parent_.at(bone), std::move(endBone), from, to, radius});
    }

    CharacterShape& shape_;
    std::map<std::string, glm::vec3> world_;
    std::map<std::string, std::string> parent_;
};

}  // namespace

CharacterShape CharacterShape::Make(const CharacterParameters& p) {
    CharacterShape shape;
    ShapeMaker make(shape);
    const float h = p.height;
    const float b = p.build;
    const float hips = 0.53f * h;

    // Offsets are from the parent: the column climbs from 0.53h through 0.58h, 0.67h and 0.76h to
    // the neck at 0.85h and the head at 0.90h.
    make.Bone("Hips", "", {0.0f, hips, 0.0f});
    make.Bone("Spine", "Hips", {0.0f, 0.05f * h, 0.0f});
    make.Bone("Chest", "Spine", {0.0f, 0.09f * h, 0.0f});
    make.Bone("UpperChest", "Chest", {0.0f, 0.09f * h, 0.0f});
    make.Bone("Neck", "UpperChest", {0.0f, 0.09f * h, 0.0f});
    make.Bone("Head", "Neck", {0.0f, 0.05f * h, 0.0f});

    // Fractions of the height for a right hand: base leads from the hand to the first joint,
    // lengths from there joint by joint to the finger's tip.
    struct FingerLayout {
        const char* name;
        glm::vec3 base;
        float lengths[3];
        glm::vec3 direction;
    };
    const FingerLayout fingers[] = {
        {"Thumb", {0.012f, -0.006f, 0.02f}, {0.02f, 0.017f, 0.015f}, {0.7f, 0.0f, 0.7f}},
        {"Index", {0.05f, 0.0f, 0.013f}, {0.025f, 0.016f, 0.014f}, {1.0f, 0.0f, 0.0f}},
        {"Middle", {0.05f, 0.0f, 0.003f}, {0.028f, 0.018f, 0.015f}, {1.0f, 0.0f, 0.0f}},
        {"Ring", {0.048f, 0.0f, -0.007f}, {0.025f, 0.016f, 0.014f}, {1.0f, 0.0f, 0.0f}},
        {"Little", {0.044f, 0.0f, -0.016f}, {0.02f, 0.013f, 0.012f}, {1.0f, 0.0f, 0.0f}},
    };
    const char* phalanges[] = {"Proximal", "Intermediate", "Distal"};

    for (const std::string side : {"Left", "Right"}) {
        const float sx = side == "Left" ? -1.0f : 1.0f;  // +X is the character's right
        auto m = [sx](glm::vec3 v) { return glm::vec3(sx * v.x, v.y, v.z); };
        make.Bone(side + "Shoulder", "UpperChest", m({0.03f * h * b, 0.06f * h, 0.0f}));
        make.Bone(side + "UpperArm", side + "Shoulder", m({0.09f * h * b, 0.0f, 0.0f}));
        make.Bone(side + "LowerArm", side + "UpperArm", m({0.17f * h, 0.0f, 0.0f}));
        make.Bone(side + "Hand", side + "LowerArm", m({0.155f * h, 0.0f, 0.0f}));
        for (const FingerLayout& finger : fingers) {
            std::string parent = side + "Hand";
            glm::vec3 offset = m(finger.base * h);
            // Each joint uses the offset left by the turn before. For the right index at h = 1.75
            // that is 0.0875 from the hand, then 0.04375 and 0.028; the loop leaves 0.0245 for the
            // tip capsule.
            for (int i = 0; i < 3; ++i) {
                const std::string name = side + finger.name + phalanges[i];
                make.Bone(name, parent, offset);
                offset = m(finger.direction * finger.lengths[i] * h);
                parent = name;
            }
            make.Tip(parent, offset, 0.0055f * h);
        }
        // Legs are measured in hip heights: the ankle ends at 1 - 0.10 - 0.40 - 0.42 = 0.08 of it
        // and the toes at 0.054, about 0.0286h. The foot capsule's radius of 0.028h then just
        // clears the floor at y = 0.
        make.Bone(side + "UpperLeg", "Hips", m({0.085f * hips * b, -0.10f * hips, 0.0f}));
        make.Bone(side + "LowerLeg", side + "UpperLeg", {0.0f, -0.40f * hips, 0.0f});
        make.Bone(side + "Foot", side + "LowerLeg", {0.0f, -0.42f * hips, 0.0f});
        make.Bone(side + "Toes", side + "Foot", {0.0f, -0.026f * hips, 0.13f * hips});
    }

    // Body capsules; limb widths grow with build.
    make.Between("Hips", make.At("LeftUpperLeg") + glm::vec3(0.0f, 0.03f * h, 0.0f),
                 make.At("RightUpperLeg") + glm::vec3(0.0f, 0.03f * h, 0.0f), 0.075f * h * b);
    make.Segment("Spine", "Chest", 0.075f * h * b);
    make.Segment("Chest", "UpperChest", 0.08f * h * b);
    make.Segment("UpperChest", "Neck", 0.085f * h * b, false);
    // Neck, head, hands, fingers and feet leave build out, so a stout character keeps their
    // thickness.
    make.Segment("Neck", "Head", 0.03f * h);
    make.Tip("Head", {0.0f, 0.08f * h, 0.01f * h}, 0.062f * h);
    for (const std::string side : {"Left", "Right"}) {
        const float sx = side == "Left" ? -1.0f : 1.0f;
        make.Segment(side + "Shoulder", side + "UpperArm", 0.036f * h * b);
        make.Segment(side + "UpperArm", side + "LowerArm", 0.033f * h * b);
        make.Segment(side + "LowerArm", side + "Hand", 0.027f * h * b);
        make.Tip(side + "Hand", {sx * 0.045f * h, 0.0f, 0.0f}, 0.02f * h);
        for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Little"}) {
            const std::string base = side + finger;
            make.Segment(base + "Proximal", base + "Intermediate", 0.0065f * h);
            make.Segment(base + "Intermediate", base + "Distal", 0.006f * h);
        }
        make.Segment(side + "UpperLeg", side + "LowerLeg", 0.055f * h * b);
        make.Segment(side + "LowerLeg", side + "Foot", 0.04f * h * b);
        make.Segment(side + "Foot", side + "Toes", 0.028f * h);
        make.Tip(side + "Toes", {0.0f, 0.0f, 0.065f * hips}, 0.022f * h);
    }
    if (p.ponytailBones > 0) {
        // From the back of the head, down and a little out, thinning towards its tip.
        std::string parent = "Head";
        glm::vec3 offset{0.0f, 0.06f * h, -0.06f * h};
        for (int i = 0; i < p.ponytailBones; ++i) {
            // The first bone takes the bare name, so that kPonytail finds it; later ones are
            // numbered from 1.
            const std::string name = CharacterShape::kPonytail + (i == 0 ? std::string() : std::to_string(i));
            make.Bone(name, parent, offset, false);
            offset = {0.0f, -0.035f * h, -0.012f * h};
            parent = name;
        }
        std::string bone = CharacterShape::kPonytail;
        for (int i = 1; i < p.ponytailBones; ++i) {
            const std::string next = CharacterShape::kPonytail + std::to_string(i);
            // Five bones give radii of 0.020h, 0.018h, 0.016h and 0.014h, and the tip goes on to
            // 0.012h. A single bone skips this loop and gets just the tip.
            make.Segment(bone, next, (0.022f - 0.002f * static_cast<float>(i)) * h);
            bone = next;
        }
        make.Tip(bone, offset, 0.012f * h);
    }
    return shape;
}

}  // namespace quorrix
