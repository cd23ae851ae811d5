/*
 * Checks shading against values worked out by hand: directional light by face angle, point light
 * by distance, unlit materials, and fog. Each test fills in RenderSettings and places its lights
 * before rendering, then samples points on known surfaces through the camera. Exact colours are
 * compared where the formula is simple; elsewhere the checks compare brightness or use loose
 * limits.
 */
#include <glm/geometric.hpp>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class LightingTest : public RenderTest {};

// Sum of the colour channels, from 0 to 765, for comparing how strongly surfaces are lit.
int Brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

TEST_F(LightingTest, CubeFacesFollowTheDirectionalLight) {
    RenderSettings::Current().ambientLight = glm::vec3(0.1f);
    Camera* camera = MakeCamera("camera", {2.5f, 2.0f, -3.0f}, {0, 0, 0});
    MakeShape("cube", PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1, 1}, false);
    // The light travels down, right to left and away from the camera.
    glm::vec3 travel = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f));
    SceneObject* sun = SceneObject::Create("sun");
    // A light shines along its object's forward axis, so turning the object sets the direction.
    sun->transform().SetRotation(LookRotation(travel));
    Light* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.9f, 0.8f, 1.0f};

    Image image = RenderScreen();
    struct Face {
        glm::vec3 center;
        glm::vec3 normal;
    };
    // The three faces that the camera at (2.5, 2, -3) can see: top, right side and front.
    const Face faces[] = {{{0, 0.5f, 0}, {0, 1, 0}}, {{0.5f, 0, 0}, {1, 0, 0}}, {{0, 0, -0.5f}, {0, 0, -1}}};
    for (const Face& face : faces) {
        // The normal is compared with the direction towards the light, hence the minus sign. The
        // travel vector has length 1.158, so the top gets 1 / 1.158 = 0.86, the front 0.43 and the
        // side 0.26. Faces turned away would be negative and are held at 0.
        float lambert = std::max(0.0f, glm::dot(face.normal, -travel));
        glm::vec4 expected(glm::vec3(light->color) * lambert + glm::vec3(0.1f), 1.0f);
        glm::u8vec4 pixel = PixelAt(image, camera->WorldToScreenPoint(face.center));
        EXPECT_TRUE(Near(pixel, expected, 4)) << "face with normal (" << face.normal.x << ", " << face.normal.y
                                             << ", " << face.normal.z << ") is " << int(pixel.r) << ", "
                                             << int(pixel.g) << ", " << int(pixel.b);
    }
    // The top faces the light most, the side away from it least.
    int top = Brightness(PixelAt(image, camera->WorldToScreenPoint(faces[0].center)));
    int side = Brightness(PixelAt(image, camera->WorldToScreenPoint(faces[1].center)));
    int front = Brightness(PixelAt(image, camera->WorldToScreenPoint(faces[2].center)));
    // The channel sums come to about 671, 374 and 255, so a margin of 60 leaves plenty of room for
    // rounding.
    EXPECT_GT(top, front + 60);
    EXPECT_GT(front, side + 60);

    // Turned off, only the ambient light is left on every face.
    light->SetEnabled(false);
    image = RenderScreen();
    for (const Face& face : faces) {
        EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint(face.center)), {0.1f, 0.1f, 0.1f, 1.0f}, 3));
    }
}

TEST_F(LightingTest, PointLightFadesWithDistance) {
    // Without ambient light, a point out of the bulb's reach must be almost black.
    RenderSettings::Current().ambientLight = glm::vec3(0.0f);
    Camera* camera = MakeCamera("camera", {0, 6, -0.01f}, {0, 0, 0});
    MakeShape("floor", PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1, 1}, false);
    SceneObject* bulb = SceneObject::Create("bulb");
    bulb->transform().SetPosition({-2, 0.5f, 0});
    Light* light = bulb->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 5.0f;

    Image image = RenderScreen();
    // Distances from the bulb, half a unit above the floor, are 0.5, about 1.58 and about 5.52.
    // The last is outside the range of 5.
    int under = Brightness(PixelAt(image, camera->WorldToScreenPoint({-2, 0, 0})));
    int near = Brightness(PixelAt(image, camera->WorldToScreenPoint({-0.5f, 0, 0})));
    int far = Brightness(PixelAt(image, camera->WorldToScreenPoint({3.5f, 0, 0})));
    EXPECT_GT(under, near + 30);
    EXPECT_GT(near, far);
    EXPECT_LE(far, 3);  // beyond the range
}

TEST_F(LightingTest, UnlitMaterialShowsItsColourWhateverTheLight) {
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0});
    MakeShape("cube", PrimitiveType::Cube, {0, 0, 0}, {0.2f, 0.6f, 0.4f, 1}, true);
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetRotation(LookRotation({0, 0, 1}));
    // The light shines straight onto the visible face at triple strength. If it had any effect,
    // green would reach 0.6 * 3 = 1.8 and clip, so the unchanged colour shows that it is ignored.
    sun->AddComponent<Light>()->intensity = 3.0f;
    EXPECT_TRUE(Near(PixelAt(RenderScreen(), camera->WorldToScreenPoint({0, 0, -0.5f})), {0.2f, 0.6f, 0.4f, 1}));
}

TEST_F(LightingTest, FogBlendsDistantSurfacesTowardsTheFogColour) {
    Camera* camera = MakeCamera("camera", {0, 0, -2}, {0, 0, 10});
    // The cubes are on different sides of the view, so the near one can't cover the far one.
    MakeShape("near", PrimitiveType::Cube, {-0.6f, 0, 0}, {1, 0, 0, 1});
    MakeShape("far", PrimitiveType::Cube, {4.0f, 0, 20}, {1, 0, 0, 1});
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogColor = {0, 0, 1, 1};
    RenderSettings::Current().fogDensity = 0.05f;

    Image image = RenderScreen();
    glm::u8vec4 nearPixel = PixelAt(image, camera->WorldToScreenPoint({-0.6f, 0, -0.5f}));
    glm::u8vec4 farPixel = PixelAt(image, camera->WorldToScreenPoint({4.0f, 0, 19.5f}));
    // At a distance of about 1.6, exp(-(0.05 * 1.6)^2) is 0.99, so the near cube stays almost pure
    // red.
    EXPECT_GT(nearPixel.r, 230);
    EXPECT_LT(nearPixel.b, 25);
    // exp(-(0.05 * ~22)^2) leaves about a third of the surface's colour.
    EXPECT_LT(farPixel.r, 130);
    // With about a third of the red left, the far face is near 80 in red and 175 in blue.
    EXPECT_GT(farPixel.b, 150);
}

}  // namespace
