/*
 * Feeds take texts to a reader component and checks the key tables, the completion events and the
 * log lines that come out. Startup scans at once, up to perFrameLimit characters, and StepFrames
 * lets a paused scan go on in later frames. A whole text ends in OnReadComplete, which the fixture
 * counts in `completed`; with isOnPrem set, the text is read as a loop of chunks and
 * OnReadComplete_OnPrem is raised for each chunk instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/ai/AIOutputTake.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::AIOutputReader;
using testing_support::StepFrames;

const std::filesystem::path kData = std::filesystem::path(QUORRIX_SOURCE_DIR) / "tests/motion/ai/data";

// A one-key take padded with blanks to `size` characters.
std::string PaddedText(std::size_t size) {
    // The key part is 22 characters long and the closing brace adds one, so `size` must be at
    // least 23 or the subtraction wraps around. For 100 it appends 77 blanks.
    std::string text = R"({"root_t": [[1, 2, 3]])";
    text.append(size - text.size() - 1, ' ');
    return text + "}";
}

class AIOutputReaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reader = engine::SceneObject::Create("Reader")->AddComponent<AIOutputReader>();
        reader->OnReadComplete.Subscribe([this] { ++completed; });
    }
    int Count(const std::string& text) const {
        int n = 0;
        // Adds one per matching line, however often the text occurs within that line.
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    AIOutputReader* reader = nullptr;
    int completed = 0;
};

TEST_F(AIOutputReaderTest, AWholeTextGivesEveryKeyInOrderWithOneValuePerFrame) {
    auto asset = quorrix::TextAsset::Load(kData / "two_frames.txt");
    ASSERT_TRUE(asset) << asset.error();
    reader->aiOutput = *asset;
    reader->Startup();
    StepFrames(1);
    ASSERT_EQ(completed, 1);
    ASSERT_EQ(reader->bonesInfo().size(), 3u);
    EXPECT_EQ(reader->bonesInfo()[0]->name, "root_t");
    EXPECT_EQ(reader->bonesInfo()[2]->name, "lfemur_r");  // the last key, closed just before "}"
    EXPECT_EQ(reader->frameCount(), 2);
    EXPECT_EQ(reader->InputName(), "two_frames");

    const auto root = reader->GetBoneInfo("root_t");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->values()[1].vector3, glm::vec3(4.5f, -5.0f, 0.6f));
    const auto head = reader->GetBoneInfo("head_r");
    EXPECT_EQ(head->values()[1].quaternion, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    // `raw` keeps the text between the brackets as written, blanks included, while the parsed
    // value ignores them.
    EXPECT_EQ(head->values()[1].raw, " 0.5 ,0.5, 0.5, 0.5 ");
    const auto femur = reader->GetBoneInfo("lfemur_r");
    // Values are stored as written and not normalized: this one has a length far from 1.
    EXPECT_EQ(femur->values()[0].quaternion, glm::quat(1.0f, 0.0f, 3.0f, 4.0f));
    EXPECT_EQ(reader->GetBoneInfo(""), nullptr);
    EXPECT_EQ(reader->GetBoneInfo("tail_r"), nullptr);
    EXPECT_EQ(Count("Process at"), 0);
}

TEST_F(AIOutputReaderTest, ALongTextPausesOnceEveryLimitOfCharacters) {
    // The default limit is 5000 characters. A text of exactly that size ends at the limit and
    // needs no pause; one character more leaves the closing brace for a later frame, so the second
    // read has not completed when Startup returns.
    reader->Startup(PaddedText(5000));
    EXPECT_EQ(completed, 1);  // within the frame it started in
    EXPECT_EQ(Count("Process at"), 0);

    reader->Startup(PaddedText(5001));
    EXPECT_EQ(completed, 1);
    StepFrames(2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Count("Process at 5000/5001"), 1);
    EXPECT_EQ(Count("Process at"), 1);
}

TEST_F(AIOutputReaderTest, ALimitOfZeroNeverPauses) {
    // Zero switches the limit off, so even 20000 characters are read inside Startup.
    reader->perFrameLimit = 0;
    reader->Startup(PaddedText(20000));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count("Process at"), 0);
}

struct BadText {
    const char* name;
    const char* text;
    const char* logged;         // nothing when the text reads without a message
    // The size of bonesInfo() after the read, which counts a repeated key each time it occurs.
    std::size_t keysFound;
    bool completes;
};

class BadTexts : public AIOutputReaderTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(BadTexts, EndWithoutACrashAndKeepWhatCameBeforeTheFault) {
    const BadText& c = GetParam();
    reader->Startup(c.text);
    StepFrames(1);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(reader->bonesInfo().size(), c.keysFound);
    // An empty `logged` asks for the opposite check: no line that mentions the AI output at all.
    if (*c.logged) {
        EXPECT_EQ(Count(c.logged), 1) << c.logged;
    } else {
        EXPECT_EQ(Count("AI output"), 0);
    }
    if (c.keysFound > 0 && c.completes) {
        EXPECT_NE(reader->GetBoneInfo("a"), nullptr);
    }
}

// A key counts once its outer list has closed, so UnclosedList finds none and still completes. A
// faulty group ends the read without completion: TwoNumberGroup keeps "a" and never gets to "c".
// RepeatedKey finds three because the second "a" is in the list too. Stray brackets before the
// first key cost that key, but raise no message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTexts,
    ::testing::Values(
        BadText{"RepeatedKey", R"({"a": [[1, 2, 3]], "b": [[1, 2, 3]], "a": [[4, 5, 6]]})", "holds the key \"a\" twice", 3,
                false},
        BadText{"TwoNumberGroup", R"({"a": [[1, 2, 3]], "b": [[1, 2]], "c": [[1, 2, 3]]})", "at least three", 1, false},
        BadText{"EmptyGroup", R"({"a": [[]]})", "at least three", 0, false},
        BadText{"QuoteNeverCloses", R"({"a: [[1, 2, 3]]})", "", 0, true},
        BadText{"StrayClosingBrackets", R"(]]]{"a": [[1, 2, 3]]})", "", 0, true},
        BadText{"UnclosedList", R"({"a": [[1, 2, 3], [4, 5, 6)", "", 0, true},
        BadText{"NoBracketsAtAll", "{just some words, and commas: 1, 2, 3}", "", 0, true}),
    [](const ::testing::TestParamInfo<BadText>& param) { return std::string(param.param.name); });

TEST_F(AIOutputReaderTest, FrameCountWithNoKeyIsAnError) {
    // An empty object is a complete read. Only the frame count fails, as there is no key to take
    // it from.
    reader->Startup("{}");
    EXPECT_EQ(completed, 1);
    EXPECT_THROW((void)reader->frameCount(), std::logic_error);
}

TEST_F(AIOutputReaderTest, TooManyKeysEndTheReadWithAWarning) {
    std::string text = "{";
    // The `<=` writes one key more than allowed, k0 to k4096. The last one ends the read, and the
    // table stays at exactly kMaxKeys.
    for (std::size_t i = 0; i <= quorrix::AIOutputScanner::kMaxKeys; ++i)
        text += "\"k" + std::to_string(i) + "\": [[1, 2, 3]], ";
    reader->perFrameLimit = 0;
    reader->Startup(text + "}");
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Count("more than 4096 keys"), 1);
    EXPECT_EQ(reader->bonesInfo().size(), quorrix::AIOutputScanner::kMaxKeys);
}

TEST_F(AIOutputReaderTest, StopEndsAHalfDoneReadWithoutACompletion) {
    // Startup reads 5000 characters and the next frame 5000 more, so Stop comes with 2000 left.
    // The key had closed long before, so a null lookup shows that Stop empties the tables.
    reader->Startup(PaddedText(12000));
    StepFrames(1);
    reader->Stop();
    StepFrames(3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(reader->GetBoneInfo("root_t"), nullptr);
    EXPECT_EQ(reader->InputName(), "Undefined");
}

TEST_F(AIOutputReaderTest, InputNameTellsWhereTheTextCameFrom) {
    EXPECT_EQ(reader->InputName(), "Undefined");
    reader->Startup(PaddedText(100));
    EXPECT_EQ(reader->InputName(), "TempFile");
    // An assigned asset takes precedence over the text passed to Startup, and the name changes
    // without a new read.
    reader->aiOutput = std::make_shared<const quorrix::TextAsset>(quorrix::TextAsset{"walk_take", "{}"});
    EXPECT_EQ(reader->InputName(), "walk_take");
}

TEST_F(AIOutputReaderTest, AListHandedOutKeepsItsDataWhenALaterScanReplacesTheTables) {
    reader->Startup(R"({"a": [[1, 2, 3]]})");
    // Held across the second Startup: the new scan must build new lists and not refill the one
    // handed out here.
    const auto kept = reader->GetBoneInfo("a");
    reader->Startup(R"({"a": [[7, 8, 9], [1, 1, 1]]})");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->values().size(), 1u);
    EXPECT_EQ(kept->values()[0].vector3, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(reader->GetBoneInfo("a")->values().size(), 2u);
}

TEST_F(AIOutputReaderTest, AChunkStreamLoopsOneFramePerChunkAtMostOncePerFrame) {
    auto asset = quorrix::TextAsset::Load(kData / "three_chunks.txt");
    ASSERT_TRUE(asset);
    std::vector<float> heights;
    reader->OnReadComplete_OnPrem.Subscribe([&] {
        // A failed ASSERT leaves only this lambda. The height is then not added, so the size
        // checks in the test body fail as well.
        ASSERT_EQ(reader->frameCount(), 1);
        ASSERT_NE(reader->GetBoneInfo("head_r"), nullptr);  // the chunk's last key
        heights.push_back(reader->GetBoneInfo("root_t")->values()[0].vector3.y);
    });
    reader->isOnPrem = true;
    // Startup delivers the first chunk before it returns and each frame delivers one more, which
    // is why the size is frame + 2 in the loop. After the third chunk the first one follows again.
    reader->Startup(**asset);
    EXPECT_EQ(heights, std::vector<float>({1.0f}));
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        EXPECT_EQ(heights.size(), static_cast<std::size_t>(frame + 2));
    }
    EXPECT_EQ(heights, std::vector<float>({1.0f, 2.0f, 3.0f, 1.0f, 2.0f}));
    EXPECT_EQ(completed, 0);

    reader->Stop();
    StepFrames(3);
    EXPECT_EQ(heights.size(), 5u);
}

TEST_F(AIOutputReaderTest, EmptyChunksCompleteWithNoKeys) {
    std::vector<std::size_t> keys;
    reader->OnReadComplete_OnPrem.Subscribe([&] { keys.push_back(reader->bonesInfo().size()); });
    reader->isOnPrem = true;
    // Every single bar separates, so the text splits into "{", an empty chunk, the key, an empty
    // chunk and "}". Startup and five frames make six completions, and the tables are replaced for
    // each: the count returns to 0 after the key's chunk.
    reader->Startup(R"({||"a": [[1, 2, 3]]||})");
    StepFrames(5);
    EXPECT_EQ(keys, std::vector<std::size_t>({0, 0, 1, 0, 0, 0}));  // five chunks, the first one again
}

TEST_F(AIOutputReaderTest, AChunkStreamReadWholeStopsAtTheRepeatedKey) {
    auto asset = quorrix::TextAsset::Load(kData / "three_chunks.txt");
    ASSERT_TRUE(asset);
    // With isOnPrem left off, the bars do not separate anything and the second chunk's "root_t" is
    // a repeat within one text.
    reader->Startup(**asset);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Count("holds the key \"root_t\" twice"), 1);
}

TEST_F(AIOutputReaderTest, ARightHandedTakeReadRightHandedGivesTheTakesOwnRotations) {
    const quorrix::AIOutputTake take{{{"root_t", {{1.5f, 2.0f, 3.0f}}}, {"head_r", {{0.9f, 0.1f, 0.2f, 0.3f}}}}};
    reader->isRightHanded = true;
    // RightHanded() converts the take and the reader converts the rotations back, so the two
    // conversions must cancel out exactly.
    reader->Startup(take.RightHanded().ToText());
    StepFrames(1);
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(reader->GetBoneInfo("head_r")->values()[0].quaternion, glm::quat(0.9f, 0.1f, 0.2f, 0.3f));
    // Translations keep the text's numbers; whoever applies them negates x back.
    EXPECT_EQ(reader->GetBoneInfo("root_t")->values()[0].vector3, glm::vec3(-1.5f, 2.0f, 3.0f));
}

}  // namespace
