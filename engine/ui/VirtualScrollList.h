#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class RectTransform;
class ScrollRect;
class Transform;
class VirtualScrollListDelegate;

// A vertical list of any length over a scroll view: only the cells that show in the viewport exist as views.
// A cell that scrolls out is deactivated and kept for reuse; the delegate fills reused cells again.
class VirtualScrollList final : public Behaviour {
public:
    Ref<ScrollRect> scrollRect;
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    // Raised when the content moves: the list, the normalised position and the scroll position.
    Event<VirtualScrollList&, float, float> scrollerScrolled;

    void SetDelegate(VirtualScrollListDelegate* delegate) { delegate_ = delegate; }
    // Asks the delegate again for the count and sizes, drops every shown cell, and scrolls to
    // `normalizedScrollPosition` (1 the top, 0 the bottom).
    void ReloadData(float normalizedScrollPosition = 1.0f);
    // Asks the delegate again for the count and sizes, keeping the shown cells and the scroll position: for
    // records added at the end, which then come into view without the shown cells being filled again.
    void ReloadSizes();
    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    // Content height minus viewport height; the distance the content can move.
    float ScrollSize() const;
    // How far the content is scrolled down from the top, in canvas units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float NormalizedScrollPosition() const;
    void JumpToDataIndex(int dataIndex);

    // A cell view of `kind` that scrolled out, reactivated; or a new one made by `create` under the content.
    RectTransform& GetRecycledCell(const std::string& kind, const std::function<RectTransform&(Transform& content)>& create);
    int ActiveCellCount() const { return static_cast<int>(active_.size()); }
    // Cell views made so far, shown or waiting for reuse.
    int CreatedCellCount() const { return created_; }
    RectTransform* GetCellViewAtDataIndex(int dataIndex) const;
    // Refills the cells that are shown.
    void RefreshActiveCellViews();

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    struct Cell {
        Ref<RectTransform> view;
        std::string kind;
    };

    RectTransform* content() const;
    // The cells' sizes and offsets from the delegate, and the content's height; false without either.
    bool MeasureCells();
    float ViewportHeight() const;
    void UpdateVisibleCells();
    void Recycle(int dataIndex);
    // Puts every shown cell away, so that filling the same cells again gives each its view back.
    void RecycleShown();

    VirtualScrollListDelegate* delegate_ = nullptr;
    std::vector<float> sizes_;
    std::vector<float> offsets_;  // top of each cell, from the content's top
    std::map<int, Cell> active_;
    std::map<std::string, std::vector<Ref<RectTransform>>> recycled_;
    std::string lastKind_;
    int created_ = 0;
    float lastPosition_ = -1.0f;
};

}  // namespace engine
