/*
 * Adds the explore texts to a cell once the base has shown its preview or begun loading it.
 */
#include "app/feeds/ExploreSceneModule.h"

namespace quorrix {

// Needs a record: SetInfo returns before this call when it is given none.
void ExploreSceneModule::LoadPreview() {
    ScanModule::LoadPreview();
    if (title) title->text = "<b>" + Info()->user_name + ": </b>" + Info()->title;
    if (views) views->text = Info()->views;
    ShowLikes(Info()->likes);
}

}  // namespace quorrix
