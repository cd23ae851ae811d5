#include "scenes/parts/InterfaceLayer.h"

#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/FadeScreen.h"
#include "overlays/ModalCanvas.h"
#include "overlays/WarmingUpMessage.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class InterfaceLayerTest : public testing_support::EngineTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Screen::Reset();
        Screen::SetSize(GetParam().x, GetParam().y);
        engine::SceneRegistry::SetBuildOrder({{"layer", [](engine::Scene& scene) { BuildInterfaceLayer(scene); }}});
        SceneManager::LoadScene("layer");
        // Past the fade-in that the fade screen starts with.
        StepFrames(70);
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
        EngineTest::TearDown();
    }

    static ModalCanvas& modal() { return ModalCanvas::Instance(); }

    static void Click(const Graphic& target) {
        const glm::vec2 at = target.rectTransform().ScreenRect().center();
        for (bool down : {true, false}) {
            Input::BeginFrame(1.0f / 60.0f);
            Input::FeedMouseMove(at);
            Input::FeedMouseButton(0, down);
            FrameLoop::RunFrame(1.0 / 60.0);
        }
    }

    static Rect ScreenArea() { return Rect{0.0f, 0.0f, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)}; }

    static bool Inside(const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
    }

    // Glyph quads (textured) drawn inside the label's rectangle.
    static int GlyphsIn(const Text& label) {
        const Rect area = label.rectTransform().ScreenRect();
        const UiDrawList list = UiRenderer::BuildDrawList();
        return static_cast<int>(std::count_if(list.quads.begin(), list.quads.end(), [&](const UiQuad& q) {
            return q.texture && q.color.a > 0.5f && area.Contains((q.corners[0] + q.corners[2]) * 0.5f);
        }));
    }

    static float Alpha(const CanvasGroupSlider& panel) { return CanvasGroup::EffectiveAlpha(panel.sceneObject()); }
};

TEST_P(InterfaceLayerTest, BuildsEveryPanelOnceWithItsReferences) {
    BuildInterfaceLayer(*SceneManager::GetActiveScene());
    StepFrames(1);
    EXPECT_EQ(FindObjectsOfType<ModalCanvas>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<FadeScreen>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<WarmingUpMessage>().size(), 1u);
    ASSERT_NE(EventSystem::current(), nullptr);
    const ModalCanvas& m = modal();
    for (bool set : {m.background && m.fullscreenCloseButton, m.loading && m.loadingWithDescription && m.loadingDescription,
                     m.popupNotify && m.popupNotifyDescription && m.popupNotifyImage && m.popupNotifyDefaultSprite,
                     m.message && m.messageHeader && m.messageDescription, m.progress && m.progressHeader && m.progressSlider,
                     m.yesNoPromptPanel && m.promptMessageHeader && m.promptMessageDescription && m.promptYesButton,
                     m.privacyyesNoPromptPanel && m.privacypromptMessageHeader && m.privacypromptMessageDescription &&
                         m.privacypromptYesButton && m.privacyyesButtonLabel && m.privacycancelButtonLabel})
        EXPECT_TRUE(set);
    // Nothing shows and nothing catches the pointer until asked.
    EXPECT_FALSE(Input::IsPointerOverUI(ScreenArea().center()));
    EXPECT_FALSE(WarmingUpMessage::Instance().warmingUp->activeSelf());
}

TEST_P(InterfaceLayerTest, AMessageShowsInsideTheScreenAndItsCloseButtonHidesIt) {
    modal().ShowMessage("Error", "No video file", false);
    StepFrames(30);
    const CanvasGroupSlider& panel = *modal().message;
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    const Rect drawn = panel.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(ScreenArea(), drawn));
    EXPECT_NEAR(drawn.center().x, ScreenArea().center().x, 1.0f);
    EXPECT_GE(GlyphsIn(*modal().messageHeader), 5);
    EXPECT_GE(GlyphsIn(*modal().messageDescription), 10);
    EXPECT_TRUE(Input::IsPointerOverUI(drawn.center()));

    const auto* close = panel.sceneObject().GetComponentInChildren<Button>();
    ASSERT_NE(close, nullptr);
    Click(*close->GetComponent<UiImage>());
    StepFrames(30);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
    EXPECT_FALSE(modal().background->enabled());
    EXPECT_FALSE(Input::IsPointerOverUI(drawn.center()));
}

TEST_P(InterfaceLayerTest, ThePromptsButtonsRunTheActionOnYesOnlyAndHideThePrompt) {
    struct Case {
        const char* button;
        int runs;
    };
    for (const Case c : {Case{"ButtonYes", 1}, Case{"ButtonCancel", 0}}) {
        int runs = 0;
        SceneObject* target = SceneObject::Create("Target");
        modal().ShowPrompt("Delete", "Delete this scan?", [&](SceneObject* t) { runs += t == target; }, target);
        StepFrames(30);
        const CanvasGroupSlider& panel = *modal().yesNoPromptPanel;
        ASSERT_FLOAT_EQ(Alpha(panel), 1.0f);
        EXPECT_TRUE(Inside(ScreenArea(), panel.GetComponent<RectTransform>()->ScreenRect()));
        const Transform* button = panel.transform().Find(c.button);
        ASSERT_NE(button, nullptr);
        Click(*button->sceneObject().GetComponent<UiImage>());
        StepFrames(30);
        EXPECT_EQ(runs, c.runs) << c.button;
        EXPECT_FLOAT_EQ(Alpha(panel), 0.0f) << c.button;
        EXPECT_FALSE(modal().fullscreenCloseButton->sceneObject().activeSelf());
    }
}

TEST_P(InterfaceLayerTest, TheFullScreenButtonClosesAMessageThatAskedForIt) {
    modal().ShowMessage("Error", "Internal Issues", true);
    StepFrames(30);
    ASSERT_FLOAT_EQ(Alpha(*modal().message), 1.0f);
    // Away from the panel, on the dimmed background.
    const glm::vec2 corner{8.0f, 8.0f};
    for (bool down : {true, false}) {
        Input::BeginFrame(1.0f / 60.0f);
        Input::FeedMouseMove(corner);
        Input::FeedMouseButton(0, down);
        FrameLoop::RunFrame(1.0 / 60.0);
    }
    StepFrames(30);
    EXPECT_FLOAT_EQ(Alpha(*modal().message), 0.0f);
}

TEST_P(InterfaceLayerTest, TheFadeScreenCoversTheScreenWhileFadedOut) {
    UiImage& fade = *FadeScreen::Instance().imageToFade;
    EXPECT_FALSE(fade.enabled());
    FadeScreen::Instance().FadeSceneOut(0.5f);
    StepFrames(40);
    EXPECT_TRUE(fade.enabled());
    EXPECT_FLOAT_EQ(fade.color.a, 1.0f);
    EXPECT_TRUE(Inside(fade.rectTransform().ScreenRect(), ScreenArea()));
    EXPECT_TRUE(Input::IsPointerOverUI(ScreenArea().center()));
    FadeScreen::Instance().FadeSceneIn(1.0f);
    StepFrames(70);
    EXPECT_FALSE(fade.enabled());
    EXPECT_FALSE(Input::IsPointerOverUI(ScreenArea().center()));
}

TEST_P(InterfaceLayerTest, TheProgressPanelsFollowTheirBars) {

    modal().ShowProgress("Uploading");
    modal().UpdateProgress(0.5f);
    WarmingUpMessage::Instance().SetWarmingUpActive(true);
    WarmingUpMessage::Instance().UpdateProgress(0.25f);
    StepFrames(30);
    for (const auto& [bar, value] : {std::pair{modal().progressSlider.get(), 0.5f},
                                     std::pair{WarmingUpMessage::Instance().slider.get(), 0.25f}}) {
        const Rect track = bar->rectTransform().ScreenRect();
        const Rect fill = bar->fillRect->ScreenRect();
        EXPECT_TRUE(Inside(ScreenArea(), track));
        EXPECT_NEAR(fill.width / track.width, value, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Landscape, InterfaceLayerTest, ::testing::Values(glm::ivec2{1280, 720}));
INSTANTIATE_TEST_SUITE_P(Portrait, InterfaceLayerTest, ::testing::Values(glm::ivec2{720, 1280}));

}  // namespace
