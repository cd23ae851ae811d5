/*
 * Checks transforms in a parent chain: world values after writes and reparenting, conversion to
 * and from Euler angles, searches by name, and the effect of an inactive parent on behaviours. The
 * main test compares what Transform reports with placements worked out from the local values
 * alone, so a world value that was not refreshed shows up as a difference. The order of its reads
 * and writes is part of the test and must be kept.
 */
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {};

// Each component may differ by up to 1e-4, and all three must agree.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so 1 - 1e-5 allows
// about 0.009 radians, or half a degree.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// The world placement worked out afresh from the local values up the chain, with no cached value.
glm::mat4 WorldFromLocals(const Transform& t) {
    // Read from right to left: a point is scaled, then turned, then moved, and after that the
    // parent's matrix is applied from the left.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? WorldFromLocals(*t.parent()) * local : local;
}
// Multiplies the rotations alone, without the matrices: under an uneven scale the world matrix can
// hold shear, and no clean rotation could be read back from it.
glm::quat RotationFromLocals(const Transform& t) {
    return t.parent() ? RotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

// Column 3 of the matrix is the world position. The extra point also covers rotation and scale,
// and its fourth component is 1 so that the translation counts too.
void ExpectCachedMatchesLocals(const Transform& t, const char* step) {
    EXPECT_TRUE(Near(t.position(), glm::vec3(WorldFromLocals(t)[3]))) << step;
    EXPECT_TRUE(Near(t.rotation(), RotationFromLocals(t))) << step;
    EXPECT_TRUE(Near(t.TransformPoint({0.1f, 0.2f, 0.3f}), glm::vec3(WorldFromLocals(t) * glm::vec4(0.1f, 0.2f, 0.3f, 1))))
        << step;
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& parent = SceneObject::Create("parent")->transform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    Transform& child = SceneObject::Create("child")->transform();
    child.SetLocalPosition({5, 0, 0});

    // Keeping the world placement means rewriting the local values: under a parent scaled by 2,
    // the child needs a local scale of 0.5 to stay at a world scale of 1.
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

// World rotations and matrices are cached apart and rebuilt on the next read: whichever of the two was read
// last, a write above a node, at any depth, shows in both.
TEST_F(TransformTest, ReadsAfterWritesAboveSeeTheNewWorldPlacement) {
    // Five nodes, each the child of the one before. All below the root get an offset and a turn
    // that differ by level, so leaving one level out changes the result at the deepest node.
    std::vector<Transform*> chain{&SceneObject::Create("n0")->transform()};
    for (int i = 1; i < 5; ++i) {
        chain.push_back(&SceneObject::Create("n" + std::to_string(i), chain.back())->transform());
        chain.back()->SetLocalPosition({0.2f, 0.1f * static_cast<float>(i), 0.0f});
        chain.back()->SetLocalEulerAngles({5.0f * static_cast<float>(i), 10, 0});
    }
    Transform& deepest = *chain.back();
    Transform& other = SceneObject::Create("other")->transform();
    other.SetLocalPosition({-1, 0, 2});
    other.SetLocalEulerAngles({0, 0, 40});
    struct Case {
        const char* step;
        std::function<void()> write;
    };
    // The cases build on each other and must stay in this order: moving the new parent tests the
    // deepest node only while chain[2] hangs under it, and the last case needs chain[2] back under
    // the old root. Each write is run twice by the loop, so it has to set fixed values and not add
    // to the current ones.
    const std::vector<Case> cases = {
        {"root moved", [&] { chain[0]->SetLocalPosition({1, 2, 3}); }},
        {"root turned", [&] { chain[0]->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        {"middle scaled unevenly", [&] { chain[2]->SetLocalScale({1, 2, 0.5f}); }},
        {"middle placed in the world", [&] { chain[2]->SetPosition({0, 5, 0}); }},
        {"parent turned in the world", [&] { chain[3]->SetRotation(glm::angleAxis(-1.2f, glm::vec3(1, 0, 0))); }},
        {"both at once", [&] { chain[1]->SetLocalPositionAndRotation({0, 0, 1}, glm::angleAxis(2.0f, glm::vec3(0, 0, 1))); }},
        {"middle moved under another node, keeping local values", [&] { chain[2]->SetParent(&other, false); }},
        {"new parent moved", [&] { other.SetLocalPosition({4, 0, 0}); }},
        {"new parent turned", [&] { other.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"old root moved, which no longer carries it", [&] { chain[0]->SetLocalPosition({-7, 0, 0}); }},
        {"moved back, keeping the world placement", [&] { chain[2]->SetParent(chain[1], true); }},
        {"old root moved again", [&] { chain[0]->SetLocalPosition({0, 0, 0}); }},
    };
    for (const Case& c : cases) {
        // Only the rotation read before the write, then only the position, so that each cache is the stale one.
        (void)deepest.rotation();
        c.write();
        ExpectCachedMatchesLocals(deepest, c.step);
        (void)deepest.position();
        c.write();
        ExpectCachedMatchesLocals(deepest, c.step);
    }
    const glm::vec3 kept = deepest.position();
    // Nodes 3 and 4 hang below the rescaled node, so their offsets change with it and the deepest
    // node moves, while its rotation stays.
    chain[2]->SetLocalScale(glm::vec3(1.0f));
    EXPECT_TRUE(Near(deepest.rotation(), RotationFromLocals(deepest)));  // a scale leaves the rotations as they are
    EXPECT_FALSE(Near(deepest.position(), kept));
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (const glm::vec3& e : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 270), glm::vec3(0, 180, 0)}) {
        const glm::quat q = Transform::FromEuler(e);
        // Compares rotations and not angles, because different angles can mean the same rotation:
        // (0, 180, 0) equals (180, 0, 180).
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // For angles this small the numbers themselves must come back too.
    EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler({10, 20, 30})), {10, 20, 30}));
}

TEST_F(TransformTest, FindByPathAndDeepSearchOrder) {
    Transform& root = SceneObject::Create("root")->transform();
    Transform& first = SceneObject::Create("first", &root)->transform();
    Transform& second = SceneObject::Create("second", &root)->transform();
    // The inner Create runs first and makes "arm" under "first"; "Hand" then goes under that,
    // three levels below the root.
    Transform& deepUnderFirst = SceneObject::Create("Hand", &SceneObject::Create("arm", &first)->transform())->transform();
    SceneObject::Create("Hand", &second);
    EXPECT_EQ(root.Find("first/arm/Hand"), &deepUnderFirst);
    // Find follows the exact path from the root, so a bare name matches only a direct child.
    EXPECT_EQ(root.Find("Hand"), nullptr);
    // The other "Hand" lies only two levels down, under "second", yet this one is found: the
    // search finishes the first child's whole branch before it enters the next.
    EXPECT_EQ(root.FindDeep("Hand"), &deepUnderFirst);
    Transform& direct = SceneObject::Create("Hand", &root)->transform();
    // Now the root's own child wins although it was added last: direct children are compared
    // before any branch is entered.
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
    // The object's own active flag is untouched; it becomes inactive through its new ancestor, and
    // OnDisable must be called exactly once for that.
    counter->transform().SetParent(&hidden->transform());
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(counter->isActiveAndEnabled());
}

}  // namespace
