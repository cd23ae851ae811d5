/*
 * Checks when scene loads and unloads take effect and which objects survive them. SetUp registers
 * three scenes whose builders each create one root object with a Marker, so the number of markers
 * tells how many scenes have their content in place. A request only returns an operation; the work
 * happens in a later StepFrames, after which the tests read the operation, the loaded scenes and
 * the names gathered from the two events.
 */
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

// Shows when OnCreate runs. The builders set value after AddComponent has returned, so a call made
// inside AddComponent would copy 0, while a call held back until the builder is done copies 7. The
// start value -1 would mean it never ran.
class Marker : public Behaviour {
public:
    int value = 0;
    int valueAtCreation = -1;

protected:
    void OnCreate() override { valueAtCreation = value; }
};

class SceneManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The order of registration matters: it gives the scenes the indexes 0, 1 and 2, and one
        // test loads "third" as LoadScene(2).
        for (const char* name : {"first", "second", "third"}) {
            // The pointer is captured by value and points to a string literal, so it is still
            // valid when the builder runs long after this loop.
            SceneRegistry::Add(name, [name](Scene&) {
                SceneObject::Create(std::string(name) + "-root")->AddComponent<Marker>()->value = 7;
            });
        }
        SceneManager::sceneLoaded.Subscribe([this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
        SceneManager::sceneUnloaded.Subscribe([this](Scene& s) { unloaded.push_back(s.name()); });
    }
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene* s : SceneManager::LoadedScenes()) names.push_back(s->name());
        return names;
    }
    std::vector<std::string> loaded, unloaded;
};

TEST_F(SceneManagerTest, LoadTakesEffectAtTheNextSceneStepWithSceneDataSetBeforeCreation) {
    auto op = SceneManager::LoadScene("first");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->valueAtCreation, 7);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");
    EXPECT_EQ(loaded, std::vector<std::string>{"first"});
}

TEST_F(SceneManagerTest, HeldActivationKeepsTheSceneOutUntilReleased) {
    auto op = SceneManager::LoadSceneAsync("second", LoadSceneMode::Additive);
    op->SetAllowSceneActivation(false);
    StepFrames(3);
    // A held load stops at 0.9, and the rest is reached only through activation. However many
    // frames pass, the builder does not run and the scene cannot be found by name.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("second"), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    // Lifting the hold does not activate the scene by itself; the next frame does.
    op->SetAllowSceneActivation(true);
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(SceneManager::GetSceneByName("second"), nullptr);
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("first");
    StepFrames(1);
    SceneManager::LoadScene("second", LoadSceneMode::Additive);
    StepFrames(1);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<SceneObject> kept = SceneObject::Create("kept");
    SceneManager::DontDestroyOnLoad(*kept);
    Ref<SceneObject> dropped = SceneObject::Create("dropped");
    // Both loaded scenes are unloaded in the order they were loaded. The one marker left belongs
    // to "third".
    SceneManager::LoadScene(2);
    StepFrames(1);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"third"});
    EXPECT_EQ(unloaded, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneManagerTest, AdditiveUnloadDestroysOnlyThatScene) {
    SceneManager::LoadScene("first");
    // Both requests are carried out in one frame and in the order made. The other way round, the
    // single load of "first" would replace "second".
    SceneManager::LoadScene("second", LoadSceneMode::Additive);
    StepFrames(1);
    auto op = SceneManager::UnloadSceneAsync("second");
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"first"});
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedAndNothingChanges) {
    // An unknown name gives a null operation, so a caller has to check the result before using it.
    EXPECT_EQ(SceneManager::LoadScene("nowhere"), nullptr);
    EXPECT_TRUE(Logged("nowhere"));
    StepFrames(1);
    EXPECT_TRUE(SceneManager::LoadedScenes().empty());
}

TEST_F(SceneManagerTest, RoutineCanAwaitALoad) {
    struct Loader : Behaviour {
        bool finished = false;
        Routine Load() {
            // The operation returned here is a temporary of the awaiting expression, so the
            // coroutine frame keeps it alive until the wait is over.
            co_await *SceneManager::LoadSceneAsync("first", LoadSceneMode::Additive);
            finished = SceneManager::GetSceneByName("first") != nullptr;
        }
    };
    auto* loader = SceneObject::Create("loader")->AddComponent<Loader>();
    SceneManager::DontDestroyOnLoad(loader->sceneObject());
    loader->StartRoutine(loader->Load());
    // The first frame carries out the load; the second leaves room for the waiting routine to
    // resume.
    StepFrames(2);
    EXPECT_TRUE(loader->finished);
}

}  // namespace
