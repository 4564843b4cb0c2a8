// The choice of a page by the object's type id.
#include "designer/pages/object_pages.h"

#include <wx/propgrid/propgrid.h>

#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace {

// Calls the operation with the object as its own kind; a type id of no known kind gets the
// base page.
template <typename Operation>
void PagesDispatch(ZandelObject& object, Operation operation) {
    // The casts are static, so the type id alone vouches for the object's class and must agree
    // with it. A new kind needs its own case here; without one it falls to the default, where it
    // shows and applies only the base page, with no error to point that out.
    switch (object.GetTypeId()) {
        case kZandelDashboard: return operation(static_cast<ZandelDashboard&>(object));
        case kZandelLayer: return operation(static_cast<ZandelLayer&>(object));
        case kZandelContainer: return operation(static_cast<ZandelContainer&>(object));
        case kZandelLine: return operation(static_cast<ZandelLine&>(object));
        case kZandelEllipse: return operation(static_cast<ZandelEllipse&>(object));
        case kZandelRectangle: return operation(static_cast<ZandelRectangle&>(object));
        case kZandelRoundRectangle: return operation(static_cast<ZandelRoundRectangle&>(object));
        case kZandelArc: return operation(static_cast<ZandelArc&>(object));
        case kZandelPolygon: return operation(static_cast<ZandelPolygon&>(object));
        case kZandelCurve: return operation(static_cast<ZandelCurve&>(object));
        case kZandelWedge: return operation(static_cast<ZandelWedge&>(object));
        case kZandelPath: return operation(static_cast<ZandelPath&>(object));
        case kZandelPicture: return operation(static_cast<ZandelPicture&>(object));
        case kZandelTickMarks: return operation(static_cast<ZandelTickMarks&>(object));
        case kZandelText: return operation(static_cast<ZandelText&>(object));
        case kZandelNeedle: return operation(static_cast<ZandelNeedle&>(object));
        case kZandelCondition: return operation(static_cast<ZandelCondition&>(object));
        case kZandelStateTracker: return operation(static_cast<ZandelStateTracker&>(object));
        case kZandelStateItem: return operation(static_cast<ZandelStateItem&>(object));
        default: return operation(object);
    }
}

}  // namespace

void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject* object) {
    if (grid == nullptr || object == nullptr) return;
    // The lambda is generic, so it is compiled once for each type passed by the dispatch, and
    // overload resolution picks that kind's page. The argument is a reference, so the call does
    // not come back to this pointer overload.
    PagesDispatch(*object, [grid](auto& kind) { BuildPropertyPage(grid, kind); });
}

// Goes through the same dispatch as the build, so both reach the same kind's pair of functions. A
// null grid or object changes nothing.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject* object) {
    if (grid == nullptr || object == nullptr) return;
    PagesDispatch(*object, [grid](auto& kind) { ApplyPropertyPage(grid, kind); });
}

void FillPropertyPage(wxPropertyGrid* grid, ZandelObject* object) {
    // Clearing comes before the null test, so the rows of a previous object go away even when
    // nothing is selected. The grid itself must not be null here.
    grid->Clear();
    if (object != nullptr) {
        BuildPropertyPage(grid, object);
        // Sets the attribute on the properties present at this moment, so it has to follow the
        // build.
        grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
    }
    grid->Refresh();
}
