/*
 * Draws small scenes into textures and compares the pixels read back with known colours or with
 * what the screen shows. Scenes are placed first, then a frame is rendered, and only then are
 * pixels read, because the pictures are copies of finished frames. World points are projected
 * through the camera that drew the picture, so the checks do not depend on hand-computed pixel
 * positions. Between them the tests follow a texture as a camera's target, as a material's picture
 * and as the source of a blit.
 */
#include <cstdlib>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class RenderTextureTest : public RenderTest {
protected:
    // A few coloured shapes in front of a camera at the origin looking along +Z.
    Camera* BuildScene() {
        Camera* camera = MakeCamera("camera", {0, 0, -4}, {0, 0, 0}, {0.1f, 0.2f, 0.3f, 1});
        MakeShape("red", PrimitiveType::Cube, {-1.2f, 0.4f, 0}, {1, 0, 0, 1}, false);
        MakeShape("green", PrimitiveType::Sphere, {1.0f, -0.3f, 1}, {0, 1, 0, 1}, false);
        MakeShape("blue", PrimitiveType::Quad, {0, 0, 2}, {0, 0, 1, 1})->transform().SetLocalScale({3, 3, 1});
        return camera;
    }
};

TEST_F(RenderTextureTest, ReadBackEqualsWhatTheCameraShowsOnScreen) {
    constexpr int w = 96, h = 64;
    Camera* camera = BuildScene();
    // Confines the first picture to a 96 x 64 pixel area of the screen, the same size as the
    // texture used below, so both passes project the scene with the same proportions.
    camera->SetPixelRect({0, 0, w, h});
    Image screen = RenderScreen();

    camera->targetTexture = std::make_shared<RenderTexture>(w, h);
    // The viewport is a fraction of the target. The part used on the screen has to give way to the
    // full 0 to 1 range, or the scene would fill only a piece of the texture.
    camera->rect = {0, 0, 1, 1};
    RenderScreen();
    Image texture = camera->targetTexture->ReadPixels();
    ASSERT_EQ(texture.width, w);
    ASSERT_EQ(texture.height, h);
    // The colour is the camera's background in bytes: 0.1, 0.2 and 0.3 times 255 are 25.5, 51 and
    // 76.5, rounded to 26, 51 and 77. The bound is 96 * 64 / 10 = 614.
    EXPECT_GT(Coverage(texture, {26, 51, 77, 255}), w * h / 10);

    // Images count rows from the top, so texture row 0 pairs with screen row kHeight - 64 and row
    // 63 with the last one, kHeight - 1. A channel may be off by 2 to allow for rounding, and
    // alpha is left out.
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::u8vec4 a = texture.GetPixel(x, y);
            // The camera's part of the screen is its lower left corner.
            glm::u8vec4 b = screen.GetPixel(x, kHeight - h + y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > 2) {
                    // Leaving the channel loop here counts a pixel once, however many of its
                    // channels differ.
                    ++differing;
                    break;
                }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTextureTest, MultisampledTargetIsResolvedForReadBackAndSampling) {
    Camera* camera = BuildScene();
    camera->targetTexture = std::make_shared<RenderTexture>(64, 48, 24, 4);
    RenderScreen();
    Image picture = camera->targetTexture->ReadPixels();
    EXPECT_TRUE(Near(PixelAt(picture, camera->WorldToScreenPoint({0, 0, 2})), {0, 0, 1, 1}));
    // Pixels are four bytes each, so i + 2 is blue. The background's blue is 77 and the quad's is
    // 255, while the red and green shapes have none; a value from 91 to 239 therefore comes from
    // an edge where the quad was blended with something else.
    int smoothed = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
        if (picture.pixels[i + 2] > 90 && picture.pixels[i + 2] < 240) ++smoothed;
    EXPECT_GT(smoothed, 4) << "edges of the blue quad blend with the background";
}

TEST_F(RenderTextureTest, MaterialShowsAnotherCamerasPicture) {
    // A camera that sees only a red cube draws into a texture shown on a quad in front of the main camera.
    Camera* feed = MakeCamera("feed", {0, 50, -3}, {0, 50, 0}, {1, 1, 0, 1});
    // Layer 3 holds the subject alone. The feed camera sees just that layer and the main camera
    // everything but it, so the red cube can reach the main picture only by way of the texture.
    feed->cullingMask = 1u << 3;
    // Cameras draw in order of depth; the feed has to come first so that its texture is filled
    // when the main camera samples it.
    feed->depth = -1;
    feed->targetTexture = std::make_shared<RenderTexture>(64, 64);
    MakeShape("subject", PrimitiveType::Cube, {0, 50, 0}, {1, 0, 0, 1})->SetLayer(3);
    Camera* main = MakeCamera("main", {0, 0, -3}, {0, 0, 0});
    main->cullingMask = ~(1u << 3);
    SceneObject* screen = MakeShape("screen", PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1, 1});
    screen->transform().SetLocalScale({2, 2, 1});
    screen->GetComponent<MeshRenderer>()->material().mainTexture = feed->targetTexture;

    Image image = RenderScreen();
    // The quad spans -1 to 1 after scaling. Its middle shows the feed's red cube, and 0.9, 0.9
    // lies near its corner, where the feed shows its yellow background.
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0, 0, 0})), {1, 0, 0, 1}, 6));
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0.9f, 0.9f, 0})), {1, 1, 0, 1}, 6));
}

TEST_F(RenderTextureTest, BlitStretchesATextureOverTheScreen) {
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0}, {1, 1, 0, 1});
    camera->targetTexture = std::make_shared<RenderTexture>(40, 30);
    // Point sampling keeps the stretched pixels from blending, so a screen pixel can be compared
    // with a single texture pixel.
    camera->targetTexture->filterMode = FilterMode::Point;
    MakeShape("cube", PrimitiveType::Cube, {0.8f, 0, 0}, {1, 0, 0, 1});
    Renderer::RenderFrame();
    Image picture = camera->targetTexture->ReadPixels();

    // A null destination means the screen, which is read back straight after.
    Renderer::Blit(*camera->targetTexture, nullptr);
    Image screen = display().ReadScreen();
    // Every screen pixel shows the texture pixel at the same relative place.
    int differing = 0;
    for (int y = 2; y < kHeight; y += 4)
        for (int x = 2; x < kWidth; x += 4) {
            glm::u8vec4 a = screen.GetPixel(x, y);
            // Integer scaling finds the matching texture pixel: the screen column kWidth / 2 gives
            // 40 / 2 = 20.
            glm::u8vec4 b = picture.GetPixel(x * 40 / kWidth, y * 30 / kHeight);
            // Blue is not compared because both the red cube and the yellow background have none.
            if (std::abs(int(a.r) - int(b.r)) > 3 || std::abs(int(a.g) - int(b.g)) > 3) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // The cube reaches from x 0.3 to 1.3, so the middle of the picture shows the background.
    EXPECT_TRUE(Near(PixelAt(screen, {kWidth * 0.5f, kHeight * 0.5f, 0}), {1, 1, 0, 1}));
}

TEST_F(RenderTextureTest, TexturedQuadKeepsThePictureUpright) {
    Image picture(2, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});    // top left
    picture.SetPixel(1, 0, {0, 255, 0, 255});    // top right
    picture.SetPixel(0, 1, {0, 0, 255, 255});    // bottom left
    picture.SetPixel(1, 1, {255, 255, 0, 255});  // bottom right
    auto texture = std::make_shared<Texture2D>(picture);
    // With only 2 x 2 pixels, smooth filtering would mix the four colours at the points checked
    // below.
    texture->filterMode = FilterMode::Point;
    Camera* camera = MakeCamera("camera", {0, 0, -2}, {0, 0, 0});
    MakeShape("poster", PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1, 1})
        ->GetComponent<MeshRenderer>()->material().mainTexture = texture;

    Image image = RenderScreen();
    // The quad spans -0.5 to 0.5, so 0.25 to either side of the middle is the centre of one of the
    // four pixels. Four different colours tell a flip in either direction from a correct picture.
    EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint({-0.25f, 0.25f, 0})), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint({0.25f, 0.25f, 0})), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint({-0.25f, -0.25f, 0})), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint({0.25f, -0.25f, 0})), {1, 1, 0, 1}));
}

TEST_F(RenderTextureTest, MirroredObjectIsStillDrawn) {
    // Negative scale turns the triangles' winding round; the surface must still face the camera.
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0});
    SceneObject* bar = MakeShape("bar", PrimitiveType::Cube, {0, 0, 0}, {0, 1, 0, 1});
    // The bar spans -1 to 1 in x and its near face lies at z -0.5, where the checked point is.
    // Only one axis is negative; a second one would turn the winding back.
    bar->transform().SetLocalScale({-2, 0.5f, 1});
    EXPECT_TRUE(Near(PixelAt(RenderScreen(), camera->WorldToScreenPoint({0.7f, 0, -0.5f})), {0, 1, 0, 1}));
}

}  // namespace
