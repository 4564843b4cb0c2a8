// A walk over a dashboard subtree in drawing order, following the tree links without
// recursion so that a deeply nested document cannot exhaust the stack.
#ifndef ORV_DESIGNER_CORE_CANVAS_TREE_WALK_H
#define ORV_DESIGNER_CORE_CANVAS_TREE_WALK_H

#include <functional>

#include "vector/core/vector_object.h"

// Calls visit for the top object when includeTop is set, then for every descendant, depth
// first, each object before its own children and the children first to last. The visit must
// not change the tree's structure.
void VisitSubtree(ZandelObject* top, bool includeTop,
                  const std::function<void(ZandelObject*)>& visit);

#endif
