/*
 * Checks how long two kinds of singleton live: one kept in the persistent scene, and one that goes
 * with the scene that holds it. The tests register small scenes, load them and step frames, since
 * loading and destruction show their results only after stepping. The rest covers a routine that
 * outlives scene changes, text helpers, and calls delayed on behalf of a host component.
 */
#include "common/Extensions.h"
#include "common/RoutineHelper.h"
#include "common/Singleton.h"
#include "common/SingletonRef.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>
#include <stdexcept>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace quorrix_test {

class Persistent : public quorrix::Singleton<Persistent> {
public:
    // Tells the first instance from a copy, which would start at 0.
    int state = 0;
};

class PerScene : public quorrix::SingletonRef<PerScene> {};

}  // namespace quorrix_test

namespace {

using quorrix_test::PerScene;
using quorrix_test::Persistent;

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterTheFullType) {
    Persistent& first = Persistent::Instance();
    EXPECT_EQ(first.name(), "quorrix_test::Persistent");
    EXPECT_EQ(&Persistent::Instance(), &first);
    EXPECT_EQ(FindObjectsOfType<Persistent>().size(), 1u);
    EXPECT_EQ(first.sceneObject().scene(), &SceneManager::PersistentScene());
}

TEST_F(SingletonTest, ASceneCopyOfAPersistentSingletonDestroysItsWholeObject) {
    // The instance exists before the scene loads, so the scene's own component is the duplicate.
    Persistent::Instance().state = 5;
    SceneRegistry::Add("withCopy", [](Scene&) {
        SceneObject* copy = SceneObject::Create("copy");
        copy->AddComponent<Persistent>();
        SceneObject::Create("child", &copy->transform());
    });
    SceneManager::LoadScene("withCopy");
    StepFrames(2);
    EXPECT_TRUE(Logged("Cleaning duplicated singleton object of type Persistent"));
    EXPECT_EQ(FindObjectsOfType<Persistent>().size(), 1u);
    EXPECT_EQ(Persistent::Instance().state, 5);
    // No root object is left, so the copy went together with its child, not just the component.
    EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootObjects().empty());
}

TEST_F(SingletonTest, ASingletonUnderAParentMovesToTheRootKeepingItsWorldPose) {
    SceneRegistry::Add("nested", [](Scene&) {
        SceneObject* parent = SceneObject::Create("parent");
        parent->transform().SetLocalPosition({1, 2, 3});
        SceneObject* holder = SceneObject::Create("holder", &parent->transform());
        // Adds to the parent's (1, 2, 3), which gives the world position (2, 2, 3) expected below.
        holder->transform().SetLocalPosition({1, 0, 0});
        holder->AddComponent<Persistent>();
    });
    SceneManager::LoadScene("nested");
    StepFrames(1);
    Transform& placed = Persistent::Instance().transform();
    EXPECT_EQ(placed.parent(), nullptr);
    EXPECT_EQ(placed.sceneObject().scene(), &SceneManager::PersistentScene());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(placed.position(), glm::vec3(2, 2, 3), 1e-5f)));
}

TEST_F(SingletonTest, SceneScopedInstanceGoesWithItsScene) {
    SceneRegistry::Add("scoped", [](Scene&) { SceneObject::Create("holder")->AddComponent<PerScene>(); });
    SceneRegistry::Add("empty", [](Scene&) {});
    SceneManager::LoadScene("scoped");
    StepFrames(1);
    EXPECT_NE(PerScene::Instance(), nullptr);
    SceneManager::LoadScene("empty");
    StepFrames(1);
    EXPECT_EQ(PerScene::Instance(), nullptr);
    EXPECT_TRUE(Logged("PerScene"));
}

TEST_F(SingletonTest, RoutineHelperRunsAcrossSceneChanges) {
    SceneRegistry::Add("a", [](Scene&) {});
    SceneRegistry::Add("b", [](Scene&) {});
    SceneManager::LoadScene("a");
    StepFrames(1);
    int frames = 0;
    // The counter is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object.
    auto count = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*n;
        }
    };
    RoutineHandle handle = RoutineHelper::StartRoutine(count(&frames));
    SceneManager::LoadScene("b");
    StepFrames(3);
    // Three steps give three counts, so starting the routine counts nothing by itself and the
    // scene change loses no frame.
    EXPECT_EQ(frames, 3);
    RoutineHelper::StopRoutine(handle);
    StepFrames(1);
    EXPECT_EQ(frames, 3);
}

TEST(ExtensionsTest, AbbreviateAndProcessText) {
    EXPECT_EQ(Extensions::AbbreviateIfTooLong("abcdef", 3), "abc...");
    EXPECT_EQ(Extensions::AbbreviateIfTooLong("abc", 3), "abc");
    EXPECT_EQ(Extensions::AbbreviateIfTooLong("", 3), "");
    // The limit counts characters, not bytes: the two that are kept take three bytes in UTF-8.
    EXPECT_EQ(Extensions::AbbreviateIfTooLong("t\xC3\xAAte!", 2), "t\xC3\xAA...");  // never splits a character
    // A whole number has the second argument added: 12 + 1 = 13.
    EXPECT_EQ(Extensions::ProcessText("12", 1), "13");
    EXPECT_EQ(Extensions::ProcessText("12", -1), "11");
    // Numbers ending in k or m come back unchanged, whatever is to be added.
    EXPECT_EQ(Extensions::ProcessText("1.2k", 5), "1.2k");
    EXPECT_EQ(Extensions::ProcessText("3m", -1), "3m");
    // Another suffix, or no text at all, throws instead of returning the input.
    EXPECT_THROW(Extensions::ProcessText("12x", 1), std::invalid_argument);
    EXPECT_THROW(Extensions::ProcessText("", 1), std::invalid_argument);
}

class CallLaterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->AddComponent<Behaviour>();
    }
    // Owner of the delayed calls, made anew for each test.
    Behaviour* host = nullptr;
};

TEST_F(CallLaterTest, AfterFramesCountsEndsOfFrames) {
    int calls = 0;
    Extensions::CallAfterFrames(*host, 0, [&] { ++calls; });
    // Zero frames means the call is made before CallAfterFrames returns.
    EXPECT_EQ(calls, 1);
    Extensions::CallAfterFrames(*host, 2, [&] { ++calls; });
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    StepFrames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(CallLaterTest, DeactivatedHostNeverCalls) {
    int calls = 0;
    Extensions::CallDelayed(*host, 0.5f, [&] { ++calls; });
    bool ready = false;
    Extensions::CallAfterCondition(*host, [&] { return ready; }, [&] { ++calls; });
    // Both calls are still waiting after this frame: the delay has not run out and the condition
    // is false.
    StepFrames(1);
    host->sceneObject().SetActive(false);
    // From here the condition holds, so only the inactive host keeps the second call back.
    ready = true;
    StepFrames(60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
