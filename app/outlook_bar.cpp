/*
 * Shows a scrollable bar of labelled cells and sends the command of a clicked cell to the parent
 * frame. The mouse handlers convert the position to logical coordinates, find the cell and report
 * it to pointer_, whose state OnDraw and UpdateHelpText then read. Labels and items are parallel
 * arrays that AddItem extends together, so one index serves both. Cell positions are computed
 * afresh from Metrics, not stored.
 */
#include "app/outlook_bar.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

wxIMPLEMENT_CLASS(wxOutlookBar, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxOutlookBar, wxScrolledWindow)
    EVT_SIZE(wxOutlookBar::OnSize)
    EVT_ERASE_BACKGROUND(wxOutlookBar::OnEraseBackground)
    EVT_MOTION(wxOutlookBar::OnMotion)
    EVT_LEAVE_WINDOW(wxOutlookBar::OnLeaveWindow)
    EVT_LEFT_DOWN(wxOutlookBar::OnLeftDown)
    EVT_LEFT_UP(wxOutlookBar::OnLeftUp)
    EVT_SCROLLWIN(wxOutlookBar::OnScrollWin)
    EVT_MOUSE_CAPTURE_LOST(wxOutlookBar::OnMouseCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    wxOutlookBar::wxOutlookBar(wxWindow* parent, wxWindowID id, const wxPoint& position,
                               const wxSize& size, long style)
    : wxScrolledWindow(parent, id, position, size,
                       style | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE) {
    // wx then leaves the background alone, so OnDraw has to cover the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    UpdateScrolling();
}

wxOutlookBar::~wxOutlookBar() {
    // wx does not allow a window to be destroyed while it holds the mouse capture.
    if (HasCapture()) ReleaseMouse();
    for (OutlookBarItem* item : items_) delete item;
}

void wxOutlookBar::AddItem(const wxString& label, int32_t commandId) {
    labels_.Add(label);
    items_.push_back(new OutlookBarItem{commandId});
    ++itemCount_;
    // Comes after the count and label are updated, since the virtual size is computed from both.
    UpdateScrolling();
    Refresh();
}

OutlookBarMetrics wxOutlookBar::Metrics() {
    OutlookBarMetrics metrics;
    wxClientDC dc(this);
    // The same font as in OnDraw; with another one the cells would not match the labels drawn in
    // them.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    metrics.textHeight = dc.GetCharHeight();
    GetClientSize(&metrics.clientWidth, &metrics.clientHeight);
    metrics.halfMaxLabelWidth = GetHalfMaxLabelWidth();
    metrics.horizontal = HasFlag(kOutlookBarHorizontal);
    return metrics;
}

int wxOutlookBar::GetHalfMaxLabelWidth() {
    if (labels_.empty()) return 0;
    wxClientDC dc(this);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    int widest = 0;
    for (const wxString& label : labels_) widest = std::max(widest, dc.GetTextExtent(label).x);
    // Integer division: widths 60 and 101 give 50.
    return widest / 2;
}

wxRect wxOutlookBar::GetItemRect(int index) {
    const LayoutRect cell = OutlookBarItemRect(Metrics(), index);
    return wxRect(cell.X, cell.Y, cell.Width, cell.Height);
}

// Needed whenever the item count, the labels or the client size change, as the layout depends on
// all three.
void wxOutlookBar::UpdateScrolling() {
    const OutlookBarScrolling scrolling =
        OutlookBarScrollingFor(Metrics(), static_cast<int>(itemCount_));
    SetScrollRate(scrolling.rateX, scrolling.rateY);
    SetVirtualSize(scrolling.virtualWidth, scrolling.virtualHeight);
}

wxFrame* wxOutlookBar::ParentFrame() const { return wxDynamicCast(GetParent(), wxFrame); }

wxString wxOutlookBar::GetItemHelpString(int index) {
    wxFrame* frame = ParentFrame();
    if (frame == nullptr || index < 0 || index >= static_cast<int>(itemCount_)) return wxString();
    const int id = items_[index]->commandId;
    if (wxMenuBar* menus = frame->GetMenuBar()) {
        // A menu item with this id decides the answer even if its help is empty; the toolbar is
        // asked only when no menu has the id.
        if (wxMenuItem* item = menus->FindItem(id)) return item->GetHelp();
    }
    if (wxToolBar* tools = frame->GetToolBar()) {
        if (tools->FindById(id) != nullptr) return tools->GetToolLongHelp(id);
    }
    return wxString();
}

void wxOutlookBar::UpdateHelpText() {
    if (!HasFlag(kOutlookBarHelpText)) return;
    wxFrame* frame = ParentFrame();
    if (frame == nullptr) return;
    const int item = pointer_.HelpItem();
    if (item >= 0) {
        frame->DoGiveHelp(GetItemHelpString(item), true);
    } else {
        // With false, the frame restores the status text it had before the help was shown.
        frame->DoGiveHelp(wxString(), false);
    }
}

wxPoint wxOutlookBar::LogicalPosition(const wxMouseEvent& event) {
    wxClientDC dc(this);
    // Applies the scroll offset to the DC. Scrolled down by 40 pixels, a mouse at y 10 is at
    // logical y 50; without this the wrong cell would be hit.
    PrepareDC(dc);
    return event.GetLogicalPosition(dc);
}

void wxOutlookBar::Repaint() { Refresh(); }

void wxOutlookBar::OnSize(wxSizeEvent&) {
    UpdateScrolling();
    Repaint();
}

void wxOutlookBar::OnEraseBackground(wxEraseEvent&) {}

void wxOutlookBar::OnMotion(wxMouseEvent& event) {
    const wxPoint at = LogicalPosition(event);
    pointer_.Motion(OutlookBarHitTest(Metrics(), static_cast<int>(itemCount_), at.x, at.y, true));
    Repaint();
    UpdateHelpText();
}

void wxOutlookBar::OnLeaveWindow(wxMouseEvent&) {
    pointer_.Leave();
    Repaint();
    UpdateHelpText();
}

void wxOutlookBar::OnLeftDown(wxMouseEvent& event) {
    const wxPoint at = LogicalPosition(event);
    pointer_.LeftDown(
        OutlookBarHitTest(Metrics(), static_cast<int>(itemCount_), at.x, at.y, false));
    // With the capture, the button release arrives even outside the window. The check keeps
    // captures and releases paired.
    if (!HasCapture()) CaptureMouse();
    Repaint();
    UpdateHelpText();
}

void wxOutlookBar::OnLeftUp(wxMouseEvent& event) {
    const wxPoint at = LogicalPosition(event);
    const int pressed = pointer_.Pressed();
    // True only if the button is released over the cell it was pressed on. It is worked out before
    // LeftUp, which takes it as its argument.
    const bool over =
        pressed >= 0 && OutlookBarCellContains(OutlookBarItemRect(Metrics(), pressed), at.x, at.y);
    const int item = pointer_.LeftUp(over);
    // Released before the command runs, because the command may open a dialog that needs the
    // mouse.
    if (HasCapture()) ReleaseMouse();
    if (item >= 0) {
        if (wxFrame* frame = ParentFrame()) frame->ProcessCommand(items_[item]->commandId);
    }
    Repaint();
    UpdateHelpText();
}

// Skip passes the event on, so that the base class does the scrolling.
void wxOutlookBar::OnScrollWin(wxScrollWinEvent& event) { event.Skip(); }

void wxOutlookBar::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    // wx expects a window that captures the mouse to handle this loss. No command is sent on this
    // path.
    pointer_.CaptureLost();
    Repaint();
    UpdateHelpText();
}

void wxOutlookBar::OnDraw(wxDC& dc) {
    // The background of the whole virtual area, then every item: a raised cell when hovered,
    // a sunken one when pressed, the label centred under the cell's top.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    const wxColour hover = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    int width = 0, height = 0;
    GetVirtualSize(&width, &height);
    int clientWidth = 0, clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    // The larger of both sizes, since the items may fill less than the window; an uncovered strip
    // would keep old pixels.
    dc.DrawRectangle(0, 0, std::max(width, clientWidth), std::max(height, clientHeight));

    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(text);
    const OutlookBarMetrics metrics = Metrics();
    for (int i = 0; i < static_cast<int>(itemCount_); ++i) {
        const LayoutRect cell = OutlookBarItemRect(metrics, i);
        // A square, as the cell's width serves for both sides. A cell 60 wide at 0,0 has its icon
        // at 2,2 with side 56 and its label at y 62.
        const wxRect icon(cell.X + 2, cell.Y + 2, cell.Width - 4, cell.Width - 4);
        const bool pressed = i == pointer_.Pressed();
        const bool hovered = i == pointer_.Hovered();
        // Pressed wins when a cell is both pressed and hovered.
        dc.SetBrush(wxBrush(pressed ? shadow : hovered ? hover : face.ChangeLightness(120)));
        dc.SetPen(wxPen(pressed || hovered ? text : shadow));
        dc.DrawRoundedRectangle(icon, 4);
        const wxSize extent = dc.GetTextExtent(labels_[i]);
        // In a cell 60 wide at x 0, a label 40 wide starts at 30 - 20 = 10.
        dc.DrawText(labels_[i], cell.X + cell.Width / 2 - extent.x / 2, cell.Y + cell.Width + 2);
    }
}
