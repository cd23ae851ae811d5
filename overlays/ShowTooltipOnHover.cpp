/*
 * Forwards pointer enter and exit to the linked tooltip, and does nothing when none is set.
 */
#include "overlays/ShowTooltipOnHover.h"

#include "overlays/Tooltip.h"

namespace quorrix {

void ShowTooltipOnHover::OnPointerEnter(engine::PointerEventData&) {
    if (Tooltip* tip = tooltip.get()) tip->Show();
}

void ShowTooltipOnHover::OnPointerExit(engine::PointerEventData&) {
    if (Tooltip* tip = tooltip.get()) tip->Hide();
}

}  // namespace quorrix
