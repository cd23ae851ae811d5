#pragma once

#include "app/feeds/DesktopList.h"
#include "app/feeds/ScenesMobileList.h"

namespace quorrix {

// The user's scans in a wide window, three a row.
class ScenesDesktopList final : public DesktopList<ScenesMobileList, MySceneInfo> {
public:
    ScenesDesktopList() : DesktopList(3) {}
};

}  // namespace quorrix
