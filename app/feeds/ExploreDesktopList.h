#pragma once

#include "app/feeds/DesktopList.h"
#include "app/feeds/ExploreMobileList.h"

namespace quorrix {

// The explore feed in a wide window, two scans a row.
class ExploreDesktopList final : public DesktopList<ExploreMobileList, ExploreSceneInfo> {
public:
    ExploreDesktopList() : DesktopList(2) {}
};

}  // namespace quorrix
