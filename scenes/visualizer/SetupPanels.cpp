#include "scenes/visualizer/SetupSceneBuilders.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "viewer/visualizer/SeekSliderPress.h"
#include "viewer/visualizer/VisualizerBottomPanel.h"
#include "viewer/visualizer/VisualizerCameraSettings.h"
#include "viewer/visualizer/VisualizerSettingsPanel.h"
#include "viewer/visualizer/VisualizerTopUI.h"

namespace quorrix {
namespace {

using engine::RectTransform;

constexpr glm::vec4 kPanelColor{0.06f, 0.07f, 0.09f, 0.78f};
constexpr glm::vec4 kButtonColor{0.20f, 0.23f, 0.30f, 1.0f};
constexpr glm::vec4 kTextColor{0.92f, 0.93f, 0.95f, 1.0f};
constexpr float kBarHeight = 120.0f;
constexpr float kSettingsWidth = 300.0f;
constexpr float kRowHeight = 26.0f;
constexpr float kTopBarHeight = 56.0f;

// A rectangle `size` big whose pivot sits at `position` from the anchor point `anchor` of its parent.
RectTransform& Place(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = engine::NewUiObject(name, &parent.transform());
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    float fontSize = 20.0f) {
    auto* text = Place(name, parent, anchor, position, size).sceneObject().AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = kTextColor;
    text->wordWrap = false;
    return *text;
}

engine::Button& TextButton(const char* name, const char* caption, RectTransform& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = Place(name, parent, anchor, position, size);
    rect.sceneObject().AddComponent<engine::UiImage>()->color = kButtonColor;
    engine::Text& text = Label("Caption", rect, {0.5f, 0.5f}, {0.0f, 0.0f}, size, 18.0f);
    text.text = caption;
    text.horizontalAlignment = engine::HorizontalAlignment::Center;
    text.verticalAlignment = engine::VerticalAlignment::Middle;
    return *rect.sceneObject().AddComponent<engine::Button>();
}

RectTransform& RectOf(engine::Button& button) { return *button.sceneObject().GetComponent<RectTransform>(); }

// A panel group that slides out of the way in fullscreen.
RectTransform& Group(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 size,
                     CanvasGroupSlider::Direction away, CanvasGroupSlider*& slider) {
    RectTransform& rect = Place(name, parent, anchor, {0.0f, 0.0f}, size);
    rect.sceneObject().AddComponent<engine::UiImage>()->color = kPanelColor;
    rect.sceneObject().AddComponent<engine::CanvasGroup>();
    slider = rect.sceneObject().AddComponent<CanvasGroupSlider>();
    slider->slideDirection = away;
    slider->fade = true;
    return rect;
}

void BuildBottomPanel(RectTransform& canvas, VisualizerController& hub, VideoController& video) {
    auto* panel = engine::NewUiObject("VisualizerBottomPanel", &canvas.transform()).sceneObject().AddComponent<VisualizerBottomPanel>();
    panel->visualizer = &hub;
    panel->quorrixAPI = hub.router;
    panel->videoController = &video;

    CanvasGroupSlider* staticSlider = nullptr;
    RectTransform& info = Group("StaticGroup", canvas, {0.0f, 0.0f}, {420.0f, 96.0f}, CanvasGroupSlider::Direction::Down,
                                staticSlider);
    info.anchoredPosition = {16.0f, kBarHeight + 8.0f};
    panel->staticGroupSlider = staticSlider;
    panel->labelScanTitle = &Label("LabelScanTitle", info, {0.0f, 1.0f}, {16.0f, -10.0f}, {390.0f, 30.0f}, 24.0f);
    panel->labelUsername = &Label("LabelUsername", info, {0.0f, 1.0f}, {16.0f, -44.0f}, {250.0f, 24.0f});
    panel->labelViews = &Label("LabelViews", info, {0.0f, 1.0f}, {16.0f, -70.0f}, {120.0f, 22.0f}, 16.0f);
    panel->labelLikes = &Label("LabelLikes", info, {1.0f, 1.0f}, {-70.0f, -40.0f}, {60.0f, 24.0f});
    engine::Button& like = TextButton("LikeButton", "Like", info, {1.0f, 1.0f}, {-14.0f, -14.0f}, {56.0f, 56.0f});
    panel->likeButton = &like;
    panel->likeImage = like.sceneObject().GetComponent<engine::UiImage>();
    like.onClick.Subscribe(*panel, [panel] { panel->ToggleLike(); });
    panel->warningEstimated = &Label("WarningEstimated", info, {0.0f, 0.0f}, {140.0f, 4.0f}, {270.0f, 20.0f}, 14.0f)
                                   .sceneObject();
    panel->warningMultiplePeople =
        &Label("WarningMultiplePeople", info, {0.0f, 0.0f}, {140.0f, 24.0f}, {270.0f, 20.0f}, 14.0f).sceneObject();
    panel->warningEstimated->GetComponent<engine::Text>()->text = "Sensor data was estimated";
    panel->warningMultiplePeople->GetComponent<engine::Text>()->text = "Several people were in the video";
    panel->warningEstimated->SetActive(false);
    panel->warningMultiplePeople->SetActive(false);

    CanvasGroupSlider* controlSlider = nullptr;
    RectTransform& controls = Group("PlaybackControlGroup", canvas, {0.5f, 0.0f}, {0.0f, kBarHeight},
                                    CanvasGroupSlider::Direction::Down, controlSlider);
    controls.anchorMin = {0.0f, 0.0f};
    controls.anchorMax = {1.0f, 0.0f};
    panel->playbackControlGroupSlider = controlSlider;
    engine::Button& play = TextButton("PlayButton", "Play", controls, {0.0f, 0.5f}, {16.0f, 10.0f}, {90.0f, 44.0f});
    engine::Button& pause = TextButton("PauseButton", "Pause", controls, {0.0f, 0.5f}, {16.0f, 10.0f}, {90.0f, 44.0f});
    play.onClick.Subscribe(*panel, [panel] { panel->SetPlayback(true); });
    pause.onClick.Subscribe(*panel, [panel] { panel->SetPlayback(false); });
    play.sceneObject().SetActive(false);
    panel->playButton = &play;
    panel->pauseButton = &pause;

    // The slider spans the bar between the play button and the time.
    RectTransform& track = Place("VideoSlider", controls, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    track.anchorMax = {1.0f, 0.5f};
    track.SetOffsetMin({122.0f, 0.0f});
    track.SetOffsetMax({-146.0f, 20.0f});
    track.sceneObject().AddComponent<engine::UiImage>()->color = kButtonColor;
    RectTransform& fill = engine::NewUiObject("Fill", &track.transform());
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {0.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    fill.sceneObject().AddComponent<engine::UiImage>()->color = {0.36f, 0.62f, 0.95f, 1.0f};
    auto* slider = track.sceneObject().AddComponent<engine::Slider>();
    slider->fillRect = &fill;
    track.sceneObject().AddComponent<SeekSliderPress>()->panel = panel;
    panel->videoSlider = slider;
    panel->labelTime = &Label("LabelTime", controls, {1.0f, 0.5f}, {-16.0f, 10.0f}, {120.0f, 26.0f});
    panel->labelTime->text = VisualizerBottomPanel::TimeText(0.0);

    auto& mode = TextButton("CameraModeButton", "Camera", controls, {0.5f, 0.0f}, {0.0f, 8.0f}, {120.0f, 36.0f});
    auto* settings = mode.sceneObject().AddComponent<VisualizerCameraSettings>();
    settings->visualizerController = &hub;
    settings->manualFlag = &Label("ManualFlag", RectOf(mode), {1.0f, 0.5f}, {100.0f, 0.0f}, {90.0f, 24.0f}, 14.0f)
                                .sceneObject();
    settings->animatedFlag = &Label("AnimatedFlag", RectOf(mode), {1.0f, 0.5f}, {100.0f, 0.0f}, {90.0f, 24.0f}, 14.0f)
                                  .sceneObject();
    settings->manualFlag->GetComponent<engine::Text>()->text = "Manual";
    settings->manualFlag->SetActive(false);
    settings->animatedFlag->GetComponent<engine::Text>()->text = "Tour";
    mode.onClick.Subscribe(*settings, [settings] { settings->ToggleCameraMode(); });
}

RectTransform& BuildSettingsPanel(RectTransform& canvas, VisualizerController& hub) {
    RectTransform& column =
        Place("VisualizerSettingsPanel", canvas, {1.0f, 1.0f}, {0.0f, -kTopBarHeight}, {kSettingsWidth, 560.0f});
    column.sceneObject().AddComponent<engine::UiImage>()->color = kPanelColor;
    auto* panel = column.sceneObject().AddComponent<VisualizerSettingsPanel>();
    panel->visualizer = &hub;
    panel->apiRouter = hub.router;
    int row = 0;
    const auto value = [&](const char* name, const char* caption) {
        const float y = -12.0f - kRowHeight * static_cast<float>(row++);
        Label((std::string(name) + "Caption").c_str(), column, {0.0f, 1.0f}, {12.0f, y}, {110.0f, kRowHeight}, 16.0f)
            .text = caption;
        return &Label(name, column, {0.0f, 1.0f}, {124.0f, y}, {kSettingsWidth - 136.0f, kRowHeight}, 16.0f);
    };
    panel->scanName = value("ScanName", "Name");
    panel->shareableValue = value("ShareableValue", "Share link");
    panel->exploreValue = value("ExploreValue", "Explore");
    panel->appliedAIValue = value("AppliedAIValue", "AI");
    panel->currentAIValue = value("CurrentAIValue", "Latest AI");
    panel->relatedScansValue = value("RelatedScansValue", "Related");
    panel->dateValue = value("DateValue", "Date");
    panel->deviceValue = value("DeviceValue", "Device");
    panel->fileValue = value("FileValue", "File");
    panel->durationValue = value("DurationValue", "Duration");
    panel->fpsValue = value("FpsValue", "FPS");
    panel->framesValue = value("FramesValue", "Frames");
    panel->resolutionValue = value("ResolutionValue", "Resolution");
    panel->descriptionValue = value("DescriptionValue", "Description");

    // The owner's controls.
    RectTransform& owner = Place("OwnerControls", column, {0.5f, 0.0f}, {0.0f, 8.0f}, {kSettingsWidth - 16.0f, 170.0f});
    const auto field = [&](const char* name, float y) {
        RectTransform& rect = Place(name, owner, {0.0f, 1.0f}, {0.0f, y}, {180.0f, 28.0f});
        rect.sceneObject().AddComponent<engine::UiImage>()->color = kButtonColor;
        auto* input = rect.sceneObject().AddComponent<engine::InputField>();
        input->textComponent = &Label("Text", rect, {0.0f, 0.5f}, {6.0f, 0.0f}, {170.0f, 24.0f}, 16.0f);
        return input;
    };
    const auto button = [&](const char* name, const char* caption, glm::vec2 at, glm::vec2 size) {
        engine::Button& made = TextButton(name, caption, owner, {0.0f, 1.0f}, at, size);
        panel->controlButtons.emplace_back(&made);
        return &made;
    };
    panel->editSceneName = field("EditSceneName", 0.0f);
    panel->editSceneDescription = field("EditSceneDescription", -34.0f);
    engine::Button* rename = button("RenameButton", "Rename", {188.0f, 0.0f}, {96.0f, 28.0f});
    engine::Button* describe = button("DescribeButton", "Describe", {188.0f, -34.0f}, {96.0f, 28.0f});
    panel->SharableMakePublic = button("SharableMakePublic", "Share: public", {0.0f, -68.0f}, {140.0f, 28.0f});
    panel->SharableMakePrivate = button("SharableMakePrivate", "Share: private", {144.0f, -68.0f}, {140.0f, 28.0f});
    panel->ExploreMakePublic = button("ExploreMakePublic", "List in explore", {0.0f, -102.0f}, {140.0f, 28.0f});
    panel->ExploreMakePrivate = button("ExploreMakePrivate", "Unlist", {144.0f, -102.0f}, {140.0f, 28.0f});
    engine::Button* remove = button("DeleteButton", "Delete", {0.0f, -136.0f}, {284.0f, 28.0f});
    panel->controlObjects = {&owner.sceneObject()};
    rename->onClick.Subscribe(*panel, [panel] { panel->ChangeSceneName(); });
    describe->onClick.Subscribe(*panel, [panel] { panel->ChangeSceneDescription(); });
    panel->SharableMakePublic->onClick.Subscribe(*panel, [panel] { panel->SetSharablePrivate(false); });
    panel->SharableMakePrivate->onClick.Subscribe(*panel, [panel] { panel->SetSharablePrivate(true); });
    panel->ExploreMakePublic->onClick.Subscribe(*panel, [panel] { panel->ToggleExplorePrivate(); });
    panel->ExploreMakePrivate->onClick.Subscribe(*panel, [panel] { panel->ToggleExplorePrivate(); });
    remove->onClick.Subscribe(*panel, [panel] { panel->DeleteScene(); });
    return column;
}

}  // namespace

void BuildSetupPanels(VisualizerController& hub, VideoController& video) {
    RectTransform& canvas = engine::NewUiObject("VisualizerCanvas");
    canvas.sceneObject().AddComponent<engine::Canvas>();
    BuildBottomPanel(canvas, hub, video);
    RectTransform& settings = BuildSettingsPanel(canvas, hub);
    settings.sceneObject().SetActive(false);

    // The top bar: back, and the menu that opens the scan's settings.
    auto* top = engine::NewUiObject("VisualizerTopUI", &canvas.transform()).sceneObject().AddComponent<VisualizerTopUI>();
    engine::Button& back = TextButton("BackArrow", "Back", canvas, {0.0f, 1.0f}, {16.0f, -8.0f}, {90.0f, 40.0f});
    back.onClick.Subscribe(hub, [&hub] { hub.TriggerBackButton(); });
    engine::Button& menu = TextButton("BurguerMenu", "Details", canvas, {1.0f, 1.0f}, {-16.0f, -8.0f}, {90.0f, 40.0f});
    engine::SceneObject* column = &settings.sceneObject();
    menu.onClick.Subscribe(*column, [column] { column->SetActive(!column->activeSelf()); });
    top->backArrow = &back.sceneObject();
    top->burguerMenu = &menu.sceneObject();
}

}  // namespace quorrix
