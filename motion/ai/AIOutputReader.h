#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/RigType.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "motion/ai/AIOutputScanner.h"
#include "motion/ai/BoneInfo.h"
#include "motion/ai/TextAsset.h"

namespace quorrix {

// Reads an AI output text on the main loop into one value list per key: whole, in steps of `perFrameLimit`
// characters with a frame between steps, or as an endless stream of one-frame chunks separated by "|".
class AIOutputReader : public engine::Behaviour {
public:
    using Event = engine::Event<>;

    std::shared_ptr<const TextAsset> aiOutput;
    RigType type = RigType::Gen3;
    bool isRightHanded = false;
    bool isOnPrem = false;
    bool commaDecimals = false;
    int perFrameLimit = 5000;

    // Raised once a whole text has been scanned, and after each chunk of a stream.
    Event OnReadComplete;
    Event OnReadComplete_OnPrem;

    // Starts reading `text`; a read that runs already goes on (callers stop the reader first).
    void Startup(std::string text);
    void Startup(const TextAsset& asset) { Startup(asset.text); }
    void Startup();
    // Ends any read and empties the tables.
    void Stop();

    // Nothing for an empty or unknown key. A list handed out stays as it is when a later scan replaces the tables.
    std::shared_ptr<const BoneInfo> GetBoneInfo(const std::string& key) const;
    // The number of values of the first key; throws std::logic_error when no key has been read.
    int frameCount() const;
    std::string InputName() const;
    RigType Type() const { return type; }

    const std::vector<std::shared_ptr<const BoneInfo>>& bonesInfo() const { return bonesInfo_; }

private:
    // One scan's outcome, shared with the read that waits for it: a scan that was stopped completes nothing.
    struct ScanOutcome {
        bool complete = false;
    };

    engine::Routine FullRead(std::shared_ptr<const std::string> input);
    engine::Routine OnPremRead(std::shared_ptr<const std::vector<std::string>> chunks);
    engine::Routine ReadJson(std::shared_ptr<const std::string> input, std::shared_ptr<ScanOutcome> outcome);
    engine::RoutineHandle StartScan(std::shared_ptr<const std::string> input, std::shared_ptr<ScanOutcome> outcome);
    void StopScan();

    std::shared_ptr<const std::string> inputValue_ = std::make_shared<const std::string>();
    std::shared_ptr<const std::vector<std::string>> onPremValues_ = std::make_shared<const std::vector<std::string>>();
    std::vector<std::shared_ptr<const BoneInfo>> bonesInfo_;
    BoneTable boneDictionary_;
    engine::RoutineHandle outerRead_;
    engine::RoutineHandle scan_;
};

}  // namespace quorrix
