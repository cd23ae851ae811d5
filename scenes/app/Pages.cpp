/*
 * Builds the main part of the app: a sliding page and a tab for each menu screen, and the
 * controller that switches between them. One loop makes page, tab, handler and animator with the
 * same index, which is also the MenuScreens value, so the tables and the enum must keep one order.
 * A tap turns a toggle on, and its event calls the matching Switch method of the
 * NavigationController. The controller stays inactive while it is being filled and is switched on
 * as the last step.
 */
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/BottomBarAnimations.h"
#include "app/NavigationController.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// The names and texts of one page and its tab. They point to string literals, which lets the table
// be constexpr.
struct PageLook {
    const char* object;
    const char* title;
    const char* tab;
    // What the page says while its content is built elsewhere; empty when it has content here.
    const char* placeholder;
};

// In the order of MenuScreens. A new screen needs a row here and a handler in BuildPages; a row
// left out would be filled with null pointers, which Page cannot read.
constexpr std::array<PageLook, menuScreenCount> pageLooks = {{
    {"NewScanPage", "New scan", "New", ""},
    {"ScenesPage", "My scenes", "Scenes", ""},
    {"ExplorePage", "Explore", "Explore", ""},
    {"NotificationsPage", "Notifications", "Inbox", ""},
    {"MyProfilePage", "Profile", "Profile", ""},
}};

// A page: the panel the navigation slides, with its coloured header.
CanvasGroupSlider& Page(engine::Transform& pages, int index) {
    const PageLook& look = pageLooks[static_cast<std::size_t>(index)];
    SceneObject& page = ui::FullPanel(look.object, pages).sceneObject();
    page.AddComponent<engine::CanvasGroup>();
    ui::Header(page.transform(), layout::pageHeader, layout::PageHeaderColour(index), look.title);
    // Tests the first character, so an empty text makes no label. The pointer itself must not be
    // null.
    if (*look.placeholder) ui::Label("Placeholder", page.transform(), layout::pageNote, look.placeholder, 20.0f);
    return *page.AddComponent<CanvasGroupSlider>();
}

// What the loop in BuildPages needs from a tab: the toggle goes to the navigation, the animator to
// the bar.
struct TabParts {
    engine::Toggle* toggle;
    engine::Animator* animator;
};

// A tab is a coloured face, a highlight above it and the text on top, in that order, so that the
// highlight never hides the text.
TabParts Tab(engine::Transform& bar, engine::ToggleGroup& group, int index,
             const std::shared_ptr<engine::AnimatorController>& controller) {
    const layout::UiRect whole{0, 0, layout::tabWidth, layout::navigationBar.height};
    SceneObject& tab = ui::ColouredPanel(std::string(pageLooks[static_cast<std::size_t>(index)].tab) + "Tab", bar,
                                         {layout::Tab(index).x, 0, layout::tabWidth, layout::navigationBar.height},
                                         layout::tabColour)
                           .sceneObject();
    // Holds the highlight and its animator, so switching this one object on or off shows or hides
    // both. It starts off.
    SceneObject& expand = ui::Panel("Expand", tab.transform(), whole).sceneObject();
    // The clip in TabExpandController finds this object by its name, relative to the animator's
    // object, so the name must match the path there.
    ui::ColouredPanel("Highlight", expand.transform(), whole, layout::tabOnColour);
    auto* animator = expand.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    expand.SetActive(false);
    ui::Label("Text", tab.transform(), {0, 24, layout::tabWidth, 40}, pageLooks[static_cast<std::size_t>(index)].tab,
              17.0f)
        .horizontalAlignment = engine::HorizontalAlignment::Center;
    auto* toggle = tab.AddComponent<engine::Toggle>();
    // The group ties the tabs together, so that turning one on turns the others off.
    toggle->SetGroup(&group);
    return {toggle, animator};
}

}  // namespace

// Builds in code an animator controller with one clip. The tabs share the result, while each has
// an animator of its own.
std::shared_ptr<engine::AnimatorController> TabExpandController() {
    auto grow = std::make_shared<engine::AnimationClip>();
    grow->name = "Expand";
    grow->length = 0.25f;
    engine::NodeCurves highlight;
    highlight.path = "Highlight";
    // Only the height changes: a highlight 100 high starts at 10 and reaches 100 after 0.25
    // seconds.
    highlight.scale = {{0.0f, {1.0f, 0.1f, 1.0f}}, {grow->length, {1.0f, 1.0f, 1.0f}}};
    grow->curves.push_back(std::move(highlight));
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerParameter trigger;
    trigger.name = "Expand";
    trigger.type = engine::AnimatorControllerParameterType::Trigger;
    controller->parameters.push_back(trigger);
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    engine::AnimatorState idle, expand;
    idle.name = "Idle";
    expand.name = "Expand";
    expand.motion = grow;
    // The transition below refers to states by their place in this list, where 1 is the expand
    // state, so changing the order changes its target. Its text has to match the name of the
    // trigger.
    layer.states = {idle, expand};
    layer.transitions.push_back({-1, 1, "Expand"});
    controller->layers.push_back(std::move(layer));
    return controller;
}

NavigationController& BuildPages(engine::Transform& frame, QuorrixAPIRouter& router) {
    SceneObject& mainCanvas = ui::FullPanel("MainCanvas", frame).sceneObject();
    engine::Transform& pages = ui::FullPanel("Pages", mainCanvas.transform()).transform();
    SceneObject* navigationObject = SceneObject::Create("NavigationController");
    // Switched off before the component is added, so the controller does not start up with its
    // pages still missing.
    navigationObject->SetActive(false);
    auto* navigation = navigationObject->AddComponent<NavigationController>();

    SceneObject& bar =
        ui::ColouredPanel("NavigationBar", mainCanvas.transform(), layout::navigationBar, layout::tabColour)
            .sceneObject();
    auto* group = bar.AddComponent<engine::ToggleGroup>();
    using Handler = void (NavigationController::*)(bool);
    // Indexed like pageLooks: the handler at 3 opens notifications, just as the look at 3
    // describes them.
    constexpr std::array<Handler, menuScreenCount> handlers = {
        &NavigationController::SwitchToNewScan, &NavigationController::SwitchToMyUploads,
        &NavigationController::SwitchToExplore, &NavigationController::SwitchToNotifications,
        &NavigationController::SwitchToMyProfile};
    auto* animations = bar.AddComponent<BottomBarAnimations>();
    const std::shared_ptr<engine::AnimatorController> tabController = TabExpandController();
    for (int index = 0; index < menuScreenCount; ++index) {
        CanvasGroupSlider& slider = Page(pages, index);
        const TabParts tab = Tab(bar.transform(), *group, index, tabController);
        // The handler also runs with false when a tab is turned off, so the Switch methods are
        // told of both changes.
        tab.toggle->onValueChanged.Subscribe(
            *navigation, [navigation, handler = handlers[static_cast<std::size_t>(index)]](bool isOn) {
                (navigation->*handler)(isOn);
            });
        navigation->mainScreens.push_back({&slider, tab.toggle});
        animations->barAnimator.push_back(tab.animator);
    }
    // The page contents are built only after the loop, when the pages exist.
    BuildNewScanPage(navigation->mainScreens[0].slider->sceneObject().transform(), *navigation, router);
    const ProfilePanels profile =
        BuildProfilePage(navigation->mainScreens[static_cast<std::size_t>(MenuScreens::MyProfile)]
                             .slider->sceneObject()
                             .transform(),
                         router);
    navigation->animatedScreens = {profile.settings, profile.about};

    // The explore page is the first one shown.
    const ScreenPage& explore = navigation->mainScreens[static_cast<std::size_t>(MenuScreens::Explore)];
    // Set without notice, since the event would call SwitchToExplore on a controller that is only
    // half filled.
    explore.toggle->SetIsOnWithoutNotify(true);
    // As no event was sent, the highlight of the first tab has to be shown by hand.
    animations->barAnimator[static_cast<std::size_t>(MenuScreens::Explore)]->sceneObject().SetActive(true);
    for (const ScreenPage& page : navigation->mainScreens)
        if (page.slider != explore.slider) page.slider->sceneObject().SetActive(false);
    navigation->activePage = explore.slider;
    navigation->mainCanvas = &mainCanvas;
    navigation->navigationBar = &bar;
    navigation->BGSafeArea =
        &ui::ColouredPanel("BGSafeArea", mainCanvas.transform(), layout::safeArea, layout::safeAreaColour).sceneObject();
    // The canvas is handed back hidden, and the controller holds it as mainCanvas. The controller
    // itself is switched on next, now that its fields are set.
    mainCanvas.SetActive(false);
    navigationObject->SetActive(true);
    return *navigation;
}

}  // namespace quorrix
