/*
 * Turns the bracketed AI output text into finished keys, each holding its groups of numbers, in
 * one forward pass. Advance hands characters one by one to Scan, which carries the nesting depth,
 * the start of the open piece and the key being filled from call to call, so a scan can break off
 * between two characters and go on later. BuildTable then indexes the keys closed by that time.
 */
#include "motion/ai/AIOutputScanner.h"

#include <string>

namespace quorrix {

AIOutputScanner::AIOutputScanner(std::string_view input, bool isRightHanded, bool commaDecimals, Limits limits)
    : input_(input), isRightHanded_(isRightHanded), commaDecimals_(commaDecimals), limits_(limits) {}

engine::Result<AIOutputScanner::Step> AIOutputScanner::Advance(std::size_t pauseEvery) {
    while (next_ < input_.size()) {
        const std::size_t i = next_++;
        if (auto stepped = Scan(i); !stepped) return engine::Fail(stepped.error());
        // With 5000, the first step covers indexes 0 to 5000 and the next 5001 to 10000.
        if (pauseEvery > 0 && i > 0 && i % pauseEvery == 0) return Step::Paused;
    }
    return Step::Finished;
}

engine::Status AIOutputScanner::Scan(std::size_t i) {
    switch (input_[i]) {
        case '"':
            // An open quote counts as depth 1 and its partner brings the depth back to 0, so the
            // key's '[' is met at depth 0.
            if (depth_ != 0) {
                name_ = input_.substr(start_, i - start_);
                --depth_;
            } else {
                start_ = i + 1;
                depth_ = 1;
            }
            break;
        case '[':
            start_ = i + 1;
            if (depth_ == 0) current_->ResetValues();
            ++depth_;
            break;
        case ']': {
            const long long before = depth_--;
            // For "a": [[1, 2, 3]] the brackets leave depth 1, 2, 1 and 0, so a 1 before the
            // decrement marks the key's own closing bracket.
            if (before == 1) {
                if (bones_.size() >= limits_.keys) {
                    limitReached_ = true;
                    return engine::Fail("The AI output holds more than " + std::to_string(limits_.keys) +
                                        " keys; the read stops at character " + std::to_string(i));
                }
                current_->name.assign(name_);
                bones_.push_back(std::move(current_));
                current_ = std::make_shared<BoneInfo>();
                name_ = {};
            }
            if (depth_ == 1) {
                if (valueCount_ >= limits_.values) {
                    limitReached_ = true;
                    return engine::Fail("The AI output holds more than " + std::to_string(limits_.values) +
                                        " values; the read stops at character " + std::to_string(i));
                }
                if (auto added = current_->AddValue(input_.substr(start_, i - start_), isRightHanded_, commaDecimals_);
                    !added)
                    return added;
                ++valueCount_;
            }
            break;
        }
        default:
            break;
    }
    return {};
}

engine::Status AIOutputScanner::BuildTable(BoneTable& table) const {
    table.clear();
    for (const auto& bone : bones_)
        if (!table.emplace(bone->name, bone).second)
            return engine::Fail("The AI output holds the key \"" + bone->name + "\" twice");
    return {};
}

}  // namespace quorrix
