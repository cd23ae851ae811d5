/*
 * Copies credits into labels late in each frame, writing only where the text differs.
 */
#include "viewer/studio/StudioCreditsRows.h"

namespace quorrix {

void StudioCreditsRows::OnLateUpdate() {
    for (const Row& row : rows)
        if (row.credits && row.label && row.label->text != row.credits->label_Value()) row.label->text = row.credits->label_Value();
}

}  // namespace quorrix
