#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "motion/retarget/ModelPackage.h"

namespace quorrix {

// One picker option of the model panel: a package shown by its thumbnail.
class ModelOption : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> thumbnail;
    engine::Ref<engine::UiImage> feedbackIcon;

    const std::shared_ptr<ModelPackage>& Package() const { return package; }
    void SetPackage(std::shared_ptr<ModelPackage> modelPackage);

private:
    std::shared_ptr<ModelPackage> package;
};

}  // namespace quorrix
