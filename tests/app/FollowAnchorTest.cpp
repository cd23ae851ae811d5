/*
 * Checks FollowAnchor, which slides a panel to a target's position and back, by stepping frames of
 * a fixed length and reading the panel's y. Follow and Restore take their first step inside the
 * call, using the length of the last frame, so the expected positions are one step ahead of the
 * frames run. The last test goes through the conditional restores in a table whose rows share the
 * panel, the fields and the dependency lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/FollowAnchor.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::FollowAnchor;

// A step that divides the default duration exactly: a whole slide takes four.
constexpr double kStep = 0.0625;

// Adds the input field to the given object, or to a new one when on is null. The first form is
// needed to give the panel a field of its own.
engine::InputField* Field(const std::string& text, engine::SceneObject* on = nullptr) {
    auto* field = (on ? on : &engine::NewUiObject("Field").sceneObject())->AddComponent<engine::InputField>();
    field->SetText(text);
    return field;
}

// A panel at y 0 whose second anchor stands at y 100.
class FollowAnchorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Follow moves the panel at once by the last frame's length, so one frame of kStep has to
        // pass before any test calls it.
        testing_support::StepFrames(1, kStep);
        engine::RectTransform& anchorRect = engine::NewUiObject("Anchor");
        anchorRect.anchoredPosition = {0.0f, 100.0f};
        rect = &engine::NewUiObject("Panel");
        panel = rect->sceneObject().AddComponent<FollowAnchor>();
        panel->target = &anchorRect;
    }

    float Y() const { return rect->anchoredPosition.y; }
    // Brings the panel to y 100 at rest, the starting point for testing a restore. Follow's own
    // step leaves three of the four, so six frames are more than enough.
    void SlideToTarget() {
        panel->Follow();
        testing_support::StepFrames(6, kStep);
        ASSERT_FLOAT_EQ(Y(), 100.0f);
        ASSERT_FALSE(panel->IsSliding());
    }

    engine::RectTransform* rect = nullptr;
    FollowAnchor* panel = nullptr;
};

TEST_F(FollowAnchorTest, APanelSlidesToItsAnchorAndBackAlongItsCurveInTheSetTime) {
    panel->Follow();
    // One step of 0.0625 s out of 0.25 s is a quarter of the way, reached before any frame is run.
    EXPECT_FLOAT_EQ(Y(), 25.0f);
    // Two more steps make three of four, so y is 75 and the slide is still under way.
    testing_support::StepFrames(2, kStep);
    EXPECT_FLOAT_EQ(Y(), 75.0f);
    EXPECT_TRUE(panel->IsSliding());
    testing_support::StepFrames(2, kStep);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    EXPECT_FALSE(panel->IsSliding());

    panel->Follow();  // already there: nothing starts
    EXPECT_FALSE(panel->IsSliding());

    panel->Restore();
    // The way back also starts inside the call: a quarter of the distance from 100 leaves 75.
    EXPECT_FLOAT_EQ(Y(), 75.0f);
    testing_support::StepFrames(4, kStep);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // Sliding away and back must not move the remembered start.
    EXPECT_EQ(panel->startPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(FollowAnchorTest, APanelHalfWayHasHalfTheTimeLeft) {
    // Half of the 100 units is already covered, so 0.125 s of the 0.25 s counts as spent. Follow's
    // first step brings that to 0.1875 s, which is y 75.
    rect->anchoredPosition = {0.0f, 50.0f};
    panel->Follow();
    // Half the time was taken as spent, then one step more: three quarters of the way.
    EXPECT_FLOAT_EQ(Y(), 75.0f);
    testing_support::StepFrames(1, kStep);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
}

TEST_F(FollowAnchorTest, TheConditionalRestoresSlideBackOnlyWhenTheirFieldsSaySo) {
    // This field sits on the panel's own object, where the restore looks when it is called with a
    // null field.
    engine::InputField* own = Field("", &rect->sceneObject());
    struct Case {
        const char* name;
        std::function<void()> call;
        bool restores;
    };
    engine::InputField* filled = Field("typed");
    engine::InputField* empty = Field("");
    FollowAnchor* noDependencies = engine::NewUiObject("Other").sceneObject().AddComponent<FollowAnchor>();
    // The rows run in order and leave their dependency lists on the panel, so the row that expects
    // no dependencies has to come before those that set them.
    const std::vector<Case> cases = {
        {"filled field, if filled", [&] { panel->RestoreIfFilled(filled); }, true},
        {"empty field, if filled", [&] { panel->RestoreIfFilled(empty); }, false},
        {"empty field, if null", [&] { panel->RestoreIfNull(empty); }, true},
        {"filled field, if null", [&] { panel->RestoreIfNull(filled); }, false},
        {"own empty field, if null", [&] { panel->RestoreIfNull(nullptr); }, true},
        {"own filled field, if null",
         [&] {
             // The text is emptied again after the call because a later row lists this field among
             // its empty dependencies.
             own->SetText("x");
             panel->RestoreIfNull(nullptr);
             own->SetText("");
         },
         false},
        {"no dependencies", [&] { panel->RestoreIfNullDependencies(nullptr); }, false},
        {"all dependencies empty",
         [&] {
             panel->dependencies = {empty, own};
             panel->RestoreIfNullDependencies(nullptr);
         },
         true},
        {"one dependency filled",
         [&] {
             // One filled field is enough to hold the panel in place, even though the other is
             // empty.
             panel->dependencies = {empty, filled};
             panel->RestoreIfNullDependencies(nullptr);
         },
         false},
        {"a reference without dependencies",
         [&] {
             // The panel's own list would allow a restore, but the reference's empty list is the
             // one that counts, and it refuses.
             panel->dependencies = {empty};
             panel->RestoreIfNullDependencies(noDependencies);
         },
         false},
        {"a reference whose dependencies are empty",
         [&] {
             noDependencies->dependencies = {empty};
             // The reverse of the row before: the panel's own dependency is filled, yet the panel
             // restores because the reference's field is empty.
             panel->dependencies = {filled};
             panel->RestoreIfNullDependencies(noDependencies);
             noDependencies->dependencies.clear();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideToTarget();
        c.call();
        testing_support::StepFrames(6, kStep);
        EXPECT_FLOAT_EQ(Y(), c.restores ? 0.0f : 100.0f);
        // Rows that do not restore leave the panel at y 100, so it is put back by hand and the
        // next row begins with a whole slide.
        rect->anchoredPosition = {0.0f, 0.0f};
    }
}

}  // namespace
