#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace render_test {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A fresh engine per test over one headless display per test binary.
class RenderTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() { OpenDisplay(false); }
    static void TearDownTestSuite();
    static void OpenDisplay(bool alternateScreens);

    static engine::Display& display() { return *display_; }

    // A camera at `position` looking at `target`, clearing to `background`.
    static engine::Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 target,
                                      glm::vec4 background = {0.0f, 0.0f, 0.0f, 1.0f});
    // A primitive with its own material.
    static engine::SceneObject* MakeShape(const std::string& name, engine::PrimitiveType type, glm::vec3 position,
                                          glm::vec4 color, bool unlit = true);
    // Renders one frame and reads the screen back.
    static engine::Image RenderScreen();

private:
    static inline std::unique_ptr<engine::Display> display_;
};

glm::quat LookRotation(glm::vec3 forward);
// Pixel of a screen point from Camera::WorldToScreenPoint (y from the bottom) in an image (rows from the top).
glm::u8vec4 PixelAt(const engine::Image& image, glm::vec3 screenPoint);
bool Near(glm::u8vec4 pixel, glm::vec4 expected, int tolerance = 3);
// How many pixels differ from `background` by more than `tolerance` in some channel.
int Coverage(const engine::Image& image, glm::u8vec4 background, int tolerance = 8);

}  // namespace render_test
