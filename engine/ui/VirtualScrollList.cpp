/*
 * Shows a long list with views only for the cells in the viewport. MeasureCells asks the delegate
 * for every size and stores sizes and top offsets; UpdateVisibleCells searches those offsets,
 * recycles views that left and asks the delegate for the ones that entered. Views wait in pools by
 * kind, which GetRecycledCell draws from. Scrolling by code updates the cells at once, and
 * OnLateUpdate catches movement from elsewhere and raises the scroll event.
 */
#include "engine/ui/VirtualScrollList.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VirtualScrollListDelegate.h"

#include <algorithm>
#include <iterator>

namespace engine {

void VirtualScrollList::OnCreate() {
    if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
}

RectTransform* VirtualScrollList::content() const {
    const ScrollRect* scroll = scrollRect.get();
    return scroll ? scroll->content.get() : nullptr;
}

float VirtualScrollList::ViewportHeight() const {
    const ScrollRect* scroll = scrollRect.get();
    return scroll ? scroll->ViewBounds().height : 0.0f;
}

void VirtualScrollList::ReloadData(float normalizedScrollPosition) {
    // Shown views go back to the pools first, because their indices may stand for other data after
    // measuring.
    RecycleShown();
    if (!MeasureCells()) return;
    // Normalized 1 is the top and 0 the bottom: 0.25 with 400 to scroll gives position 300.
    SetScrollPosition((1.0f - std::clamp(normalizedScrollPosition, 0.0f, 1.0f)) * ScrollSize());
}

// Keeps the shown views and only resizes and moves them, so the delegate is not asked to fill them
// again.
void VirtualScrollList::ReloadSizes() {
    const float position = ScrollPosition();
    if (!MeasureCells()) return;
    // Indices are gathered first because Recycle erases from active_, which would break the loop
    // over it.
    std::vector<int> gone;
    for (const auto& [index, cell] : active_)
        if (index >= NumberOfCells()) gone.push_back(index);
    for (int index : gone) Recycle(index);
    for (auto& [index, cell] : active_) {
        if (RectTransform* view = cell.view.get()) {
            view->sizeDelta.y = sizes_[static_cast<std::size_t>(index)];
            view->anchoredPosition.y = -offsets_[static_cast<std::size_t>(index)];
        }
    }
    SetScrollPosition(position);
}

// On failure the sizes stay empty, and UpdateVisibleCells then does nothing.
bool VirtualScrollList::MeasureCells() {
    sizes_.clear();
    offsets_.clear();
    RectTransform* c = content();
    if (!delegate_ || !c) return false;
    const int count = std::max(0, delegate_->GetNumberOfCells(*this));
    float top = paddingTop;
    for (int i = 0; i < count; ++i) {
        offsets_.push_back(top);
        sizes_.push_back(std::max(0.0f, delegate_->GetCellViewSize(*this, i)));
        // Spacing goes between cells, not after the last. With top padding 10, two cells of 50 and
        // spacing 5, the offsets are 10 and 65 and the content ends at 115 plus the bottom
        // padding.
        top += sizes_.back() + (i + 1 < count ? spacing : 0.0f);
    }
    // Pinned to the top edge and stretched sideways, the content has its anchoredPosition.y equal
    // to the distance scrolled.
    c->anchorMin = {0.0f, 1.0f};
    c->anchorMax = {1.0f, 1.0f};
    c->pivot = {0.5f, 1.0f};
    c->sizeDelta = {0.0f, top + paddingBottom};
    return true;
}

float VirtualScrollList::ScrollSize() const {
    const RectTransform* c = content();
    return c ? std::max(0.0f, c->sizeDelta.y - ViewportHeight()) : 0.0f;
}

float VirtualScrollList::ScrollPosition() const {
    const RectTransform* c = content();
    return c ? c->anchoredPosition.y : 0.0f;
}

void VirtualScrollList::SetScrollPosition(float position) {
    RectTransform* c = content();
    if (!c) return;
    // The clamp means a jump to one of the last cells may stop before that cell reaches the top.
    c->anchoredPosition.y = std::clamp(position, 0.0f, ScrollSize());
    UpdateVisibleCells();
}

float VirtualScrollList::NormalizedScrollPosition() const {
    const float size = ScrollSize();
    // A list that fits its viewport counts as being at the top, which also avoids dividing by
    // zero.
    return size <= 0.0f ? 1.0f : 1.0f - ScrollPosition() / size;
}

void VirtualScrollList::JumpToDataIndex(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return;
    SetScrollPosition(offsets_[static_cast<std::size_t>(dataIndex)]);
}

RectTransform& VirtualScrollList::GetRecycledCell(const std::string& kind,
                                                  const std::function<RectTransform&(Transform& content)>& create) {
    // Remembered so that UpdateVisibleCells can file the view under this kind when it is recycled
    // later.
    lastKind_ = kind;
    auto& pool = recycled_[kind];
    while (!pool.empty()) {
        RectTransform* cell = pool.back().get();
        pool.pop_back();
        // A pooled view may have been destroyed in the meantime; such entries are thrown away
        // until a live one turns up.
        if (!cell) continue;
        cell->sceneObject().SetActive(true);
        return *cell;
    }
    ++created_;
    // Needs a content object, which UpdateVisibleCells checks before it calls the delegate.
    return create(content()->transform());
}

RectTransform* VirtualScrollList::GetCellViewAtDataIndex(int dataIndex) const {
    const auto it = active_.find(dataIndex);
    return it == active_.end() ? nullptr : it->second.view.get();
}

void VirtualScrollList::RefreshActiveCellViews() {
    RecycleShown();
    UpdateVisibleCells();
}

// Last first: the pool hands views back last in, first out, so the same cells shown again get the same views.
// A press and its release are frames apart, and a click lands only when both meet the same object.
void VirtualScrollList::RecycleShown() {
    while (!active_.empty()) Recycle(std::prev(active_.end())->first);
}

void VirtualScrollList::Recycle(int dataIndex) {
    const auto it = active_.find(dataIndex);
    if (it == active_.end()) return;
    // If the view is already gone, only its entry is removed and nothing enters the pool.
    if (RectTransform* view = it->second.view.get()) {
        view->sceneObject().SetActive(false);
        recycled_[it->second.kind].emplace_back(view);
    }
    active_.erase(it);
}

void VirtualScrollList::UpdateVisibleCells() {
    if (!delegate_ || !content() || sizes_.empty()) return;
    const float from = ScrollPosition();
    const float to = from + ViewportHeight();
    // The first cell whose bottom is below the viewport's top, through the last whose top is above its bottom.
    auto first = std::upper_bound(offsets_.begin(), offsets_.end(), from) - offsets_.begin() - 1;
    // A position inside the top padding lies before every offset and gives -1.
    first = std::max<std::ptrdiff_t>(0, first);
    // The position may fall in the gap after that cell. With offsets 10, 65 and 120 and sizes of
    // 50, position 62 finds cell 0, which ends at 60, so cell 1 is first. Beyond the last cell,
    // first equals the count and the loop below shows nothing.
    if (offsets_[static_cast<std::size_t>(first)] + sizes_[static_cast<std::size_t>(first)] < from) ++first;
    // A cell that starts exactly at the viewport's bottom is left out: with those offsets and a
    // bottom of 120, cell 1 is last.
    auto last = std::lower_bound(offsets_.begin(), offsets_.end(), to) - offsets_.begin() - 1;
    last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(sizes_.size()) - 1);
    std::vector<int> leaving;
    for (const auto& [index, cell] : active_)
        if (index < first || index > last || !cell.view) leaving.push_back(index);
    // Recycling comes before the requests below, so views that just left can serve the cells that
    // enter.
    for (int index : leaving) Recycle(index);
    for (auto i = first; i <= last; ++i) {
        const int index = static_cast<int>(i);
        if (active_.count(index)) continue;
        // Cleared so that a view the delegate supplies without GetRecycledCell is not filed under
        // the previous cell's kind.
        lastKind_.clear();
        RectTransform& view = delegate_->GetCellView(*this, index, index);
        view.anchorMin = {0.0f, 1.0f};
        view.anchorMax = {1.0f, 1.0f};
        view.pivot = {0.5f, 1.0f};
        view.sizeDelta = {0.0f, sizes_[static_cast<std::size_t>(i)]};
        view.anchoredPosition = {0.0f, -offsets_[static_cast<std::size_t>(i)]};
        active_[index] = Cell{&view, lastKind_};
    }
}

void VirtualScrollList::OnLateUpdate() {
    const float position = ScrollPosition();
    if (position == lastPosition_) return;
    // Stored before the event, so if a listener scrolls the list, the next late update notices the
    // difference and reports it.
    lastPosition_ = position;
    UpdateVisibleCells();
    scrollerScrolled.Invoke(*this, NormalizedScrollPosition(), position);
}

}  // namespace engine
