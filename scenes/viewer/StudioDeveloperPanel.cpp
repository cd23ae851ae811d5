/*
 * Builds the studio's developer tools: a one-line console on the screen, and a panel opened by a
 * button, with a frame-rate switch, a row of switches for either system bar and a button that logs
 * the loaded scenes. A bar switch runs its action on the safe-area component and then reports the
 * bars' states to the log and the console. The rows are set to the bars' current state before
 * their actions are connected, so choosing the starting switch runs none of them.
 */
#include "scenes/viewer/StudioDeveloperPanel.h"

#include <array>
#include <string>
#include <vector>

#include "common/DebugExtensions.h"
#include "engine/core/Log.h"
#include "engine/os/SystemBars.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/Widgets.h"
#include "ui/AndroidSafeAreaDebug.h"
#include "ui/DebugConsole.h"
#include "ui/PersistentToggleListener.h"
#include "ui/ToggleGameObject.h"
#include "ui/ToggleGroupListener.h"
#include "ui/ToggleTransitionGOToggle.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using engine::SystemBarState;
using widgets::Box;

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kToggleSize{76.0f, 36.0f};
// Five switches at a step of 80, plus 6 units at either side: 5 * 80 + 12 = 412. The last switch
// ends at 4 * 80 + 76 = 396 in a row of 400. The five has to match the size of the choices array
// in BarRow.
constexpr float kPanelWidth = 5.0f * (kToggleSize.x + 4.0f) + 12.0f;

const char* StateName(SystemBarState state) {
    // There is no default case, so a compiler can point out a state that is added to the enum but
    // not here. A value outside the enum falls through to the question mark.
    switch (state) {
        case SystemBarState::Unknown: return "Unknown";
        case SystemBarState::Visible: return "Visible";
        case SystemBarState::VisibleOverContent: return "VisibleOverContent";
        case SystemBarState::TranslucentOverContent: return "TranslucentOverContent";
        case SystemBarState::Hidden: return "Hidden";
    }
    return "?";
}

// Says in the console and the log what the bars are now.
void ReportBars() {
    const std::string line = std::string("System bars: status ") + StateName(engine::SystemBars::statusBarState()) +
                             ", navigation " + StateName(engine::SystemBars::navigationBarState());
    engine::Log::Info(line);
    // The log gets the line whether or not there is a console to show it.
    if (DebugConsole* console = DebugConsole::instance()) console->Log(line);
}

// A switch drawn as its off face, its on face and a hover layer over both.
engine::Toggle& Switch(const std::string& name, engine::Transform& parent, const Box& box, const std::string& caption) {
    SceneObject& face = widgets::Image(name, parent, box, glm::vec4(0.0f)).sceneObject();
    auto* toggle = face.AddComponent<engine::Toggle>();
    auto* look = face.AddComponent<ToggleTransitionGOToggle>();
    look->m_Toggle = toggle;
    look->offObject = &widgets::Image("Off", face.transform(), Box::Fill(), widgets::kQuietColor).sceneObject();
    look->onObject = &widgets::Image("On", face.transform(), Box::Fill(), widgets::kAccentColor).sceneObject();
    SceneObject& hover = widgets::Image("Hover", face.transform(), Box::Fill(), {1.0f, 1.0f, 1.0f, 0.35f}).sceneObject();
    look->onHoverCanvasGroup = hover.AddComponent<engine::CanvasGroup>();
    // The hover layer covers both faces, so it starts invisible and lets the pointer through to
    // the toggle beneath it.
    look->onHoverCanvasGroup->alpha = 0.0f;
    look->onHoverCanvasGroup->blocksRaycasts = false;
    widgets::Label("Label", face.transform(), Box::Fill(2.0f), caption, {.fontSize = 14.0f});
    // Called by hand once the parts are set, since the toggle has not yet changed and so nothing
    // has chosen between the two faces.
    look->ToggleValueChanged();
    return *toggle;
}

using BarAction = void (AndroidSafeAreaDebug::*)();
struct BarChoice {
    const char* caption;
    BarAction action;
    SystemBarState state;
};

// One row of switches, one per state of a bar, the current state's switch on.
void BarRow(const char* name, engine::Transform& panel, float y, const std::array<BarChoice, 5>& choices,
            AndroidSafeAreaDebug& safeArea, SystemBarState current) {
    SceneObject& row = widgets::Element(name, panel, Box::At(kTopLeft, {6.0f, y}, {kPanelWidth - 12.0f, kToggleSize.y})).sceneObject();
    auto* group = row.AddComponent<engine::ToggleGroup>();
    float x = 0.0f;
    for (const BarChoice& choice : choices) {
        engine::Toggle& toggle = Switch(choice.caption, row.transform(), Box::At(kTopLeft, {x, 0.0f}, kToggleSize), choice.caption);
        // Set silently, and before the toggle joins the group. As no change is announced, the look
        // has to be refreshed by hand below. If no choice equals the current state, no switch is
        // set on here.
        toggle.SetIsOnWithoutNotify(choice.state == current);
        toggle.SetGroup(group);
        toggle.GetComponent<ToggleTransitionGOToggle>()->ToggleValueChanged();
        x += kToggleSize.x + 4.0f;
    }
    auto* listener = row.AddComponent<ToggleGroupListener>();
    listener->toggleActions.resize(choices.size());
    // Entry i takes the action of choices[i], the order in which the switches were made. The
    // action is copied into the lambda because choices refers to a temporary of the caller that is
    // gone after the call.
    for (std::size_t i = 0; i < choices.size(); ++i)
        listener->toggleActions[i].Subscribe(safeArea, [target = &safeArea, action = choices[i].action] {
            (target->*action)();
            // Comes after the action, so that the line shows what the bars became rather than what
            // they were.
            ReportBars();
        });
}

}  // namespace

void BuildStudioDeveloperPanel(engine::Transform& ui, SceneObject& performanceIndicator) {
    engine::Text& line = widgets::Label("DebugConsole", ui, Box::At({0.5f, 1.0f}, {0.0f, -124.0f}, {900.0f, 28.0f}), "",
                                        {.fontSize = 18.0f});
    auto* console = line.sceneObject().AddComponent<DebugConsole>();
    console->outputTF = &line;
    console->showInBuilds = true;

    // The contents are placed by hand: frame rate from -6 to -42, status row -70 to -106,
    // navigation row -134 to -170 and the log button -182 to -222, which leaves 10 of the 232
    // units. A further row needs a taller panel.
    engine::UiImage& panel = widgets::Image("DeveloperPanel", ui, Box::At(kTopLeft, {20.0f, -140.0f}, {kPanelWidth, 232.0f}),
                                            widgets::kPanelColor);
    engine::Button& open = widgets::TextButton("ButtonDeveloperPanel", ui, Box::At(kTopLeft, {20.0f, -88.0f}, {72.0f, 44.0f}), "Dev",
                                               widgets::kQuietColor);
    auto* shown = open.sceneObject().AddComponent<ToggleGameObject>();
    shown->objectToToggle = &panel.sceneObject();
    open.onClick.Subscribe(*shown, [shown] { shown->Toggle(); });
    engine::Transform& body = panel.transform();

    engine::Toggle& frameRate = Switch("ToggleFrameRate", body, Box::At(kTopLeft, {6.0f, -6.0f}, {kPanelWidth - 12.0f, 36.0f}),
                                       "Frame rate");
    auto* indicator = frameRate.sceneObject().AddComponent<PersistentToggleListener>();
    // The two subscriptions below name no owner, so they hold a Ref and test it: the indicator may
    // be gone when the switch is used.
    engine::Ref<SceneObject> target = &performanceIndicator;
    indicator->onToggleOn.Subscribe([target] {
        if (target) target->SetActive(true);
    });
    indicator->onToggleOff.Subscribe([target] {
        if (target) target->SetActive(false);
    });

    auto* safeArea = panel.sceneObject().AddComponent<AndroidSafeAreaDebug>();
    widgets::Label("StatusBarCaption", body, Box::At(kTopLeft, {6.0f, -46.0f}, {kPanelWidth - 12.0f, 22.0f}), "Status bar",
                   {.fontSize = 16.0f, .horizontal = engine::HorizontalAlignment::Left});
    BarRow("StatusBarStates", body, -70.0f,
           {{{"Hidden", &AndroidSafeAreaDebug::StatusBarHidden, SystemBarState::Hidden},
             {"Unknown", &AndroidSafeAreaDebug::StatusBarUnknown, SystemBarState::Unknown},
             {"Visible", &AndroidSafeAreaDebug::StatusBarVisible, SystemBarState::Visible},
             {"Transl.", &AndroidSafeAreaDebug::StatusBarTranslucentOverContent, SystemBarState::TranslucentOverContent},
             {"Over", &AndroidSafeAreaDebug::StatusBarTVisibleOverContent, SystemBarState::VisibleOverContent}}},
           *safeArea, engine::SystemBars::statusBarState());
    widgets::Label("NavBarCaption", body, Box::At(kTopLeft, {6.0f, -110.0f}, {kPanelWidth - 12.0f, 22.0f}), "Navigation bar",
                   {.fontSize = 16.0f, .horizontal = engine::HorizontalAlignment::Left});
    BarRow("NavBarStates", body, -134.0f,
           {{{"Hidden", &AndroidSafeAreaDebug::NavBarHidden, SystemBarState::Hidden},
             {"Unknown", &AndroidSafeAreaDebug::NavBarUnknown, SystemBarState::Unknown},
             {"Visible", &AndroidSafeAreaDebug::NavBarVisible, SystemBarState::Visible},
             {"Transl.", &AndroidSafeAreaDebug::NavBarTranslucentOverContent, SystemBarState::TranslucentOverContent},
             {"Over", &AndroidSafeAreaDebug::NavBarTVisibleOverContent, SystemBarState::VisibleOverContent}}},
           *safeArea, engine::SystemBars::navigationBarState());

    engine::Button& dump = widgets::TextButton("ButtonLogScenes", body, Box::At(kTopLeft, {6.0f, -182.0f}, {kPanelWidth - 12.0f, 40.0f}),
                                               "Log loaded scenes", widgets::kQuietColor);
    dump.onClick.Subscribe(*console, [console] {
        std::vector<std::string> names;
        // Gathered at the click, so the list is that of the scenes loaded then; the console line
        // gives just their number.
        for (const engine::Scene* scene : engine::SceneManager::LoadedScenes()) names.push_back(scene->name());
        DebugExtensions::LogCollection(names);
        console->Log("Logged " + std::to_string(names.size()) + " loaded scenes");
    });
    // Hidden once the wiring is finished. The Dev button is not a child of the panel, so it stays
    // usable and can bring the panel back.
    panel.sceneObject().SetActive(false);
}

}  // namespace quorrix
