#pragma once

namespace engine {

class RectTransform;
class VirtualScrollList;

// What a virtualised list asks of its owner.
class VirtualScrollListDelegate {
public:
    virtual ~VirtualScrollListDelegate() = default;
    virtual int GetNumberOfCells(VirtualScrollList& scroller) = 0;
    // The cell's height in canvas units.
    virtual float GetCellViewSize(VirtualScrollList& scroller, int dataIndex) = 0;
    // The view for one cell, usually taken from scroller.GetRecycledCell and filled for dataIndex.
    virtual RectTransform& GetCellView(VirtualScrollList& scroller, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
