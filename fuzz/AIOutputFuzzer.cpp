// The AI output text, scanned whole (with and without pauses, which must agree) and as a chunk stream, as the
// reader scans it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "motion/ai/AIOutputScanner.h"

namespace {

// Returns the number of values summed over the bones, the figure that two runs are compared by. A
// refused text still yields what was read before the refusal.
std::size_t Scan(std::string_view text, std::size_t pauseEvery, bool rightHanded) {
    quorrix::AIOutputScanner scanner(text, rightHanded, false);
    for (;;) {
        const auto step = scanner.Advance(pauseEvery);
        if (!step) {
            fuzz_support::CountRefusal(true);
            break;
        }
        if (*step == quorrix::AIOutputScanner::Step::Finished) break;
        if (scanner.lastIndex() >= text.size()) std::abort();
    }
    quorrix::BoneTable table;
    (void)scanner.BuildTable(table);
    std::size_t values = 0;
    for (const auto& bone : scanner.bones()) values += bone->values().size();
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_support::Text(data, size);
    // The runs differ in handedness as well as pauses, so that flag must never change how many
    // values are read.
    if (Scan(text, 0, false) != Scan(text, 7, true)) std::abort();
    for (std::size_t from = 0; from <= text.size();) {
        // Without a further bar, npos is cut to the text's size and the loop ends after this
        // chunk: "a|b" scans from 0 and 2, then stops at 4.
        const std::size_t bar = std::min(text.find('|', from), text.size());
        (void)Scan(text.substr(from, bar - from), 0, false);
        from = bar + 1;
    }
    return 0;
}
