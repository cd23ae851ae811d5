/*
 * Samples a clip into per-key groups of numbers and writes such a take out as text, whole or frame
 * by frame. SampleGen3 puts the root position first and the bone rotations after it. Both writers
 * go through AppendEntry, so their entries have the same form.
 */
#include "motion/ai/AIOutputTake.h"

#include <charconv>
#include <cstddef>

#include "motion/ai/AISkeleton.h"

namespace quorrix {
namespace {

void AppendNumber(std::string& out, float value) {
    char buffer[32];
    // to_chars writes the shortest digits that read back as the same float, with a point in any
    // locale and no terminating null, so the end pointer gives the length.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

void AppendEntry(std::string& out, const AIOutputTake::Key& key, std::size_t from, std::size_t to) {
    out += '"';
    out += key.name;
    out += "\": [";
    for (std::size_t frame = from; frame < to; ++frame) {
        // The test is against `from`, not 0, so a chunk that starts at frame 7 has no leading
        // comma.
        if (frame > from) out += ", ";
        out += '[';
        for (std::size_t n = 0; n < key.frames[frame].size(); ++n) {
            if (n > 0) out += ", ";
            AppendNumber(out, key.frames[frame][n]);
        }
        out += ']';
    }
    out += ']';
}

std::size_t FrameCount(const std::vector<AIOutputTake::Key>& keys) { return keys.empty() ? 0 : keys.front().frames.size(); }

}  // namespace

std::string AIOutputTake::ToText() const {
    std::string out = "{";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k > 0) out += ", ";
        AppendEntry(out, keys[k], 0, keys[k].frames.size());
    }
    return out + "}";
}

AIOutputTake AIOutputTake::RightHanded() const {
    AIOutputTake mirrored = *this;
    for (Key& key : mirrored.keys)
        for (std::vector<float>& group : key.frames) {
            // The group's length tells its kind: a position (1, 2, 3) becomes (-1, 2, 3), a
            // rotation (0.5, 0.5, 0.5, 0.5) becomes (0.5, 0.5, -0.5, -0.5).
            if (group.size() < 4) {
                if (!group.empty()) group[0] = -group[0];
            } else {
                group[2] = -group[2];
                group[3] = -group[3];
            }
        }
    return mirrored;
}

std::string AIOutputTake::ToChunkStream() const {
    std::string out = "{";
    // The first key sets the number of chunks; the other keys need at least as many frames, since
    // AppendEntry indexes them directly.
    for (std::size_t frame = 0; frame < FrameCount(keys); ++frame) {
        if (frame > 0) out += '|';
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k > 0) out += ", ";
            AppendEntry(out, keys[k], frame, frame + 1);
        }
    }
    return out + "}";
}

engine::Result<AIOutputTake> AIOutputTake::SampleGen3(const engine::AnimationClip& clip, engine::Transform& scanRoot,
                                                      const HumanoidRigData& rig, float frameRate, int frameCount) {
    const std::vector<std::string> keyNames = AISkeleton::gen30Keys();
    const std::vector<std::string> boneNames = rig.BoneNames();
    std::vector<engine::Transform*> bones;
    AIOutputTake take;
    engine::Transform* hips = scanRoot.FindDeep(rig.rootBone);
    if (!hips) return engine::Fail("The skeleton to sample has no bone " + rig.rootBone);
    take.keys.push_back({"root_t", {}});
    for (std::size_t i = 0; i < keyNames.size(); ++i) {
        // Bones and keys grow together past the skipped names, so bones[b] stays paired with
        // take.keys[b + 1] behind "root_t".
        if (keyNames[i].empty()) continue;
        engine::Transform* bone = scanRoot.FindDeep(boneNames[i]);
        if (!bone) return engine::Fail("The skeleton to sample has no bone " + boneNames[i]);
        bones.push_back(bone);
        take.keys.push_back({keyNames[i], {}});
    }
    for (int frame = 0; frame < frameCount; ++frame) {
        // At 30 frames a second, frame 15 is sampled at 0.5 s. The clip poses the skeleton itself,
        // so this comes before the transforms are read.
        clip.SampleAnimation(scanRoot, static_cast<float>(frame) / frameRate);
        const glm::vec3 p = hips->localPosition();
        take.keys[0].frames.push_back({p.x, p.y, p.z});
        for (std::size_t b = 0; b < bones.size(); ++b) {
            const glm::quat q = bones[b]->localRotation();
            take.keys[b + 1].frames.push_back({q.w, q.x, q.y, q.z});
        }
    }
    return take;
}

}  // namespace quorrix
