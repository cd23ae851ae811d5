/*
 * Supplies what the render tests share: a headless display, ready-made cameras and shapes, and
 * helpers for reading pixels back. The display is opened for a test suite and released after it,
 * while the scene objects are made by each test. RenderScreen draws a frame and copies it into an
 * Image, which PixelAt, Near and Coverage then examine without the display.
 */
#include "tests/engine/render/RenderTest.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace render_test {

using namespace engine;

void RenderTest::OpenDisplay(bool alternateScreens) {
    DisplayOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    options.alternateScreens = alternateScreens;
    // The new display is opened before the old pointer is replaced, and a second open display is
    // refused. A caller that wants to switch must therefore reset display_ first.
    display_ = Display::Open(options);
}

void RenderTest::TearDownTestSuite() { display_.reset(); }

Camera* RenderTest::MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 target, glm::vec4 background) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetPosition(position);
    // The target must differ from the position, because a zero direction can't be normalized.
    object->transform().SetRotation(LookRotation(target - position));
    Camera* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

SceneObject* RenderTest::MakeShape(const std::string& name, PrimitiveType type, glm::vec3 position, glm::vec4 color,
                                   bool unlit) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetPosition(position);
    object->AddComponent<MeshFilter>()->mesh = Primitives::Get(type);
    auto* renderer = object->AddComponent<MeshRenderer>();
    // Each shape gets a material of its own, so a test can change one without recolouring the
    // others.
    renderer->sharedMaterial = std::make_shared<Material>(color);
    renderer->sharedMaterial->unlit = unlit;
    return object;
}

Image RenderTest::RenderScreen() {
    Renderer::RenderFrame();
    return display_->ReadScreen();
}

glm::quat LookRotation(glm::vec3 forward) {
    // An up vector parallel to the view direction gives no usable rotation. Looking almost
    // straight up or down, as from (0, 6, -0.01) to the origin, therefore switches to the z axis.
    glm::vec3 up = std::abs(glm::normalize(forward).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(glm::normalize(forward), up);
}

glm::u8vec4 PixelAt(const Image& image, glm::vec3 screenPoint) {
    int x = std::clamp(static_cast<int>(screenPoint.x), 0, image.width - 1);
    // Turns the bottom-up y into a top-down row: with 120 rows, y = 0 is row 119 and y = 60 is row
    // 59. Points off the screen are moved to the nearest border pixel.
    int y = std::clamp(image.height - 1 - static_cast<int>(screenPoint.y), 0, image.height - 1);
    return image.GetPixel(x, y);
}

// Alpha is not compared. The expected colour is scaled to bytes with rounding, so 0.5 becomes 128.
bool Near(glm::u8vec4 pixel, glm::vec4 expected, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        int want = static_cast<int>(std::lround(expected[c] * 255.0f));
        if (std::abs(static_cast<int>(pixel[c]) - want) > tolerance) return false;
    }
    return true;
}

int Coverage(const Image& image, glm::u8vec4 background, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            glm::u8vec4 p = image.GetPixel(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(static_cast<int>(p[c]) - static_cast<int>(background[c])) > tolerance) {
                    ++count;
                    // One differing channel is enough, and leaving the loop keeps the pixel from
                    // being counted again.
                    break;
                }
            }
        }
    }
    return count;
}

}  // namespace render_test
