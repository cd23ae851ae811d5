/*
 * Sets the cursor once at start; nothing here restores it afterwards.
 */
#include "ui/HideCursor.h"

#include "engine/os/Screen.h"

namespace quorrix {

void HideCursor::OnStart() { engine::Screen::SetCursor(false, true); }

}  // namespace quorrix
