/*
 * Makes a text label for the 3D scene by drawing the letters into an image and showing that image
 * on a quad. The image is sized from the glyphs first and filled afterwards, so both passes must
 * use the same font style and pixel size. The quad takes its width from the image's proportions,
 * so longer text gives a wider label of the same height.
 */
#include "scenes/comparison/LabelQuad.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace quorrix {

namespace {

constexpr int kPixelSize = 48;
constexpr int kPadding = 12;

// The text in white on a dark, slightly see-through plate.
engine::Image Rasterise(const std::string& text, glm::vec3 color) {
    engine::Font& font = engine::Font::Default();
    float width = 0.0f;
    for (char c : text)
        width += font.GetGlyph(engine::FontStyle::Bold, static_cast<unsigned char>(c), kPixelSize).advance;
    const int ascender = static_cast<int>(std::ceil(font.Ascender(kPixelSize)));
    const int lineHeight = static_cast<int>(std::ceil(font.LineHeight(kPixelSize)));
    engine::Image image(static_cast<int>(std::ceil(width)) + 2 * kPadding, lineHeight + 2 * kPadding);
    const glm::u8vec4 plate(glm::u8vec3(color * 255.0f), 200);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, plate);
    float pen = kPadding;
    for (char c : text) {
        const engine::Glyph& glyph = font.GetGlyph(engine::FontStyle::Bold, static_cast<unsigned char>(c), kPixelSize);
        // The pen keeps its fraction and only the drawn position is cut to whole pixels, so
        // rounding doesn't add up: with advances of 10.6 the pen positions are 12, 22 and 33.
        const int left = static_cast<int>(pen) + glyph.bearingX;
        const int top = kPadding + ascender - glyph.bearingY;
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int x = left + gx, y = top + gy;
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const float coverage = glyph.coverage[static_cast<std::size_t>(gy * glyph.width + gx)] / 255.0f;
                const glm::vec4 under(image.GetPixel(x, y));
                // Blends towards opaque white: half coverage over a plate value of 44 gives 149
                // and lifts alpha from 200 to 227, so edges are smooth and letters more solid than
                // the plate.
                const glm::vec4 mixed = glm::mix(under, glm::vec4(255.0f), coverage);
                image.SetPixel(x, y, glm::u8vec4(mixed.r, mixed.g, mixed.b, std::max(mixed.a, 255.0f * coverage)));
            }
        pen += glyph.advance;
    }
    return image;
}

}  // namespace

engine::SceneObject& LabelQuad(const std::string& name, const std::string& text, float height, glm::vec3 color,
                               engine::Transform* parent) {
    engine::Image image = Rasterise(text, color);
    // Read before the image is moved into the texture. An image of 200 by 80 at a height of 0.22
    // gives a width of 0.55.
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    engine::SceneObject& quad =
        engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, name, glm::vec4(1.0f), parent);
    quad.transform().SetLocalScale({height * aspect, height, 1.0f});
    auto* renderer = quad.GetComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    engine::Material& material = renderer->material();
    material.unlit = true;
    material.transparent = true;
    material.mainTexture = std::make_shared<engine::Texture2D>(std::move(image));
    return quad;
}

}  // namespace quorrix
