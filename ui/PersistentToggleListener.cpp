/*
 * Passes the toggle's state on to the animator and to one of two events, by subscription for
 * changes and by a direct read on enable. Without a toggle it does nothing.
 */
#include "ui/PersistentToggleListener.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void PersistentToggleListener::OnCreate() {
    anim = sceneObject().GetComponent<engine::Animator>();
    toggle = sceneObject().GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.Subscribe(*this, [this](bool on) {
        if (anim) anim->SetBool("isPressed", on);
        Fire(on);
    });
}

void PersistentToggleListener::OnEnable() {
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (anim) {
        anim->SetBool("isPressed", on);
        // Set only for a toggle that is already on when shown; later changes touch just the flag.
        if (on) anim->SetTrigger("Highlighted");
    }
    Fire(on);
}

void PersistentToggleListener::Fire(bool on) {
    if (on)
        onToggleOn.Invoke();
    else
        onToggleOff.Invoke();
}

}  // namespace quorrix
