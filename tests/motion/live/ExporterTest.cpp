/*
 * Drives two text exporters from one pose reader and compares the files they write. The fixture
 * points QUORRIX_DATA_DIR at a temporary folder, and Read() gives the reader a named text and lets
 * it run. The reformatter, subscribed at its start, then writes its file, while the effector
 * report is asked for directly through OnReadComplete(). One test closes the loop: it feeds the
 * reformatter's chunks back into the same reader and compares the values frame by frame.
 */
#include <fstream>
#include <sstream>

#include "engine/scene/SceneObject.h"
#include "motion/live/AIReformatter.h"
#include "motion/live/EffectorTester.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

#include "tests/motion/live/ReadText.h"

namespace {

using live_test::ReadText;

using testing_support::StepFrames;

class ExporterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A relative folder such as "exports" is looked up under this path, so it must be set
        // before anything is exported.
        ASSERT_EQ(::setenv("QUORRIX_DATA_DIR", data.path().c_str(), 1), 0);
        std::filesystem::create_directories(data.path() / "exports");
        reader = engine::SceneObject::Create("Reader")->AddComponent<quorrix::AIOutputReader>();
    }
    void TearDown() override {
        ::unsetenv("QUORRIX_DATA_DIR");
        EngineTest::TearDown();
    }
    // Hands the reader a text under the given name and runs 60 frames, so that these short takes
    // are read and exported before the caller looks at the files. The reformatter must have
    // started by then, or it misses the reader's event.
    void Read(const std::string& name, const std::string& text) {
        reader->aiOutput = std::make_shared<const quorrix::TextAsset>(quorrix::TextAsset{name, text});
        reader->Startup();
        StepFrames(60);
    }

    testing_support::TempFolder data;
    quorrix::AIOutputReader* reader = nullptr;
};

// Two frames of a root position and a head rotation with w first; the second rotation is a quarter
// turn about y.
constexpr const char* kTwoFrames =
    "{\"root_t\": [[0.5, 1.25, -2], [0.75, 1.5, -2.5]], \"head_r\": [[1, 0, 0, 0], [0.7071068, 0, 0.7071068, 0]]}";

TEST_F(ExporterTest, TheReformatterWritesOneChunkPerFrameUnderTheInputsName) {
    auto* reformatter = engine::SceneObject::Create("Reformatter")->AddComponent<quorrix::AIReformatter>();
    reformatter->reader = reader;
    reformatter->folderPath = "exports";
    reformatter->breaker = 0;
    StepFrames(1);  // its start subscribes it to the reader
    Read("take01", kTwoFrames);
    EXPECT_EQ(reformatter->FileName(), "take01_Output");
    const std::string text = ReadText(data.path() / "exports" / "take01_Output.txt");
    // Each frame becomes a chunk with the same keys, parted by "|"; the opening brace stands
    // before the first chunk and the closing one after the last.
    EXPECT_EQ(text,
              "{\"root_t\": [[0.5, 1.25, -2]], \"head_r\": [[1, 0, 0, 0]]|"
              "\"root_t\": [[0.75, 1.5, -2.5]], \"head_r\": [[0.7071068, 0, 0.7071068, 0]]}");
    // With this field emptied the input's name stands alone, so the "_Output" above came from it.
    reformatter->fileName.clear();
    EXPECT_EQ(reformatter->FileName(), "take01");
}

TEST_F(ExporterTest, TheChunkStreamReadOnThePremisesGivesTheFramesOfTheWholeText) {
    auto* reformatter = engine::SceneObject::Create("Reformatter")->AddComponent<quorrix::AIReformatter>();
    reformatter->reader = reader;
    reformatter->folderPath = "exports";
    StepFrames(1);
    const std::string take =
        "{\"root_t\": [[0.1, 0.9, 0.2], [0.15, 0.95, 0.25], [0.2, 1, 0.3]], "
        "\"lfemur_r\": [[0.9238795, 0.3826834, 0, 0], [0.8660254, 0, 0.5, 0], [0.7071068, 0, 0, 0.7071068]], "
        "\"head_r\": [[1, 0, 0, 0], [0.9659258, 0.258819, 0, 0], [0.9659258, 0, 0, -0.258819]]}";
    Read("walk", take);
    std::vector<std::vector<quorrix::BoneInfo::BoneValue>> whole;
    // The values are copied, because the streaming read below fills the same reader's bones again.
    for (const auto& bone : reader->bonesInfo()) whole.push_back(bone->values());
    const std::string chunks = ReadText(data.path() / "exports" / "walk_Output.txt");
    ASSERT_FALSE(chunks.empty());

    std::vector<std::vector<quorrix::BoneInfo::BoneValue>> streamed(whole.size());
    int chunksRead = 0;
    reader->OnReadComplete_OnPrem.Subscribe([&] {
        // Reads after the third are dropped, so that streamed holds exactly the take's three
        // frames.
        if (chunksRead++ >= 3) return;
        for (std::size_t k = 0; k < reader->bonesInfo().size(); ++k)
            streamed[k].push_back(reader->bonesInfo()[k]->values().front());
    });
    // The reader is stopped before its mode changes, then started with the chunk text itself
    // instead of aiOutput.
    reader->Stop();
    reader->isOnPrem = true;
    reader->Startup(chunks);
    // The cap turns a stream that never delivers three chunks into a failure rather than a hang.
    for (int i = 0; i < 2000 && chunksRead < 3; ++i) StepFrames(1);
    ASSERT_GE(chunksRead, 3);
    for (std::size_t k = 0; k < whole.size(); ++k) {
        ASSERT_EQ(streamed[k].size(), whole[k].size());
        for (std::size_t f = 0; f < whole[k].size(); ++f) {
            EXPECT_NEAR(glm::distance(streamed[k][f].vector3, whole[k][f].vector3), 0.0f, 1e-6f);
            const glm::quat a = streamed[k][f].quaternion, b = whole[k][f].quaternion;
            EXPECT_NEAR(glm::length(glm::vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w)), 0.0f, 1e-6f) << k << " " << f;
        }
    }
}

TEST_F(ExporterTest, AnExportIntoAMissingFolderIsLogged) {
    auto* reformatter = engine::SceneObject::Create("Reformatter")->AddComponent<quorrix::AIReformatter>();
    reformatter->reader = reader;
    reformatter->folderPath = "nowhere";
    StepFrames(1);
    Read("take01", kTwoFrames);
    EXPECT_TRUE(Logged("The export could not be written to"));
}

TEST_F(ExporterTest, TheEffectorReportPairsEndJointsOfTheSameName) {
    auto* tester = engine::SceneObject::Create("Tester")->AddComponent<quorrix::EffectorTester>();
    tester->reader = reader;
    tester->folderPath = "exports";
    // Off, so that reading the take writes no report before the two skeletons are set.
    tester->exportAfterScan = false;
    engine::SceneObject* fbx = engine::SceneObject::Create("Fbx");
    engine::SceneObject* skeleton = engine::SceneObject::Create("Skeleton");
    Read("take01", kTwoFrames);
    const std::string header = "EFFECTOR COMPARISON - take01(Gen3)\n\n\n";
    tester->fbxFile = &fbx->transform();
    tester->aiSkeleton = &skeleton->transform();
    // The two end joints have different names here, so nothing pairs and the report is its header
    // alone.
    engine::SceneObject::Create("Hand", &fbx->transform());
    engine::SceneObject::Create("Foot", &skeleton->transform());
    tester->OnReadComplete();
    EXPECT_EQ(ReadText(data.path() / "exports" / "Output.txt"), header);

    // Now both sides have a "Hand": the untouched one reports the identity 1, 0, 0, 0 and the
    // other its own rotation, while "Foot" stays unpaired and unmentioned.
    engine::SceneObject* hand = engine::SceneObject::Create("Hand", &skeleton->transform());
    hand->transform().SetLocalRotation(glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    tester->OnReadComplete();
    EXPECT_EQ(ReadText(data.path() / "exports" / "Output.txt"),
              header + "Hand:\nFbx (w, x, y, z): 1, 0, 0, 0\nAI Skeleton (w, x, y, z): 0.5, 0.5, 0.5, 0.5");
}

}  // namespace
