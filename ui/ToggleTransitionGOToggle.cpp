/*
 * Mirrors a toggle's state onto two scene objects and sets a hover layer's alpha as the pointer
 * enters and leaves. The change handler ignores the event's value and reads the toggle itself.
 */
#include "ui/ToggleTransitionGOToggle.h"

namespace quorrix {

void ToggleTransitionGOToggle::OnStart() {
    // A toggle set beforehand wins; otherwise the one on this object is used.
    if (!m_Toggle) m_Toggle = sceneObject().GetComponent<engine::Toggle>();
    if (m_Toggle) m_Toggle->onValueChanged.Subscribe(*this, [this](bool) { ToggleValueChanged(); });
}

void ToggleTransitionGOToggle::ToggleValueChanged() {
    if (!m_Toggle) return;
    const bool on = m_Toggle->isOn();
    if (onObject) onObject->SetActive(on);
    if (offObject) offObject->SetActive(!on);
}

void ToggleTransitionGOToggle::OnPointerEnter(engine::PointerEventData&) {
    if (onHoverCanvasGroup) onHoverCanvasGroup->alpha = kHoverAlpha;
}

void ToggleTransitionGOToggle::OnPointerExit(engine::PointerEventData&) {
    if (onHoverCanvasGroup) onHoverCanvasGroup->alpha = 0.0f;
}

}  // namespace quorrix
