/*
 * Rewinds before playing, so that a clip interrupted midway does not resume from there.
 */
#include "ui/PlayAnimationOnEnable.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void PlayAnimationOnEnable::OnEnable() {
    if (!anim) anim = sceneObject().GetComponent<engine::Animation>();
    if (!anim) return;
    anim->Rewind();
    anim->Play();
}

}  // namespace quorrix
