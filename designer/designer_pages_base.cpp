/*
 * Puts an object's values into the grid as named properties and reads them back by name.
 * BuildPropertyPage and ApplyPropertyPage must therefore agree on the names. Texts are converted
 * from UTF-8 on the way in and to UTF-8 on the way back.
 */
#include "designer/designer_pages_base.h"

#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "vector/core/vector_object.h"

namespace {

wxString PagesBaseText(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

BaseString PagesBaseString(wxPropertyGrid* grid, const char* name) {
    wxPGProperty* property = grid->GetPropertyByName(name);
    if (property == nullptr) return BaseString();
    return BaseString(property->GetValueAsString().utf8_str().data());
}

}  // namespace

void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject* object) {
    if (grid == nullptr || object == nullptr) return;
    grid->Append(new wxPropertyCategory(_("Object"), _("Object")));
    grid->Append(new wxBoolProperty(_("Visible"), "Object_Visible", object->GetVisible()));
    grid->Append(new wxStringProperty(_("Object ID"), "Object_Id", PagesBaseText(object->GetId())));
    grid->Append(new wxStringProperty(_("Description"), "Object_Description",
                                      PagesBaseText(object->GetDescription())));
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject* object) {
    if (grid == nullptr || object == nullptr) return;
    wxPGProperty* visible = grid->GetPropertyByName("Object_Visible");
    // A property missing from the grid reads as false here and as an empty text below, so the grid
    // must hold a page laid out by BuildPropertyPage.
    object->SetVisible(visible != nullptr && visible->GetValue().GetBool());
    object->SetId(PagesBaseString(grid, "Object_Id"));
    object->SetDescription(PagesBaseString(grid, "Object_Description"));
    object->SetDirty(true);
}
