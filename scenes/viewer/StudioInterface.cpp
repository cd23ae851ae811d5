/*
 * Puts the viewer's canvas together from helper functions, roughly one per region, and leaves
 * pointers behind instead of logic: the controller, the transport and the bottom panel's reference
 * component receive the widgets, and clicks are forwarded to handlers on such objects.
 * BuildStudioInterface makes the canvas and the transport first because the regions need them,
 * then builds the regions and closes the links that run backwards, such as the transport's pointer
 * to the play button's handler. Creation order matters, since later siblings are drawn over
 * earlier ones. The controller's isARScene must be set beforehand, as the build chooses between
 * the two scenes by it.
 */
#include "scenes/viewer/StudioInterface.h"

#include "engine/scene/SceneObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "scenes/parts/DrawnSprites.h"
#include "scenes/parts/Widgets.h"
#include "scenes/viewer/ScanMetaDataPanel.h"
#include "scenes/viewer/StudioDeveloperPanel.h"
#include "scenes/viewer/StudioModelMenu.h"
#include "scenes/viewer/StudioSocialButtons.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/ButtonActiveScript.h"
#include "viewer/studio/ButtonStateHandler.h"
#include "viewer/studio/DragObject.h"
#include "viewer/studio/HideARButtonNoSupportedDevices.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PerformanceSliderController.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using widgets::Box;

// Height of the panel object and also of the transport row, although that row stands above the two
// info rows rather than inside this height.
constexpr float kBottomPanelHeight = 88.0f;
// Distance from the screen's edges and, in the right half of the transport row, the gap between
// neighbours.
constexpr float kMargin = 20.0f;
// The transport row stands on two of these, so its bottom is at 2 * 56 = 112 and its top at 112 +
// 88 = 200 above the panel's bottom.
constexpr float kInfoRowHeight = 56.0f;
// The widths of this and the next size also set where the scrub slider ends, so widening either
// button shortens the slider instead of overlapping it.
constexpr glm::vec2 kCameraSettingsSize{112.0f, 52.0f};
constexpr glm::vec2 kToggleInfoSize{72.0f, 52.0f};
constexpr glm::vec4 kBarColor{0.08f, 0.09f, 0.11f, 0.82f};
// The indicator's colours for high, medium and low performance, in this order; its bar is built
// with the first.
constexpr glm::vec4 kGoodColor{0.35f, 0.80f, 0.35f, 1.0f};
constexpr glm::vec4 kFairColor{0.90f, 0.65f, 0.20f, 1.0f};
constexpr glm::vec4 kPoorColor{0.90f, 0.25f, 0.25f, 1.0f};

// A panel or control that the controller only shows and hides; other screens give it its look.
SceneObject& Placeholder(const char* name, engine::Transform& parent) {
    // No image or size is set here, so a caller that needs them adds them itself, as the
    // first-frame cover does.
    return engine::NewUiObject(name, &parent).sceneObject();
}

// A group the idle fade takes to transparent.
void FadesWhenIdle(SceneObject& object, PlaybackController& controller) {
    // The group sits on the container, so one entry covers the buttons below it. A call adds a
    // component and a list entry without looking for earlier ones, so it belongs once on an
    // object.
    controller.canvasGroupsToFade.push_back({object.AddComponent<engine::CanvasGroup>()});
}

// Places the back button at the left and the scene switch at the right, in a layer that fades when
// idle. The switch is one button in either scene: with isARScene true it reads "Studio" and leads
// out of AR, with false it reads "AR" and leads in. Name, caption and handler are fixed here, so
// changing the flag later does not alter the button.
void BuildTopButtons(PlaybackController& controller, engine::Transform& ui) {
    SceneObject& top = widgets::Element("TopButtons", ui, Box::Fill()).sceneObject();
    FadesWhenIdle(top, controller);
    engine::Button& back =
        widgets::IconButton("BackButton", top.transform(), Box::At({0.0f, 1.0f}, {kMargin, -kMargin}, {56.0f, 56.0f}), DrawnSprites::Back());
    controller.backButton = &back.sceneObject();
    back.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerBackButton(); });
    BuildWatermarkButton(controller, top.transform());

    const bool ar = controller.isARScene;
    engine::Button& toggle = widgets::TextButton(ar ? "ButtonSwitchToStudio" : "ButtonSwitchToAR", top.transform(),
                                                 Box::At({1.0f, 1.0f}, {-kMargin, -kMargin}, {112.0f, 52.0f}),
                                                 ar ? "Studio" : "AR", widgets::kQuietColor);
    // This field holds the switch in both scenes, also where it leads away from AR.
    controller.buttonSwitchToARVisualizer = &toggle;
    controller.switchToOtherVisualizerButtonRectTransform = &toggle.rectTransform();
    toggle.sceneObject().AddComponent<HideARButtonNoSupportedDevices>();
    if (ar)
        toggle.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerSwitchToRegularNonARView(); });
    else
        toggle.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerSwitchToARView(); });
}

// A row of the bottom panel: across the screen, its bottom at `height` above the panel's.
engine::UiImage& PanelRow(const char* name, engine::Transform& panel, float height, float rowHeight) {
    // The anchors span the panel's bottom edge, so a width of 0 means exactly as wide as the
    // panel, and the bottom pivot makes `height` the row's lower edge.
    return widgets::Image(name, panel, Box{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, height}, {0.0f, rowHeight}}, kBarColor);
}

// Carries the rows and labels from BuildScanInfoRows to BuildBottomPanel. They cannot be written
// straight into BottomPanelReferences, because the rows have to be in place before that component
// is added.
struct ScanInfoRows {
    engine::RectTransform* socialPanel = nullptr;
    engine::RectTransform* infoPanel = nullptr;
    engine::Text* labelViewsCount = nullptr;
    engine::Text* labelLikesCount = nullptr;
    engine::Text* labelScanTitle = nullptr;
    engine::Text* labelUsername = nullptr;
};

// The scan's title and owner above its views and likes, both under the transport row while open.
ScanInfoRows BuildScanInfoRows(engine::Transform& parent) {
    ScanInfoRows panel;
    const widgets::LabelStyle left{.fontSize = 22.0f, .horizontal = engine::HorizontalAlignment::Left};
    // This row spans 0 to 56 above the panel's bottom and the info row 56 to 112, so the two meet
    // without a gap and end where the transport row begins.
    engine::UiImage& social = PanelRow("SocialPanel", parent, 0.0f, kInfoRowHeight);
    panel.socialPanel = &social.rectTransform();
    panel.labelViewsCount = &widgets::Label("LabelViewsCount", social.transform(),
                                            Box::At({0.0f, 0.5f}, {kMargin, 0.0f}, {200.0f, 36.0f}), "", left);
    // The views label takes 20 to 220 from the left and this one 240 to 440, one margin apart. The
    // info row does the same with 20 to 280 and 300 to 560; a wider first label needs the second
    // moved.
    panel.labelLikesCount = &widgets::Label("LabelLikesCount", social.transform(),
                                            Box::At({0.0f, 0.5f}, {240.0f, 0.0f}, {200.0f, 36.0f}), "", left);
    engine::UiImage& info = PanelRow("InfoPanel", parent, kInfoRowHeight, kInfoRowHeight);
    panel.infoPanel = &info.rectTransform();
    panel.labelScanTitle = &widgets::Label("LabelScanTitle", info.transform(),
                                           Box::At({0.0f, 0.5f}, {kMargin, 0.0f}, {260.0f, 36.0f}), "", left);
    panel.labelUsername = &widgets::Label("LabelUsername", info.transform(),
                                          Box::At({0.0f, 0.5f}, {300.0f, 0.0f}, {260.0f, 36.0f}), "", left);
    return panel;
}

// Left to right: play button, time, scrub slider, the info toggle and the camera mode; the scan's info
// rows below it.
BottomPanelReferences& BuildBottomPanel(PlaybackController& controller, JumpAnimation& transport, engine::Transform& ui) {
    SceneObject& panelObject = widgets::Element("BottomPanelMobile", ui,
                                                Box{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, kBottomPanelHeight}})
                                   .sceneObject();
    controller.bottomPanelMobile = &panelObject;
    FadesWhenIdle(panelObject, controller);
    const ScanInfoRows panelParts = BuildScanInfoRows(panelObject.transform());
    BuildLikeButton(controller, panelParts.socialPanel->transform());
    engine::UiImage& controls = PanelRow("PlayerControls", panelObject.transform(), 2.0f * kInfoRowHeight, kBottomPanelHeight);
    engine::Transform& row = controls.transform();
    // A point without size in the middle of the row's top edge. As a child of the row it moves
    // along, so its position tells where the row's top currently is.
    engine::RectTransform& top = widgets::Element("TopPointOfBottomPanel", row, Box::At({0.5f, 1.0f}, {}, {0.0f, 0.0f}));
    // The rows' open heights are read as the panel is made, so they are placed before it.
    auto& panel = *panelObject.AddComponent<BottomPanelReferences>();
    panel.playerControls = &controls.rectTransform();
    panel.socialPanel = panelParts.socialPanel;
    panel.infoPanel = panelParts.infoPanel;
    panel.labelViewsCount = panelParts.labelViewsCount;
    panel.labelLikesCount = panelParts.labelLikesCount;
    panel.labelScanTitle = panelParts.labelScanTitle;
    panel.labelUsername = panelParts.labelUsername;
    panel.topPointOfBottomPanelRect = &top;

    engine::Button& play = widgets::IconButton("PlayButton", row, Box::At({0.0f, 0.5f}, {kMargin, 0.0f}, {52.0f, 52.0f}),
                                               DrawnSprites::Pause());
    // The click goes to this handler, which holds both sprites and the transport, and not to the
    // transport directly. Until the handler changes it, the face is the pause sprite.
    auto* look = play.sceneObject().AddComponent<ButtonStateHandler>();
    look->myBtn = &play;
    look->Play = DrawnSprites::Play();
    look->Pause = DrawnSprites::Pause();
    look->jumpAnimation = &transport;
    play.onClick.Subscribe(*look, [look] { look->Click(); });
    panel.playButton = &play;
    panel.buttonStateHandler = look;

    panel.labelTime = &widgets::Label("LabelTime", row, Box::At({0.0f, 0.5f}, {90.0f, 0.0f}, {130.0f, 40.0f}), "00:00:00",
                                      {.fontSize = 24.0f, .horizontal = engine::HorizontalAlignment::Left});

    engine::Slider& slider = widgets::BarSlider("VideoSlider", row, Box{{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {}, {}},
                                                widgets::kAccentColor, 26.0f);
    // The slider stretches with the row between fixed ends. The time label ends at 90 + 130 = 220,
    // so 236 leaves 16 free; the right end is 3 * 20 + 112 + 72 = 244 from the edge, one margin
    // before the info toggle. A row 1000 wide gives a slider of 520, and one of 480 or less leaves
    // it no width.
    slider.rectTransform().SetOffsetMin({236.0f, -7.0f});
    slider.rectTransform().SetOffsetMax({-(3.0f * kMargin + kCameraSettingsSize.x + kToggleInfoSize.x), 7.0f});
    auto* scrub = slider.sceneObject().AddComponent<DragObject>();
    scrub->v_Slider = &slider;
    scrub->jumpAnimation = &transport;
    panel.videoSlider = &slider;

    // Its right edge is 2 * 20 + 112 = 152 from the row's, which leaves one margin between it and
    // the camera mode button.
    engine::Button& toggleInfo = widgets::TextButton(
        "ToggleBottomInfoButton", row, Box::At({1.0f, 0.5f}, {-(2.0f * kMargin + kCameraSettingsSize.x), 0.0f}, kToggleInfoSize),
        "More", widgets::kQuietColor);
    toggleInfo.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerToggleBottomInfo(); });
    panel.toggleBottomInfoButton = &toggleInfo;
    panel.toggleBottomInfoButtonImage = toggleInfo.sceneObject().GetComponent<engine::UiImage>();

    engine::UiImage& settingsFace = widgets::Image("ButtonCameraSettings", row,
                                                   Box::At({1.0f, 0.5f}, {-kMargin, 0.0f}, kCameraSettingsSize),
                                                   widgets::kQuietColor);
    engine::Button& settings = *settingsFace.sceneObject().AddComponent<engine::Button>();
    // Opening the camera buttons is the transport's job, while the buttons themselves are handed
    // to the bottom panel's references in BuildStudioInterface.
    settings.onClick.Subscribe(transport, [target = &transport] { target->ChangeCameraPanelVisibility(); });
    panel.buttonCameraSettings = &settings.sceneObject();
    const widgets::LabelStyle modeStyle{.fontSize = 20.0f};
    // Both labels fill the same face, so showing them together would print one over the other. The
    // button starts on "Auto", with the manual label hidden.
    panel.labelAnim = &widgets::Label("LabelAnim", settings.transform(), Box::Fill(), "Auto", modeStyle).sceneObject();
    panel.labelManu = &widgets::Label("LabelManu", settings.transform(), Box::Fill(), "Manual", modeStyle).sceneObject();
    panel.labelManu->SetActive(false);

    engine::UiImage& hint = widgets::Image("PanelManualCamModeInstructionMobile", row,
                                           Box::At({0.5f, 1.0f}, {0.0f, 16.0f}, {640.0f, 48.0f}), widgets::kPanelColor);
    // With the pivot at its lower edge the hint grows upwards from 16 above the row; a top pivot
    // would hang it down over the controls. Being a child of the row, it follows the row's
    // movement.
    hint.rectTransform().pivot = {0.5f, 0.0f};
    widgets::Label("Label", hint.transform(), Box::Fill(8.0f), "Manual camera: drag to turn the view, pinch or scroll to zoom",
                   {.fontSize = 20.0f});
    hint.sceneObject().SetActive(false);
    panel.panelManualCamModeInstructionMobile = &hint.sceneObject();
    return panel;
}

// Lets BuildStudioInterface pass the container and its two buttons on to the bottom panel, which
// does not exist yet when they are built.
struct CameraButtons {
    SceneObject* panel = nullptr;
    SceneObject* tour = nullptr;
    SceneObject* manual = nullptr;
};

// Its height is the transport's: anchored to the bottom of the canvas, out of sight until it is opened.
CameraButtons BuildCameraButtons(PlaybackController& controller, engine::Transform& ui) {
    engine::UiImage& box = widgets::Image("CamButtons", ui, Box::At({1.0f, 0.0f}, {-kMargin, 0.0f}, {220.0f, 108.0f}),
                                          widgets::kPanelColor);
    FadesWhenIdle(box.sceneObject(), controller);
    auto* colours = box.sceneObject().AddComponent<ButtonActiveScript>();
    // The two buttons fill the box's height exactly: 7 + 44 + 6 + 44 + 7 = 108. Changing a
    // button's height or adding a third means changing the box too.
    engine::Button& tour =
        widgets::TextButton("ButtonAnim", box.transform(), Box::At({0.5f, 1.0f}, {0.0f, -7.0f}, {200.0f, 44.0f}), "Auto tour");
    engine::Button& manual =
        widgets::TextButton("ButtonManual", box.transform(), Box::At({0.5f, 0.0f}, {0.0f, 7.0f}, {200.0f, 44.0f}), "Manual");
    // The number tells the handler which button was pressed, 0 for the tour and 1 for manual. The
    // pointer is captured by value because this local variable is gone by the time of a click.
    tour.onClick.Subscribe(*colours, [colours] { colours->JustClicked(0); });
    manual.onClick.Subscribe(*colours, [colours] { colours->JustClicked(1); });
    return {&box.sceneObject(), &tour.sceneObject(), &manual.sceneObject()};
}

// Its tooltip's last line leads to the tips on the service's site.
SceneObject& BuildPerformanceIndicator(PlaybackController& controller, engine::Transform& ui) {
    engine::UiImage& box = widgets::Image("PerformanceIndicator", ui, Box::At({0.5f, 1.0f}, {0.0f, -kMargin}, {520.0f, 96.0f}),
                                          widgets::kPanelColor);
    auto* indicator = box.sceneObject().AddComponent<PerformanceSliderController>();
    indicator->performanceSlider = &widgets::BarSlider(
        "PerformanceSlider", box.transform(), Box::At({0.5f, 1.0f}, {0.0f, -16.0f}, {480.0f, 12.0f}), kGoodColor);
    // The bar displays a measurement, so a drag must not change it.
    indicator->performanceSlider->interactable = false;
    // The slider's fill is what takes the performance colour, so its fillRect has to exist already
    // and carry a UiImage.
    indicator->itemsToColor.emplace_back(indicator->performanceSlider->fillRect->GetComponent<engine::UiImage>());
    indicator->labelPerformanceTooltipLabel = &widgets::Label("Tooltip", box.transform(), Box::Fill(), "", {.fontSize = 18.0f});
    // The bar ends 16 + 12 = 28 below the box's top, so starting the text at 36 keeps it 8 clear
    // of the bar.
    indicator->labelPerformanceTooltipLabel->rectTransform().SetOffsetMax({-12.0f, -36.0f});
    indicator->highPerformanceColor = kGoodColor;
    indicator->mediumPerformanceColor = kFairColor;
    indicator->lowPerformanceColor = kPoorColor;
    engine::Button& tips = *indicator->labelPerformanceTooltipLabel->sceneObject().AddComponent<engine::Button>();
    // The label is itself the surface of the tips button, so it has to receive pointer hits for
    // the click to arrive.
    indicator->labelPerformanceTooltipLabel->raycastTarget = true;
    tips.onClick.Subscribe(controller, [target = &controller] { target->TriggerLink_FAQ_Performance(); });
    return box.sceneObject();
}

}  // namespace

// A call creates a new canvas and transport, overwrites the controller's widget pointers and
// appends to its fade list, so it is meant to run once for a controller. The transport keeps plain
// pointers to the camera and the video player, which therefore have to stay alive as long as it
// uses them.
void BuildStudioInterface(PlaybackController& controller, SceneObject& mainCamera, engine::VideoPlayerComponent& video) {
    SceneObject* canvasObject = SceneObject::Create("StudioCanvas");
    widgets::ScreenCanvas(*canvasObject, 0);
    engine::Transform& ui = canvasObject->transform();

    // The transport draws nothing and lives on its own object outside the canvas. It comes before
    // the regions because the play button, the scrub slider and the camera mode button are wired
    // to it as they are built.
    auto* transport = SceneObject::Create("JumpAnimation")->AddComponent<JumpAnimation>();
    transport->mainCamera = &mainCamera;
    transport->videoPlayer = &video;

    BuildTopButtons(controller, ui);
    // Drawn under the bottom panel, which hides it while it rests below.
    const CameraButtons cameraButtons = BuildCameraButtons(controller, ui);
    BottomPanelReferences& panel = BuildBottomPanel(controller, *transport, ui);
    // The camera buttons were built first for the drawing order, so the panel can get them only
    // now.
    panel.camButtons = cameraButtons.panel;
    panel.buttonAnim = cameraButtons.tour;
    panel.buttonManual = cameraButtons.manual;
    // Controller, transport and panel share this one slider.
    controller.videoSlider = panel.videoSlider;
    // The play button's handler already points to the transport; this is the way back, possible
    // only once the panel exists.
    transport->buttonStateHandler = panel.buttonStateHandler;
    transport->sliders.push_back(panel.videoSlider);
    SceneObject& performanceIndicator = BuildPerformanceIndicator(controller, ui);

    // Bare objects fill these fields and those further down, so the pointers are not null even
    // though nothing is drawn for them.
    controller.bottomPanelDesktop = &Placeholder("BottomPanelDesktop", ui);
    controller.toggleListButton = &Placeholder("ToggleListButton", ui);
    if (!controller.isARScene) BuildScanMetaDataPanel(controller, ui);
    controller.fileBrowserUIContainer = &Placeholder("FileBrowserUIContainer", ui);
    BuildStudioModelMenu(controller, ui);
    controller.button_triggerBackToPlacing = &Placeholder("ButtonTriggerBackToPlacing", ui);
    controller.canvasDemoModelSwap = &Placeholder("CanvasDemoModelSwap", ui);
    controller.panelScanWarnings = &Placeholder("PanelScanWarnings", ui);
    // Both warnings hang under the warnings panel, so hiding the panel hides them without touching
    // their own states.
    controller.scanWarning_multiplePeople = &Placeholder("ScanWarningMultiplePeople", controller.panelScanWarnings->transform());
    controller.scanWarning_estimatedSensorData =
        &Placeholder("ScanWarningEstimatedSensorData", controller.panelScanWarnings->transform());
    controller.buttonToggleVideo = &Placeholder("ButtonToggleVideo", ui);
    controller.buttonToggleAudio = &Placeholder("ButtonToggleAudio", ui);

    // Made after the other regions, so that this opaque image lies over them. It has to be
    // stretched first, since a placeholder comes without a layout of its own.
    SceneObject& cover = Placeholder("FirstFrame", ui);
    cover.GetComponent<engine::RectTransform>()->Stretch();
    cover.AddComponent<engine::UiImage>()->color = {0.08f, 0.08f, 0.09f, 1.0f};
    controller.firstFrame = &cover;
    // A missing setting reads as empty and builds nothing, as does a value such as "true". The
    // panel comes after the cover, so it is drawn above it and can be used while the cover is up.
    if (engine::Settings::GetOr("debug_tools", "") == "1") BuildStudioDeveloperPanel(ui, performanceIndicator);
}

}  // namespace quorrix
