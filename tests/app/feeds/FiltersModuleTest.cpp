/*
 * Checks how the feed's filter panel turns its toggles into values: the fixture builds a fresh
 * panel for each test, and the tests switch toggles by index and read the answers through the
 * getters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/feeds/FiltersModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::FiltersModule;

class FiltersModuleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& panel = engine::NewUiObject("Filters").sceneObject();
        filters_ = panel.AddComponent<FiltersModule>();
        const auto toggle = [&panel] {
            return engine::NewUiObject("Toggle", &panel.transform()).sceneObject().AddComponent<engine::Toggle>();
        };
        filters_->quorrixSelected = toggle();
        filters_->favorites = toggle();
        // Four are made although three can be chosen, so the first test can switch on index 3 and
        // still expect the getter to throw.
        for (int i = 0; i < 4; ++i) filters_->popularityFilters.push_back(toggle());
        for (int i = 0; i < 3; ++i) filters_->timeFilters.push_back(toggle());
    }
    FiltersModule* filters_ = nullptr;
};

TEST_F(FiltersModuleTest, TheFirstToggleOnAmongTheFirstThreeGivesTheValue) {
    EXPECT_THROW(filters_->GetPopularityFilter(), std::runtime_error);
    EXPECT_THROW(filters_->GetTimeFilter(), std::runtime_error);
    filters_->popularityFilters[3]->SetIsOn(true);
    EXPECT_THROW(filters_->GetPopularityFilter(), std::runtime_error) << "a fourth toggle is never chosen";
    filters_->popularityFilters[1]->SetIsOn(true);
    EXPECT_EQ(filters_->GetPopularityFilter(), "viewed");
    // Toggle 1 is still on here, so the answer moving from "viewed" to "liked" shows that the
    // lower index wins.
    filters_->popularityFilters[0]->SetIsOn(true);
    EXPECT_EQ(filters_->GetPopularityFilter(), "liked");
    filters_->timeFilters[2]->SetIsOn(true);
    EXPECT_EQ(filters_->GetTimeFilter(), "week");
}

TEST_F(FiltersModuleTest, ResetTurnsOffOwnAndFavouritesAndChoosesTheFirstOfEachGroup) {
    filters_->quorrixSelected->SetIsOn(true);
    filters_->favorites->SetIsOn(true);
    EXPECT_TRUE(filters_->Quorrix());
    EXPECT_TRUE(filters_->Favorites());
    filters_->ResetToDefault();
    EXPECT_FALSE(filters_->Quorrix());
    EXPECT_FALSE(filters_->Favorites());
    // No group toggle was on before the reset, when both getters would have thrown, so these
    // values come from ResetToDefault switching on index 0 of each group.
    EXPECT_EQ(filters_->GetPopularityFilter(), "liked");
    EXPECT_EQ(filters_->GetTimeFilter(), "all");
}

}  // namespace
