#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "motion/ai/BoneInfo.h"

namespace quorrix {

using BoneTable = std::unordered_map<std::string, std::shared_ptr<const BoneInfo>>;

// The bracket scanner of the AI output text: one pass that looks only at '"', '[' and ']'. A quote at depth 0
// opens a key's name and the next closes it; a '[' at depth 0 opens the key's list; a ']' back to depth 1
// closes a group, back to 0 the key. It scans in steps so that a caller can pause between them.
class AIOutputScanner {
public:
    // Outside text can be any size: past these the scan ends with a warning instead of taking the memory.
    static constexpr std::size_t kMaxKeys = 4096;
    static constexpr std::size_t kMaxValues = std::size_t{1} << 21;
    struct Limits {
        std::size_t keys;
        std::size_t values;
    };

    // `input` must outlive the scanner.
    AIOutputScanner(std::string_view input, bool isRightHanded, bool commaDecimals,
                    Limits limits = {kMaxKeys, kMaxValues});

    enum class Step { Paused, Finished };
    // Scans on from the next character. With `pauseEvery` above 0 it pauses after each index i > 0 that is a
    // multiple of it, the last character included. A failure (a group of fewer than three numbers, a limit
    // passed) ends the scan.
    engine::Result<Step> Advance(std::size_t pauseEvery);
    // The failure was a limit on keys or values, not a fault of the text's form.
    bool limitReached() const { return limitReached_; }
    // The index of the last character scanned.
    std::size_t lastIndex() const { return next_ - 1; }
    std::size_t size() const { return input_.size(); }

    // The keys closed so far, in order.
    const std::vector<std::shared_ptr<const BoneInfo>>& bones() const { return bones_; }
    // The table of the closed keys by name; fails at a name that occurs twice, and `table` then holds the
    // keys before it.
    engine::Status BuildTable(BoneTable& table) const;

private:
    engine::Status Scan(std::size_t i);

    std::string_view input_;
    bool isRightHanded_;
    bool commaDecimals_;
    Limits limits_;
    std::size_t next_ = 0;
    bool limitReached_ = false;
    long long depth_ = 0;
    std::size_t start_ = 0;
    std::size_t valueCount_ = 0;
    // The key's name as the text holds it, copied once its list closes: a run of quotes inside brackets names
    // the key again and again, and copying each would make the scan quadratic.
    std::string_view name_;
    std::shared_ptr<BoneInfo> current_ = std::make_shared<BoneInfo>();
    std::vector<std::shared_ptr<const BoneInfo>> bones_;
};

}  // namespace quorrix
