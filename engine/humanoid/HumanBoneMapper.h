#pragma once

#include "engine/humanoid/HumanDescription.h"

namespace engine {

class Transform;

// Guesses the human bones of a rig from its node names and shape: limbs are chains of nodes named like
// legs or arms on one side (".L", "_L_", "Left", "L" before a capital), the hips join the legs, the spine
// runs from the hips to where the arms branch off, neck and head continue above it, and fingers are named
// chains below each hand. Common conventions (Mixamo or HumanIK "LeftUpLeg", Blender "UpperLeg.L", UE
// "thigh.l", numbered "leg_joint_L_1", Biovision "LeftHip"/"LeftKnee" and "LeftShoulder"/"LeftElbow", French
// "jambe gauche"/"bras droit") all come out; a limb starts above the node named like a knee or an elbow. A
// foot that is an IK target beside the leg is found at the shin's end. Unfound bones are left out.
class HumanBoneMapper {
public:
    static HumanDescription Guess(const Transform& root);
};

}  // namespace engine
