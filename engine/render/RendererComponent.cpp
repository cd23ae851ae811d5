/*
 * Tracks enabled renderers in a shared set and gives a renderer its own material on demand.
 */
#include "engine/render/RendererComponent.h"

#include "engine/render/EnabledSet.h"

namespace engine {

// Removed here too, so the set cannot keep a pointer to a destroyed renderer.
RendererComponent::~RendererComponent() { EnabledSet<RendererComponent>::Remove(this); }

void RendererComponent::OnEnable() { EnabledSet<RendererComponent>::Add(this); }
void RendererComponent::OnDisable() { EnabledSet<RendererComponent>::Remove(this); }

// Later calls find both pointers equal and return the same copy; without a shared material a
// default one is made.
Material& RendererComponent::material() {
    // A material assigned after the copy was made is the new starting point.
    if (!sharedMaterial || sharedMaterial != ownMaterial_) {
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial = ownMaterial_;
    }
    return *sharedMaterial;
}

std::vector<RendererComponent*> RendererComponent::allRenderers() {
    std::vector<RendererComponent*> renderers;
    for (RendererComponent* renderer : EnabledSet<RendererComponent>::items()) {
        if (renderer->isActiveAndEnabled()) renderers.push_back(renderer);
    }
    return renderers;
}

}  // namespace engine
