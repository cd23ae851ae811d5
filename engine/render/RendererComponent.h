#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// What mesh and skinned-mesh renderers share: being drawn with a material while enabled.
class RendererComponent : public Behaviour {
public:
    ~RendererComponent() override;

    // Shared with every renderer that was given the same material.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: the shared one is copied on first use, so that changing it changes only
    // this renderer.
    Material& material();
    // Whether it throws a shadow when the main light casts them (a floor that nothing lies under need not).
    bool castShadows = true;

    // Fills the item for this frame; false when there is nothing to draw.
    virtual bool PrepareDraw(DrawItem& item) = 0;

    // Every enabled renderer on an active object.
    static std::vector<RendererComponent*> allRenderers();

protected:
    RendererComponent() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine
