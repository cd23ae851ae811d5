/*
 * Renders small unlit scenes through one or two cameras and compares chosen pixels of the finished
 * frame with the colours that the camera settings should give. A test sets up its cameras and
 * shapes, calls RenderScreen, and turns a world point into a pixel by passing WorldToScreenPoint
 * to PixelAt. The returned Image is a snapshot, so a changed camera field shows after another
 * RenderScreen. With two cameras, the one with the lower depth draws first and the later one
 * clears and draws on top. The black, red, green and blue constants keep overlapping shapes and
 * backgrounds apart in each channel.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class CameraTest : public RenderTest {};

const glm::vec4 kBlack{0, 0, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// One culling mask and which of the two cubes it should leave visible. Bit n of the mask stands
// for layer n, so 1u << 8 shows layer 8 alone.
struct MaskCase {
    std::uint32_t mask;
    bool leftShown;
    bool rightShown;
};

// Printed by value, so that test names are the same between listing and running.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << "mask " << std::hex << c.mask; }

class CullingMaskTest : public RenderTest, public testing::WithParamInterface<MaskCase> {};

// The right cube is on layer 8 and the left one stays on the layer it was created with. A cube
// that is masked out must leave the black background at its place.
TEST_P(CullingMaskTest, SkipsObjectsOnMaskedLayers) {
    const MaskCase& c = GetParam();
    Camera* camera = MakeCamera("camera", {0, 0, -5}, {0, 0, 0});
    camera->cullingMask = c.mask;
    MakeShape("left", PrimitiveType::Cube, {-1.5f, 0, 0}, kRed);
    MakeShape("right", PrimitiveType::Cube, {1.5f, 0, 0}, kGreen)->SetLayer(8);

    Image image = RenderScreen();
    // The sample point is on the cube's front face at z = -0.5, not at its centre. Off the view
    // axis, perspective would put the centre at another pixel than the face.
    glm::u8vec4 left = PixelAt(image, camera->WorldToScreenPoint({-1.5f, 0, -0.5f}));
    glm::u8vec4 right = PixelAt(image, camera->WorldToScreenPoint({1.5f, 0, -0.5f}));
    EXPECT_TRUE(Near(left, c.leftShown ? kRed : kBlack));
    EXPECT_TRUE(Near(right, c.rightShown ? kGreen : kBlack));
}

// The masks cover all layers, all but layer 8, layer 8 alone and none. With ~(1u << 8) the left
// cube must stay red while the right one turns black, which shows that a single bit decides.
INSTANTIATE_TEST_SUITE_P(Masks, CullingMaskTest,
                         testing::Values(MaskCase{0xffffffffu, true, true}, MaskCase{~(1u << 8), true, false},
                                         MaskCase{1u << 8, false, true}, MaskCase{0u, false, false}));

// Each camera sees one layer, so a pixel's colour tells which camera drew it. Both cameras share
// position and target, so points from main fit the ground camera's picture too.
TEST_F(CameraTest, DepthOnlyCameraDrawsOverTheEarlierOne) {
    Camera* ground = MakeCamera("ground camera", {0, 0, -5}, {0, 0, 0}, kRed);
    ground->cullingMask = 1u << 1;
    ground->depth = 0;
    // Nearer to the cameras than the cube, half over it on screen.
    MakeShape("ground", PrimitiveType::Quad, {0.5f, 0, -2}, kGreen)->SetLayer(1);
    Camera* main = MakeCamera("main camera", {0, 0, -5}, {0, 0, 0});
    main->clearFlags = CameraClearFlags::Depth;
    main->cullingMask = 1u << 2;
    main->depth = 1;
    MakeShape("actor", PrimitiveType::Cube, {0, 0, 0}, kBlue)->SetLayer(2);

    Image image = RenderScreen();
    EXPECT_TRUE(Near(image.GetPixel(2, 2), kRed)) << "the first camera's clear colour stays around";
    // This point is on the quad but clear of the cube. The quad is 3 units from the camera and the
    // cube's face 4.5, so (0.9, 0.4) on the quad lines up with (1.35, 0.6) on the face plane,
    // outside the cube's half size of 0.5.
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0.9f, 0.4f, -2})), kGreen)) << "its quad stays";
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({-0.3f, 0, -0.5f})), kBlue)) << "the second draws";
    // Its depth clear lets the cube cover the nearer quad of the first camera.
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0.3f, 0, -0.5f})), kBlue));

    // In the other order the first camera's colour clear wipes the cube out.
    main->depth = -1;
    // With depth -1 the main camera goes before the ground camera at 0. The left sample then shows
    // the red background and the right one the green quad.
    image = RenderScreen();
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({-0.3f, 0, -0.5f})), kRed));
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0.3f, 0, -0.5f})), kGreen));
}

// A layer in depthOnlyMask writes depth without colour. Whatever an earlier camera left in those
// pixels stays, and objects further away fail the depth test there.
TEST_F(CameraTest, ALayerDrawnInDepthOnlyKeepsTheEarlierColourAndHidesWhatLiesBehind) {
    Camera* ground = MakeCamera("ground camera", {0, 0, -5}, {0, 0, 0}, kRed);
    ground->cullingMask = 0;
    ground->depth = 0;
    Camera* main = MakeCamera("main camera", {0, 0, -5}, {0, 0, 0});
    main->clearFlags = CameraClearFlags::Depth;
    main->cullingMask = (1u << 2) | (1u << 3);
    // Layer 3 is in cullingMask as well, so the camera still processes it, but without colour.
    main->depthOnlyMask = 1u << 3;
    main->depth = 1;
    // Nearer to the cameras than the cube, over its right half on screen.
    MakeShape("screen", PrimitiveType::Quad, {0.5f, 0, -2}, kGreen)->SetLayer(3);
    MakeShape("actor", PrimitiveType::Cube, {0, 0, 0}, kBlue)->SetLayer(2);
    // The point must be on the quad with the cube behind it, or the test would pass without any
    // hiding. Seen from z = -5, x = 0.3 at distance 3 meets the cube's face at 0.45, still inside
    // its half size of 0.5.
    const glm::vec3 hidden = main->WorldToScreenPoint({0.3f, 0, -2});
    const glm::vec3 shown = main->WorldToScreenPoint({-0.3f, 0, -0.5f});

    Image image = RenderScreen();
    EXPECT_TRUE(Near(PixelAt(image, hidden), kRed)) << "the screen hides the cube but is not coloured";
    EXPECT_TRUE(Near(PixelAt(image, shown), kBlue));

    // The ground camera now draws the quad in green. The main camera must keep that green where it
    // had kept the red background before, so the kept colour comes from the picture and not from a
    // fixed clear.
    ground->cullingMask = 1u << 3;
    image = RenderScreen();
    EXPECT_TRUE(Near(PixelAt(image, hidden), kGreen)) << "the colour the first camera gave the screen stays";
    EXPECT_TRUE(Near(PixelAt(image, shown), kBlue));
}

// Two cameras with the same view but different pixel rects overlap, and the later one may clear
// and draw inside its own rect alone.
TEST_F(CameraTest, PixelRectLimitsTheDrawingToItsPart) {
    Camera* full = MakeCamera("full", {0, 0, -5}, {0, 0, 0}, kRed);
    full->depth = 0;
    Camera* left = MakeCamera("left", {0, 0, -5}, {0, 0, 0}, kGreen);
    left->depth = 1;
    left->SetPixelRect({0, 0, kWidth / 2, kHeight});
    // The pixel rect is stored as fractions of the screen: 80 of 160 pixels gives a width of 0.5.
    // The aspect follows the part, 80 / 120, so the cube isn't stretched.
    EXPECT_FLOAT_EQ(left->rect.z, 0.5f);
    EXPECT_EQ(left->pixelWidth(), kWidth / 2);
    EXPECT_FLOAT_EQ(left->aspect(), (kWidth / 2.0f) / kHeight);
    MakeShape("cube", PrimitiveType::Cube, {0, 0, 0}, kBlue);

    Image image = RenderScreen();
    EXPECT_TRUE(Near(image.GetPixel(3, kHeight / 2), kGreen));
    EXPECT_TRUE(Near(image.GetPixel(kWidth - 3, kHeight / 2), kRed));
    // The cube is centred in each camera's own part of the screen.
    EXPECT_TRUE(Near(image.GetPixel(kWidth / 4, kHeight / 2), kBlue));
    EXPECT_TRUE(Near(image.GetPixel(kWidth / 2 + 2, kHeight / 2), kBlue));  // edge of the full view's cube
    // Column 78 belongs to the left camera, whose cube is centred at column 40. Green here means
    // that its clear removed the left half of the full view's cube.
    EXPECT_TRUE(Near(image.GetPixel(kWidth / 2 - 2, kHeight / 2), kGreen));
}

// The camera looks level, so the horizon falls on the middle row, with the zenith colour above it
// and the ground colour below.
TEST_F(CameraTest, SkyboxClearShowsTheGradient) {
    Camera* camera = MakeCamera("camera", {0, 1, 0}, {0, 1, 5});
    camera->clearFlags = CameraClearFlags::Skybox;
    Skybox& sky = RenderSettings::Current().skybox;
    sky.zenithColor = kBlue;
    sky.horizonColor = {1, 1, 1, 1};
    sky.groundColor = kRed;

    MakeShape("cube", PrimitiveType::Cube, {1.5f, 1, 5}, kGreen);

    Image image = RenderScreen();
    EXPECT_TRUE(Near(PixelAt(image, camera->WorldToScreenPoint({1.5f, 1, 4.5f})), kGreen)) << "the sky lies behind";
    glm::u8vec4 top = image.GetPixel(kWidth / 2, 0);
    glm::u8vec4 middle = image.GetPixel(kWidth / 2, kHeight / 2);
    glm::u8vec4 bottom = image.GetPixel(kWidth / 2, kHeight - 1);
    // The tolerance is wider because the gradient has already begun to change beside the exact
    // horizon.
    EXPECT_TRUE(Near(middle, {1, 1, 1, 1}, 12));
    // White fading to blue loses red and keeps blue; towards the red ground it is the other way
    // round. The limits check the direction of the fade and not its exact curve.
    EXPECT_LT(top.r, 200);
    EXPECT_GT(top.b, 240);
    EXPECT_LT(bottom.b, 200);
    EXPECT_GT(bottom.r, 240);
}

TEST_F(CameraTest, TransparentSurfaceBlendsOverWhatIsBehind) {
    Camera* camera = MakeCamera("camera", {0, 0, -5}, {0, 0, 0});
    MakeShape("back", PrimitiveType::Cube, {0, 0, 1}, kBlue);
    SceneObject* glass = MakeShape("glass", PrimitiveType::Quad, {0, 0, -1}, {1, 0, 0, 0.5f});
    glass->GetComponent<MeshRenderer>()->material().transparent = true;

    glm::u8vec4 pixel = PixelAt(RenderScreen(), camera->WorldToScreenPoint({0, 0, -1}));
    // Half of red over opaque blue gives 0.5 * red + 0.5 * blue, about 128 in both channels.
    EXPECT_TRUE(Near(pixel, {0.5f, 0, 0.5f, 1}, 4));
}

TEST_F(CameraTest, SupersamplingSoftensEdgesWithoutMovingThem) {
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0});
    MakeShape("ball", PrimitiveType::Sphere, {0, 0, 0}, {1, 1, 1, 1});
    // Counts edge pixels that are neither black nor white. The picture is grey, so the red
    // channel, every fourth byte, is enough.
    auto partial = [](const Image& image) {
        int count = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
            if (image.pixels[i] > 20 && image.pixels[i] < 235) ++count;
        return count;
    };
    Image sharp = RenderScreen();
    camera->supersampling = 3;
    Image smooth = RenderScreen();
    EXPECT_EQ(partial(sharp), 0);
    EXPECT_GT(partial(smooth), 40);
    // With tolerance 127 a pixel counts once it is more than about half white, so a softened edge
    // still gives the same area. The two counts may differ by a twentieth, 5 %.
    int sharpCoverage = Coverage(sharp, {0, 0, 0, 255}, 127);
    int smoothCoverage = Coverage(smooth, {0, 0, 0, 255}, 127);
    EXPECT_NEAR(smoothCoverage, sharpCoverage, sharpCoverage / 20);
}

TEST_F(CameraTest, SupersampledDepthOnlyCameraKeepsTheEarlierPicture) {
    MakeCamera("ground camera", {0, 0, -5}, {0, 0, 0}, kRed)->depth = 0;
    Camera* main = MakeCamera("main camera", {0, 0, -5}, {0, 0, 0});
    main->clearFlags = CameraClearFlags::Depth;
    main->depth = 1;
    main->supersampling = 2;
    MakeShape("actor", PrimitiveType::Cube, {0, 0, 0}, kBlue);

    Image image = RenderScreen();
    // The corners are far from the cube. They would turn black if the supersampled picture
    // replaced the whole screen instead of leaving undrawn pixels alone.
    EXPECT_TRUE(Near(image.GetPixel(3, 3), kRed));
    EXPECT_TRUE(Near(image.GetPixel(kWidth - 3, kHeight - 3), kRed));
    EXPECT_TRUE(Near(PixelAt(image, main->WorldToScreenPoint({0, 0, -0.5f})), kBlue));
}

// The screen point's z must carry the depth, or the way back could not recover all three
// coordinates. The camera is turned and off axis, so a mixed-up axis or sign would show.
TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Camera* camera = MakeCamera("camera", {1, 2, -4}, {0, 0, 0});
    glm::vec3 world(0.3f, -0.2f, 0.5f);
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
    // The camera's target must land in the middle of the screen, at (80, 60).
    glm::vec3 center = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(center.x, kWidth / 2.0f, 1e-3f);
    EXPECT_NEAR(center.y, kHeight / 2.0f, 1e-3f);
}

}  // namespace
