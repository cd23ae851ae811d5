/*
 * Plays a clip onto a character and measures how closely the character follows it. MeasureTransfer
 * loads both rigs and, for each frame, samples the clip on the source rig, reads that rig into an
 * engine::HumanPose, writes the pose to the character and lets a FidelityMeter compare the two. A
 * step that fails ends the run at once with its reason. The meter has to be made before the first
 * sample, because it takes the rigs as they then stand for their rest poses.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/import/AssetLoader.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Fidelity.h"

namespace testing_support {
namespace {

engine::Result<engine::SceneObject*> LoadRig(engine::AssetLoader& loader, const std::string& file) {
    engine::ModelImporterOptions options;
    // MeasureTransfer later takes the clip from an engine::Animation component on the loaded root.
    options.useLegacyAnimations = true;
    // The rigs must still be at rest when the meter is made, and after that only the frame loop
    // should pose them.
    options.autoPlayAnimations = false;
    options.importMeshes = false;
    options.importMaterials = false;
    engine::Result<engine::SceneObject*> root = loader.LoadFromFile(file, "", &options);
    if (!root) return engine::Fail(file + ": " + root.error());
    return root;
}

engine::Result<std::shared_ptr<engine::Avatar>> HumanAvatar(engine::SceneObject& root, const std::string& file) {
    auto avatar =
        engine::AvatarBuilder::BuildHumanAvatar(root.transform(), engine::HumanBoneMapper::Guess(root.transform()));
    if (!avatar) return engine::Fail(file + " has no usable humanoid skeleton: " + avatar.error());
    return avatar;
}

}  // namespace

engine::Result<FidelityReport> MeasureTransfer(const Transfer& transfer) {
    engine::AssetLoader loader;
    auto clipRig = LoadRig(loader, transfer.clipFile);
    if (!clipRig) return engine::Fail(clipRig.error());
    auto characterRig = LoadRig(loader, transfer.characterFile);
    if (!characterRig) return engine::Fail(characterRig.error());
    engine::Transform& source = (*clipRig)->transform();
    engine::Transform& target = (*characterRig)->transform();
    const auto* animation = (*clipRig)->GetComponent<engine::Animation>();
    // Checked here because the first state is used below without another test.
    if (!animation || animation->GetClipCount() == 0) return engine::Fail(transfer.clipFile + " holds no clip");
    auto meter = FidelityMeter::Create(source, transfer.clipMap, target, transfer.characterMap);
    if (!meter) return engine::Fail(meter.error());
    auto sourceAvatar = HumanAvatar(**clipRig, transfer.clipFile);
    if (!sourceAvatar) return engine::Fail(sourceAvatar.error());
    auto targetAvatar = HumanAvatar(**characterRig, transfer.characterFile);
    if (!targetAvatar) return engine::Fail(targetAvatar.error());

    const engine::AnimationClip& clip = *animation->states()[0]->clip();
    engine::HumanPoseHandler reader(*sourceAvatar, source);
    engine::HumanPoseHandler writer(*targetAvatar, target);
    engine::HumanPose pose;
    // Counts both ends of the clip: 2 s at 30 frames per second gives 60 + 1 = 61 frames. Rounding
    // keeps a product such as 59.999 from losing a frame, and a clip of no length still gets one.
    const int frames = std::max(1, static_cast<int>(std::lround(clip.length * clip.frameRate)) + 1);
    for (int frame = 0; frame < frames; ++frame) {
        // Rounding up can put the last frame past the end: 1.02 s at 30 gives 32 frames, the last
        // at 31/30 = 1.033 s, which is held to 1.02.
        clip.SampleAnimation(source, std::min(clip.length, static_cast<float>(frame) / clip.frameRate));
        reader.GetHumanPose(pose);
        writer.SetHumanPose(pose);
        meter->AddFrame();
        if (transfer.onFrame) transfer.onFrame(frame, source, target);
    }
    return meter->Report();
}

}  // namespace testing_support
