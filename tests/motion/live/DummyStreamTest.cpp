#include "tests/motion/live/LivePlayerFixture.h"
#include "motion/live/OnPremDummyStream.h"

namespace {

using testing_support::StepFrames;

class DummyStreamTest : public live_test::LivePlayerTest {};

TEST_F(DummyStreamTest, NinetyEntriesPlayForThreeSecondsRestThenPlayAgain) {
    auto data = std::make_shared<quorrix::OnPremDummyData>();
    for (int i = 0; i < 90; ++i) data->AddEntry(Turned(static_cast<float>(i + 1)));
    auto* stream = rig.player->sceneObject().AddComponent<quorrix::OnPremDummyStream>();
    stream->streamData = data;
    stream->StartStream();
    // Frames a little longer than an entry's wait, so that each frame shows the next entry.
    constexpr double frame = 0.0335;
    StepFrames(30, frame);  // one second
    EXPECT_NEAR(ShownTurn(), 31.0f, 1.01f);
    StepFrames(75, frame);  // past the last entry (3 s), inside the rest
    EXPECT_NEAR(ShownTurn(), 90.0f, 0.01f);
    StepFrames(20, frame);  // still resting
    EXPECT_NEAR(ShownTurn(), 90.0f, 0.01f);
    StepFrames(30, frame);  // the same entries again
    EXPECT_LT(ShownTurn(), 40.0f);
}

TEST_F(DummyStreamTest, WipedDataHoldsNothingAndEntriesKeepTheirValues) {
    quorrix::OnPremDummyData data;
    data.AddEntry({1.0f, 2.0f});
    data.AddEntry(Turned(5.0f));
    ASSERT_EQ(data.results.size(), 2u);
    EXPECT_EQ(data.results[0].values, (quorrix::PoseVector{1.0f, 2.0f}));
    data.WipeResults();
    EXPECT_TRUE(data.results.empty());
}

}  // namespace
