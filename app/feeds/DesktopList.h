#pragma once

#include <functional>
#include <string>

#include "app/feeds/CellTemplate.h"
#include "app/feeds/ModulesRow.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VirtualScrollList.h"

namespace quorrix {

// A feed for a wide window: the phone feed `MobileList` shown as rows of `scenesPerRow` cells.
template <class MobileList, class T>
class DesktopList : public MobileList {
public:
    int scenesPerRow = 1;
    // Makes a row of `scenesPerRow` cells; its height is the cell template's.
    CellTemplate<ModulesRow<T>> rowPrefab;

    int GetNumberOfCells(engine::VirtualScrollList&) override {
        const int records = static_cast<int>(this->_data.size());
        return (records + scenesPerRow - 1) / scenesPerRow;
    }

    engine::RectTransform& GetCellView(engine::VirtualScrollList& list, int dataIndex, int) override {
        engine::RectTransform& view = list.GetRecycledCell("ModulesRow", [this](engine::Transform& content) -> engine::RectTransform& {
            return *rowPrefab.make(content).sceneObject().template GetComponent<engine::RectTransform>();
        });
        const int first = dataIndex * scenesPerRow;
        view.sceneObject().SetName("Scenes " + std::to_string(first) + " to " + std::to_string(first + scenesPerRow - 1));
        view.sceneObject().template GetComponent<ModulesRow<T>>()->SetInfos(
            this->_data, first, [this](engine::SceneObject& cell) { this->onItemClicked.Invoke(cell); });
        return view;
    }

    // A page may land while the last row is shown part-filled: the shown rows are filled again.
    void GetPage(int pageNum, std::function<void()> onSuccess) override {
        MobileList::GetPage(pageNum, [this, onSuccess = std::move(onSuccess)] {
            if (this->scroller) this->scroller->RefreshActiveCellViews();
            if (onSuccess) onSuccess();
        });
    }

protected:
    DesktopList(int perRow) : scenesPerRow(perRow) {}

    void OnStart() override {
        MobileList::OnStart();
        if (this->scroller && this->scroller->scrollRect && this->scroller->scrollRect->content)
            this->scroller->scrollRect->content->anchoredPosition = {0.0f, 0.0f};
    }
};

}  // namespace quorrix
