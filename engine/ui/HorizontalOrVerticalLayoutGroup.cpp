/*
 * Lines children up along one axis, with the same code serving rows and columns by indexing
 * vectors with `along` and `across`. SetLayout first settles each child's size, then shares out
 * the spare room, then aligns the whole block and walks a pen through the children. PreferredSize
 * adds up sizes along the axis and takes the largest across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int along = axis_;
    const int across = 1 - axis_;
    glm::vec2 total(0.0f);
    const auto children = LayoutChildren();
    for (const RectTransform* child : children) {
        const glm::vec2 size = PreferredSizeOf(*child);
        total[along] += size[along];
        total[across] = std::max(total[across], size[across]);
    }
    // The check for children also keeps the unsigned size() - 1 from wrapping round at zero.
    if (!children.empty()) total[along] += spacing * static_cast<float>(children.size() - 1);
    return total + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const int along = axis_;
    const int across = 1 - axis_;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const glm::vec2 own = rectTransform().size();
    const glm::vec2 inner(own.x - padding.left - padding.right, own.y - padding.top - padding.bottom);

    std::vector<glm::vec2> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    float flexible = 0.0f;
    for (const RectTransform* child : children) {
        glm::vec2 size = child->size();
        const glm::vec2 preferred = PreferredSizeOf(*child);
        for (int axis = 0; axis < 2; ++axis)
            if (control[axis]) size[axis] = preferred[axis];
        if (control[across] && expand[across]) size[across] = inner[across];
        sizes.push_back(size);
        used += size[along];
        flexible += expand[along] ? 1.0f : FlexibleOf(*child, along);
    }
    // Children that need more than the group has are not shrunk; they overflow with no spare room
    // to share.
    const float spare = std::max(0.0f, inner[along] - used);
    if (control[along] && flexible > 0.0f) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float share = expand[along] ? 1.0f : FlexibleOf(*children[i], along);
            // Shares are relative to their sum: with 80 spare, flexible values 1 and 3 add 20 and
            // 60.
            sizes[i][along] += spare * share / flexible;
        }
    }
    // Starts one spacing below zero because the loop adds one per child, and n children have n - 1
    // gaps.
    float blockAlong = -spacing;
    float blockAcross = 0.0f;
    for (const glm::vec2& size : sizes) {
        blockAlong += size[along] + spacing;
        blockAcross = std::max(blockAcross, size[across]);
    }
    glm::vec2 block;
    block[along] = blockAlong;
    block[across] = blockAcross;
    const glm::vec2 origin = BlockOrigin(block);
    // Without size control but with force-expand, children are spread over the spare room.
    const float gap = !control[along] && expand[along] ? spare / static_cast<float>(children.size()) : 0.0f;
    // Half a gap goes before the first child: sizes 50 and 100, spacing 10 and 300 inside leave
    // 140 spare, so the gap is 70 and, aligned upper left, the children start at 35 and 165 past
    // the padding.
    float pen = origin[along] + gap / 2.0f;
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    const float acrossFraction = (across == 0 ? static_cast<float>(column) : static_cast<float>(row)) / 2.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[along] = pen;
        // BlockOrigin aligned the block in the group; this aligns a smaller child within the block
        // by 0, 1/2 or 1 of the difference.
        topLeft[across] = origin[across] + (blockAcross - sizes[i][across]) * acrossFraction;
        Place(*children[i], topLeft, sizes[i]);
        pen += sizes[i][along] + spacing + gap;
    }
}

}  // namespace engine
