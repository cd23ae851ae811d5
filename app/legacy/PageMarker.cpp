/*
 * Does the arithmetic of a position in a paged result, changing the marker in place and returning
 * it so that calls chain. A clamped move goes the full distance first and is pulled back
 * afterwards, so the page action runs before the clamp and can see a page beyond the bound. Lerp
 * chooses the direction by comparing positions and uses the target as the bound.
 */
#include "app/legacy/PageMarker.h"

#include <cstdio>

namespace quorrix {

PageMarker& PageMarker::Increase(int amount, int perPage) {
    bool pageChanged = false;
    if (amount < perPage) {
        currentScan += amount;
    } else {
        // Whole pages go to the page and the rest to the index, which leaves at most one carry if
        // the index began within its page. With 20 per page, 50 from page 1, index 15 gives page
        // 3, index 25, then page 4, index 5.
        page += amount / perPage;
        currentScan += amount % perPage;
        pageChanged = true;
    }
    if (currentScan >= perPage) {
        page += 1;
        currentScan -= perPage;
        Changed(true);
    } else if (pageChanged) {
        Changed(true);
    }
    return *this;
}

PageMarker& PageMarker::Decrease(int amount, int perPage) {
    bool pageChanged = false;
    if (amount < perPage) {
        currentScan -= amount;
    } else {
        page -= amount / perPage;
        currentScan -= amount % perPage;
        pageChanged = true;
    }
    // Five back from page 2, index 3 gives -2, hence page 1, index 18 at 20 per page. Nothing here
    // stops the page falling below 1; DecreaseClamped does that with its bound.
    if (currentScan < 0) {
        page -= 1;
        currentScan += perPage;
        Changed(false);
    } else if (pageChanged) {
        Changed(false);
    }
    return *this;
}

PageMarker& PageMarker::IncreaseClamped(int amount, int perPage, const PageMarker& max) {
    return Increase(amount, perPage).ClampMax(max);
}

PageMarker& PageMarker::DecreaseClamped(int amount, int perPage, const PageMarker& min) {
    return Decrease(amount, perPage).ClampMin(min);
}

PageMarker& PageMarker::ClampMax(const PageMarker& max) {
    if (*this <= max) return *this;
    if (page > max.page) *this = max;
    else currentScan = max.currentScan;
    return *this;
}

PageMarker& PageMarker::ClampMin(const PageMarker& min) {
    if (*this >= min) return *this;
    if (page < min.page) *this = min;
    else currentScan = min.currentScan;
    return *this;
}

PageMarker& PageMarker::Lerp(const PageMarker& target, int perPage, int amount) {
    if (*this < target) return IncreaseClamped(amount, perPage, target);
    if (*this > target) return DecreaseClamped(amount, perPage, target);
    return *this;
}

bool PageMarker::Equals(const PageMarker& other) const {
    if (!(*this == other)) return false;
    if (!onPageChange || !other.onPageChange) return !onPageChange && !other.onPageChange;
    using Action = void (*)(bool);
    const Action* mine = onPageChange.target<Action>();
    const Action* theirs = other.onPageChange.target<Action>();
    // Closures cannot be compared: two markers carry the same action only when it is one plain function.
    return mine && theirs && *mine == *theirs;
}

std::string PageMarker::ToString() const {
    return "Page " + std::to_string(page) + ", Scan #" + std::to_string(currentScan);
}

std::string PageMarker::DebugText() const {
    // The item's number counts 20 to a page whatever the grid's page size.
    char text[64];
    // Indexes start at 0 and shown numbers at 1: page 3, index 4 prints 03:05 and #0045.
    std::snprintf(text, sizeof text, "%02d:%02d\n#%04d", page, currentScan + 1, (page - 1) * 20 + currentScan + 1);
    return text;
}

}  // namespace quorrix
