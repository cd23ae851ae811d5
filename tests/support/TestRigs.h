#pragma once
// Rigs the tests make from the fixtures, written into a folder the caller owns. Each returns the file's path.

#include <filesystem>
#include <string>

namespace testing_support {

// The CMU BVH take (assimp-bvh/01_01.bvh) with its leg joints named the Biovision way: LeftHip is the thigh,
// then LeftKnee, LeftAnkle, LeftToes.
std::string WriteBiovisionLegsClip(const std::filesystem::path& fixtures, const std::filesystem::path& folder);

// The HumanIK skeleton (ufbx/maya_character_7500_ascii.fbx) with a 0.01 scale on every joint that its
// children do not take on (inherit type Rrs, as Maya's segment scale compensation exports it), and each
// translation below a scaled joint written 100 times longer: as the file means it, the same skeleton as the
// original, every joint at 0.01 scale; with the scales compounded, a skeleton shrunk to a point.
std::string WriteCompoundingScaleRig(const std::filesystem::path& fixtures, const std::filesystem::path& folder);

}  // namespace testing_support
