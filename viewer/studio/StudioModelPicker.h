#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiImage.h"
#include "motion/retarget/ModelSelectionItem.h"

namespace quorrix {

// The studio's model menu of picker buttons: a press goes to the studio's controller, the button of the
// entry on show is outlined in the container's selected colour, and the scrolled list is as tall as its grid.
class StudioModelPicker : public engine::Behaviour {
public:
    struct Entry {
        engine::Ref<ModelSelectionItem> item;
        engine::Ref<engine::UiImage> outline;
    };
    std::vector<Entry> entries;
    engine::Ref<engine::GridLayoutGroup> grid;

    // Bound to each picker button.
    void Choose(ModelSelectionItem& item);

protected:
    void OnLateUpdate() override;

private:
    int shownSelection_ = -1;
};

}  // namespace quorrix
