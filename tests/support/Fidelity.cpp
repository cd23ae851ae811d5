#include "tests/support/Fidelity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <nlohmann/json.hpp>

namespace testing_support {
namespace {

// Feet are compared at human size: 2 cm on a 0.9 m leg.
constexpr float kHumanLeg = 0.9f;
constexpr float kFootTolerance = 0.02f;

// Joint slots: the trunk, then each side's limb joints.
constexpr int kHips = 0, kSpineTop = 1, kNeck = 2, kHead = 3, kLeft = 4, kRight = 11;
constexpr int kUpperArm = 0, kForearm = 1, kHand = 2, kThigh = 3, kShin = 4, kFoot = 5, kToe = 6;

constexpr std::array<const char*, FidelityMeter::kSegmentCount> kSegmentNames = {
    "spine",          "neck",        "head",      "left upper arm", "left forearm",
    "left hand",      "left thigh",  "left shin", "left foot",      "right upper arm",
    "right forearm",  "right hand",  "right thigh", "right shin",   "right foot",
};

std::array<const std::string*, 18> Names(const BodyMap& map) {
    std::array<const std::string*, 18> names{&map.hips, &map.spineTop, &map.neck, &map.head};
    for (int side = 0; side < 2; ++side) {
        const LimbNames& limb = side == 0 ? map.left : map.right;
        const int at = side == 0 ? kLeft : kRight;
        const std::array<const std::string*, 7> joints = {&limb.upperArm, &limb.forearm, &limb.hand, &limb.thigh,
                                                          &limb.shin,     &limb.foot,    &limb.toe};
        for (int j = 0; j < 7; ++j) names[static_cast<std::size_t>(at + j)] = joints[static_cast<std::size_t>(j)];
    }
    return names;
}

float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

bool Unit(glm::vec3& v) {
    const float length = glm::length(v);
    if (!(length > 1e-7f)) return false;
    v /= length;
    return true;
}

LimbNames ReadLimb(const nlohmann::json& side) {
    return {side.at("upperArm"), side.at("forearm"), side.at("hand"), side.at("thigh"),
            side.at("shin"),     side.at("foot"),    side.at("toe")};
}

}  // namespace

engine::Result<BodyMap> ReadBodyMap(const std::string& jsonFile) {
    std::ifstream in(jsonFile);
    if (!in) return engine::Fail("cannot read " + jsonFile);
    try {
        const nlohmann::json json = nlohmann::json::parse(in);
        return BodyMap{json.at("hips"), json.at("spineTop"), json.at("neck"), json.at("head"),
                       ReadLimb(json.at("left")), ReadLimb(json.at("right"))};
    } catch (const nlohmann::json::exception& e) {
        return engine::Fail(jsonFile + " is not a body map: " + e.what());
    }
}

engine::Result<FidelityMeter::Joints> FidelityMeter::Bind(const engine::Transform& root, const BodyMap& map,
                                                          const char* side) {
    Joints rig;
    rig.root = &root;
    std::string missing;
    const auto names = Names(map);
    for (std::size_t i = 0; i < names.size(); ++i) {
        rig.at[i] = root.FindDeep(*names[i]);
        if (!rig.at[i]) missing += (missing.empty() ? "" : ", ") + *names[i];
    }
    if (!missing.empty()) return engine::Fail(std::string(side) + " joints not found: " + missing);
    const auto length = [&](int a, int b) {
        return glm::distance(rig.at[static_cast<std::size_t>(a)]->position(),
                             rig.at[static_cast<std::size_t>(b)]->position());
    };
    rig.legLength = 0.5f * (length(kLeft + kThigh, kLeft + kShin) + length(kLeft + kShin, kLeft + kFoot) +
                            length(kRight + kThigh, kRight + kShin) + length(kRight + kShin, kRight + kFoot));
    if (!(rig.legLength > 1e-6f)) return engine::Fail(std::string(side) + " legs have no length");
    rig.restFrame = Level(rig);
    rig.restUp = rig.restFrame * glm::vec3(0, 1, 0);
    rig.restNeck = rig.at[kHead]->position() - rig.at[kNeck]->position();
    if (!Unit(rig.restNeck)) return engine::Fail(std::string(side) + " neck has no length");
    rig.restRotation = {rig.at[kHead]->rotation(), rig.at[kLeft + kHand]->rotation(),
                        rig.at[kRight + kHand]->rotation(), rig.at[kLeft + kFoot]->rotation(),
                        rig.at[kRight + kFoot]->rotation()};
    for (int s = 0; s < 2; ++s) {
        const int at = s == 0 ? kLeft : kRight;
        // A rig without an elbow joint names its hand as the forearm; the upper arm then leads to the hand.
        const glm::vec3 hand = rig.at[static_cast<std::size_t>(at + kHand)]->position();
        glm::vec3 forearm = hand - rig.at[static_cast<std::size_t>(at + kForearm)]->position();
        if (!Unit(forearm)) forearm = hand - rig.at[static_cast<std::size_t>(at + kUpperArm)]->position();
        if (!Unit(forearm)) return engine::Fail(std::string(side) + " arm has no length");
        rig.restForearm[static_cast<std::size_t>(s)] = forearm;
        glm::vec3 foot = rig.at[static_cast<std::size_t>(at + kToe)]->position() -
                         rig.at[static_cast<std::size_t>(at + kFoot)]->position();
        foot -= rig.restUp * glm::dot(foot, rig.restUp);
        if (!Unit(foot)) return engine::Fail(std::string(side) + " foot has no length along the floor");
        rig.restFoot[static_cast<std::size_t>(s)] = foot;
    }
    return rig;
}

// The lower of ankle and toe above the root, in leg lengths.
float FidelityMeter::FootHeight(const Joints& rig, int side) {
    const auto up = [&](int joint) {
        return glm::dot(rig.at[static_cast<std::size_t>(side + joint)]->position() - rig.root->position(), rig.restUp);
    };
    return std::min(up(kFoot), up(kToe)) / rig.legLength;
}

// Right from the left thigh to the right one, up from the hips towards the neck, square to right.
glm::quat FidelityMeter::Frame(const Joints& rig) {
    glm::vec3 right = rig.at[kRight + kThigh]->position() - rig.at[kLeft + kThigh]->position();
    glm::vec3 up = rig.at[kNeck]->position() - rig.at[kHips]->position();
    if (!Unit(right)) right = glm::vec3(1, 0, 0);
    up -= right * glm::dot(up, right);
    if (!Unit(up)) up = glm::vec3(0, 1, 0);
    return glm::quat_cast(glm::mat3(right, up, glm::cross(right, up)));
}

// The floor's frame at rest: up along the axis of the root nearest to the hips-to-neck line (a file stands its
// character upright along one of its axes, while the trunk leans as each rig was built), right along the thighs.
glm::quat FidelityMeter::Level(const Joints& rig) {
    const glm::quat frame = Frame(rig);
    const glm::quat toRoot = glm::inverse(rig.root->rotation());
    const glm::vec3 rise = toRoot * (frame * glm::vec3(0, 1, 0));
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(rise[i]) > std::abs(rise[axis])) axis = i;
    glm::vec3 up(0.0f);
    up[axis] = rise[axis] < 0.0f ? -1.0f : 1.0f;
    up = rig.root->rotation() * up;
    glm::vec3 right = frame * glm::vec3(1, 0, 0);
    right -= up * glm::dot(right, up);
    if (!Unit(right)) return frame;
    return glm::quat_cast(glm::mat3(right, up, glm::cross(right, up)));
}

engine::Result<FidelityMeter> FidelityMeter::Create(const engine::Transform& source, const BodyMap& sourceMap,
                                                    const engine::Transform& target, const BodyMap& targetMap) {
    auto from = Bind(source, sourceMap, "source");
    auto to = Bind(target, targetMap, "character");
    if (!from || !to) return engine::Fail(from.error() + (from.ok() || to.ok() ? "" : "; ") + to.error());
    FidelityMeter meter;
    meter.source_ = *from;
    meter.target_ = *to;
    for (std::size_t i = 0; i < kSegmentCount; ++i) meter.segments_[i].name = kSegmentNames[i];
    meter.targetFloor_ = std::min(FootHeight(meter.target_, kLeft), FootHeight(meter.target_, kRight));
    return meter;
}

std::array<glm::vec3, FidelityMeter::kSegmentCount> FidelityMeter::Directions(const Joints& rig,
                                                                          std::array<bool, kSegmentCount>& ok) {
    const auto p = [&](int joint) { return rig.at[static_cast<std::size_t>(joint)]->position(); };
    // A node with no joint below it points where the segment above it pointed at rest, carried along by the
    // node's turn since then: so a head or a hand straight on its neck or forearm at rest, whatever that
    // rest pose, compares alike.
    const auto carried = [&](int joint, std::size_t rest, const glm::vec3& restDirection) {
        return rig.at[static_cast<std::size_t>(joint)]->rotation() * glm::inverse(rig.restRotation[rest]) *
               restDirection;
    };
    std::array<glm::vec3, kSegmentCount> world = {
        p(kSpineTop) - p(kHips), p(kHead) - p(kNeck), carried(kHead, 0, rig.restNeck)};
    for (int s = 0; s < 2; ++s) {
        const int at = s == 0 ? kLeft : kRight;
        const std::size_t first = 3 + static_cast<std::size_t>(s) * 6;
        world[first] = p(at + kForearm) - p(at + kUpperArm);
        world[first + 1] = p(at + kHand) - p(at + kForearm);
        world[first + 2] = carried(at + kHand, 1 + static_cast<std::size_t>(s), rig.restForearm[static_cast<std::size_t>(s)]);
        world[first + 3] = p(at + kShin) - p(at + kThigh);
        world[first + 4] = p(at + kFoot) - p(at + kShin);
        // Rigs stand flat at rest whatever the slope from ankle to toe joint (11 degrees on the CMU skeleton, 49
        // on CesiumMan), so a foot points along the floor at rest and is carried by its turn since then.
        world[first + 5] = carried(at + kFoot, 3 + static_cast<std::size_t>(s), rig.restFoot[static_cast<std::size_t>(s)]);
    }
    const glm::quat toBody = glm::inverse(Frame(rig));
    for (std::size_t i = 0; i < kSegmentCount; ++i) {
        world[i] = toBody * world[i];
        ok[i] = Unit(world[i]);
    }
    return world;
}

void FidelityMeter::AddFrame() {
    std::array<bool, kSegmentCount> fromOk{}, toOk{};
    const auto from = Directions(source_, fromOk);
    const auto to = Directions(target_, toOk);
    for (std::size_t i = 0; i < kSegmentCount; ++i) {
        if (!fromOk[i] || !toOk[i]) continue;
        SegmentFigures& figures = segments_[i];
        const float angle = Degrees(from[i], to[i]);
        figures.sum += angle;
        ++figures.measured;
        if (angle > figures.worst) {
            figures.worst = angle;
            figures.worstFrame = frames_;
        }
    }
    // The hips' path from where they were on the first frame, in the rest body frame and leg lengths.
    const auto hips = [](const Joints& rig) {
        return glm::inverse(rig.restFrame) * rig.at[kHips]->position() / rig.legLength;
    };
    if (frames_ == 0) hipsStart_ = {hips(source_), hips(target_)};
    const float off = glm::distance(hips(source_) - hipsStart_[0], hips(target_) - hipsStart_[1]);
    hipsSum_ += off;
    hipsWorst_ = std::max(hipsWorst_, off);
    feet_.push_back({FootHeight(source_, kLeft), FootHeight(source_, kRight), FootHeight(target_, kLeft),
                     FootHeight(target_, kRight)});
    ++frames_;
}

FidelityReport FidelityMeter::Report() const {
    FidelityReport report;
    report.frames = frames_;
    double sum = 0.0;
    long count = 0;
    for (const SegmentFigures& figures : segments_) {
        report.segments.push_back(figures);
        if (frames_ > 0 && figures.measured == frames_)
            ++report.segmentsMeasured;
        else
            report.missing.push_back(figures.name);
        sum += figures.sum;
        count += figures.measured;
        if (figures.worst >= report.worstDegrees) {
            report.worstDegrees = figures.worst;
            report.worstAt = figures.name + " at frame " + std::to_string(figures.worstFrame);
        }
    }
    report.meanDegrees = count ? sum / static_cast<double>(count) : 0.0;
    report.hipsPathWorst = hipsWorst_;
    report.hipsPathMean = frames_ ? static_cast<float>(hipsSum_ / frames_) : 0.0f;
    // The source's floor is the lowest its feet stand on one foot-frame in a hundred, so that a stray frame
    // (49_08_cmu.fbx's first puts both feet 0.16 leg lengths below all the others) does not set it; the
    // character's, where its feet stood at rest.
    std::vector<float> heights;
    for (const auto& f : feet_) heights.insert(heights.end(), {f[0], f[1]});
    const auto floorAt = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 100);
    std::nth_element(heights.begin(), floorAt, heights.end());
    const float sourceFloor = heights.empty() ? 0.0f : *floorAt;
    constexpr float kContact = kFootTolerance / kHumanLeg;
    for (const auto& f : feet_)
        for (int s = 0; s < 2; ++s) {
            if (f[static_cast<std::size_t>(s)] - sourceFloor > kContact) continue;
            ++report.footContacts;
            const float off = std::abs(f[static_cast<std::size_t>(s) + 2] - targetFloor_);
            if (off > kContact) ++report.feetOffFloor;
            report.feetWorst = std::max(report.feetWorst, off * kHumanLeg);
        }
    return report;
}

std::string FidelityReport::Summary() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d frames, %d/%zu segments measured, mean %.2f, worst %.2f degrees (%s); hips path mean %.1f%%, "
                  "worst %.1f%% of leg length; feet %d/%d contacts within 2 cm, worst %.1f cm",
                  frames, segmentsMeasured, segments.size(), meanDegrees, worstDegrees, worstAt.c_str(),
                  100.0f * hipsPathMean, 100.0f * hipsPathWorst, footContacts - feetOffFloor, footContacts,
                  100.0f * feetWorst);
    return line;
}

}  // namespace testing_support
