/*
 * Passes the demonstration controls on to the playback and retargeting components, doing nothing
 * where a needed component or toggle is not set.
 */
#include "motion/retarget/ExampleAppLogic.h"

namespace quorrix {

void ExampleAppLogic::OnStart() {
    if (liveHumanoidReTargeting) liveHumanoidReTargeting->SetSourceCharactersVisiblity(false);
}

void ExampleAppLogic::NextAnimationClip() {
    if (animationClips.empty() || !animationPlayback) return;
    const int count = static_cast<int>(animationClips.size());
    // Brings whatever index the scene data holds into range, negative ones included, since % keeps
    // the sign: with 3 clips, 7 becomes 1 and -1 becomes 2. The field then names the clip after
    // the one just set.
    nextAnimClipIndex = ((nextAnimClipIndex % count) + count) % count;
    animationPlayback->PlaybackSetClip(animationClips[static_cast<std::size_t>(nextAnimClipIndex)]);
    nextAnimClipIndex = (nextAnimClipIndex + 1) % count;
}

void ExampleAppLogic::StartPlayback() {
    if (animationPlayback) animationPlayback->PlaybackStart();
}

void ExampleAppLogic::StopPlayback() {
    if (animationPlayback) animationPlayback->PlaybackStop();
}

void ExampleAppLogic::SetRootMotion() {
    if (animationPlayback && rmToggle) animationPlayback->SetRootMotion(rmToggle->isOn());
}

void ExampleAppLogic::SetSourcCharactersVisible() {
    if (liveHumanoidReTargeting && sourceVisibilityToggle)
        liveHumanoidReTargeting->SetSourceCharactersVisiblity(sourceVisibilityToggle->isOn());
}

}  // namespace quorrix
