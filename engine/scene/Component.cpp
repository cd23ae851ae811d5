/*
 * Forwards to the owning object, so both calls need a component that is already attached.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

}  // namespace engine
