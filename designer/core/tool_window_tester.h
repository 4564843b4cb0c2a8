// The needle tester's rules: the test position its controls stand for and the walk that hands
// it to every object of the edited dashboard.
//
// On a click of its check box and on every slider update the tester window calls
// SetTestPositionRecursive(root, NeedleTestPosition(checked, slider value)), then repaints the
// canvas and has it rebuild its selection display (moved needles change the outline).
#ifndef ORV_DESIGNER_CORE_TOOL_WINDOW_TESTER_H
#define ORV_DESIGNER_CORE_TOOL_WINDOW_TESTER_H

#include "vector/core/vector_object.h"

// The slider's value (0..100) while the box is checked; 0 otherwise, so clearing the box
// sends 0 to every object once and moving the slider with the box clear keeps sending 0.
double NeedleTestPosition(bool enabled, int sliderValue);

// Calls SetTestPosition(position) on every descendant of the root, depth first, each object
// before its own children and the children first to last; not on the root itself.
void SetTestPositionRecursive(ZandelObject* root, double position);

#endif
