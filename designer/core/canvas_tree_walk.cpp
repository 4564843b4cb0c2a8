#include "designer/core/canvas_tree_walk.h"

void VisitSubtree(ZandelObject* top, bool includeTop,
                  const std::function<void(ZandelObject*)>& visit) {
    if (top == nullptr) return;
    if (includeTop) visit(top);
    ZandelObject* object = top->GetFirstChild();
    while (object != nullptr) {
        visit(object);
        if (object->GetFirstChild() != nullptr) {
            object = object->GetFirstChild();
            continue;
        }
        // Up to the nearest ancestor below the top that has a next sibling.
        while (object != top && object->GetNextSibling() == nullptr) object = object->GetParent();
        object = object == top ? nullptr : object->GetNextSibling();
    }
}
