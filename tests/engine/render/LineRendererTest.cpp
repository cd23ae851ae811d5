/*
 * Checks how line segments are drawn as bands with a fixed width in pixels: their extent, colour,
 * blending, clipping at the camera, layers, and the cases that draw nothing. The fixture makes the
 * camera before each test, MakeLine adds a renderer on its own object, and RenderScreen draws the
 * frame. At samples single points of it, and ColumnCount measures thickness by counting matching
 * pixels in one column.
 */
#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class LineRendererTest : public RenderTest {
protected:
    // A camera at z = -5 looking at the origin over a black background.
    void SetUp() override {
        // The base class sets the engine up first, since MakeCamera creates scene objects.
        RenderTest::SetUp();
        camera = MakeCamera("camera", {0, 0, -5}, {0, 0, 0});
    }

    // Each call makes a new object, so a test can mix lines with different settings. The width is
    // in pixels, not world units.
    static LineRenderer* MakeLine(std::vector<LineSegment> segments, glm::vec4 color, float width) {
        auto* line = SceneObject::Create("line")->AddComponent<LineRenderer>();
        line->segments = std::move(segments);
        line->color = color;
        line->width = width;
        return line;
    }

    // Pixels of the line's colour in the image column through a world point.
    int ColumnCount(const Image& image, glm::vec3 world, glm::vec4 color) {
        // A column is counted from top to bottom, so the point's height doesn't matter and its y
        // needs no flip. The x isn't clamped: the point has to be on screen.
        int x = static_cast<int>(camera->WorldToScreenPoint(world).x);
        int count = 0;
        // The wide tolerance still counts pixels at the band's edge that are slightly blended.
        for (int y = 0; y < image.height; ++y) count += Near(image.GetPixel(x, y), color, 40) ? 1 : 0;
        return count;
    }

    glm::u8vec4 At(const Image& image, glm::vec3 world) { return PixelAt(image, camera->WorldToScreenPoint(world)); }

    Camera* camera = nullptr;
};

const glm::vec4 kBlack{0, 0, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

TEST_F(LineRendererTest, ASegmentIsABandOfItsWidthInPixelsAlongItsPoints) {
    MakeLine({{{-1, 0, 0}, {1, 0, 0}}}, kRed, 6.0f);
    Image image = RenderScreen();
    EXPECT_TRUE(Near(At(image, {0, 0, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {0.5f, 0, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {1.5f, 0, 0}), kBlack)) << "nothing past its end";
    EXPECT_TRUE(Near(At(image, {0, 0.5f, 0}), kBlack)) << "nothing beside it";
    // One pixel of slack allows for where the band's edges fall between pixel centres.
    EXPECT_NEAR(ColumnCount(image, {0, 0, 0}, kRed), 6, 1);
}

TEST_F(LineRendererTest, EverySegmentOfEveryRendererIsDrawn) {
    // The first renderer holds two separate segments and the second crosses between them. The
    // samples at x = 0.5 avoid the crossing, so each shows one line alone.
    MakeLine({{{-1, 1, 0}, {1, 1, 0}}, {{-1, -1, 0}, {1, -1, 0}}}, kRed, 3.0f);
    MakeLine({{{0, -1, 0}, {0, 1, 0}}}, kBlue, 3.0f);
    Image image = RenderScreen();
    EXPECT_TRUE(Near(At(image, {0.5f, 1, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {0.5f, -1, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {0, 0.5f, 0}), kBlue));
}

TEST_F(LineRendererTest, LinesShowThroughTheSurfacesInFrontOfThem) {
    MakeShape("wall", PrimitiveType::Cube, {0, 0, -1}, {0, 1, 0, 1});
    // From the camera at z = -5 the wall at -1 hides the line at 1, so red here means that the
    // line ignores the depth of the scene.
    MakeLine({{{-1, 0, 1}, {1, 0, 1}}}, kRed, 4.0f);
    Image image = RenderScreen();
    EXPECT_TRUE(Near(At(image, {0, 0, 1}), kRed));
}

TEST_F(LineRendererTest, APartBehindTheCameraIsCutAtTheNearPlane) {
    // From in front of the camera to behind it: the front part still shows, with no band across the view.
    MakeLine({{{0.5f, 0, 0}, {0.5f, 0, -10}}}, kRed, 4.0f);
    MakeLine({{{-1, 0, -8}, {1, 0, -8}}}, kBlue, 4.0f);  // wholly behind
    Image image = RenderScreen();
    EXPECT_TRUE(Near(At(image, {0.5f, 0, 0}), kRed));
    // Without clipping, a point behind the camera would be mirrored into view by the perspective
    // division.
    EXPECT_EQ(ColumnCount(image, {-0.5f, 0, 0}, kBlue), 0) << "the line behind the camera is not drawn";
    EXPECT_TRUE(Near(At(image, {-0.5f, 0, 0}), kBlack));
}

TEST_F(LineRendererTest, OnlyCamerasShowingItsLayerDrawIt) {
    LineRenderer* line = MakeLine({{{-1, 0, 0}, {1, 0, 0}}}, kRed, 4.0f);
    line->sceneObject().SetLayer(8);
    camera->cullingMask = ~(1u << 8);
    // Zero coverage means that no pixel of the frame differs from the black background, which is
    // stronger than sampling one point.
    EXPECT_EQ(Coverage(RenderScreen(), glm::u8vec4(0, 0, 0, 255)), 0);
    camera->cullingMask = 1u << 8;
    EXPECT_TRUE(Near(At(RenderScreen(), {0, 0, 0}), kRed));
}

TEST_F(LineRendererTest, DisabledOrEmptyRenderersAndZeroWidthDrawNothing) {
    LineRenderer* hidden = MakeLine({{{-1, 0, 0}, {1, 0, 0}}}, kRed, 4.0f);
    hidden->SetEnabled(false);
    MakeLine({}, kRed, 4.0f);
    MakeLine({{{-1, 1, 0}, {1, 1, 0}}}, kRed, 0.0f);
    MakeLine({{{0, -1, 0}, {0, -1, 0}}}, kRed, 4.0f);  // a point, no direction
    EXPECT_EQ(Coverage(RenderScreen(), glm::u8vec4(0, 0, 0, 255)), 0);
    // Four renderers were made and three are listed: disabling takes one out of the list, while
    // having no segments, no width or no length does not.
    EXPECT_EQ(LineRenderer::allLineRenderers().size(), 3u);
}

TEST_F(LineRendererTest, ATranslucentColourBlendsOverTheScene) {
    camera->backgroundColor = kBlue;
    MakeLine({{{-1, 0, 0}, {1, 0, 0}}}, {1, 0, 0, 0.5f}, 6.0f);
    EXPECT_TRUE(Near(At(RenderScreen(), {0, 0, 0}), {0.5f, 0, 0.5f, 1}, 4));
}

// The picture is rendered at twice the size and scaled down. If the width counted the larger
// picture's pixels, the band would come out 3 pixels thick instead of 6.
TEST_F(LineRendererTest, ASupersampledCameraKeepsTheWidthInItsTargetsPixels) {
    camera->supersampling = 2;
    MakeLine({{{-1, 0, 0}, {1, 0, 0}}}, kRed, 6.0f);
    EXPECT_NEAR(ColumnCount(RenderScreen(), {0, 0, 0}, kRed), 6, 1);
}

}  // namespace
