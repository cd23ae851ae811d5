#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& parent = SceneObject::Create("parent")->transform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    Transform& child = SceneObject::Create("child")->transform();
    child.SetLocalPosition({5, 0, 0});

    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.position(), {5, 0, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), glm::vec3(1)));

    Transform& other = SceneObject::Create("other")->transform();
    other.SetLocalPosition({1, 0, 0});
    other.SetParent(&parent, false);
    // +X local, turned 90 degrees about Y and doubled: world -Z... then offset by the parent.
    EXPECT_TRUE(Near(other.position(), glm::vec3(1, 2, 3) + glm::vec3(0, 0, -2)));
    parent.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(other.position(), {0, 0, -2}));  // world values follow the parent
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (const glm::vec3& e : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 270), glm::vec3(0, 180, 0)}) {
        const glm::quat q = Transform::FromEuler(e);
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler({10, 20, 30})), {10, 20, 30}));
}

TEST_F(TransformTest, FindByPathAndDeepSearchOrder) {
    Transform& root = SceneObject::Create("root")->transform();
    Transform& first = SceneObject::Create("first", &root)->transform();
    Transform& second = SceneObject::Create("second", &root)->transform();
    Transform& deepUnderFirst = SceneObject::Create("Hand", &SceneObject::Create("arm", &first)->transform())->transform();
    SceneObject::Create("Hand", &second);
    EXPECT_EQ(root.Find("first/arm/Hand"), &deepUnderFirst);
    EXPECT_EQ(root.Find("Hand"), nullptr);
    EXPECT_EQ(root.FindDeep("Hand"), &deepUnderFirst);
    Transform& direct = SceneObject::Create("Hand", &root)->transform();
    EXPECT_EQ(root.FindDeep("Hand"), &direct);
    EXPECT_EQ(root.FindDeep("missing"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesBehaviours) {
    struct Counter : Behaviour {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->SetActive(false);
    auto* counter = SceneObject::Create("moving")->AddComponent<Counter>();
    counter->transform().SetParent(&hidden->transform());
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(counter->isActiveAndEnabled());
}

}  // namespace
