#pragma once

#include "common/SingletonRef.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace quorrix {

// Marks the studio's canvas in its scene and holds its side menu.
class StudioCanvas : public SingletonRef<StudioCanvas> {
public:
    engine::Ref<engine::RectTransform> sideMenuRect;
};

}  // namespace quorrix
