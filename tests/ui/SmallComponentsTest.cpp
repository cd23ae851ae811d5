/*
 * Checks small UI components one at a time, each on objects the test builds itself. A test adds
 * the component, sets its fields, then calls it directly or sends input through the canvas, and
 * reads the effect from the scene, the screen state or a list filled by subscribers. Where a
 * component acts on the next frame, the test looks both before and after stepping, so the moment
 * of the effect is checked as well as the effect. Several tests hide and show an object again,
 * because the component has to repeat its work at each enable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/os/SystemBars.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/support/PanelTestCanvas.h"
#include "ui/AndroidSafeAreaDebug.h"
#include "ui/DebugConsole.h"
#include "ui/EnableRenderer.h"
#include "ui/Handle.h"
#include "ui/HideCursor.h"
#include "ui/HideWhenInput.h"
#include "ui/PersistentToggleListener.h"
#include "ui/PlayAnimationOnEnable.h"
#include "ui/ScaleUpOnHover.h"
#include "ui/TextMeshProLinkAction.h"
#include "ui/ToggleGameObject.h"
#include "ui/ToggleGroupListener.h"
#include "ui/ToggleTransitionGOToggle.h"
#include "ui/UIEventsListener.h"
#include "ui/UISelectableEvents.h"

namespace {

using testing_support::StepFrames;

// Adds builders for toggles and a key press to the panel canvas shared with other tests.
class SmallComponentsTest : public core_test::PanelTestCanvas {
protected:
    // The toggle gets an image on the same object and a fixed size of 60 by 30; the caller chooses
    // the parent and the place.
    engine::Toggle& NewToggle(const std::string& name, engine::Transform& parent, glm::vec2 at) {
        engine::RectTransform& rect = Element(name, at, {60.0f, 30.0f}, &parent);
        rect.sceneObject().AddComponent<engine::UiImage>();
        return *rect.sceneObject().AddComponent<engine::Toggle>();
    }

    // Three toggles in one group on a row that carries the listener.
    quorrix::ToggleGroupListener* GroupOfThree(std::vector<engine::Toggle*>& toggles) {
        engine::RectTransform& row = Element("Row", {0.0f, 0.0f}, {300.0f, 40.0f});
        auto* group = row.sceneObject().AddComponent<engine::ToggleGroup>();
        // Placed at 0, 70 and 140, so the toggles of width 60 stand 10 apart and do not overlap.
        for (int i = 0; i < 3; ++i) {
            toggles.push_back(&NewToggle("Toggle" + std::to_string(i), row.transform(), {i * 70.0f, 0.0f}));
            toggles.back()->SetGroup(group);
        }
        // Added last, when the group already holds its three toggles. The actions are still empty
        // and are for the test to fill.
        return row.sceneObject().AddComponent<quorrix::ToggleGroupListener>();
    }

    // Takes two frames, one with the key down and one with it up. The release has a frame of its
    // own, so a later press of the same key counts as a new one.
    static void PressKey(engine::KeyCode key) {
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedKey(key, true);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedKey(key, false);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
    }
};

TEST_F(SmallComponentsTest, HideWhenInputShowsItsLabelOnlyForAnEmptyInput) {
    engine::RectTransform& hint = Element("Hint", {0.0f, 0.0f}, {100.0f, 20.0f});
    hint.sceneObject().AddComponent<engine::Text>();
    auto* hide = hint.sceneObject().AddComponent<quorrix::HideWhenInput>();
    // The empty text comes second, when the first row has already hidden the label: the component
    // must be able to show its own inactive object again.
    for (const auto& [input, shown] : std::vector<std::pair<std::string, bool>>{{"x", false}, {"", true}, {"two words", false}}) {
        hide->SetVisibility(input);
        EXPECT_EQ(hint.sceneObject().activeSelf(), shown) << '"' << input << '"';
    }
}

TEST_F(SmallComponentsTest, ToggleGameObjectTwiceLeavesTheObjectAsItWas) {
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    auto* toggle = engine::SceneObject::Create("Button")->AddComponent<quorrix::ToggleGameObject>();
    toggle->objectToToggle = panel;
    // The panel is active when created, so the first call hides it and the second brings it back.
    toggle->Toggle();
    EXPECT_FALSE(panel->activeSelf());
    toggle->Toggle();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SmallComponentsTest, HandleRecentresOneFrameAfterEveryEnable) {
    engine::RectTransform& rect = Element("Handle", {40.0f, -25.0f}, {10.0f, 10.0f});
    rect.sceneObject().AddComponent<quorrix::Handle>();
    // Adding the component enables it, yet the position must still be the old one until a frame
    // has run.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(40.0f, -25.0f)) << "not in the frame of the enable";
    StepFrames(1);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f));
    rect.sceneObject().SetActive(false);
    // Moved while hidden, so that the second recentring has something to undo and cannot pass on
    // the result of the first.
    rect.anchoredPosition = {12.0f, 7.0f};
    rect.sceneObject().SetActive(true);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(12.0f, 7.0f));
    StepFrames(1);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f));
}

TEST_F(SmallComponentsTest, EnableRendererUndoesAScaleChangeAndASwitchOffInTheNextFrame) {
    engine::SceneObject* prop = engine::SceneObject::Create("Prop");
    auto* renderer = prop->AddComponent<engine::MeshRenderer>();
    auto* keeper = engine::SceneObject::Create("Keeper")->AddComponent<quorrix::EnableRenderer>();
    keeper->targetRenderer = renderer;
    // Gives the keeper a frame with the renderer untouched, before anything is changed.
    StepFrames(1);
    renderer->SetEnabled(false);
    // Different factors on the three axes show that the whole scale goes back to 1, not just one
    // part of it.
    prop->transform().SetLocalScale({2.0f, 0.5f, 3.0f});
    StepFrames(1);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(prop->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(SmallComponentsTest, PlayAnimationOnEnablePlaysItsClipFromTheStartAtEachShow) {
    engine::SceneObject* object = engine::SceneObject::Create("Animated");
    auto* animation = object->AddComponent<engine::Animation>();
    // Switched off so that the animation cannot start by itself: if it plays, the tested component
    // started it.
    animation->playAutomatically = false;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 2.0f;
    animation->AddClip(clip, "Pop");
    // Added after the clip, because it starts playing as soon as it is enabled; the check below
    // runs without a frame between.
    object->AddComponent<quorrix::PlayAnimationOnEnable>();
    EXPECT_TRUE(animation->isPlaying());
    StepFrames(30);
    // The clip must have moved on clearly, or the return to 0 after the next show would prove
    // nothing.
    EXPECT_GT(animation->GetState("Pop")->time, 0.4f);
    object->SetActive(false);
    // No frame runs between hiding, showing and the checks, so the time must be exactly 0 and not
    // just small.
    object->SetActive(true);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->GetState("Pop")->time, 0.0f);
}

TEST_F(SmallComponentsTest, HideCursorHidesAndLocksTheCursorWhenItsSceneStarts) {
    engine::SceneObject::Create("Kiosk")->AddComponent<quorrix::HideCursor>();
    // Adding the component must not touch the cursor yet; the change belongs to the first frame.
    EXPECT_TRUE(engine::Screen::cursorVisible()) << "not before the scene's first frame";
    StepFrames(1);
    EXPECT_FALSE(engine::Screen::cursorVisible());
    EXPECT_TRUE(engine::Screen::cursorLocked());
}

TEST_F(SmallComponentsTest, ScaleUpOnHoverOvershootsThenSettlesAndScalesBackDown) {
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    auto* scale = engine::SceneObject::Create("Scaler")->AddComponent<quorrix::ScaleUpOnHover>();
    // The scaled object is a different one from the object that carries the component.
    scale->targetGO = target;
    scale->scaledUpScale = 1.5f;
    scale->ScaleUp();
    EXPECT_FLOAT_EQ(scale->targetScale, 1.5f);
    float largest = 0.0f;
    // Steps one frame at a time and keeps the largest scale seen, as the overshoot lies between
    // the start and the end and would be missed by a look at the end alone.
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        largest = std::max(largest, target->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.5f) << "the back-out ease overshoots";
    // Once settled the scale must be the target itself, without a rest of the overshoot.
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(target->transform().localScale().z, 1.5f);
    scale->ScaleUp();
    StepFrames(10);
    // Called 10 frames into a new upward tween. If that one went on running, it would pull the
    // scale back towards 1.5 and the last check would fail.
    scale->ScaleDown();
    StepFrames(40);
    EXPECT_FLOAT_EQ(target->transform().localScale().y, 1.0f) << "the earlier tween was cancelled";
}

TEST_F(SmallComponentsTest, ToggleGroupListenerRunsTheActionOfTheToggleSwitchedOn) {
    std::vector<engine::Toggle*> toggles;
    quorrix::ToggleGroupListener* listener = GroupOfThree(toggles);
    // One action for each toggle, matched by index: action 2 belongs to toggles[2].
    listener->toggleActions.resize(3);
    std::vector<int> fired;
    // The index is captured by value, since the loop variable is gone by the time the action runs.
    for (int i = 0; i < 3; ++i) listener->toggleActions[i].Subscribe([&fired, i] { fired.push_back(i); });
    toggles[2]->SetIsOn(true);
    // Switching on another toggle of the group may switch the former one off; that change must not
    // add an entry to the list.
    toggles[1]->SetIsOn(true);
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(fired, (std::vector<int>{2, 1})) << "changes to off are ignored";
}

TEST_F(SmallComponentsTest, ToggleGroupListenerWithTooFewActionsWarnsWithTheCountsAndFiresNothing) {
    std::vector<engine::Toggle*> toggles;
    quorrix::ToggleGroupListener* listener = GroupOfThree(toggles);
    // The default level is checked before it is replaced, so a change of the default is noticed
    // here.
    EXPECT_EQ(listener->debugLevel, quorrix::DebugLevel::DevelopmentBuild);
    listener->debugLevel = quorrix::DebugLevel::All;
    // Two actions for three toggles: the mismatch the listener has to report.
    listener->toggleActions.resize(2);
    int fired = 0;
    for (auto& action : listener->toggleActions) action.Subscribe([&fired] { ++fired; });
    // This toggle does have an action at its own index, 0. It must stay silent all the same,
    // because a wrong count stops the whole list and not just the toggles beyond its end.
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(Logged("Not enough Toggle Action Events defined (2) for the amount of Toggles on Toggle Group (3)"));
}

TEST_F(SmallComponentsTest, PersistentToggleListenerRepeatsTheStateWhenShownAgain) {
    engine::RectTransform& face = Element("Switch", {0.0f, 0.0f}, {60.0f, 30.0f});
    face.sceneObject().AddComponent<engine::UiImage>();
    auto* toggle = face.sceneObject().AddComponent<engine::Toggle>();
    auto* animator = face.sceneObject().AddComponent<engine::Animator>();
    auto* listener = face.sceneObject().AddComponent<quorrix::PersistentToggleListener>();
    // The subscriptions come after the component was added, so whatever it raised on its first
    // enable is not in the list.
    std::vector<std::string> heard;
    listener->onToggleOn.Subscribe([&heard] { heard.push_back("on"); });
    listener->onToggleOff.Subscribe([&heard] { heard.push_back("off"); });
    // The first "on" comes from this change. The second comes from hiding and showing the object,
    // with the toggle's state left as it was.
    toggle->SetIsOn(true);
    EXPECT_TRUE(animator->GetBool("isPressed"));
    face.sceneObject().SetActive(false);
    face.sceneObject().SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"on", "on"}));
    // The trigger is read through GetBool, so it must still be set at this point; no frame has run
    // since the object was shown.
    EXPECT_TRUE(animator->GetBool("Highlighted")) << "a trigger while on";
    toggle->SetIsOn(false);
    EXPECT_FALSE(animator->GetBool("isPressed"));
    // Only the last entry is compared, as the two earlier ones were checked above.
    EXPECT_EQ(heard.back(), "off");
}

TEST_F(SmallComponentsTest, ToggleTransitionShowsTheFaceOfTheStateAndDimsOnHover) {
    engine::Toggle& toggle = NewToggle("Switch", canvas->transform(), {0.0f, 0.0f});
    engine::SceneObject* on = engine::SceneObject::Create("On");
    engine::SceneObject* off = engine::SceneObject::Create("Off");
    engine::SceneObject* hover = engine::SceneObject::Create("Hover");
    auto* look = toggle.sceneObject().AddComponent<quorrix::ToggleTransitionGOToggle>();
    // The fields can be set only after the component exists, so a frame is stepped before the
    // toggle is used.
    look->onObject = on;
    look->offObject = off;
    look->onHoverCanvasGroup = hover->AddComponent<engine::CanvasGroup>();
    StepFrames(1);
    // Both faces are checked after each change: one must show and the other hide, so they are
    // never both visible.
    toggle.SetIsOn(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    toggle.SetIsOn(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    engine::PointerEventData e;
    // The handlers are called directly with an empty event, so the test needs no pointer position.
    // The alpha has to change at once, to 0.5 and back to 0, without a frame between.
    look->OnPointerEnter(e);
    EXPECT_FLOAT_EQ(look->onHoverCanvasGroup->alpha, 0.5f);
    look->OnPointerExit(e);
    EXPECT_FLOAT_EQ(look->onHoverCanvasGroup->alpha, 0.0f);
}

TEST_F(SmallComponentsTest, UIEventsListenerPassesOnAPressAndARelease) {
    engine::RectTransform& area = Element("Area", {0.0f, 0.0f}, {100.0f, 100.0f});
    area.sceneObject().AddComponent<engine::UiImage>();
    auto* listener = area.sceneObject().AddComponent<quorrix::UIEventsListener>();
    std::vector<std::string> heard;
    listener->onPointerDown.Subscribe([&heard] { heard.push_back("down"); });
    listener->onPointerUp.Subscribe([&heard] { heard.push_back("up"); });
    // The press goes through the canvas at a screen point that has to lie on the area, which is
    // 100 by 100. One click must give one "down" and then one "up", in that order.
    Click({400.0f, 300.0f});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(SmallComponentsTest, UISelectableEventsPollsTabAndSubmitOnlyWhileSelected) {
    engine::RectTransform& field = Element("Field", {0.0f, 0.0f}, {100.0f, 30.0f});
    field.sceneObject().AddComponent<engine::UiImage>();
    auto* keys = field.sceneObject().AddComponent<quorrix::UISelectableEvents>();
    // Separate counters, so that a key reaching the wrong event would be seen.
    int tabs = 0;
    int submits = 0;
    keys->onTab.Subscribe([&tabs] { ++tabs; });
    keys->onSubmit.Subscribe([&submits] { ++submits; });
    // The same key is pressed before and after the selection, so the selection is the only
    // difference between the two results.
    PressKey(engine::KeyCode::Tab);
    EXPECT_EQ(tabs, 0) << "not selected yet";
    // Selected directly through the event system and not by a click, which keeps pointer input out
    // of the test.
    engine::EventSystem::current()->SetSelectedGameObject(&field.sceneObject());
    PressKey(engine::KeyCode::Tab);
    PressKey(engine::KeyCode::Return);
    // One press must count once although it spans two frames, the second of them the release.
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(submits, 1);
    engine::EventSystem::current()->SetSelectedGameObject(nullptr);
    // The count stays at 1 from the earlier press, so a component that went on polling would raise
    // it to 2.
    PressKey(engine::KeyCode::Return);
    EXPECT_EQ(submits, 1) << "deselecting stops the polling";
}

TEST_F(SmallComponentsTest, TextMeshProLinkActionRaisesTheIdOfTheLinkUnderThePress) {
    engine::RectTransform& rect = Element("Label", {0.0f, 0.0f}, {400.0f, 50.0f});
    auto* text = rect.sceneObject().AddComponent<engine::Text>();
    text->fontSize = 24;
    // The visible words are "see the page here". The first "p" among them is in "page" and so
    // inside the link, and the first glyph of all is plain text.
    text->text = "see <link=\"https://example.org/help\">the page</link> here";
    auto* action = rect.sceneObject().AddComponent<quorrix::TextMeshProLinkAction>();
    std::vector<std::string> clicked;
    action->onClick.Subscribe([&clicked](const std::string& id) { clicked.push_back(id); });
    const auto& glyphs = text->Layout().glyphs;
    // Finds the link by a letter and not by a fixed position, so the test holds if font metrics
    // change. Changed wording must keep the first "p" inside the link.
    const auto inLink = std::find_if(glyphs.begin(), glyphs.end(), [](const engine::PlacedGlyph& g) { return g.codepoint == U'p'; });
    // Stops the test here, because the next lines use the glyph found.
    ASSERT_NE(inLink, glyphs.end());
    // A glyph's cell is in the label's own space and has to be turned into a screen position
    // before it can be clicked.
    const glm::vec2 onLink = glm::vec2(rect.LocalToScreen() * glm::vec3(inLink->cell.center(), 1.0f));
    const glm::vec2 onPlain = glm::vec2(rect.LocalToScreen() * glm::vec3(glyphs.front().cell.center(), 1.0f));
    // The plain text is pressed first, while the list is still empty, so an id raised for the
    // wrong place cannot be taken for the right one.
    Click(onPlain);
    EXPECT_TRUE(clicked.empty());
    Click(onLink);
    EXPECT_EQ(clicked, std::vector<std::string>{"https://example.org/help"});
}

TEST_F(SmallComponentsTest, DebugConsoleHidesUnlessShownInBuildsAndIsFoundWhileHidden) {
    engine::RectTransform& line = Element("Console", {0.0f, 0.0f}, {400.0f, 30.0f});
    auto* label = line.sceneObject().AddComponent<engine::Text>();
    auto* console = line.sceneObject().AddComponent<quorrix::DebugConsole>();
    console->outputTF = label;
    StepFrames(1);
    // showInBuilds is left at its default here, and the console hides itself within its first
    // frame.
    EXPECT_FALSE(line.sceneObject().activeSelf());
    // The hidden console must still be found, or callers could not log to it.
    EXPECT_EQ(quorrix::DebugConsole::instance(), console);
    console->Log("first");
    console->Log("second");
    // A new message replaces the last one; the label does not collect them.
    EXPECT_EQ(label->text, "second");

    engine::RectTransform& shown = Element("Shown", {0.0f, 40.0f}, {400.0f, 30.0f});
    auto* kept = shown.sceneObject().AddComponent<quorrix::DebugConsole>();
    // Set before the first frame, since that is when the console decides whether to hide.
    kept->showInBuilds = true;
    StepFrames(1);
    EXPECT_TRUE(shown.sceneObject().activeSelf());
}

TEST_F(SmallComponentsTest, AndroidSafeAreaDebugSetsEachBarState) {
    using engine::SystemBarState;
    using Operation = void (quorrix::AndroidSafeAreaDebug::*)();
    // One row: the method to call, and the state both bars should have after it.
    struct Case {
        Operation operation;
        SystemBarState status;
        SystemBarState navigation;
    };
    // The rows share the bars' state and build on each other, so their order matters. The first
    // four change the status bar and leave the navigation bar Hidden, as set before the loop.
    // StatusBarVisible makes both visible, and the navigation rows after it rely on the status bar
    // staying Visible.
    const Case cases[] = {
        {&quorrix::AndroidSafeAreaDebug::StatusBarHidden, SystemBarState::Hidden, SystemBarState::Hidden},
        {&quorrix::AndroidSafeAreaDebug::StatusBarUnknown, SystemBarState::Unknown, SystemBarState::Hidden},
        {&quorrix::AndroidSafeAreaDebug::StatusBarTranslucentOverContent, SystemBarState::TranslucentOverContent, SystemBarState::Hidden},
        {&quorrix::AndroidSafeAreaDebug::StatusBarTVisibleOverContent, SystemBarState::VisibleOverContent, SystemBarState::Hidden},
        {&quorrix::AndroidSafeAreaDebug::StatusBarVisible, SystemBarState::Visible, SystemBarState::Visible},
        {&quorrix::AndroidSafeAreaDebug::NavBarHidden, SystemBarState::Visible, SystemBarState::Hidden},
        {&quorrix::AndroidSafeAreaDebug::NavBarUnknown, SystemBarState::Visible, SystemBarState::Unknown},
        {&quorrix::AndroidSafeAreaDebug::NavBarTranslucentOverContent, SystemBarState::Visible, SystemBarState::TranslucentOverContent},
        {&quorrix::AndroidSafeAreaDebug::NavBarTVisibleOverContent, SystemBarState::Visible, SystemBarState::VisibleOverContent},
        {&quorrix::AndroidSafeAreaDebug::NavBarVisible, SystemBarState::Visible, SystemBarState::Visible},
    };
    // Gives the first rows a known navigation state, whatever an earlier test left behind.
    engine::SystemBars::SetNavigationBarState(SystemBarState::Hidden);
    auto* debug = engine::SceneObject::Create("SafeArea")->AddComponent<quorrix::AndroidSafeAreaDebug>();
    int index = 0;
    for (const Case& c : cases) {
        (debug->*c.operation)();
        // The index in the message tells which row failed, as the rows have no names.
        EXPECT_EQ(engine::SystemBars::statusBarState(), c.status) << "case " << index;
        EXPECT_EQ(engine::SystemBars::navigationBarState(), c.navigation) << "case " << index;
        ++index;
    }
    // Fixes the numbers behind these two states, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(SystemBarState::VisibleOverContent), 2);
    EXPECT_EQ(static_cast<int>(SystemBarState::TranslucentOverContent), 3);
}

}  // namespace
