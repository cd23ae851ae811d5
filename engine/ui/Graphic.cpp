/*
 * Turns an element's local quads into screen quads. Draw calls the subclass's Populate, which
 * appends quads through AddQuad, and then transforms what was appended. OnCreate makes sure of the
 * RectTransform that rectTransform() dereferences without a check.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnCreate() {
    if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const { return *GetComponent<RectTransform>(); }

void Graphic::Draw(UiDrawList& list, float alpha) const {
    // Quads before this index belong to elements drawn earlier and are already in screen pixels;
    // mapping them again would misplace them.
    const std::size_t first = list.quads.size();
    glm::vec4 tint = color;
    tint.a *= alpha;
    Populate(list, tint);
    const glm::mat3 toScreen = rectTransform().LocalToScreen();
    for (std::size_t i = first; i < list.quads.size(); ++i) {
        UiQuad& quad = list.quads[i];
        for (glm::vec2& corner : quad.corners) corner = glm::vec2(toScreen * glm::vec3(corner, 1.0f));
        quad.clip = list.clip;
    }
}

bool Graphic::HitTest(glm::vec2 screen) const { return rectTransform().ContainsScreenPoint(screen); }

void Graphic::AddQuad(UiDrawList& list, Texture* texture, const Rect& area, const Rect& uv, glm::vec4 tint) {
    UiQuad quad;
    quad.texture = texture;
    // Corners and texture coordinates must keep the same order: from (x, y) up, across, then down.
    quad.corners[0] = {area.x, area.y};
    quad.corners[1] = {area.x, area.y + area.height};
    quad.corners[2] = {area.x + area.width, area.y + area.height};
    quad.corners[3] = {area.x + area.width, area.y};
    quad.uvs[0] = {uv.x, uv.y};
    quad.uvs[1] = {uv.x, uv.y + uv.height};
    quad.uvs[2] = {uv.x + uv.width, uv.y + uv.height};
    quad.uvs[3] = {uv.x + uv.width, uv.y};
    quad.color = tint;
    list.quads.push_back(quad);
}

}  // namespace engine
