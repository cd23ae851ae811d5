/*
 * Checks how the studio controller lays out its model menu and viewport, and how it chooses among
 * the models. The layout tests set a screen size, hang bare elements on a canvas and read back the
 * limits, offsets and rectangles that the controller writes. The selection tests add a catalogue
 * and the host's settings record, where the name of the chosen entry shows that a choice really
 * went through. Some calls act at once, while others take effect on a stepped frame, and the
 * controller's own start chooses a default entry on its first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/CommunicationWithNative.h"
#include "engine/os/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "motion/retarget/ModelsInfo.h"
#include "tests/support/EngineTest.h"
#include "ui/StretchWithLimit.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/PlaybackController.h"

namespace {

using quorrix::PlaybackController;
using testing_support::StepFrames;

// A studio controller on a bare canvas of the screen's size, with no scan and no host.
class ModelMenuLayoutTest : public testing_support::EngineTest {
protected:
    // The screen gets its size before the canvas is made. No frame is stepped here, so a test can
    // still fill the controller's fields before its start runs.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(800, 600);
        canvas_ = engine::SceneObject::Create("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
        controller_ = engine::SceneObject::Create("PlaybackController")->AddComponent<PlaybackController>();
        controller_->isARScene = false;
    }

    // Elements are children of the canvas, so a stretched one takes the size of the screen.
    engine::RectTransform& Element(const char* name) { return engine::NewUiObject(name, &canvas_->transform()); }

    quorrix::StretchWithLimit& Limit(const char* name) {
        return *Element(name).sceneObject().AddComponent<quorrix::StretchWithLimit>();
    }

    engine::SceneObject* canvas_ = nullptr;
    PlaybackController* controller_ = nullptr;
};

// One expected outcome of the sizing for a given full-screen width. creditsTop is compared with
// the y of offsetMax and creditsBottom with the y of offsetMin.
struct SizingRow {
    int width;
    float panelWidth, panelHeight, backgroundHeight, scrollViewHeight, creditsTop, creditsBottom;
};

// Joins the layout fixture with a test parameter, so each row of the table runs as a test of its
// own with a fresh scene.
class ModelMenuSizingTest : public ModelMenuLayoutTest, public testing::WithParamInterface<SizingRow> {};

TEST_P(ModelMenuSizingTest, TheFullScreenWidthChoosesTheRowOfTheSizingTable) {
    const SizingRow row = GetParam();
    engine::Screen::SetSize(row.width, 900);
    engine::RectTransform& fullscreen = Element("FullscreenRect");
    // Stretched over the canvas, the rectangle is as wide as the screen, which is how the row's
    // width reaches the controller.
    fullscreen.Stretch();
    engine::RectTransform& credits = Element("Credits");
    // Two odd x values, so that a call which overwrites whole offsets instead of their y parts is
    // noticed.
    credits.SetOffsetMin({12.0f, 0.0f});
    credits.SetOffsetMax({-7.0f, 0.0f});
    controller_->fullscreenRect = &fullscreen;
    controller_->modelSelectionWidthControl = &Limit("Panel");
    // The same object serves as width and height control. That works because the two write
    // different fields, limitWidth and limitHeight.
    controller_->heightControlPanelModelSelection = controller_->modelSelectionWidthControl;
    controller_->heightControlBGPanelModelSelection = &Limit("Background");
    controller_->heightControlScrollViewPanelModelSelection = &Limit("ScrollView");
    controller_->creditsRect = &credits;
    // A precondition: if the stretch had not taken the screen's width, the checks below would be
    // comparing with the wrong row.
    ASSERT_EQ(fullscreen.rect().width, float(row.width));

    controller_->AdjustModelSelectionPanelForScreenDimensions();
    EXPECT_FLOAT_EQ(controller_->modelSelectionWidthControl->limitWidth, row.panelWidth);
    EXPECT_FLOAT_EQ(controller_->heightControlPanelModelSelection->limitHeight, row.panelHeight);
    EXPECT_FLOAT_EQ(controller_->heightControlBGPanelModelSelection->limitHeight, row.backgroundHeight);
    EXPECT_FLOAT_EQ(controller_->heightControlScrollViewPanelModelSelection->limitHeight, row.scrollViewHeight);
    EXPECT_FLOAT_EQ(credits.offsetMax().y, row.creditsTop);
    EXPECT_FLOAT_EQ(credits.offsetMin().y, row.creditsBottom);
    EXPECT_FLOAT_EQ(credits.offsetMin().x, 12.0f) << "the x offsets are kept";
    EXPECT_FLOAT_EQ(credits.offsetMax().x, -7.0f);
    // The log names 205.1 as the wanted width for both rows, even where the narrow row applies 88.
    EXPECT_TRUE(Logged("fullscreenRect.rect.width:" + std::to_string(row.width) + ",wantedWidth:205.1"));
}

// The two widths lie on either side of the switch: 559 still takes the narrow row, and 560 is the
// first to take the wide one.
INSTANTIATE_TEST_SUITE_P(Widths, ModelMenuSizingTest,
                         testing::Values(SizingRow{559, 88.0f, 361.0f, 338.0f, 337.0f, -375.14f, -158.2f},
                                         SizingRow{560, 205.1f, 394.0f, 213.0f, 210.0f, -239.4f, -81.399f}));

TEST_F(ModelMenuLayoutTest, ASizeChangeReappliesTheTableOnceAndAnEnableForcesItAgain) {
    engine::RectTransform& fullscreen = Element("FullscreenRect");
    fullscreen.Stretch();
    controller_->fullscreenRect = &fullscreen;
    controller_->modelSelectionWidthControl = &Limit("Panel");
    // The screen is 800 wide here, above the switch at 560, so the wide row applies.
    StepFrames(3);
    EXPECT_FLOAT_EQ(controller_->modelSelectionWidthControl->limitWidth, 205.1f);
    // 1 is a marker that no row of the table contains. As long as it stands, the table has not
    // been applied again.
    controller_->modelSelectionWidthControl->limitWidth = 1.0f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(controller_->modelSelectionWidthControl->limitWidth, 1.0f) << "the same size is left alone";
    engine::Screen::SetSize(500, 900);
    StepFrames(1);
    EXPECT_FLOAT_EQ(controller_->modelSelectionWidthControl->limitWidth, 88.0f);
    controller_->modelSelectionWidthControl->limitWidth = 1.0f;
    // The size stays at 500, so the return of 88 can come from the enabling alone.
    controller_->SetEnabled(false);
    controller_->SetEnabled(true);
    StepFrames(3);
    EXPECT_FLOAT_EQ(controller_->modelSelectionWidthControl->limitWidth, 88.0f);
}

// A catalogue of named entries without characters, and the host's record the choice is written to.
class ModelSelectionTest : public ModelMenuLayoutTest {
protected:
    void SetUp() override {
        ModelMenuLayoutTest::SetUp();
        models_ = engine::SceneObject::Create("ModelsInfo")->AddComponent<quorrix::ModelsInfo>();
        // 36 entries have the indices 0 to 35, so 36 is the first one past the end.
        for (int i = 0; i < 36; ++i) models_->modelItems.emplace_back().meshName = "Entry " + std::to_string(i);
        controller_->modelsInfo = models_;
        bridge_ = engine::SceneObject::Create("Bridge")->AddComponent<quorrix::CommunicationWithNative>();
    }
    // Returns a reference to the live setting, so each call sees the latest choice, or a text that
    // a test has put there itself.
    const std::string& Chosen() const { return bridge_->viewerSettings().selectedMeshName; }

    quorrix::ModelsInfo* models_ = nullptr;
    quorrix::CommunicationWithNative* bridge_ = nullptr;
};

TEST_F(ModelSelectionTest, AnIndexPastTheEndOrBelowZeroWrapsToTheFirstEntry) {
    controller_->ButtonClickHandlerSetModel(35);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 35);
    EXPECT_EQ(Chosen(), "Entry 35");
    controller_->ButtonClickHandlerSetModel(36);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 0);
    EXPECT_EQ(Chosen(), "Entry 0");
    // Moves away from entry 0 first. Otherwise the index would already be 0, and the call with -3
    // would prove nothing.
    controller_->ButtonClickHandlerSetModel(7);
    controller_->ButtonClickHandlerSetModel(-3);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 0);
    EXPECT_EQ(Chosen(), "Entry 0");
}

TEST_F(ModelSelectionTest, TheEntryAlreadyOnShowIsNotChosenAgain) {
    controller_->ButtonClickHandlerSetModel(5);
    // Overwrites the record from outside. A repeated choice would put "Entry 5" back, so the text
    // that stays shows that the call ended early.
    bridge_->viewerSettings().selectedMeshName = "changed since";
    controller_->ButtonClickHandlerSetModel(5);
    EXPECT_EQ(Chosen(), "changed since");
}

// A placed package character stands in for the entry on show; choosing that same entry again brings it back.
TEST_F(ModelSelectionTest, APackageCharacterStandsInUntilAnEntryIsChosenAgain) {
    // The container has to be set before a package character is shown, since that character is
    // then expected as its child.
    models_->singleModelsComboContainer = engine::SceneObject::Create("SingleModelsCombo");
    StepFrames(1);  // the controller's start, which chooses its default entry
    controller_->ButtonClickHandlerSetModel(5);
    engine::SceneObject* first = engine::SceneObject::Create("Packaged");
    // One such component on the character accounts for the springBoneChains:1 in the log.
    first->AddComponent<quorrix::DynamicBoneExt>();
    controller_->ShowPackageCharacter(*first);
    EXPECT_EQ(controller_->packageCharacterOnShow(), first);
    EXPECT_EQ(first->transform().parent(), &models_->singleModelsComboContainer->transform());
    EXPECT_TRUE(Logged("ShowPackageCharacter(),packageModel:Packaged,springBoneChains:1"));
    EXPECT_EQ(Chosen(), "Entry 5") << "the record keeps the catalogue's name";

    // This reference turns false when its object is destroyed, whereas the plain pointer would be
    // left dangling and could not be asked.
    const engine::Ref<engine::SceneObject> placedBefore = first;
    engine::SceneObject* second = engine::SceneObject::Create("PackagedAgain");
    controller_->ShowPackageCharacter(*second);
    StepFrames(1);
    EXPECT_FALSE(placedBefore) << "the character placed before is gone";
    EXPECT_EQ(controller_->packageCharacterOnShow(), second);

    bridge_->viewerSettings().selectedMeshName = "changed since";
    // Index 5 is still the selected one, so this would normally be ignored as a repeat. It goes
    // through because a package character stands in for the entry.
    controller_->ButtonClickHandlerSetModel(5);
    EXPECT_EQ(controller_->packageCharacterOnShow(), nullptr);
    EXPECT_EQ(Chosen(), "Entry 5");
}

TEST_F(ModelSelectionTest, TheDemoStepSkipsOneAutoSwapEntryAndWrapsPastTheLast) {
    struct Case {
        int from;
        std::vector<int> autoSwap;
        int expected;
    };
    // From 35 the next index is 36, which wraps to 0, or to 1 when entry 0 is marked. From 3,
    // entry 4 is skipped and 5 is taken although it is marked too, because one step skips at most
    // one entry. From 34, skipping 35 leads past the end and so to 0.
    for (const Case& c : {Case{35, {}, 0}, Case{35, {0}, 1}, Case{3, {4, 5}, 5}, Case{34, {35}, 0}}) {
        // The cases share one catalogue, so the marks of the case before are removed first.
        for (auto& item : models_->modelItems) item.usesAutoModelSwap = false;
        for (int i : c.autoSwap) models_->modelItems[std::size_t(i)].usesAutoModelSwap = true;
        // Written straight to the field, so the starting point is set without running a selection.
        controller_->currentlySelectedModelIndex = c.from;
        controller_->DemoModeSwapModels();
        EXPECT_EQ(controller_->currentlySelectedModelIndex, c.expected) << "from " << c.from;
    }
}

TEST_F(ModelSelectionTest, DemoModeStepsAfterOneSecondThenEveryThreeAndAMenuChoiceEndsIt) {
    StepFrames(1);  // the controller comes up and chooses the default entry
    controller_->ButtonClickHandlerSetModel(10);
    controller_->SetModelAndAutoSwapMode(0, true);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 10) << "an auto-swap choice selects nothing by itself";
    // 50 frames fall short of the first step and 70 in all are past it, which brackets the
    // one-second wait without depending on the exact frame.
    StepFrames(50);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 10);
    StepFrames(20);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 11);
    // 180 frames are the length of one later interval, so exactly one more step is due.
    StepFrames(180);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 12);
    controller_->SetModelAndAutoSwapMode(20, false);
    EXPECT_FALSE(controller_->demoModeSwapThroughModelsEnabled);
    // 400 frames would cover two intervals of 180, so a demo mode still running would have moved
    // on from 20.
    StepFrames(400);
    EXPECT_EQ(controller_->currentlySelectedModelIndex, 20);
}

TEST_F(ModelMenuLayoutTest, TheViewportEndsAtTheTopOfTheOpenBottomPanel) {
    engine::RectTransform& top = Element("TopPoint");
    // Anchored and pivoted at the bottom left corner, the element's place equals its anchored
    // position, (30, 40). The expected numbers below count on that.
    top.anchorMin = top.anchorMax = top.pivot = {0.0f, 0.0f};
    top.anchoredPosition = {30.0f, 40.0f};
    top.sizeDelta = {100.0f, 50.0f};
    const engine::Rect screen = PlaybackController::RectTransformToScreenSpace(top);
    EXPECT_FLOAT_EQ(screen.x, 60.0f) << "its place plus its anchored x";
    EXPECT_FLOAT_EQ(screen.y, 600.0f - 40.0f - 40.0f) << "from the top: the height less its place and anchored y";
    EXPECT_FLOAT_EQ(screen.width, 100.0f);
    EXPECT_FLOAT_EQ(screen.height, 50.0f);

    engine::SceneObject* panelObject = engine::SceneObject::Create("BottomPanel");
    panelObject->AddComponent<quorrix::BottomPanelReferences>()->topPointOfBottomPanelRect = &top;
    controller_->bottomPanelMobile = panelObject;
    controller_->leftPanelOffset = 100.0f;
    controller_->bottomMenuIsOpen = true;
    controller_->UpdateViewportRects();
    // Reads the rectangle anew at each call and turns it into a vector, which can be compared as a
    // whole.
    const auto pixels = [this] {
        const engine::Rect& r = controller_->camerasTargetPixelRect;
        return glm::vec4(r.x, r.y, r.width, r.height);
    };
    // The left offset takes 100 from the width of 800. The panel's top is 520 from the top of the
    // screen, so the viewport starts 600 - 520 = 80 above the bottom and is 520 high.
    EXPECT_EQ(pixels(), glm::vec4(100.0f, 80.0f, 700.0f, 520.0f));
    controller_->bottomMenuIsOpen = false;
    controller_->UpdateViewportRects();
    EXPECT_EQ(pixels(), glm::vec4(100.0f, 0.0f, 700.0f, 600.0f)) << "closed: the whole height";
}

TEST_F(ModelMenuLayoutTest, TurningToLandscapeAndBackMovesTheSwitchButtonAndChangesTheFieldOfView) {
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    controller_->camerasToAdjustForBottomMenu = {camera};
    engine::RectTransform& switchButton = Element("SwitchButton");
    // The y of -20 has to survive each turn, as just the x of the button depends on the
    // orientation.
    switchButton.anchoredPosition = {0.0f, -20.0f};
    controller_->switchToOtherVisualizerButtonRectTransform = &switchButton;
    engine::SceneObject* panelObject = engine::SceneObject::Create("BottomPanel");
    auto* panel = panelObject->AddComponent<quorrix::BottomPanelReferences>();
    panel->toggleBottomInfoButton = Element("Toggle").sceneObject().AddComponent<engine::Button>();
    controller_->bottomPanelMobile = panelObject;

    struct Case {
        glm::ivec2 screen;
        float buttonX, fieldOfView;
        bool toggleShown;
    };
    // Landscape comes twice, so the last case shows that the upright values are undone again and
    // not merely left from the start.
    for (const Case& c : {Case{{1280, 720}, -22.0f, 45.0f, false}, Case{{720, 1280}, -15.0f, 60.0f, true},
                          Case{{1280, 720}, -22.0f, 45.0f, false}}) {
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        // The controller notices the new size during a frame, so nothing has changed until one is
        // stepped.
        StepFrames(1);
        EXPECT_FLOAT_EQ(switchButton.anchoredPosition.x, c.buttonX) << c.screen.x;
        EXPECT_FLOAT_EQ(switchButton.anchoredPosition.y, -20.0f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
        EXPECT_EQ(panel->toggleBottomInfoButton->sceneObject().activeSelf(), c.toggleShown);
        EXPECT_EQ(controller_->isShowingBottomInfoPanelEnabled(), c.toggleShown) << "open only upright";
    }
}

}  // namespace
