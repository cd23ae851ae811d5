/*
 * Lays children out in equal cells. ColumnCount settles the columns from the constraint,
 * PreferredSize derives the rows and the block's size from them, and SetLayout aligns that block
 * in the group and places each child by its index. Child sizes are ignored: each placed child gets
 * cellSize.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayoutGroup::ColumnCount() const {
    const int count = static_cast<int>(LayoutChildren().size());
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            // Rounds up so that the rows never exceed the constraint: 7 children in 3 rows need 3
            // columns.
            return std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, constraintCount)))));
        case Constraint::Flexible: {
            const float inner = rectTransform().size().x - padding.left - padding.right;
            // The last column has no spacing after it, so one spacing is added to the width first:
            // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 /
            // 110 would give 2.
            return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x))));
        }
    }
    return 1;
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    const int count = static_cast<int>(LayoutChildren().size());
    const int columns = ColumnCount();
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    // Two children in a five-column grid ask for the width of two cells only.
    const int shownColumns = std::min(columns, count);
    return {padding.left + padding.right + static_cast<float>(shownColumns) * cellSize.x +
                static_cast<float>(std::max(0, shownColumns - 1)) * spacing.x,
            padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int columns = ColumnCount();
    // BlockOrigin adds the padding itself, so it is taken out here.
    const glm::vec2 block = PreferredSize() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 origin = BlockOrigin(block);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Place(*children[i], origin + glm::vec2(static_cast<float>(column) * (cellSize.x + spacing.x),
                                                static_cast<float>(row) * (cellSize.y + spacing.y)),
              cellSize);
    }
}

}  // namespace engine
