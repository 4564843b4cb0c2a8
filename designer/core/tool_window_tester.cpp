/*
 * Works out a position without touching an object; a separate walk then passes it to those below a
 * root.
 */
#include "designer/core/tool_window_tester.h"

#include "designer/core/canvas_tree_walk.h"

double NeedleTestPosition(bool enabled, int sliderValue) {
    return enabled ? static_cast<double>(sliderValue) : 0.0;
}

void SetTestPositionRecursive(ZandelObject* root, double position) {
    VisitSubtree(root, false,
                 [position](ZandelObject* object) { object->SetTestPosition(position); });
}
