/*
 * Assembles the scene objects for playback: a reader, two playback skeletons, two reference
 * skeletons and a player wired to them. Build loads the skeleton description, creates an inactive
 * top object, lets Fill create and configure everything below it, and then activates the top. The
 * returned struct holds plain pointers into the scene, so it is of use only while those objects
 * live.
 */
#include "motion/ai/AIPlaybackRig.h"

#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {
namespace {

// An object holding the generic skeleton at rest as its first child, with an AIModel set up on it.
engine::Result<engine::SceneObject*> MakeRigHolder(const std::string& name, const SkeletonDescription& skeleton,
                                                   engine::Transform& parent) {
    engine::SceneObject* holder = engine::SceneObject::Create(name, &parent);
    // The rig must be the holder's first child: Fill takes child 0 as the skeleton root, and
    // AIPlayer builds its pose handlers on the same child.
    auto rig = HumanoidRigBuilder::Build(name + "Rig", skeleton, &holder->transform());
    if (!rig) return engine::Fail(rig.error());
    holder->AddComponent<AIModel>()->SetupAuto();
    return holder;
}

}  // namespace

engine::Result<AIPlaybackRig> AIPlaybackRig::Build(engine::Transform& parent, std::shared_ptr<const TextAsset> aiOutput,
                                                   const Settings& settings) {
    // Loaded before anything is created, so a description that cannot be read leaves the scene as
    // it was.
    auto skeleton = SkeletonDescription::Load(SkeletonDescription::FileFor(RigType::Gen3));
    if (!skeleton) return engine::Fail(skeleton.error());

    engine::SceneObject* top = engine::SceneObject::Create("AIPlayback", &parent);
    // Built inactive so that every component is configured before its creation step runs.
    top->SetActive(false);
    auto built = Fill(*top, std::move(aiOutput), *skeleton, settings);
    if (!built) {
        // Everything Fill creates hangs below top, so this one call also clears a half-built rig.
        engine::SceneObject::Destroy(*top);
        return built;
    }
    top->SetActive(true);
    return built;
}

engine::Result<AIPlaybackRig> AIPlaybackRig::Fill(engine::SceneObject& top, std::shared_ptr<const TextAsset> aiOutput,
                                                  const SkeletonDescription& skeleton, const Settings& settings) {
    AIPlaybackRig rig;
    rig.reader = engine::SceneObject::Create("AIOutputReader", &top.transform())->AddComponent<AIOutputReader>();
    rig.reader->aiOutput = std::move(aiOutput);
    rig.reader->type = settings.type;
    rig.reader->isOnPrem = settings.isOnPrem;
    rig.reader->isRightHanded = settings.isRightHanded;

    // Addresses of the result's fields, so that one loop body fills the 30 pair in pass 0 and the
    // 31 pair in pass 1.
    AISkeleton** playback[] = {&rig.playbackSkeleton30, &rig.playbackSkeleton31};
    AIModel** tPose[] = {&rig.tPoseSkeleton30, &rig.tPoseSkeleton31};
    const char* generation[] = {"30", "31"};
    for (int i = 0; i < 2; ++i) {
        auto holder = MakeRigHolder(std::string("PlaybackSkeleton") + generation[i], skeleton, top.transform());
        if (!holder) return engine::Fail(holder.error());
        auto* played = (*holder)->AddComponent<AISkeleton>();
        played->rigData = HumanoidRigData::Gen3Skeleton();
        played->reader = rig.reader;
        played->root = (*holder)->transform().GetChild(0);
        played->hips = (*holder)->GetComponent<AIModel>()->hipJoint;
        // The player steps the take itself: the skeleton only binds to each text read.
        played->ignoreAIReader = true;
        // AIPlayer starts stepping on this same event but waits for the end of a frame before it
        // moves a bone, which leaves room for this binding.
        rig.reader->OnReadComplete.Subscribe(*played, [played] { played->SetupBonesToReader(); });
        *playback[i] = played;

        // The reference gets no AISkeleton, so no text read is bound to it.
        auto reference = MakeRigHolder(std::string("TPoseSkeleton") + generation[i], skeleton, top.transform());
        if (!reference) return engine::Fail(reference.error());
        *tPose[i] = (*reference)->GetComponent<AIModel>();
    }
    rig.focusPivot = &engine::SceneObject::Create("FocusPivot", &top.transform())->transform();

    rig.player = engine::SceneObject::Create("AIPlayer", &top.transform())->AddComponent<AIPlayer>();
    // The player's OnCreate subscribes to the reader and applies `active`, so these fields must be
    // set while top is still inactive.
    rig.player->reader = rig.reader;
    rig.player->focusPivot = rig.focusPivot;
    rig.player->playbackSkeleton30 = rig.playbackSkeleton30;
    rig.player->playbackSkeleton31 = rig.playbackSkeleton31;
    rig.player->tPoseSkeleton30 = rig.tPoseSkeleton30;
    rig.player->tPoseSkeleton31 = rig.tPoseSkeleton31;
    rig.player->frameRate = settings.frameRate;
    rig.player->useRootMotion = settings.useRootMotion;
    rig.player->active = settings.active;
    return rig;
}

}  // namespace quorrix
