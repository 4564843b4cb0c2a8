/*
 * Provides the fallback factory for list editors and the global pointer that overrides it. Each
 * fallback dialog answers the full sequence a list row runs, but its result makes the row keep its
 * value.
 */
#include "designer/properties/property_list_editors.h"

#include <wx/defs.h>

namespace {

// The editor of a list row while no list editor dialogs are installed: it keeps its copy of
// the list and ends with Cancel, unmodified.
template <typename List>
class CancellingListEditor : public ListEditorDialog<List> {
public:
    // Copies both the list and the size, so the dialog does not depend on the caller's arguments
    // after construction. DialogSize then reports the requested size, for example 400 by 300,
    // which the row needs to place the dialog.
    CancellingListEditor(const List& list, const ListEditorRequest& request)
        : list_(list), size_(request.size) {}
    wxSize DialogSize() const override { return size_; }
    void MoveTo(const wxPoint& /*position*/) override {}
    // Returns without showing anything; the row stops at this id and does not ask for the list.
    int RunModal() override { return wxID_CANCEL; }
    bool IsModified() const override { return false; }
    const List& GetEditedList() const override { return list_; }

private:
    const List list_;
    const wxSize size_;
};

class CancellingListEditorFactory : public ListEditorFactory {
public:
    std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> MakePointEditor(
        const wxArrayPGPoint& list, const ListEditorRequest& request) override {
        return std::make_unique<CancellingListEditor<wxArrayPGPoint>>(list, request);
    }
    std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> MakePathEditor(
        const ZandelPathStructArray& list, const ListEditorRequest& request) override {
        return std::make_unique<CancellingListEditor<ZandelPathStructArray>>(list, request);
    }
    std::unique_ptr<ListEditorDialog<ZandelColorStopArray>> MakeColorStopEditor(
        const ZandelColorStopArray& list, const ListEditorRequest& request) override {
        return std::make_unique<CancellingListEditor<ZandelColorStopArray>>(list, request);
    }
};

ListEditorFactory* gListEditorFactory = nullptr;

}  // namespace

ListEditorFactory::~ListEditorFactory() = default;

void SetListEditorFactory(ListEditorFactory* factory) { gListEditorFactory = factory; }

ListEditorFactory& GetListEditorFactory() {
    // Created on first use and kept until the program ends, so the returned reference stays valid.
    static CancellingListEditorFactory builtIn;
    return gListEditorFactory != nullptr ? *gListEditorFactory : builtIn;
}
