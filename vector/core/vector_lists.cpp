/*
 * Named helpers over ZandelOwnedList: appending allocates a copy that the list then owns, removing
 * past the end does nothing, and destroying frees the storage too but leaves an empty list that
 * can be used again.
 */
#include "vector/core/vector_lists.h"

void AppendPointToList(ZandelPointList& list, const ZandelPoint& point) {
    list.Append(new ZandelPoint(point));
}

void ClearPointList(ZandelPointList& list) { list.Clear(); }

void CopyPointList(ZandelPointList& destination, const ZandelPointList& source) {
    // Passing the same list twice is harmless. Otherwise the old records are deleted, so pointers
    // to them must not be kept.
    destination = source;
}

void RemovePointAt(ZandelPointList& list, uint32_t index) { list.RemoveAt(index); }

void DestroyPointList(ZandelPointList& list) { list.Release(); }

int PathKindPointCount(uint32_t kind) {
    switch (kind) {
        case kPathMoveTo:
        case kPathLineTo: return 1;
        case kPathCurveTo: return 3;
        case kPathClose: return 0;
        default: return -1;
    }
}

void AppendPathItem(ZandelPathItemList& list, const ZandelPathStruct& item) {
    list.Append(new ZandelPathStruct(item));
}

void RemovePathItemAt(ZandelPathItemList& list, uint32_t index) { list.RemoveAt(index); }

void DestroyPathItemList(ZandelPathItemList& list) { list.Release(); }

void AppendColorStop(ZandelColorStopArray& list, double offset, const RgbaColor& color) {
    list.Append(new ZandelColorStop{offset, color});
}

void DestroyColorStopList(ZandelColorStopArray& list) { list.Release(); }
