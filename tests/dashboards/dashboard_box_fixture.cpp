/*
 * Scripts the human side of dashboard box tests and builds the windows and items they run on. Each
 * scripted prompt first records what it was asked, then takes the front entry of its queue, so a
 * test fills the queues before it triggers a command and reads the records afterwards. Kinds are
 * registered in a table outside these classes, and a box finds its item there by kind number, so a
 * kind has to be registered before a box of it is added. The two item classes draw plain content
 * and keep counters or the last text, which lets tests check drawing without comparing pixels.
 */
#include "tests/dashboards/dashboard_box_fixture.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "base/xml/xml_helper_api.h"
#include "dashboards/dashboard_box.h"
#include "tests/resources/gui_test_fixture.h"

int ScriptedBoxPrompts::ShowMessage(const wxString& text, const wxString& caption, long style,
                                    wxWindow* parent) {
    // Recorded before the queue is looked at, so a question that has no answer queued still shows
    // up in the record.
    asked.push_back(Asked{text, caption, style, parent});
    if (answers.empty()) {
        ADD_FAILURE() << "no answer queued for \"" << text << "\"";
        return wxNO;
    }
    // Copied out before the erase, which would invalidate a reference to the front element.
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

bool ScriptedBoxPrompts::ChooseFile(const FrameFileDialogDef& def, wxWindow* parent,
                                    wxString& path) {
    fileDialogs.push_back(FileDialog{def, parent});
    if (files.empty()) {
        ADD_FAILURE() << "no path queued for the file dialog \"" << def.Title << "\"";
        return false;
    }
    const wxString answer = files.front();
    files.erase(files.begin());
    // Cancel leaves path as the caller passed it, so a test can tell an untouched value from a
    // chosen one.
    if (answer.empty()) return false;
    path = answer;
    return true;
}

namespace {

// The next answer of a picker's queue; none queued fails the test and cancels.
template <typename Answer>
std::optional<Answer> NextPickerAnswer(std::vector<std::optional<Answer>>& queue,
                                       const char* picker) {
    if (queue.empty()) {
        ADD_FAILURE() << "no answer queued for the " << picker;
        return std::nullopt;
    }
    // A queued nullopt comes back just like the result for an empty queue; the difference is that
    // the empty queue has also failed the test.
    std::optional<Answer> answer = queue.front();
    queue.erase(queue.begin());
    return answer;
}

}  // namespace

bool ScriptedBoxPrompts::ChooseColour(wxWindow* parent, wxColour& colour) {
    // The preset has to be stored here, because colour is overwritten with the answer further
    // down.
    colourDialogs.push_back(ColourDialog{colour, parent});
    const std::optional<wxColour> answer = NextPickerAnswer(colours, "colour dialog");
    if (!answer) return false;
    colour = *answer;
    return true;
}

bool ScriptedBoxPrompts::ChooseFont(wxWindow* parent, wxFont& font, wxColour& colour) {
    fontDialogs.push_back(FontDialog{font, colour, parent});
    const std::optional<FontChoice> answer = NextPickerAnswer(fonts, "font dialog");
    if (!answer) return false;
    font = answer->font;
    colour = answer->colour;
    return true;
}

bool ScriptedBoxPrompts::ChooseParameter(wxWindow* parent, const wxString& title,
                                         wxString& uniqueId) {
    // The busy state is sampled during the call, since the caller may well have ended its busy
    // cursor by the time a test looks.
    parameterDialogs.push_back(ParameterDialog{title, parent, wxIsBusy()});
    if (parameters.empty()) {
        ADD_FAILURE() << "no answer queued for the parameter picker";
        return false;
    }
    const wxString answer = parameters.front();
    parameters.erase(parameters.begin());
    if (answer.empty()) return false;
    uniqueId = answer;
    return true;
}

ModalDialogUser::ModalDialogUser(std::function<void(wxDialog*)> act) : act_(std::move(act)) {
    // Registered once act_ is in place, because Enter hands dialogs to it from then on.
    Register();
}

ModalDialogUser::~ModalDialogUser() { Unregister(); }

int ModalDialogUser::Enter(wxDialog* dialog) {
    titles.push_back(dialog->GetTitle());
    parents.push_back(dialog->GetParent());
    // Enter runs before the modal loop starts, when the dialog cannot be ended yet. The call is
    // therefore queued on the dialog and runs once its loop handles events. It captures this, so
    // the hook has to outlive the dialog's loop.
    dialog->CallAfter([this, dialog] { act_(dialog); });
    // wxID_NONE tells wxWidgets to show the dialog as usual; another value would be taken as its
    // result and the dialog would never open.
    return wxID_NONE;
}

DashboardHostFrame::DashboardHostFrame(const wxSize& clientSize)
    : wxFrame(nullptr, wxID_ANY, "dashboard", wxPoint(40, 40), wxDefaultSize),
      clientSize_(clientSize) {
    view_ = new DashboardHostView;
    view_->Create(this);
    // The client area is set rather than the outer size, so the percentages tests use resolve
    // against the same pixels whatever the window decorations take.
    SetClientSize(clientSize_);
}

bool DashboardHostFrame::ShowAndWait() {
    Show();
    Raise();
    // Waits for the layout first and the painting second; if the size never arrives, the paint is
    // not waited for.
    return guitest::WaitFor([this] { return view_->GetClientSize() == clientSize_; },
                            "the view to take the frame's client area") &&
           guitest::WaitUntilPainted(this);
}

DashboardBox* DashboardHostFrame::AddBox(int32_t kind, const BoxRect& rect) {
    auto* box = new DashboardBox(kind, view_);
    box->SetPixelRect(rect, true, true);
    return box;
}

ScopedDashboardItemKind::ScopedDashboardItemKind(const DashboardItemKind& kind) : kind_(kind.kind) {
    // Kept as a copy, since the pointer refers to the registry's entry, which the next line
    // replaces. Nested scopes of one kind must end in reverse order for the right entry to come
    // back.
    if (const DashboardItemKind* before = FindDashboardItemKind(kind_)) previous_ = *before;
    RegisterDashboardItemKind(kind);
}

ScopedDashboardItemKind::~ScopedDashboardItemKind() {
    if (previous_)
        RegisterDashboardItemKind(*previous_);
    else
        UnregisterDashboardItemKind(kind_);
}

CountingDashboardItem::CountingDashboardItem(int32_t kind) { SetKind(kind); }

void CountingDashboardItem::DrawStaticLayer(wxDC& dc) {
    ++staticRenders;
    const DashRect& r = GetRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(r.x, r.y, r.width, r.height);
}

void CountingDashboardItem::DrawDynamicLayer(wxDC& dc) {
    ++dynamicDraws;
    for (Area& a : areas) DrawTextArea(dc, a.text, a.area, GetRect(), a.border, true);
    // Counted down one per draw: with staticRequests at 2, the next two dynamic draws each mark
    // the item dirty and the third does not.
    if (staticRequests > 0) {
        --staticRequests;
        SetDirty(true);
    }
}

DashboardItemKind CountingDashboardItemKind(int32_t kind) {
    DashboardItemKind k;
    k.kind = kind;
    // The kind is captured by value because the function outlives this call inside the registry.
    k.createForBox = [kind](DashboardBox&) {
        return std::make_unique<CountingDashboardItem>(kind);
    };
    k.create = [kind] { return std::make_unique<CountingDashboardItem>(kind); };
    k.copy = [](DashboardItemInfo& target, const DashboardItemInfo& source) {
        // The casts are unchecked, so both items must be CountingDashboardItems. The assignment
        // takes the whole object, base fields and counters included.
        static_cast<CountingDashboardItem&>(target) =
            static_cast<const CountingDashboardItem&>(source);
    };
    return k;
}

ValueTextDashboardItem::ValueTextDashboardItem(int32_t kind) {
    SetKind(kind);
    area_.active = true;
    // Percentages of the item's rectangle: on a 200 by 100 item at the origin the area covers x 20
    // to 180 and y 30 to 70.
    area_.area = DashRectDouble{10, 30, 80, 40};
    area_.horz_justification = 4;
    area_.vert_justification = 4;
    area_.background_color = DashColor{255, 255, 255};
    area_.auto_size_font = true;
    area_.font_info.font_size = 12;
}

wxString ValueTextDashboardItem::GetDescription() const {
    return caption.empty() ? parameter.unique_id : caption;
}

void ValueTextDashboardItem::DrawStaticLayer(wxDC& dc) {
    const DashRect& r = GetRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(r.x, r.y, r.width, r.height);
}

void ValueTextDashboardItem::DrawDynamicLayer(wxDC& dc) {
    // Stored before drawing, so a test can compare the text without reading pixels.
    lastDrawnText = parameter.GetCurrentValueText();
    DrawTextArea(dc, lastDrawnText, area_, GetRect(), false, true);
}

void ValueTextDashboardItem::ReadXml(XmlElementHandle element) {
    XmlElementHandle record = XmlFindChildElement(element, "value_text_info");
    // Without the record the item keeps the caption and parameter it already had.
    if (record == nullptr) return;
    caption = wxString::FromUTF8(XmlGetChildText(record, "caption"));
    ReadParameterXml(record, parameter);
}

void ValueTextDashboardItem::WriteXml(XmlElementHandle element) const {
    XmlElementHandle record = XmlAddChildElement(element, "value_text_info");
    // Written as UTF-8 to match ReadXml, which decodes the caption from UTF-8.
    XmlSetChildText(record, "caption", caption.utf8_str());
    WriteParameterXml(record, parameter);
}

DashboardItemKind ValueTextDashboardKind(int32_t kind) {
    DashboardItemKind k;
    k.kind = kind;
    k.createForBox = [kind](DashboardBox&) {
        return std::make_unique<ValueTextDashboardItem>(kind);
    };
    k.create = [kind] { return std::make_unique<ValueTextDashboardItem>(kind); };
    k.copy = [](DashboardItemInfo& target, const DashboardItemInfo& source) {
        static_cast<ValueTextDashboardItem&>(target) =
            static_cast<const ValueTextDashboardItem&>(source);
    };
    return k;
}

void RegisterValueTextDashboardKind(int32_t kind) {
    RegisterDashboardItemKind(ValueTextDashboardKind(kind));
}
