#pragma once

#include <functional>
#include <string>

namespace quorrix {

// A position in a paged result: the page (1 for the first) and the item's index within it. Moving the
// marker across a page boundary runs its action once, with true when it moved forward.
struct PageMarker {
    std::function<void(bool next)> onPageChange;
    int page = 0;
    int currentScan = 0;

    PageMarker() = default;
    PageMarker(int page_, int currentScan_, std::function<void(bool)> action = {})
        : onPageChange(std::move(action)), page(page_), currentScan(currentScan_) {}

    PageMarker& Increase(int amount, int perPage);
    PageMarker& Decrease(int amount, int perPage);
    PageMarker& IncreaseClamped(int amount, int perPage, const PageMarker& max);
    PageMarker& DecreaseClamped(int amount, int perPage, const PageMarker& min);
    // Beyond the bound on another page the marker becomes the bound, its action included; on the same page
    // it only takes the bound's index.
    PageMarker& ClampMax(const PageMarker& max);
    PageMarker& ClampMin(const PageMarker& min);
    // One step of `amount` items toward the target, never past it.
    PageMarker& Lerp(const PageMarker& target, int perPage, int amount);

    // Compare position only; Equals also compares the action.
    friend bool operator==(const PageMarker& a, const PageMarker& b) {
        return a.page == b.page && a.currentScan == b.currentScan;
    }
    friend bool operator<(const PageMarker& a, const PageMarker& b) {
        return a.page != b.page ? a.page < b.page : a.currentScan < b.currentScan;
    }
    friend bool operator>(const PageMarker& a, const PageMarker& b) { return b < a; }
    friend bool operator<=(const PageMarker& a, const PageMarker& b) { return !(b < a); }
    friend bool operator>=(const PageMarker& a, const PageMarker& b) { return !(a < b); }
    bool Equals(const PageMarker& other) const;

    std::string ToString() const;
    // The cell's debug label: "page:item" on the first line, the item's number in the whole result below.
    std::string DebugText() const;

private:
    void Changed(bool next) const {
        if (onPageChange) onPageChange(next);
    }
};

}  // namespace quorrix
