/*
 * Samples an animated source rig into flat pose vectors at a fixed rate, mirrors each sample onto
 * a target rig as it is taken, and then replays the stored list. Sampling and applying resolve
 * bones through the same key list, so a vector's floats have meaning only by that order. The
 * vectors go into shared data, which is emptied at the start of a run.
 */
#include "motion/live/OnPremEmulator.h"

#include "engine/core/Log.h"
#include "motion/ai/OnPremKeyTables.h"

namespace quorrix {

// Returns one entry per key, null where the bone is not found, so that an index still tells which
// key it belongs to; index 0 is the one that also carries a position.
std::vector<engine::Transform*> OnPremEmulator::ResolveBones(const engine::Transform& rigRoot, const HumanoidRigData& rig,
                                                             const std::string& prefix, bool isGen30) {
    const RigType generation = isGen30 ? RigType::Gen3 : RigType::Gen3x1;
    const std::vector<std::string> keys = isGen30 ? OnPremKeyTables::gen30Keys() : OnPremKeyTables::gen31Keys();
    const std::vector<std::string> names = rig.BoneNames();
    std::vector<engine::Transform*> bones;
    for (const std::string& key : keys) {
        const int position = OnPremKeyTables::ReaderPosition(key, generation);
        const bool named = position >= 0 && static_cast<std::size_t>(position) < names.size();
        bones.push_back(named ? rigRoot.FindDeep(prefix + names[static_cast<std::size_t>(position)]) : nullptr);
    }
    return bones;
}

// Writes 3 position floats for the first bone and 4 rotation floats, w first, for each bone found:
// two bones give 3 + 4 + 4 = 11. Bones not found take no room.
PoseVector OnPremEmulator::SampleVector(const std::vector<engine::Transform*>& bones) {
    PoseVector vector;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const engine::Transform* bone = bones[i];
        if (!bone) continue;
        if (i == 0) {
            const glm::vec3 p = bone->localPosition();
            vector.insert(vector.end(), {-p.x, p.y, p.z});
        }
        const glm::quat q = bone->localRotation();
        // Negating y and z mirrors the rotation along the x axis; ApplyResults negates the same
        // two to get it back.
        vector.insert(vector.end(), {q.w, q.x, -q.y, -q.z});
    }
    return vector;
}

// Walks the vector with its own index, since null bones use no floats. The target must therefore
// lack the same bones as the source, or later values land on the wrong joints. A vector that is
// too short ends the walk, with the bones before that point already posed.
void OnPremEmulator::ApplyResults(engine::Transform* rigRoot, bool useRootMotion, std::span<const float> values) const {
    if (!rigRoot) return;
    const std::vector<engine::Transform*> bones = ResolveBones(*rigRoot, rig, prefix, isGen30);
    std::size_t i = 0;
    for (std::size_t position = 0; position < bones.size(); ++position) {
        engine::Transform* bone = bones[position];
        if (!bone) continue;
        if (position == 0) {
            if (i + 3 > values.size()) return;
            if (useRootMotion) bone->SetLocalPosition({values[i], values[i + 1], values[i + 2]});
            // Stepped over even when the position is not applied, as the rotation starts behind
            // it.
            i += 3;
        }
        if (i + 4 > values.size()) return;
        bone->SetLocalRotation(glm::quat(values[i], values[i + 1], -values[i + 2], -values[i + 3]));
        i += 4;
    }
}

// Ends a run in progress first, so that two never fill the same data.
void OnPremEmulator::FetchData() {
    StopRoutine(run_);
    run_ = StartRoutine(Sampling());
}

engine::Routine OnPremEmulator::Sampling() {
    if (!source || !data || frameRate <= 0.0f) co_return;
    const std::vector<engine::Transform*> bones = ResolveBones(source->transform(), rig, prefix, isGen30);
    data->WipeResults();
    co_await engine::WaitSeconds(2.0);
    if (!source) co_return;
    source->SetEnabled(true);
    co_await engine::EndOfFrame{};
    const float step = 1.0f / frameRate;
    // Counts in nominal steps, not measured time: 1 second at 4 a second samples at 0, 0.25, 0.5
    // and 0.75, the end excluded.
    for (float t = 0.0f; t < duration; t += step) {
        // The bones go with the source's object.
        if (!source) co_return;
        PoseVector vector = SampleVector(bones);
        // Applied before the vector is moved into the data, which leaves it without its values.
        ApplyResults(target.get(), false, vector);
        data->AddEntry(std::move(vector));
        co_await engine::WaitSeconds(step);
    }
    if (source) source->SetEnabled(false);
    engine::Log::Info("Finished");
    co_await Replay();
}

engine::Routine OnPremEmulator::Replay() {
    const float step = 1.0f / frameRate;
    std::size_t index = 0;
    for (float t = 0.0f; t < duration; t += step) {
        // Tested at each step, because the list may be shorter than the duration, as after being
        // emptied by another user of the data; the remaining steps then just wait.
        if (index < data->results.size()) {
            const PoseVector& entry = data->results[index].values;
            ApplyResults(target.get(), false, entry);
            if (targetSkeleton) targetSkeleton->UpdateFromOnPrem(entry, true, true);
            ++index;
        }
        co_await engine::WaitSeconds(step);
    }
}

}  // namespace quorrix
