/*
 * Shows the properties of one object in a grid and writes the user's changes back to it. FillPage
 * records which object the rows came from, and a change is applied only while the object view
 * still has that object selected. The parent frame then gives access to what must follow: labels,
 * modified flag and canvas.
 */
#include "designer/dash_object_properties.h"

#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/pages/object_pages.h"

wxIMPLEMENT_CLASS(DashObjectProperties, wxFrame);

DashObjectProperties::DashObjectProperties(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size,
                                           long style) {
    Create(parent, id, title, position, size, style);
}

bool DashObjectProperties::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                  const wxPoint& position, const wxSize& size, long style) {
    if (!wxFrame::Create(parent, id, title, position, size, style, "frame")) return false;
    CreateControls();
    // Not fitted to the sizer: the window keeps the size asked for.
    Centre(wxBOTH);
    HideOnClose(this);
    return true;
}

void DashObjectProperties::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    grid_ =
        new wxPropertyGrid(this, kGridId, wxDefaultPosition, wxSize(200, 250),
                           wxPG_DEFAULT_STYLE | wxPG_TOOLTIPS | wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    sizer->Add(grid_, 1, wxEXPAND);
    Bind(wxEVT_PG_CHANGED, &DashObjectProperties::OnPropertyChanged, this, kGridId);
}

void DashObjectProperties::FillPage(ZandelObject* object) {
    // The change handler only compares this pointer with the selection and does not read through
    // it, so it may outlast the object.
    pageObject_ = object;
    FillPropertyPage(grid_, object);
}

void DashObjectProperties::OnPropertyChanged(wxPropertyGridEvent&) {
    DashEditFrame* frame = dynamic_cast<DashEditFrame*>(GetParent());
    // The frame makes this window before the object view, so the view can still be null here.
    if (frame == nullptr || frame->GetObjectView() == nullptr) return;
    DashObjectView* view = frame->GetObjectView();
    ZandelObject* selected = view->GetSelectedObject();
    // A page left from an object that is no longer selected (or no longer exists) is not
    // applied to anything.
    if (selected == nullptr || selected != pageObject_) return;
    ApplyPropertyPage(grid_, selected);
    // The object is marked before the repaint is requested, which comes last, after the labels and
    // the title.
    selected->SetDirty(true);
    view->UpdateItemLabels();
    frame->SetModified(true);
    frame->RefreshCanvas();
}
