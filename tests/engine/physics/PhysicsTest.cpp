/*
 * Casts rays at box colliders in a scene and checks the point, distance and normal of a hit, as
 * well as the cases that must miss. The boxes come from the Box helper, and the expected numbers
 * follow from their centres and full edge lengths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::BoxCollider;
using engine::Physics;

class PhysicsTest : public testing_support::EngineTest {
protected:
    // The position is the centre and the size gives full edge lengths, so a height of 1 at y =
    // -0.5 has its top at 0. Angles are in degrees.
    BoxCollider* Box(glm::vec3 position, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
        auto* object = engine::SceneObject::Create("Box");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
};

TEST_F(PhysicsTest, RayDownHitsTheTopOfTheNearestBox) {
    Box({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    BoxCollider* step = Box({0.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    auto hit = Physics::Raycast({0.2f, 2.0f, 0.1f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // The step reaches from y = 0 to 0.5 and the floor's top is at 0, so the ray from y = 2 meets
    // the step first, after 1.5.
    EXPECT_EQ(hit->collider, step);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, MissesDisabledAndOutOfRangeAndBehind) {
    BoxCollider* floor = Box({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    EXPECT_FALSE(Physics::Raycast({20.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));  // beside it
    EXPECT_FALSE(Physics::Raycast({0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));    // pointing away
    // The floor's top is 2 below the start, beyond the limit of 1.5.
    EXPECT_FALSE(Physics::Raycast({0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1.5f));
    // With the floor enabled the next ray would hit, so its miss is due to the disabled box alone.
    floor->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
}

TEST_F(PhysicsTest, TurnedAndScaledBoxesAreHitWhereTheyAre) {
    BoxCollider* box = Box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 45.0f});
    box->transform().SetLocalScale(glm::vec3(2.0f));
    // Leaving out the turn would put the top at 2, and leaving out the scale at about 1.41, so the
    // expected 2.83 needs both.
    auto hit = Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // A cube of side 4 on its edge: its top corner is 2 * sqrt(2) above the centre.
    EXPECT_NEAR(hit->point.y, 2.0f * std::sqrt(2.0f), 1e-4f);
}

}  // namespace
