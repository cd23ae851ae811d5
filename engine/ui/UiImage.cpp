/*
 * Draws a sprite or a plain colour as one quad. The area is fitted to the sprite's proportions
 * first and then cut to the filled part, so the fill is a share of the picture and not of the
 * whole rectangle.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// The smaller of the two ratios wins and the result is centred: a 100 by 50 picture in a 200 by
// 200 area becomes 200 by 100, starting 50 up. Empty sizes return the area as it is, which avoids
// dividing by zero.
Rect FitInside(const Rect& area, glm::vec2 pictureSize) {
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return area;
    const float scale = std::min(area.width / pictureSize.x, area.height / pictureSize.y);
    const glm::vec2 size = pictureSize * scale;
    return {area.center().x - size.x / 2.0f, area.center().y - size.y / 2.0f, size.x, size.y};
}

}  // namespace

Rect UiImage::DrawnArea() const {
    Rect area = rectTransform().rect();
    if (preserveAspect && sprite) area = FitInside(area, sprite->size());
    return area;
}

void UiImage::Populate(UiDrawList& list, glm::vec4 tint) const {
    Rect area = DrawnArea();
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Texture* texture = sprite ? sprite->texture.get() : nullptr;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const glm::vec2 texSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        uv = {sprite->rect.x / texSize.x, sprite->rect.y / texSize.y, sprite->rect.width / texSize.x,
              sprite->rect.height / texSize.y};
    }
    if (type == Type::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        // Area and texture coordinates are cut by the same share, so the picture is cropped and
        // not squeezed.
        float& areaStart = horizontal ? area.x : area.y;
        float& areaSize = horizontal ? area.width : area.height;
        float& uvStart = horizontal ? uv.x : uv.y;
        float& uvSize = horizontal ? uv.width : uv.height;
        // Must run before the sizes shrink below. With a width of 200 and an amount of 0.25, the
        // start moves by 150 and the remaining width is 50.
        if (fillOrigin == 1) {
            areaStart += areaSize * (1.0f - amount);
            uvStart += uvSize * (1.0f - amount);
        }
        areaSize *= amount;
        uvSize *= amount;
    }
    AddQuad(list, texture, area, uv, tint);
}

}  // namespace engine
