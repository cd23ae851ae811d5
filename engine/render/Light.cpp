/*
 * Registers a light in EnabledSet while it is enabled and removes it on disable or destruction;
 * allLights filters again by isActiveAndEnabled and returns non-owning pointers.
 */
#include "engine/render/Light.h"

#include "engine/render/EnabledSet.h"

namespace engine {

Light::~Light() { EnabledSet<Light>::Remove(this); }

void Light::OnEnable() { EnabledSet<Light>::Add(this); }
void Light::OnDisable() { EnabledSet<Light>::Remove(this); }

std::vector<Light*> Light::allLights() {
    std::vector<Light*> lights;
    for (Light* light : EnabledSet<Light>::items()) {
        if (light->isActiveAndEnabled()) lights.push_back(light);
    }
    return lights;
}

}  // namespace engine
