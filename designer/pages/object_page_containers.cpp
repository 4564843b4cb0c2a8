// The pages of the kinds that hold other objects: the root, the container and the layer.
#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toplevel.h>

#include "designer/core/page_passwords.h"
#include "designer/designer_prompts.h"
#include "designer/pages/object_pages.h"
#include "designer/pages/page_rows.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"

namespace {

// Applies one password row to its stored form. The row then holds the stored form again, so
// that a typed password stays in the grid no longer than this apply.
BaseString PageContainersApplyPassword(wxPropertyGrid* grid, const char* name,
                                       const BaseString& stored) {
    // The result starts as the stored form and is handed to ApplyPagePasswordField together with
    // the row's text. Whatever it holds after that call is what the caller sets on the dashboard.
    BaseString result = stored;
    const PagePasswordChange change = ApplyPagePasswordField(ReadPageString(grid, name), result);
    // A failure is reported but does not stop the apply: the function goes on to refill the row
    // and return, and the caller continues with the remaining rows.
    if (change == PagePasswordChange::kNotHashed) {
        GetDesignerPrompts().ShowError(wxGetTopLevelParent(grid),
                                       _("The password could not be stored. It is unchanged."),
                                       _("Error"));
    }
    // A kept password needs no refill, as its row already shows what it should. Every other
    // outcome, the failed one included, replaces the row's text with the field made from the
    // result.
    if (change != PagePasswordChange::kKept) SetPageString(grid, name, PagePasswordField(result));
    return result;
}

}  // namespace

// The cast selects the base object's overload; without it the function would call itself. Its rows
// come before the dashboard's own.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelDashboard& dashboard) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(dashboard));
    AppendPageCategory(grid, wxTRANSLATE("Dashboard"));
    // The row is filled from the stored form by PagePasswordField, the same function that refills
    // it after an apply.
    AppendPasswordRow(grid, wxTRANSLATE("Open Password"), "Dashboard_OpenPassword",
                      PagePasswordField(dashboard.GetOpenPassword()));
    AppendPasswordRow(grid, wxTRANSLATE("Edit Password"), "Dashboard_EditPassword",
                      PagePasswordField(dashboard.GetEditPassword()));
    AppendColorRow(grid, wxTRANSLATE("Background Color"), "Dashboard_BackgroundColor",
                   dashboard.GetBackgroundColor());
    AppendBoolRow(grid, wxTRANSLATE("Maintain Aspect Ratio"), "Dashboard_MaintainAspectRatio",
                  dashboard.GetMaintainAspectRatio());
    AppendDoubleRow(grid, wxTRANSLATE("Aspect Ratio X"), "Dashboard_AspectRatioX",
                    dashboard.GetAspectRatioX());
    AppendDoubleRow(grid, wxTRANSLATE("Aspect Ratio Y"), "Dashboard_AspectRatioY",
                    dashboard.GetAspectRatioY());
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelDashboard& dashboard) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(dashboard));
    // The two passwords are handled one after the other and independently, so a failure with the
    // first does not keep the second from being applied.
    dashboard.SetOpenPassword(
        PageContainersApplyPassword(grid, "Dashboard_OpenPassword", dashboard.GetOpenPassword()));
    dashboard.SetEditPassword(
        PageContainersApplyPassword(grid, "Dashboard_EditPassword", dashboard.GetEditPassword()));
    // The local color starts as the present background and is set only after a successful read, so
    // a row without a readable color leaves the dashboard's background as it is.
    RgbaColor background = dashboard.GetBackgroundColor();
    if (ReadPageColor(grid, "Dashboard_BackgroundColor", background)) {
        dashboard.SetBackgroundColor(background);
    }
    dashboard.SetMaintainAspectRatio(ReadPageBool(grid, "Dashboard_MaintainAspectRatio"));
    // Both ratio values are applied even when the aspect ratio is not maintained, so they are kept
    // for when it is switched on.
    dashboard.SetAspectRatioX(ReadPageDouble(grid, "Dashboard_AspectRatioX"));
    dashboard.SetAspectRatioY(ReadPageDouble(grid, "Dashboard_AspectRatioY"));
}

// Shared by the container and layer pages, which differ only in the category label. The label
// arrives already translated, hence AppendPageCategoryLabel and not AppendPageCategory. The row
// names begin with "Container_" for both kinds.
void BuildContainerPage(wxPropertyGrid* grid, ZandelContainer& container, const wxString& label) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(container));
    AppendPageCategoryLabel(grid, label);
    AppendDoubleRow(grid, wxTRANSLATE("Offset X"), "Container_OffsetX", container.GetOffsetX());
    AppendDoubleRow(grid, wxTRANSLATE("Offset Y"), "Container_OffsetY", container.GetOffsetY());
    AppendDoubleRow(grid, wxTRANSLATE("Rotation Angle"), "Container_RotationAngle",
                    container.GetRotationAngle());
    AppendPointRow(grid, wxTRANSLATE("Rotation Point"), "Container_RotationPoint",
                   container.GetRotationPoint());
    AppendDoubleRow(grid, wxTRANSLATE("Scale Factor X"), "Container_ScaleX", container.GetScaleX());
    AppendDoubleRow(grid, wxTRANSLATE("Scale Factor Y"), "Container_ScaleY", container.GetScaleY());
    AppendBoolRow(grid, wxTRANSLATE("Clip To First Child"), "Container_EnableClipping",
                  container.IsClipping());
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelContainer& container) {
    BuildContainerPage(grid, container, _("Container"));
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelContainer& container) {
    // Applies the object rows first, which also marks the container dirty. Without the cast this
    // overload would call itself.
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(container));
    container.SetOffsetX(ReadPageDouble(grid, "Container_OffsetX"));
    container.SetOffsetY(ReadPageDouble(grid, "Container_OffsetY"));
    container.SetRotationAngle(ReadPageDouble(grid, "Container_RotationAngle"));
    ApplyPagePoint(grid, "Container_RotationPoint", container, &ZandelContainer::SetRotationPoint);
    container.SetScaleX(ReadPageDouble(grid, "Container_ScaleX"));
    container.SetScaleY(ReadPageDouble(grid, "Container_ScaleY"));
    container.SetClipping(ReadPageBool(grid, "Container_EnableClipping"));
}

// A layer has no rows of its own; a property added for layers alone would need them here and in
// the apply function below.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelLayer& layer) {
    BuildContainerPage(grid, layer, _("Layer"));
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelLayer& layer) {
    // The container's function can read a layer's page because both use the same row names. The
    // cast selects it; without the cast the call would come back here endlessly.
    ApplyPropertyPage(grid, static_cast<ZandelContainer&>(layer));
}
