/*
 * Holds the legs-first key orders and translates a key into its index in the reader-order table,
 * by which a rig's bone name is found.
 */
#include "motion/ai/OnPremKeyTables.h"

#include <algorithm>

#include "motion/ai/AISkeleton.h"

namespace quorrix {

std::vector<std::string> OnPremKeyTables::gen30Keys() {
    return {"root_r",      "lhipjoint_r", "lfemur_r",    "ltibia_r",   "lfoot_r",     "rhipjoint_r", "rfemur_r",
            "rtibia_r",    "rfoot_r",     "",            "lowerback_r", "upperback_r", "thorax_r",   "lowerneck_r",
            "upperneck_r", "head_r",      "lclavicle_r", "lhumerus_r", "lradius_r",   "lwrist_r",    "",
            "rclavicle_r", "rhumerus_r",  "rradius_r",   "rwrist_r",   ""};
}

std::vector<std::string> OnPremKeyTables::gen31Keys() {
    return {"root_r",         "LeftUpLegDummy_r",  "LeftUpLeg_r",   "LeftLeg_r",     "LeftFoot_r",
            "RightUpLegDummy_r", "RightUpLeg_r",   "RightLeg_r",    "RightFoot_r",   "SpineDummy_r",
            "Spine_r",        "Spine1_r",          "Spine2_r",      "NeckDummy_r",   "Neck_r",
            "Head_r",         "LeftShoulderDummy_r", "LeftShoulder_r", "LeftArm_r",  "LeftForeArm_r",
            "",               "RightShoulderDummy_r", "RightShoulder_r", "RightArm_r", "RightForeArm_r",
            ""};
}

int OnPremKeyTables::ReaderPosition(const std::string& key, RigType type) {
    // The reader table of Gen3 has an empty entry of its own, so without this test an empty key
    // would be found at position 1.
    if (key.empty()) return -1;
    const std::vector<std::string> table = AISkeleton::GetNames(type);
    // For Gen3, lfoot_r is entry 4 in the order above but yields 25 here; a generation without a
    // table yields -1.
    const auto found = std::find(table.begin(), table.end(), key);
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

}  // namespace quorrix
