#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/feeds/ScanModule.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace quorrix {

// One row of a desktop feed: several scan cells side by side, each filled with its own record.
template <class T>
class ModulesRow : public engine::Behaviour {
public:
    using Record = std::shared_ptr<T>;

    // The objects of the row's cells, left to right; each carries a scan cell.
    std::vector<engine::Ref<engine::SceneObject>> modules;

    // Cell i shows the record at startingIndex + i; a cell past the end hides itself. A click on a cell
    // hands that cell's object to `actionCallback`.
    void SetInfos(const std::vector<Record>& data, int startingIndex,
                  const std::function<void(engine::SceneObject&)>& actionCallback) {
        for (std::size_t i = 0; i < modules.size(); ++i) {
            engine::SceneObject* object = modules[i].get();
            if (!object) continue;
            auto* cell = object->GetComponent<ScanModule<T>>();
            if (!cell) continue;
            const std::size_t index = static_cast<std::size_t>(startingIndex) + i;
            cell->SetInfo(index < data.size() ? data[index] : nullptr, -1);
            if (auto* button = object->GetComponent<engine::Button>()) {
                button->onClick.Clear();
                button->onClick.Subscribe(*this, [actionCallback, object] { actionCallback(*object); });
            }
        }
    }
};

}  // namespace quorrix
