#include "designer/core/tool_window_tester.h"

double NeedleTestPosition(bool enabled, int sliderValue) {
    return enabled ? static_cast<double>(sliderValue) : 0.0;
}

void SetTestPositionRecursive(ZandelObject* root, double position) {
    if (root == nullptr) return;
    ZandelObject* object = root->GetFirstChild();
    while (object != nullptr) {
        object->SetTestPosition(position);
        if (object->GetFirstChild() != nullptr) {
            object = object->GetFirstChild();
            continue;
        }
        // Up to the nearest ancestor below the root that has a next sibling.
        while (object != root && object->GetNextSibling() == nullptr) object = object->GetParent();
        object = object == root ? nullptr : object->GetNextSibling();
    }
}
