#pragma once

#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/ScanModule.h"

namespace quorrix {

// A cell of the explore feed: the author in bold before the title, the view and like counts.
class ExploreSceneModule final : public ScanModule<ExploreSceneInfo> {
public:
    engine::Ref<engine::Text> title, views;
    engine::Ref<engine::SceneObject> bottomBg, img, mask;

    void LoadPreview() override;

    engine::SceneObject* GetTitle() const { return title ? &title->sceneObject() : nullptr; }
    engine::SceneObject* GetBottomBg() const { return bottomBg.get(); }
    engine::SceneObject* GetImg() const { return img.get(); }
    engine::SceneObject* GetMask() const { return mask.get(); }
};

}  // namespace quorrix
