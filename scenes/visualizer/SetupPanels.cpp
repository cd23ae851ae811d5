/*
 * Builds the on-screen controls of a setup and connects them to the components that act on them.
 * BuildSetupPanels makes the canvas, has the bottom panel and the settings column built on it,
 * then adds the top bar, whose buttons reach back into both. The widgets hold no logic: each click
 * handler calls one method of a panel component or of the hub, and the components get pointers to
 * the labels and buttons they update. Both panels read `hub.router` while being built, so it has
 * to be set before that.
 */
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
#include "scenes/parts/Widgets.h"
#include "viewer/visualizer/ARView.h"
#include "viewer/visualizer/SeekSliderPress.h"
#include "viewer/visualizer/VisualizerBottomPanel.h"
#include "viewer/visualizer/VisualizerCameraSettings.h"
#include "viewer/visualizer/VisualizerSettingsPanel.h"
#include "viewer/visualizer/VisualizerTopUI.h"

namespace quorrix {
namespace {

using engine::Transform;
using widgets::Box;

// The info group above the bar is placed from this height as well, so changing it moves both.
constexpr float kBarHeight = 120.0f;
constexpr float kSettingsWidth = 300.0f;
constexpr float kRowHeight = 26.0f;
constexpr float kTopBarHeight = 56.0f;
// Anchors are fractions of the parent with y pointing up, so offsets from the top are negative to
// go down and offsets from the right are negative to go left.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};

// Fixes left alignment for the texts of these panels; `text` may stay empty where a component
// fills the label in later.
engine::Text& Label(const char* name, Transform& parent, const Box& box, float fontSize = 20.0f,
                    const std::string& text = "") {
    return widgets::Label(name, parent, box, text, {.fontSize = fontSize, .horizontal = engine::HorizontalAlignment::Left});
}

// Starts hidden. The caller has to hand the returned object to a component that can show it.
engine::SceneObject& Note(const char* name, Transform& parent, const Box& box, const char* text) {
    engine::SceneObject& note = Label(name, parent, box, 14.0f, text).sceneObject();
    note.SetActive(false);
    return note;
}

// A panel group that slides out of the way in fullscreen.
Transform& Group(const char* name, Transform& parent, const Box& box, CanvasGroupSlider*& slider) {
    // `slider` is an out parameter: it is overwritten with the new component, so the callers can
    // start from null and store it on the panel afterwards.
    engine::SceneObject& group = widgets::Image(name, parent, box, widgets::kPanelColor).sceneObject();
    group.AddComponent<engine::CanvasGroup>();
    slider = group.AddComponent<CanvasGroupSlider>();
    slider->slideDirection = CanvasGroupSlider::Direction::Down;
    slider->fade = true;
    return group.transform();
}

// The panel component sits on an object of its own, while the two visible groups hang directly
// from the canvas. Deactivating the panel's object would therefore not hide them; it reaches them
// through the sliders and widgets stored here.
VisualizerBottomPanel& BuildBottomPanel(Transform& canvas, VisualizerController& hub, VideoController& video) {
    auto* panel = engine::NewUiObject("VisualizerBottomPanel", &canvas).sceneObject().AddComponent<VisualizerBottomPanel>();
    panel->visualizer = &hub;
    panel->quorrixAPI = hub.router;
    panel->videoController = &video;

    CanvasGroupSlider* staticSlider = nullptr;
    // The offset puts the group 8 units above the playback bar: 120 + 8 = 128 from the canvas's
    // bottom.
    Transform& info = Group("StaticGroup", canvas, Box::At({0.0f, 0.0f}, {16.0f, kBarHeight + 8.0f}, {420.0f, 96.0f}),
                            staticSlider);
    panel->staticGroupSlider = staticSlider;
    panel->labelScanTitle = &Label("LabelScanTitle", info, Box::At(kTopLeft, {16.0f, -8.0f}, {300.0f, 32.0f}), 24.0f);
    panel->labelUsername = &Label("LabelUsername", info, Box::At(kTopLeft, {16.0f, -42.0f}, {250.0f, 24.0f}));
    panel->labelViews = &Label("LabelViews", info, Box::At(kTopLeft, {16.0f, -68.0f}, {120.0f, 22.0f}), 16.0f);
    panel->labelLikes = &Label("LabelLikes", info, Box::At(kTopRight, {-76.0f, -28.0f}, {50.0f, 24.0f}));
    engine::Button& like = widgets::TextButton("LikeButton", info, Box::At(kTopRight, {-14.0f, -14.0f}, {56.0f, 56.0f}),
                                               "Like", widgets::kQuietColor);
    panel->likeButton = &like;
    panel->likeImage = like.sceneObject().GetComponent<engine::UiImage>();
    // The first argument is the subscription's owner. Passing the panel ties the handler to the
    // component whose raw pointer it captures; the other handlers here follow the same pattern.
    like.onClick.Subscribe(*panel, [panel] { panel->ToggleLike(); });
    // The two warnings are stacked, at 4 and 24 with a height of 20 each, so both can show at
    // once. They start at x 140, just past the views label, which ends at 16 + 120 = 136.
    panel->warningEstimated =
        &Note("WarningEstimated", info, Box::At({0.0f, 0.0f}, {140.0f, 4.0f}, {270.0f, 20.0f}), "Sensor data was estimated");
    panel->warningMultiplePeople = &Note("WarningMultiplePeople", info, Box::At({0.0f, 0.0f}, {140.0f, 24.0f}, {270.0f, 20.0f}),
                                         "Several people were in the video");

    CanvasGroupSlider* controlSlider = nullptr;
    Box bar{.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {0.5f, 0.0f}, .size = {0.0f, kBarHeight}};
    Transform& controls = Group("PlaybackControlGroup", canvas, bar, controlSlider);
    panel->playbackControlGroupSlider = controlSlider;
    // Play and pause share this box, so just one of them may be active at a time.
    const Box transport = Box::At(kLeft, {16.0f, 10.0f}, {90.0f, 44.0f});
    engine::Button& play = widgets::TextButton("PlayButton", controls, transport, "Play");
    engine::Button& pause = widgets::TextButton("PauseButton", controls, transport, "Pause");
    play.onClick.Subscribe(*panel, [panel] { panel->SetPlayback(true); });
    pause.onClick.Subscribe(*panel, [panel] { panel->SetPlayback(false); });
    // The bar starts with the pause face showing, as for a running video. Both buttons have to
    // change together from here on.
    play.sceneObject().SetActive(false);
    panel->playButton = &play;
    panel->pauseButton = &pause;

    // The slider spans the bar between the transport and the time.
    const Box track{.anchorMin = kLeft, .anchorMax = {1.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {122.0f, 10.0f},
                    .size = {-268.0f, 20.0f}};
    // With stretched anchors the size is added to the parent's width: on a bar 1280 wide the track
    // takes 1280 - 268 = 1012 units, from 122 to 1134. The time label begins at 1280 - 16 - 120 =
    // 1144, and the transport ends at 16 + 90 = 106.
    engine::Slider& slider = widgets::BarSlider("VideoSlider", controls, track, widgets::kAccentColor, 22.0f);
    slider.sceneObject().AddComponent<SeekSliderPress>()->panel = panel;
    panel->videoSlider = &slider;
    // The starting text comes from the panel's own formatter, so the label has the right format
    // before a video reports its time.
    panel->labelTime = &Label("LabelTime", controls, Box::At({1.0f, 0.5f}, {-16.0f, 10.0f}, {120.0f, 26.0f}), 20.0f,
                              VisualizerBottomPanel::TimeText(0.0));

    // The row above is raised 10 units to make room for this button: in a bar 120 high the
    // transport spans 48 to 92, and this button ends at 8 + 36 = 44.
    engine::Button& mode = widgets::TextButton("CameraModeButton", controls,
                                               Box::At({0.5f, 0.0f}, {0.0f, 8.0f}, {120.0f, 36.0f}), "Camera",
                                               widgets::kQuietColor);
    auto* settings = mode.sceneObject().AddComponent<VisualizerCameraSettings>();
    settings->visualizerController = &hub;
    // The box is anchored to the button's right edge but lies outside it, beginning 10 units
    // further right. Both flags use it, so they must not show together.
    const Box flag = Box::At({1.0f, 0.5f}, {100.0f, 0.0f}, {90.0f, 24.0f});
    // Manual starts hidden and Tour visible, so the flags begin in the tour state. A different
    // starting mode needs this pair swapped.
    settings->manualFlag = &Note("ManualFlag", mode.transform(), flag, "Manual");
    settings->animatedFlag = &Label("AnimatedFlag", mode.transform(), flag, 14.0f, "Tour").sceneObject();
    mode.onClick.Subscribe(*settings, [settings] { settings->ToggleCameraMode(); });
    return *panel;
}

// Fills the column from both ends: value rows from the top, the owner's controls from the bottom.
// Returns the column so that the caller can hide it and let the menu toggle it.
Transform& BuildSettingsPanel(Transform& canvas, VisualizerController& hub) {
    Transform& column = widgets::Image("VisualizerSettingsPanel", canvas,
                                       Box::At(kTopRight, {0.0f, -kTopBarHeight}, {kSettingsWidth, 560.0f}),
                                       widgets::kPanelColor)
                            .transform();
    auto* panel = column.sceneObject().AddComponent<VisualizerSettingsPanel>();
    panel->visualizer = &hub;
    panel->apiRouter = hub.router;
    // Fourteen rows end at 12 + 14 * 26 = 376, and the owner's controls begin at 560 - 8 - 170 =
    // 382. One more row would run into them unless the column grows.
    int row = 0;
    const auto value = [&](const char* name, const char* caption) {
        // Each call takes the next row, so the order of the calls below is the order on screen:
        // the first row lies at -12, the second at -38.
        const float y = -12.0f - kRowHeight * static_cast<float>(row++);
        // The joined name is a temporary that lives until the end of this statement, so its
        // c_str() must not be kept beyond the call.
        Label((std::string(name) + "Caption").c_str(), column, Box::At(kTopLeft, {12.0f, y}, {110.0f, kRowHeight}), 16.0f,
              caption);
        // The value column is 300 - 136 = 164 wide, so from 124 it ends at 288 and leaves the same
        // margin of 12 as on the left.
        return &Label(name, column, Box::At(kTopLeft, {124.0f, y}, {kSettingsWidth - 136.0f, kRowHeight}), 16.0f);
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
    Transform& owner =
        widgets::Element("OwnerControls", column, Box::At({0.5f, 0.0f}, {0.0f, 8.0f}, {kSettingsWidth - 16.0f, 170.0f}))
            .transform();
    // The input gets a text child inset by 4 units. The field is 180 wide, which leaves a gap of 8
    // before the button at 188; that button ends at 284, the full width of the owner's area.
    const auto field = [&](const char* name, float y) {
        engine::SceneObject& box =
            widgets::Image(name, owner, Box::At(kTopLeft, {0.0f, y}, {180.0f, 28.0f}), widgets::kQuietColor).sceneObject();
        auto* input = box.AddComponent<engine::InputField>();
        input->textComponent = &Label("Text", box.transform(), Box::Fill(4.0f), 16.0f);
        return input;
    };
    const auto button = [&](const char* name, const char* caption, glm::vec2 at, float width) {
        engine::Button& made = widgets::TextButton(name, owner, Box::At(kTopLeft, at, {width, 28.0f}), caption);
        // Registering here puts each owner button on the panel's list, so a button made without
        // this helper would be missing from it.
        panel->controlButtons.emplace_back(&made);
        return &made;
    };
    panel->editSceneName = field("EditSceneName", 0.0f);
    panel->editSceneDescription = field("EditSceneDescription", -34.0f);
    engine::Button* rename = button("RenameButton", "Rename", {188.0f, 0.0f}, 96.0f);
    engine::Button* describe = button("DescribeButton", "Describe", {188.0f, -34.0f}, 96.0f);
    panel->SharableMakePublic = button("SharableMakePublic", "Share: public", {0.0f, -68.0f}, 140.0f);
    panel->SharableMakePrivate = button("SharableMakePrivate", "Share: private", {144.0f, -68.0f}, 140.0f);
    panel->ExploreMakePublic = button("ExploreMakePublic", "List in explore", {0.0f, -102.0f}, 140.0f);
    panel->ExploreMakePrivate = button("ExploreMakePrivate", "Unlist", {144.0f, -102.0f}, 140.0f);
    // The rows are 34 apart, 28 for the control and 6 for the gap, so this last one ends at 136 +
    // 28 = 164, inside the area's height of 170.
    engine::Button* remove = button("DeleteButton", "Delete", {0.0f, -136.0f}, 284.0f);
    // One entry is enough, as the fields and buttons above are all children of this object and are
    // switched on and off with it.
    panel->controlObjects = {&owner.sceneObject()};
    rename->onClick.Subscribe(*panel, [panel] { panel->ChangeSceneName(); });
    describe->onClick.Subscribe(*panel, [panel] { panel->ChangeSceneDescription(); });
    // The argument says whether the scan becomes private, so the button that makes it public
    // passes false.
    panel->SharableMakePublic->onClick.Subscribe(*panel, [panel] { panel->SetSharablePrivate(false); });
    panel->SharableMakePrivate->onClick.Subscribe(*panel, [panel] { panel->SetSharablePrivate(true); });
    // Unlike the share pair, the explore pair calls a toggle that takes no target state, so both
    // buttons have the same handler.
    panel->ExploreMakePublic->onClick.Subscribe(*panel, [panel] { panel->ToggleExplorePrivate(); });
    panel->ExploreMakePrivate->onClick.Subscribe(*panel, [panel] { panel->ToggleExplorePrivate(); });
    remove->onClick.Subscribe(*panel, [panel] { panel->DeleteScene(); });
    return column;
}

}  // namespace

// The bottom panel and the settings come first because the handlers of the top bar capture them.
void BuildSetupPanels(VisualizerController& hub, VideoController& video) {
    Transform& canvas = engine::NewUiObject("VisualizerCanvas").transform();
    canvas.sceneObject().AddComponent<engine::Canvas>();
    VisualizerBottomPanel* panel = &BuildBottomPanel(canvas, hub, video);
    engine::SceneObject* settings = &BuildSettingsPanel(canvas, hub).sceneObject();
    // Hidden only after it has been fully built and wired; the menu button below flips it from
    // this closed state.
    settings->SetActive(false);

    // The top bar: back, and the menu that opens the scan's settings.
    auto* top = engine::NewUiObject("VisualizerTopUI", &canvas).sceneObject().AddComponent<VisualizerTopUI>();
    engine::Button& back = widgets::TextButton("BackArrow", canvas, Box::At(kTopLeft, {16.0f, -8.0f}, {90.0f, 40.0f}),
                                               "Back", widgets::kQuietColor);
    // The owner is the hub itself here, since the handler touches nothing else.
    back.onClick.Subscribe(hub, [&hub] { hub.TriggerBackButton(); });
    engine::Button& menu = widgets::TextButton("BurguerMenu", canvas, Box::At(kTopRight, {-16.0f, -8.0f}, {90.0f, 40.0f}),
                                               "Details", widgets::kQuietColor);
    // Reads the object's own state at each press, so the toggle stays right even if something else
    // has closed the settings meanwhile.
    menu.onClick.Subscribe(*settings, [settings] { settings->SetActive(!settings->activeSelf()); });
    // The fullscreen switch: its two faces slide the panels out and in.
    const Box middle = Box::At({0.5f, 1.0f}, {0.0f, -8.0f}, {130.0f, 40.0f});
    engine::Button& expand = widgets::TextButton("ExpandFullscreen", canvas, middle, "Full screen", widgets::kQuietColor);
    engine::Button& shrink = widgets::TextButton("ShrinkFullscreen", canvas, middle, "Panels", widgets::kQuietColor);
    // Both faces lie in the same box and call the same toggle. The loop variable is not captured,
    // only `panel`, so the handlers don't depend on the loop's scope.
    for (engine::Button* face : {&expand, &shrink})
        face->onClick.Subscribe(*panel, [panel] { panel->ToggleFullscreen(); });
    // The panel gets both faces as objects rather than as buttons, so it can switch their
    // visibility as a whole.
    panel->expandFullscreen = &expand.sceneObject();
    panel->shrinkFullscreen = &shrink.sceneObject();
    // Under the back button, clear of the settings panel: switches between this setup and the AR one.
    engine::Button& ar = widgets::TextButton("ARView", canvas, Box::At(kTopLeft, {16.0f, -56.0f}, {90.0f, 40.0f}), "AR",
                                             widgets::kQuietColor);
    auto* arView = ar.sceneObject().AddComponent<ARView>();
    arView->visualizerController = &hub;
    ar.onClick.Subscribe(*arView, [arView] { arView->OpenARScene(); });
    // The component was added before its buttons existed, so its references stay unset until this
    // point.
    top->backArrow = &back.sceneObject();
    top->burguerMenu = &menu.sceneObject();
    top->arView = &ar.sceneObject();
}

}  // namespace quorrix
