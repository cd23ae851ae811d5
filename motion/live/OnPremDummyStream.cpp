#include "motion/live/OnPremDummyStream.h"

#include "motion/ai/AIPlayer.h"

namespace quorrix {

void OnPremDummyStream::StartStream() { StartRoutine(Stream()); }

engine::Routine OnPremDummyStream::Stream() {
    for (;;) {
        // A copy, so that a sampling run replacing the entries cannot pull them from under the loop.
        const std::vector<OnPremDummyData::Results> entries =
            streamData ? streamData->results : std::vector<OnPremDummyData::Results>{};
        for (const OnPremDummyData::Results& entry : entries) {
            // Looked up each time: the player may have gone with its scene during the wait.
            AIPlayer::Instance().SampleFromValues(entry.values);
            co_await engine::WaitSeconds(kFrameSeconds);
        }
        AIPlayer::Instance().ResetModelValues();
        co_await engine::WaitSeconds(kRestSeconds);
    }
}

}  // namespace quorrix
