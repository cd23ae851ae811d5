#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/feeds/CellTemplate.h"
#include "app/feeds/ScanModule.h"
#include "app/legacy/PageMarker.h"
#include "app/legacy/ResultPage.h"
#include "common/RoutineHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {

enum class ScrollDirection { None = 0, Down = 1, Up = 2 };

// A long paged result shown in a fixed pool of cells, a grid of columns x rows in a vertical scroll view.
// The pool holds a few rows more than the view shows; scrolling moves whole rows from one end of the pool to
// the other and refills them, so no cell is made while scrolling. Pages are asked for ahead of need and
// dropped once they lie more than extraPages away from what is shown. Cells are filled one per frame.
template <class TScan>
class ContentManager : public std::enable_shared_from_this<ContentManager<TScan>> {
public:
    using Page = ResultPage<TScan>;
    using Cell = ScanModule<TScan>;
    using Record = std::shared_ptr<TScan>;

    struct Parts {
        engine::Ref<engine::RectTransform> content, area;
        engine::Ref<engine::GridLayoutGroup> layout;
        CellTemplate<Cell> scanPrefab;
        engine::Ref<engine::SceneObject> loading;
    };
    struct GridSettings {
        int scansPerPage = 20;
        int extraRows = 4;
        int extraPages = 2;
        int basePages = 1;
    };

    // The selected item's id, passed to every cell that is filled.
    std::function<int()> selectedScanId = [] { return -1; };
    // Cells the walk moves to the top and leaves as they are: the list's placeholder of a scan on its way.
    std::function<bool(Cell&)> isPlaceholder = [](Cell&) { return false; };
    std::function<void(engine::SceneObject&)> onItemClicked;
    std::function<void(int page)> onRequestPage;

    ContentManager(Parts parts, GridSettings settings) : parts_(std::move(parts)), settings_(settings) {}

    // Starts the first settings pass; call once the manager is held by a shared pointer.
    void Initialize() {
        startMarker_ = endMarker_ = PageMarker(1, 0, PageChangeAction());
        lastRect_ = parts_.area->rect();
        lastY_ = parts_.content->anchoredPosition.y;
        cellSize_ = parts_.scanPrefab.height > 0 ? glm::vec2(parts_.layout->cellSize.x, parts_.scanPrefab.height)
                                                 : parts_.layout->cellSize;
        RoutineHelper::StartRoutine(SetListSettings(this->weak_from_this()));
    }

    // Once per frame, from the list screen.
    void Update() {
        if (CheckResolutionChange()) RoutineHelper::StartRoutine(SetListSettings(this->weak_from_this()));
        const float y = parts_.content->anchoredPosition.y;
        if (y > lastY_) direction_ = ScrollDirection::Down;
        else if (y < lastY_) direction_ = ScrollDirection::Up;
        const float threshold = static_cast<float>((settings_.extraRows + 1) / 2) * RowPitch();
        if (endMarker_ < endLoaded_ && direction_ == ScrollDirection::Down && lastY_ >= threshold) ReplaceRow(true);
        if (startMarker_ > startLoaded_ && direction_ == ScrollDirection::Up && lastY_ <= threshold) ReplaceRow(false);
        // The shown window can stop right on the edge of the loaded one after an eviction, where no marker
        // crosses a page any more: the page beyond is asked for from here.
        if (direction_ == ScrollDirection::Down && lastY_ >= threshold && endMarker_ >= endLoaded_ &&
            endLoaded_.page < endAbsolute_.page)
            RequestPage(endLoaded_.page + 1);
        if (direction_ == ScrollDirection::Up && lastY_ <= threshold && startMarker_ <= startLoaded_ &&
            startLoaded_.page > 1 && !loadedPages_.empty())
            RequestPage(startLoaded_.page - 1);
        if (y <= 5.0f && direction_ == ScrollDirection::Up) {
            ShowLoading(true);
        } else if (y >= RowPitch() * static_cast<float>(contentSize_.y) - parts_.area->rect().height - 5.0f &&
                   direction_ == ScrollDirection::Down) {
            ShowLoading(false);
        }
        // Where a row move left the content, so that the move itself reads as no scrolling next frame.
        lastY_ = parts_.content->anchoredPosition.y;
    }

    // The list's reload: every cell emptied, then filled again from the first item.
    void RefreshScans() {
        Reset();
        initRun_ = true;
        if (totalItems_ == 0 || requiredPages_ == 0) RoutineHelper::StartRoutine(SetListSettings(this->weak_from_this()));
        initRun_ = false;
        const PageMarker target = endMarker_.Increase(totalItems_, settings_.scansPerPage);
        StartFill(Cells(false), startMarker_, target);
    }

    void AddPage(Page page) {
        engine::Log::Info("Page " + std::to_string(page.Number()) + "/" + std::to_string(page.Total()) + " with " +
                          std::to_string(page.Scans().size()) + " scans");
        std::erase(requestedPages_, page.Number());
        const int lastIndex = static_cast<int>(page.Scans().size()) - 1;
        if (page.Number() > page.Total()) {
            // An empty page after a full one: the result ended on the page before.
            endAbsolute_.page = page.Total();
            if (const Page* last = LoadedPage(page.Total()))
                endAbsolute_.currentScan = static_cast<int>(last->Scans().size()) - 1;
            return;
        }
        // A page that is not the last may count fewer pages than one that came before it (answers of a bare
        // array only know that one more page follows): only the last page sets the end for certain.
        endAbsolute_.page =
            page.Number() == page.Total() ? page.Total() : std::max(endAbsolute_.page, page.Total());
        if (page.Number() == page.Total()) endAbsolute_.currentScan = lastIndex;
        // A page asked for twice replaces its first answer.
        std::erase_if(loadedPages_, [&page](const Page& loaded) { return loaded.Number() == page.Number(); });
        if (page.Number() > endLoaded_.page) endLoaded_ = PageMarker(page.Number(), lastIndex);
        else if (page.Number() < startLoaded_.page) startLoaded_.page = page.Number();
        loadedPages_.push_back(std::move(page));
        std::stable_sort(loadedPages_.begin(), loadedPages_.end(),
                         [](const Page& a, const Page& b) { return a.Number() < b.Number(); });
        if (static_cast<int>(loadedPages_.size()) <= requiredPages_) return;
        const auto before = std::find_if(loadedPages_.begin(), loadedPages_.end(), [this](const Page& p) {
            return p.Number() < startMarker_.page - settings_.extraPages;
        });
        if (before != loadedPages_.end()) {
            Evict(before);
            startLoaded_.page = loadedPages_.front().Number();
        }
        const auto after = std::find_if(loadedPages_.begin(), loadedPages_.end(), [this](const Page& p) {
            return p.Number() > endMarker_.page + settings_.extraPages;
        });
        if (after != loadedPages_.end()) {
            Evict(after);
            endLoaded_ = PageMarker(loadedPages_.back().Number(), static_cast<int>(loadedPages_.back().Scans().size()) - 1);
        }
    }

    int RequiredPages() const { return requiredPages_; }

    // The item at the marker, when its page is loaded and holds it.
    Record GetScan(const PageMarker& marker) const {
        const Page* page = LoadedPage(marker.page);
        if (!page || marker.currentScan < 0 || marker.currentScan >= static_cast<int>(page->Scans().size())) return nullptr;
        return page->Scans()[static_cast<std::size_t>(marker.currentScan)];
    }

    void RequestPage(int page) {
        if (std::find(requestedPages_.begin(), requestedPages_.end(), page) != requestedPages_.end()) return;
        requestedPages_.push_back(page);
        if (onRequestPage) onRequestPage(page);
    }

    // A page whose answer will not come (the list dropped it) may be asked for again.
    void ForgetRequest(int page) { std::erase(requestedPages_, page); }
    void ClearRequests() { requestedPages_.clear(); }

    // The cells of the pool, in child order.
    std::vector<Cell*> Cells(bool onlyInactive) const {
        std::vector<Cell*> cells;
        engine::Transform& content = parts_.content->transform();
        for (std::size_t i = 0; i < content.childCount(); ++i) {
            engine::SceneObject& object = content.GetChild(i)->sceneObject();
            if (auto* cell = object.GetComponent<Cell>(); cell && (!onlyInactive || !object.activeSelf()))
                cells.push_back(cell);
        }
        return cells;
    }

    const std::vector<Page>& LoadedPages() const { return loadedPages_; }
    const std::vector<int>& RequestedPages() const { return requestedPages_; }
    const PageMarker& StartMarker() const { return startMarker_; }
    const PageMarker& EndMarker() const { return endMarker_; }
    const PageMarker& EndAbsolute() const { return endAbsolute_; }
    glm::ivec2 ContentSize() const { return contentSize_; }
    int TotalItems() const { return totalItems_; }
    float RowPitch() const { return cellSize_.y + parts_.layout->spacing.y; }

private:
    using Weak = std::weak_ptr<ContentManager>;

    std::function<void(bool)> PageChangeAction() {
        return [weak = this->weak_from_this()](bool next) {
            if (auto self = weak.lock()) self->OnPageChange(next);
        };
    }

    static engine::Routine SetListSettings(Weak weak) {
        auto self = weak.lock();
        if (!self) co_return;
        const float contentWidth = self->parts_.content->rect().width;
        const float viewHeight = self->parts_.area->rect().height;
        const int columns = std::max(1, static_cast<int>(contentWidth / self->cellSize_.x));
        const int rows = static_cast<int>(viewHeight / self->RowPitch()) + self->settings_.extraRows;
        self->contentSize_ = {columns, rows};
        self->totalItems_ = columns * rows;
        self->requiredPages_ = self->settings_.basePages + self->settings_.extraPages;
        self->parts_.layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        self->parts_.layout->constraintCount = columns;
        self->parts_.layout->cellSize = self->cellSize_;
        self->parts_.content->sizeDelta.y = self->RowPitch() * static_cast<float>(rows);
        self->LoadPool();
        if (self->loadRoutine_.IsRunning()) RoutineHelper::StopRoutine(self->loadRoutine_);
        self.reset();
        co_await engine::NextFrame{};
        self = weak.lock();
        if (!self || self->initRun_) co_return;
        const std::vector<Cell*> cells = self->Cells(true);
        const int inactive = static_cast<int>(cells.size());
        self->endMarker_ = self->startMarker_;
        PageMarker origin, target;
        if (self->endAbsolute_.page != 0) {
            origin = self->endMarker_.IncreaseClamped(self->totalItems_ - inactive, self->settings_.scansPerPage,
                                                      self->endAbsolute_);
            target = self->endMarker_.IncreaseClamped(inactive, self->settings_.scansPerPage, self->endAbsolute_);
        } else {
            origin = self->endMarker_.Increase(self->totalItems_ - inactive, self->settings_.scansPerPage);
            target = self->endMarker_.Increase(inactive, self->settings_.scansPerPage);
        }
        self->loadRoutine_ = self->StartFill(cells, origin, target);
    }

    void LoadPool() {
        engine::Transform& content = parts_.content->transform();
        while (static_cast<int>(content.childCount()) < totalItems_) {
            Cell& cell = parts_.scanPrefab.make(content);
            engine::SceneObject& object = cell.sceneObject();
            char name[32];
            std::snprintf(name, sizeof name, "Scan #%03zu", content.childCount() - 1);
            object.SetName(name);
            object.SetActive(false);
            if (auto* button = object.template GetComponent<engine::Button>()) {
                button->onClick.Subscribe(cell, [weak = this->weak_from_this(), &object] {
                    if (auto self = weak.lock(); self && self->onItemClicked) self->onItemClicked(object);
                });
            }
        }
        for (int i = static_cast<int>(content.childCount()) - 1; i >= totalItems_; --i) {
            engine::SceneObject& extra = content.GetChild(static_cast<std::size_t>(i))->sceneObject();
            extra.transform().SetParent(nullptr);
            engine::SceneObject::Destroy(extra);
        }
    }

    engine::RoutineHandle StartFill(std::vector<Cell*> cells, PageMarker origin, PageMarker target) {
        std::vector<engine::Ref<Cell>> refs(cells.begin(), cells.end());
        return RoutineHelper::StartRoutine(LoadContent(this->weak_from_this(), std::move(refs), origin, target));
    }

    // Fills the cells with origin and the items after it toward target, one cell per frame.
    static engine::Routine LoadContent(Weak weak, std::vector<engine::Ref<Cell>> cells, PageMarker origin,
                                       PageMarker target) {
        for (const engine::Ref<Cell>& cell : cells) {
            if (!cell) continue;
            {
                auto self = weak.lock();
                if (!self) co_return;
                // Past the last page only empty cells remain.
                if (self->PastTheEnd(origin.page)) {
                    cell->sceneObject().SetActive(false);
                    continue;
                }
                if (!self->LoadedPage(origin.page)) {
                    self->RequestPage(origin.page);
                    self.reset();
                    // A named wait: GCC 12 destroys a co_await temporary's captures twice, which would
                    // drop the weak count below the references still held.
                    engine::WaitUntil pageArrived{[weak, page = origin.page] {
                        auto manager = weak.lock();
                        return !manager || manager->LoadedPage(page) || manager->PastTheEnd(page);
                    }};
                    co_await pageArrived;
                    self = weak.lock();
                    if (!self || !cell) co_return;
                    if (self->PastTheEnd(origin.page)) {
                        cell->sceneObject().SetActive(false);
                        continue;
                    }
                }
                if (self->isPlaceholder(*cell)) {
                    cell->sceneObject().transform().SetSiblingIndex(0);
                    cell->sceneObject().SetActive(true);
                    engine::Log::Warning("LoadContent() - ProcessingScan");
                    continue;
                }
                if (Record item = self->GetScan(origin)) {
                    cell->SetInfo(item, self->selectedScanId());
                    cell->sceneObject().SetActive(true);
                } else {
                    cell->sceneObject().SetActive(false);
                }
                if (origin == target) co_return;
                origin.Lerp(target, self->settings_.scansPerPage, 1);
            }
            co_await engine::NextFrame{};
        }
    }

    void ReplaceRow(bool top) {
        engine::RectTransform& content = *parts_.content;
        content.anchoredPosition.y += top ? -RowPitch() : RowPitch();
        engine::Transform& children = content.transform();
        std::vector<Cell*> moved;
        for (int i = 0; i < contentSize_.x && children.childCount() > 0; ++i) {
            engine::Transform* child = top ? children.GetChild(0) : children.GetChild(children.childCount() - 1);
            if (top) child->SetAsLastSibling();
            else child->SetSiblingIndex(0);
            auto* cell = child->sceneObject().template GetComponent<Cell>();
            if (!cell) continue;
            cell->ResetInfo(false);
            child->sceneObject().SetActive(true);
            moved.push_back(cell);
        }
        const int perPage = settings_.scansPerPage;
        if (top) {
            startMarker_.Increase(contentSize_.x, perPage);
            const PageMarker origin = endMarker_;
            const PageMarker target = endMarker_.IncreaseClamped(contentSize_.x, perPage, endAbsolute_);
            StartFill(std::move(moved), origin, target);
        } else {
            endMarker_.Decrease(contentSize_.x, perPage);
            PageMarker origin = startMarker_;
            origin.Decrease(1, perPage);
            const PageMarker target = startMarker_.DecreaseClamped(contentSize_.x, perPage, startAbsolute_);
            StartFill(std::move(moved), origin, target);
        }
    }

    void OnPageChange(bool next) {
        if (loadedPages_.empty()) return;
        // Only pages that would stay loaded once they came: each marker that crosses a page asks, and pages
        // beyond the window would be dropped on arrival and asked for again.
        if (next) {
            const Page& last = loadedPages_.back();
            // A later answer may have told that the result ends sooner than this page thought.
            const bool atTheEnd = endAbsolute_.page != 0 && last.Number() >= endAbsolute_.page;
            if (last.Number() != last.Total() && !atTheEnd && last.Number() + 1 <= endMarker_.page + settings_.extraPages)
                RequestPage(last.Number() + 1);
        } else {
            const Page& first = loadedPages_.front();
            if (first.Number() != 1 && first.Number() - 1 >= startMarker_.page - settings_.extraPages)
                RequestPage(first.Number() - 1);
        }
    }

    void Reset() {
        endAbsolute_.page = 0;
        endMarker_.page = startMarker_.page = 1;
        endMarker_.currentScan = startMarker_.currentScan = 0;
        direction_ = ScrollDirection::None;
        HideLoading();
        loadedPages_.clear();
        for (Cell* cell : Cells(false)) {
            cell->ResetInfo(false);
            cell->sceneObject().SetActive(false);
        }
    }

    void Evict(typename std::vector<Page>::iterator page) {
        Cell::DisposeScansPreviews(page->Scans());
        loadedPages_.erase(page);
    }

    const Page* LoadedPage(int number) const {
        for (const Page& page : loadedPages_)
            if (page.Number() == number) return &page;
        return nullptr;
    }

    bool PastTheEnd(int page) const { return endAbsolute_.page != 0 && page > endAbsolute_.page; }

    bool CheckResolutionChange() {
        const engine::Rect rect = parts_.area->rect();
        const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
        const bool changed = initialized_ && (rect.size() != lastRect_.size() || screen != lastScreen_);
        initialized_ = true;
        lastRect_ = rect;
        lastScreen_ = screen;
        return changed;
    }

    // The indicator shows while a page beyond the loaded ones is on its way at the end being scrolled to.
    void ShowLoading(bool up) {
        if (loadingFeedback_.IsRunning() || !parts_.loading) return;
        for (int page : requestedPages_) {
            if (up ? page < startLoaded_.page : page > endLoaded_.page) {
                loadingFeedback_ = RoutineHelper::StartRoutine(ShowLoadingRoutine(this->weak_from_this(), page));
                return;
            }
        }
    }

    static engine::Routine ShowLoadingRoutine(Weak weak, int page) {
        if (auto self = weak.lock(); self && self->parts_.loading) self->parts_.loading->SetActive(true);
        // Named for the same reason as the wait in LoadContent.
        engine::WaitUntil pageArrived{[weak, page] {
            auto self = weak.lock();
            return !self || self->LoadedPage(page) || self->PastTheEnd(page);
        }};
        co_await pageArrived;
        if (auto self = weak.lock(); self && self->parts_.loading) self->parts_.loading->SetActive(false);
    }

    void HideLoading() {
        if (loadingFeedback_.IsRunning()) RoutineHelper::StopRoutine(loadingFeedback_);
        if (parts_.loading) parts_.loading->SetActive(false);
    }

    Parts parts_;
    GridSettings settings_;
    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::ivec2 contentSize_{0, 0};
    int totalItems_ = 0;
    int requiredPages_ = 0;
    std::vector<Page> loadedPages_;
    std::vector<int> requestedPages_;
    const PageMarker startAbsolute_{1, 0};
    PageMarker endAbsolute_, startLoaded_{1, 0}, endLoaded_, startMarker_, endMarker_;
    ScrollDirection direction_ = ScrollDirection::None;
    float lastY_ = 0.0f;
    engine::Rect lastRect_{};
    glm::ivec2 lastScreen_{0, 0};
    bool initialized_ = false;
    bool initRun_ = true;
    engine::RoutineHandle loadRoutine_, loadingFeedback_;
};

}  // namespace quorrix
