#pragma once
// Retargeting fidelity measured from joint positions alone: the test names each rig's joints, the body frame
// comes from the geometry, so neither the retargeter's bone mapping nor its T-pose reference can grade itself.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"
#include "engine/scene/Transform.h"

namespace testing_support {

// One side's limb joints, as the file names them.
struct LimbNames {
    std::string upperArm, forearm, hand, thigh, shin, foot, toe;
};

// The joints a rig is measured by, as the file names them.
struct BodyMap {
    std::string hips, spineTop, neck, head;
    LimbNames left, right;
};

// File names of the rigs the tests make themselves: the CMU clip with its legs named Hip, Knee, Ankle, Toes,
// and a HumanIK character whose joints carry compounding scales.
inline constexpr std::string_view kBiovisionLegsClip = "01_01_hip_knee_ankle.bvh";
inline constexpr std::string_view kCompoundingScaleCharacter = "humanik_compounding_scale.fbx";

// The test's own table of the fixture rigs; `file` may be any path ending in a known fixture name.
const BodyMap* KnownBodyMap(std::string_view file);
// A map from a JSON file: {"hips": ..., "spineTop": ..., "neck": ..., "head": ..., "left": {"upperArm": ...,
// "forearm", "hand", "thigh", "shin", "foot", "toe"}, "right": {...}}.
engine::Result<BodyMap> ReadBodyMap(const std::string& jsonFile);

struct SegmentFigures {
    std::string name;
    long measured = 0;  // frames on which the segment had a direction on both rigs
    double sum = 0.0;
    float worst = 0.0f;
    int worstFrame = 0;
    double mean() const { return measured ? sum / static_cast<double>(measured) : 0.0; }
};

struct FidelityReport {
    int frames = 0;
    std::vector<SegmentFigures> segments;
    int segmentsMeasured = 0;  // segments with a direction on every frame
    std::vector<std::string> missing;
    double meanDegrees = 0.0;  // over every segment and frame
    float worstDegrees = 0.0f;
    std::string worstAt;
    float hipsPathWorst = 0.0f;  // how far the hips' paths part, in leg lengths
    float hipsPathMean = 0.0f;
    // Feet at human size (a 0.9 m leg): foot-frames where the source's foot is within 2 cm of its floor,
    // those where the character's is not, and the character's worst distance from its floor then, metres.
    int footContacts = 0;
    int feetOffFloor = 0;
    float feetWorst = 0.0f;
    std::string Summary() const;
};

// Compares a source rig with a character frame by frame. Both roots must stand in their rest poses when made.
class FidelityMeter {
public:
    static constexpr std::size_t kSegmentCount = 15;

    // Fails naming every joint of the maps that is not below its root.
    static engine::Result<FidelityMeter> Create(const engine::Transform& source, const BodyMap& sourceMap,
                                                const engine::Transform& target, const BodyMap& targetMap);

    // Measures the rigs as they stand now.
    void AddFrame();
    FidelityReport Report() const;

private:
    struct Joints {
        const engine::Transform* root = nullptr;
        std::array<const engine::Transform*, 18> at{};
        float legLength = 1.0f;
        glm::quat restFrame{1.0f, 0.0f, 0.0f, 0.0f};  // level, world: the hips' path and the feet are read in it
        glm::vec3 restUp{0.0f, 1.0f, 0.0f};           // world
        glm::vec3 restNeck{0.0f, 1.0f, 0.0f};         // world neck direction at rest
        std::array<glm::quat, 5> restRotation{};      // head, left hand, right hand, left foot, right foot, world
        std::array<glm::vec3, 2> restForearm{};       // world forearm directions at rest
        std::array<glm::vec3, 2> restFoot{};          // world ankle-to-toe headings at rest, level
    };
    static engine::Result<Joints> Bind(const engine::Transform& root, const BodyMap& map, const char* side);
    static std::array<glm::vec3, kSegmentCount> Directions(const Joints& rig, std::array<bool, kSegmentCount>& ok);
    static glm::quat Frame(const Joints& rig);
    static glm::quat Level(const Joints& rig);
    static float FootHeight(const Joints& rig, int side);

    Joints source_, target_;
    int frames_ = 0;
    std::array<SegmentFigures, kSegmentCount> segments_;
    std::array<glm::vec3, 2> hipsStart_{};
    double hipsSum_ = 0.0;
    float hipsWorst_ = 0.0f;
    float targetFloor_ = 0.0f;
    std::vector<std::array<float, 4>> feet_;  // per frame: source left, right, character left, right heights
};

}  // namespace testing_support

namespace testing_support {

// One clip moved onto one character through the humanoid pose, measured on every frame of the clip.
struct Transfer {
    std::string clipFile, characterFile;
    BodyMap clipMap, characterMap;
    // Called after each frame is posed, with the clip's and the character's roots.
    std::function<void(int frame, const engine::Transform& clip, const engine::Transform& character)> onFrame;
};
engine::Result<FidelityReport> MeasureTransfer(const Transfer& transfer);

}  // namespace testing_support
