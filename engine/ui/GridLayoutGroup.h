#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of `cellSize`, filled row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;
    int ColumnCount() const;
};

}  // namespace engine
