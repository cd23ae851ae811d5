/*
 * Exercises the modal layer the way a user meets it: a panel is shown, frames pass until its
 * transition is over, and buttons are clicked by screen position. The panels share one dimmed
 * background and one full-screen close button, so the tests check these along with the panel
 * itself. Transitions last 0.2 s and the usual wait is 15 frames of 0.02 s, or 0.3 s, which leaves
 * a panel fully shown or hidden. The last tests cover a duplicate layer and the separate
 * warming-up panel.
 */
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "overlays/WarmingUpMessage.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/PanelTestCanvas.h"

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

// The background's full colour. Its opacity of 0.6 is the value that the fade checks are scaled
// by.
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};

// A modal layer built as a scene would: background, close button, panels with their texts and buttons.
class ModalCanvasTest : public core_test::PanelTestCanvas {
protected:
    void SetUp() override {
        PanelTestCanvas::SetUp();
        // Holds back the start of the components until the whole layer is wired, as the references
        // are filled in one by one below.
        ConstructionScope scope;
        // The layer is a canvas of its own over the screens.
        SceneObject* layer = SceneObject::Create("ModalCanvas");
        RectTransform& root = *layer->AddComponent<RectTransform>();
        layer->AddComponent<Canvas>()->sortingOrder = 10;
        modal = layer->AddComponent<ModalCanvas>();
        RectTransform& bg = Element("Background", {0, 0}, {0, 0}, &root.transform());
        bg.Stretch();
        modal->background = bg.sceneObject().AddComponent<UiImage>();
        modal->background->color = kDim;
        modal->fullscreenCloseButton = Element("Close", {0, 0}, {800, 600}, &root.transform()).sceneObject().AddComponent<Button>();
        modal->yesNoPromptPanel = Panel("Prompt", root);
        modal->promptMessageHeader = Label("Header", *modal->yesNoPromptPanel);
        modal->promptMessageDescription = Label("Body", *modal->yesNoPromptPanel);
        // The prompt is centred on the 800 by 600 canvas, so an offset of -100 puts this button at
        // x = 300 and the cancel button's +100 at x = 500. The clicks at (300, 300) and (500, 300)
        // rely on these positions.
        RectTransform& yes = Element("Yes", {-100, 0}, {100, 40}, &modal->yesNoPromptPanel->transform());
        yes.sceneObject().AddComponent<UiImage>();
        modal->promptYesButton = yes.sceneObject().AddComponent<Button>();
        RectTransform& cancel = Element("Cancel", {100, 0}, {100, 40}, &modal->yesNoPromptPanel->transform());
        cancel.sceneObject().AddComponent<UiImage>();
        cancelButton = cancel.sceneObject().AddComponent<Button>();
        modal->message = Panel("Message", root);
        modal->messageHeader = Label("Header", *modal->message);
        modal->loading = Panel("Loading", root);
        modal->progress = Panel("Progress", root);
        RectTransform& bar = Element("Bar", {0, -50}, {200, 20}, &modal->progress->transform());
        modal->progressSlider = bar.sceneObject().AddComponent<Slider>();
        modal->popupNotify = Panel("Popup", root);
        modal->popupNotifyDescription = Label("Text", *modal->popupNotify);
        modal->popupNotifyImage = Element("Icon", {0, 0}, {20, 20}, &modal->popupNotify->transform()).sceneObject().AddComponent<UiImage>();
        modal->popupNotifyDefaultSprite = Sprite::Whole("default", std::make_shared<Texture2D>(Image(4, 4)));
    }

    // Panels start fully transparent and slide with a linear curve over 0.2 s, so their progress
    // is proportional to the time stepped.
    CanvasGroupSlider* Panel(const std::string& name, RectTransform& root) {
        RectTransform& rt = Element(name, {0, 0}, {400, 300}, &root.transform());
        rt.sceneObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
        CanvasGroupSlider* slider = rt.sceneObject().AddComponent<CanvasGroupSlider>();
        slider->fade = true;
        slider->slideDirection = CanvasGroupSlider::Direction::Down;
        slider->slideCurve = AnimationCurve::Linear(0, 0, 1, 1);
        slider->slideTime = 0.2f;
        return slider;
    }
    Text* Label(const std::string& name, CanvasGroupSlider& panel) {
        Text* text = Element(name, {0, 100}, {300, 40}, &panel.transform()).sceneObject().AddComponent<Text>();
        // Labels don't take part in hit tests, so they can't catch a click meant for a button.
        text->raycastTarget = false;
        return text;
    }

    ModalCanvas* modal = nullptr;
    Button* cancelButton = nullptr;
};

// Clicks yes on the first prompt and cancel on the second. Each counter has to stand at 1 at the
// end, so neither button may run the other's handler or its own twice.
TEST_F(ModalCanvasTest, PromptYesAndCancelCallTheRightHandlerOnce) {
    int yes = 0, cancel = 0;
    SceneObject* target = SceneObject::Create("Scan");
    SceneObject* received = nullptr;
    // The scene's own wiring: both buttons hide the prompt.
    modal->promptYesButton->onClick.Subscribe([&] { modal->yesNoPromptPanel->TransitionToInactive(); });
    cancelButton->onClick.Subscribe([&] {
        ++cancel;
        modal->yesNoPromptPanel->TransitionToInactive();
    });
    modal->ShowPrompt("Delete", "Delete this scan?", [&](SceneObject* t) { ++yes; received = t; }, target);
    EXPECT_EQ(modal->promptMessageHeader->text, "Delete");
    EXPECT_TRUE(modal->fullscreenCloseButton->sceneObject().activeSelf());
    // Lets the prompt finish its transition before the click, so that the button is in place and
    // can be hit.
    StepFrames(15, 0.02);
    Click({300, 300});
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(received, target);
    StepFrames(15, 0.02);

    modal->ShowPrompt("Delete", "Again?", [&](SceneObject*) { ++yes; }, nullptr);
    StepFrames(15, 0.02);
    Click({500, 300});
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(yes, 1);
}

// The second prompt replaces the first before it was answered. If ShowPrompt added its action to
// the button instead of replacing the earlier one, a single click would run both.
TEST_F(ModalCanvasTest, OnlyTheLatestPromptActionRunsOnYes) {
    std::vector<std::string> ran;
    modal->ShowPrompt("A", "a", [&](SceneObject*) { ran.push_back("first"); }, nullptr);
    modal->ShowPrompt("B", "b", [&](SceneObject*) { ran.push_back("second"); }, nullptr);
    StepFrames(15, 0.02);
    Click({300, 300});
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(ModalCanvasTest, BackgroundFadesInToTheDimColourAndOutToClear) {
    modal->ShowMessage("Error", "Something failed", false);
    // The false passed to ShowMessage keeps the close button off, so a click on the background
    // can't dismiss this message.
    EXPECT_FALSE(modal->fullscreenCloseButton->sceneObject().activeSelf());
    EXPECT_TRUE(modal->background->enabled());
    StepFrames(5, 0.02);  // 0.1 of 0.2 s
    // Half of the 0.2 s has passed, so the opacity is 0.6 x 0.5 = 0.3.
    EXPECT_NEAR(modal->background->color.a, kDim.a * 0.5f, 1e-4f);
    modal->HideMessage();  // stops the fade-in and fades out from full dim, one step taken at once
    // The fade-out starts from 0.6, not from the 0.3 reached so far. Its first step of 0.02 s is a
    // tenth of the way, which gives 0.54 without another frame being stepped.
    EXPECT_NEAR(modal->background->color.a, kDim.a * (1.0f - 0.02f / 0.2f), 1e-4f);
    StepFrames(15, 0.02);
    EXPECT_EQ(modal->background->color.a, 0.0f);
    EXPECT_FALSE(modal->background->enabled());
}

// Updating moves the bar even while the panel is hidden and does not open it. Showing the panel
// sets the bar back to 0, so the 0.5 from before must not remain.
TEST_F(ModalCanvasTest, ProgressStartsAtZeroAndUpdateOnlyMovesTheBar) {
    modal->UpdateProgress(0.5f);
    EXPECT_FLOAT_EQ(modal->progressSlider->value(), 0.5f);
    EXPECT_FALSE(modal->progress->IsActive());
    modal->ShowProgress("Uploading");
    EXPECT_FLOAT_EQ(modal->progressSlider->value(), 0.0f);
    StepFrames(15, 0.02);
    EXPECT_TRUE(modal->progress->IsActive());
    modal->HideProgress();
    StepFrames(15, 0.02);
    EXPECT_FALSE(modal->progress->IsActive());
}

TEST_F(ModalCanvasTest, PopupShowsTheDefaultIconAndHidesAfterItsDelay) {
    modal->ShowPopupNotify("Saved", 2.0f);
    EXPECT_EQ(modal->popupNotifyImage->sprite, modal->popupNotifyDefaultSprite);
    EXPECT_EQ(modal->popupNotifyDescription->text, "Saved");
    StepFrames(95, 0.02);  // 1.9 s
    EXPECT_TRUE(modal->popupNotify->IsActive());
    // These ten frames reach 2.1 s, past the delay of 2 s, so hiding has begun. The 15 frames
    // after them cover the 0.2 s transition.
    StepFrames(10, 0.02);  // hiding
    StepFrames(15, 0.02);
    EXPECT_FALSE(modal->popupNotify->IsActive());
    // The background has to be off as well once the popup has gone.
    EXPECT_FALSE(modal->background->enabled());
}

// The first layer stays the instance as soon as the second is added. The second object is
// destroyed during the next frame, and the reference then turns false.
TEST_F(ModalCanvasTest, SecondModalLayerRemovesItself) {
    SceneObject* second = SceneObject::Create("Second");
    second->AddComponent<ModalCanvas>();
    EXPECT_EQ(&ModalCanvas::Instance(), modal);
    const Ref<SceneObject> secondRef = second;
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(Logged("Cleaning duplicated singleton object of type ModalCanvas"));
}

TEST_F(ModalCanvasTest, WarmingUpPanelStartsHiddenWithItsBarAtZero) {
    SceneObject* panel = SceneObject::Create("WarmingUp");
    Slider* bar = Element("Bar", {0, 0}, {100, 10}).sceneObject().AddComponent<Slider>();
    // Starts the bar away from 0, so that the reset at start-up can be seen.
    bar->SetValue(0.7f);
    WarmingUpMessage* warming;
    {
        // The panel and the bar are used as soon as the component starts, so both are assigned
        // before this scope closes. The panel is then hidden and the bar at 0 without a frame
        // being stepped.
        ConstructionScope scope;
        warming = SceneObject::Create("WarmingUpMessage")->AddComponent<WarmingUpMessage>();
        warming->warmingUp = panel;
        warming->slider = bar;
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(bar->value(), 0.0f);
    warming->SetWarmingUpActive(true);
    warming->UpdateProgress(0.4f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
}

}  // namespace
