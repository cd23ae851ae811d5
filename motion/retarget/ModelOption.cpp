/*
 * Binds a package to its picker option and shows its thumbnail, or no texture for a null package.
 */
#include "motion/retarget/ModelOption.h"

namespace quorrix {

void ModelOption::SetPackage(std::shared_ptr<ModelPackage> modelPackage) {
    package = std::move(modelPackage);
    if (thumbnail) thumbnail->texture = package ? package->ThumbnailTexture() : nullptr;
}

}  // namespace quorrix
