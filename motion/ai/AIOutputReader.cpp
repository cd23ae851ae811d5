/*
 * Turns AI output text into bone tracks inside coroutines, so that a long scan can spread over
 * several frames. Startup keeps the text and starts either one full read or, with isOnPrem set, an
 * endless loop over its '|' chunks. Both pass their text to ReadJson and wait for it; a shared
 * outcome tells them whether the scan completed, and only then is the matching event raised.
 */
#include "motion/ai/AIOutputReader.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace quorrix {
namespace {

constexpr double kChunkRate = 120.0;

// Keeps empty pieces: "a||b" gives "a", "" and "b". The list is never empty, which OnPremRead
// needs, since its endless loop suspends only inside the pass over the chunks.
std::vector<std::string> SplitChunks(const std::string& text) {
    std::vector<std::string> chunks;
    std::size_t from = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
        chunks.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    chunks.push_back(text.substr(from));
    return chunks;
}

}  // namespace

void AIOutputReader::Startup(std::string text) {
    inputValue_ = std::make_shared<const std::string>(std::move(text));
    if (isOnPrem) {
        onPremValues_ = std::make_shared<const std::vector<std::string>>(SplitChunks(*inputValue_));
        outerRead_ = StartRoutine(OnPremRead(onPremValues_));
    } else {
        outerRead_ = StartRoutine(FullRead(inputValue_));
    }
}

void AIOutputReader::Startup() {
    if (!aiOutput) {
        engine::Log::Warning("The AI output reader has no text to read");
        return;
    }
    Startup(aiOutput->text);
}

void AIOutputReader::Stop() {
    StopRoutine(outerRead_);
    StopScan();
    inputValue_ = std::make_shared<const std::string>();
    onPremValues_ = std::make_shared<const std::vector<std::string>>();
    bonesInfo_ = {};
    boneDictionary_ = {};
}

std::shared_ptr<const BoneInfo> AIOutputReader::GetBoneInfo(const std::string& key) const {
    if (key.empty()) return nullptr;
    const auto found = boneDictionary_.find(key);
    return found == boneDictionary_.end() ? nullptr : found->second;
}

// Takes the length of the first bone's track and does not compare it with the others.
int AIOutputReader::frameCount() const {
    if (bonesInfo_.empty()) throw std::logic_error("The AI output reader has read no key");
    return static_cast<int>(bonesInfo_.front()->values().size());
}

std::string AIOutputReader::InputName() const {
    if (aiOutput) return aiOutput->name;
    return inputValue_->empty() ? "Undefined" : "TempFile";
}

void AIOutputReader::StopScan() {
    StopRoutine(scan_);
    scan_ = {};
}

engine::RoutineHandle AIOutputReader::StartScan(std::shared_ptr<const std::string> input,
                                                std::shared_ptr<ScanOutcome> outcome) {
    scan_ = StartRoutine(ReadJson(std::move(input), std::move(outcome)));
    return scan_;
}

engine::Routine AIOutputReader::ReadJson(std::shared_ptr<const std::string> input,
                                         std::shared_ptr<ScanOutcome> outcome) {
    // The routine holds its own share of the text, so the text outlives a pause even when Stop or
    // a new Startup replaces inputValue_.
    AIOutputScanner scanner(*input, isRightHanded, commaDecimals);
    // Emptied before the first pause, so frameCount() throws while a scan is under way;
    // boneDictionary_ keeps its former content until the scan ends.
    bonesInfo_ = {};
    const std::size_t pauseEvery = perFrameLimit > 0 ? static_cast<std::size_t>(perFrameLimit) : 0;
    engine::Result<AIOutputScanner::Step> step = scanner.Advance(pauseEvery);
    while (step && *step == AIOutputScanner::Step::Paused) {
        engine::Log::Info("Process at " + std::to_string(scanner.lastIndex()) + "/" + std::to_string(scanner.size()));
        co_await engine::EndOfFrame{};
        step = scanner.Advance(pauseEvery);
    }
    // Also runs after a failed scan, so bones read before the error stay available although no
    // completion event follows.
    bonesInfo_ = scanner.bones();
    const engine::Status table = scanner.BuildTable(boneDictionary_);
    if (!step) {
        engine::Log::Write(scanner.limitReached() ? engine::LogLevel::Warning : engine::LogLevel::Error, step.error());
    } else if (!table) {
        engine::Log::Error(table.error());
    } else {
        outcome->complete = true;
    }
}

engine::Routine AIOutputReader::FullRead(std::shared_ptr<const std::string> input) {
    StopScan();
    auto outcome = std::make_shared<ScanOutcome>();
    co_await engine::WaitForRoutine(StartScan(std::move(input), outcome));
    if (outcome->complete) OnReadComplete.Invoke();
}

engine::Routine AIOutputReader::OnPremRead(std::shared_ptr<const std::vector<std::string>> chunks) {
    for (;;) {
        for (std::size_t i = 0; i < chunks->size(); ++i) {
            auto outcome = std::make_shared<ScanOutcome>();
            // The pointer to one chunk shares ownership of the whole list, so no text is copied
            // and the list lives as long as the scan needs it.
            co_await engine::WaitForRoutine(
                StartScan(std::shared_ptr<const std::string>(chunks, &(*chunks)[i]), outcome));
            if (outcome->complete) OnReadComplete_OnPrem.Invoke();
            // Waits about 8.3 ms after each chunk, complete or not, on top of the time its scan
            // took.
            co_await engine::WaitSeconds(1.0 / kChunkRate);
        }
    }
}

}  // namespace quorrix
