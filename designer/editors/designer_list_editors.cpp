/*
 * Connects requests for list editors and canvas points to the designer's dialogs and frame. Each
 * factory method creates one dialog and wraps it in an adapter that the caller owns through a
 * unique_ptr. The pick source looks up the open frame on each call, so it keeps no pointer that
 * could outlive the frame. The factory and the pick source are single static objects, which the
 * install and remove functions register and clear.
 */
#include "designer/editors/designer_list_editors.h"

#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"
#include "designer/editors/color_stop_editor_dialog.h"
#include "designer/editors/path_editor_dialog.h"
#include "designer/editors/point_list_editor_dialog.h"

namespace {

// One dialog for one button click; destroyed with its working list when the row is done.
template <typename Dialog, typename List, const List& (Dialog::*Result)() const>
class DesignerListEditor : public ListEditorDialog<List> {
public:
    explicit DesignerListEditor(Dialog* dialog) : dialog_(dialog) {}
    // A wxWidgets top-level window is ended with Destroy rather than delete, so that events still
    // pending for it do not reach a deleted object. The list from GetEditedList goes with the
    // dialog, so a caller must copy it before letting go of this adapter.
    ~DesignerListEditor() override { dialog_->Destroy(); }
    wxSize DialogSize() const override { return dialog_->GetSize(); }
    void MoveTo(const wxPoint& position) override { dialog_->Move(position); }
    int RunModal() override { return dialog_->ShowModal(); }
    bool IsModified() const override { return dialog_->IsModified(); }
    // Result is a member pointer fixed at compile time, which lets one template serve dialogs
    // whose getters have different names, such as GetPointList and GetColorStops.
    const List& GetEditedList() const override { return (dialog_->*Result)(); }

private:
    Dialog* const dialog_;
};

template <typename Dialog, typename List, const List& (Dialog::*Result)() const>
std::unique_ptr<ListEditorDialog<List>> MakeDesignerListEditor(const List& list,
                                                               const ListEditorRequest& request) {
    // The pointer is bare only until the next line; from there the adapter's destructor releases
    // the dialog.
    auto* dialog = new Dialog(list, request.parent, request.id, request.caption, request.position,
                              request.size, request.style);
    return std::make_unique<DesignerListEditor<Dialog, List, Result>>(dialog);
}

// Static storage keeps the addresses registered below valid while the program runs.
DesignerListEditorFactory gDesignerListEditorFactory;
DesignerPickSource gDesignerPickSource;

}  // namespace

std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> DesignerListEditorFactory::MakePointEditor(
    const wxArrayPGPoint& list, const ListEditorRequest& request) {
    return MakeDesignerListEditor<wxArrayPointDoubleEditorDialog, wxArrayPGPoint,
                                  &wxArrayPointDoubleEditorDialog::GetPointList>(list, request);
}

std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> DesignerListEditorFactory::MakePathEditor(
    const ZandelPathStructArray& list, const ListEditorRequest& request) {
    return MakeDesignerListEditor<PathEditorDialog, ZandelPathStructArray,
                                  &PathEditorDialog::GetPathItems>(list, request);
}

std::unique_ptr<ListEditorDialog<ZandelColorStopArray>>
DesignerListEditorFactory::MakeColorStopEditor(const ZandelColorStopArray& list,
                                               const ListEditorRequest& request) {
    return MakeDesignerListEditor<ColorStopEditorDialog, ZandelColorStopArray,
                                  &ColorStopEditorDialog::GetColorStops>(list, request);
}

const ZandelObject* DesignerPickSource::GetSelectedObject() {
    DashEditFrame* frame = GetDashEditFrame();
    if (frame == nullptr || frame->GetObjectView() == nullptr) return nullptr;
    return frame->GetObjectView()->GetSelectedObject();
}

bool DesignerPickSource::PickPoint(PGPoint& point) {
    DashEditFrame* frame = GetDashEditFrame();
    // To the caller this false looks the same as a cancelled pick, and the point stays untouched.
    // Otherwise the call returns only when the pick has ended, with other events handled
    // meanwhile.
    if (frame == nullptr || frame->GetFloatingStatusFrame() == nullptr) return false;
    return frame->GetFloatingStatusFrame()->PickPoint(point);
}

void InstallDesignerListEditors() {
    SetListEditorFactory(&gDesignerListEditorFactory);
    SetPropertyPickSource(&gDesignerPickSource);
}

// Only what is still the designer's own goes: a test may have put its own in place since.
void RemoveDesignerListEditors() {
    // The comparison is by address. Each of the two is checked by itself, so a replaced factory
    // does not keep the pick source from being removed.
    if (&GetListEditorFactory() == &gDesignerListEditorFactory) SetListEditorFactory(nullptr);
    if (GetPropertyPickSource() == &gDesignerPickSource) SetPropertyPickSource(nullptr);
}
