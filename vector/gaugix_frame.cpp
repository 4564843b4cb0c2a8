/*
 * Runs a dashboard tab around one owned dashboard handle, which is null while nothing is loaded.
 * Loading a file, restoring tab state and closing the tab each free the old dashboard first, and
 * the panel then paints a placeholder for the null handle. The zoom choice is the source of the
 * zoom: its selected text is turned back into a factor and handed to the dashboard after a load or
 * a change. The window paints through cached layers, while export and printing share one path that
 * renders an image at a requested size.
 */
#include "vector/gaugix_frame.h"

#include <cairo.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <ctime>
#include <vector>

#include "app/core/frame_file_dialogs.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_events.h"
#include "app/frame_file_dialog.h"
#include "app/report_printout.h"
#include "app/tab_host.h"
#include "base/safe_file_writer.h"
#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"
#include "resources/builtin_images.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "settings/image_export_options_dialog.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_tab_rules.h"
#include "vector/vector_render.h"

namespace {

// One toolbar button. The texts stay untranslated here because wxTRANSLATE only marks them;
// CreateControls translates them when it builds the bar.
struct GaugixFrameTool {
    int id;
    const char* label;  // also the short help
    const char* image;
    const char* longHelp;
};

// Row order is button order. A new row also needs a case in OnTool, since an id without one is
// merely skipped there.
const GaugixFrameTool kGaugixFrameTools[] = {
    {GaugixFrame::kOpenTool, wxTRANSLATE("Open Dashboard"), "images/folder_small.png",
     wxTRANSLATE("Opens an existing Gaugix file")},
    {GaugixFrame::kSaveTool, wxTRANSLATE("Save Dashboard"), "images/disk_blue_small.png",
     wxTRANSLATE("Saves this dashboard to a file")},
    {GaugixFrame::kPrintTool, wxTRANSLATE("Print Dashboard"), "images/printer3_16x16.png",
     wxTRANSLATE("Prints this dashboard")},
    {GaugixFrame::kExportTool, wxTRANSLATE("Export Dashboard Image"), "images/export2_16x16.png",
     wxTRANSLATE("Saves this dashboard image to a file")},
};

// The caption the recent combo shows instead of a path; OnRecentText and OnUpdateRecent keep
// putting it back.
const char kGaugixRecentText[] = wxTRANSLATE("Recent Dashboards...");
const char kGaugixFileFilter[] = wxTRANSLATE("Gaugix Files (*.gxf)|*.gxf|All Files (*)|*");

// Supplies only the extension for the save dialog. The format written follows the type itself, so
// a different name typed by the user does not change the encoding.
const char* GaugixImageExtension(int type) {
    switch (type) {
        case wxBITMAP_TYPE_BMP: return "bmp";
        case wxBITMAP_TYPE_JPEG: return "jpg";
        default: return "png";
    }
}

// The dashboard drawn on an image surface of its own, so the window's layer caches stay.
wxImage GaugixRenderUncachedImage(ZandelObject* dashboard, int width, int height) {
    // RGB24 uses 32 bits per pixel with the top byte unused. A new image surface starts zeroed, so
    // whatever the dashboard leaves unpainted comes out black.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    ZandelRenderUncached(dashboard, cr, width, height);
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    // False skips clearing the image, which is fine because the loop below writes all three bytes
    // of each pixel.
    wxImage image(width, height, false);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and can exceed width * 4, so each row's start is computed from it.
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // Reading a whole native-endian word makes the shifts independent of byte order:
            // 0x00FF8000 becomes 255, 128, 0.
            const uint32_t pixel = row[x];
            *out++ = static_cast<unsigned char>((pixel >> 16) & 0xff);
            *out++ = static_cast<unsigned char>((pixel >> 8) & 0xff);
            *out++ = static_cast<unsigned char>(pixel & 0xff);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// The first part of a printout picture's name: the time in seconds.
uint64_t GaugixPrintStamp() { return static_cast<uint64_t>(std::time(nullptr)); }

}  // namespace

GaugixRenderPanel::GaugixRenderPanel(GaugixFrame* tab, wxWindowID id)
    : wxPanel(tab, id, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE),
      tab_(tab) {
    // The paint handler covers the whole panel, so background erasing is turned off here and
    // swallowed below to avoid flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &GaugixRenderPanel::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void GaugixRenderPanel::OnPaint(wxPaintEvent&) {
    // A paint handler has to create this DC even when there is little to draw, as it also
    // validates the damaged region.
    wxPaintDC dc(this);
    DrawDashboard(dc, wxRect(wxPoint(0, 0), GetClientSize()));
}

// A loaded dashboard takes its size from the device context, so the rectangle matters only for the
// placeholder. Both callers pass the context's full area.
void GaugixRenderPanel::DrawDashboard(wxDC& dc, const wxRect& rect) {
    if (tab_->GetDashboard() != nullptr) {
        ZandelRender(tab_->GetDashboard(), dc);
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxColour(255, 0, 0));
    const wxString text = _("No dashboard loaded.");
    const wxSize extent = dc.GetTextExtent(text);
    // Half the text size is taken off the centre: a 120 pixel wide text in a 400 pixel rectangle
    // at 0 starts at 200 - 60 = 140.
    dc.DrawText(text, rect.x + rect.width / 2 - extent.x / 2,
                rect.y + rect.height / 2 - extent.y / 2);
}

GaugixFrame::GaugixFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position, const wxSize& size, long style) {
    // The window has to exist before CreateControls can make children of it.
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    Centre(wxBOTH);
    Layout();
}

// Covers a tab destroyed without a close event, where OnCloseTab has not run.
GaugixFrame::~GaugixFrame() { DeleteDashboard(); }

void GaugixFrame::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    toolBar_ = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    toolBar_->SetToolBitmapSize(wxSize(16, 16));
    for (const GaugixFrameTool& tool : kGaugixFrameTools) {
        const wxString label = wxGetTranslation(tool.label);
        toolBar_->AddTool(tool.id, label, LoadBitmapFromArchive(tool.image, wxBITMAP_TYPE_PNG),
                          wxNullBitmap, wxITEM_NORMAL, label, wxGetTranslation(tool.longHelp));
        Bind(wxEVT_TOOL, &GaugixFrame::OnTool, this, tool.id);
    }
    // The combo is not read-only, which lets it show a caption that is not among its entries.
    recent_ = new wxComboBox(toolBar_, kRecentCombo, wxGetTranslation(kGaugixRecentText),
                             wxDefaultPosition, wxSize(350, -1), 0, nullptr, wxCB_DROPDOWN);
    toolBar_->AddControl(recent_);
    toolBar_->AddControl(new wxStaticText(toolBar_, kZoomLabel, _("Zoom:")));
    zoom_ = new wxChoice(toolBar_, kZoomChoice);
    for (int i = 0; i < kGaugixZoomEntryCount; ++i) {
        // GetZoomFactor compares against the same translated "Auto", so the word must be the same
        // in both places.
        zoom_->Append(i == 0 ? _("Auto") : wxString(GaugixZoomEntryText(i)));
    }
    zoom_->SetSelection(GaugixZoomIndexOf(1.0));
    toolBar_->AddControl(zoom_);
    // Tools and controls have to be added before Realize, which lays out the bar.
    toolBar_->Realize();
    sizer->Add(toolBar_, 0, wxEXPAND, 0);

    panel_ = new GaugixRenderPanel(this, kPanelId);
    sizer->Add(panel_, 1, wxEXPAND, 0);

    // SaveLayoutFile passes the handle on without testing it; disabling the tool keeps it from
    // being reached with no dashboard.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(dashboard_ != nullptr); },
        kSaveTool);
    Bind(wxEVT_UPDATE_UI, &GaugixFrame::OnUpdateRecent, this, kRecentCombo);
    Bind(wxEVT_COMBOBOX, &GaugixFrame::OnRecentSelected, this, kRecentCombo);
    Bind(wxEVT_TEXT, &GaugixFrame::OnRecentText, this, kRecentCombo);
    Bind(wxEVT_CHOICE, &GaugixFrame::OnZoomChoice, this, kZoomChoice);
    Bind(wxEVT_CLOSE_WINDOW, &GaugixFrame::OnCloseTab, this);
    // Creating the DC validates the frame's own area without drawing; the toolbar and panel paint
    // themselves.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC validate(this); });
}

// Frees the dashboard early, then skips the event so that the default close handling still runs. A
// paint or refresh arriving in between finds a null handle.
void GaugixFrame::OnCloseTab(wxCloseEvent& event) {
    DeleteDashboard();
    event.Skip();
}

void GaugixFrame::OnTool(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kOpenTool: OpenLayoutFile(); break;
        case kSaveTool: SaveLayoutFile(); break;
        case kExportTool: ExportDashboardImage(); break;
        case kPrintTool:
            // Printing goes through the main frame's print command, not straight to
            // BuildPrintHtml. With a parent of another class the cast gives null and the click
            // does nothing.
            if (auto* frame = dynamic_cast<ConfigurationFrame*>(GetMDIParentFrame())) {
                frame->ProcessMenuCommand(kCmdPrint);
            }
            break;
        default: event.Skip(); break;
    }
}

// The handle must be cleared with the delete, because the panel fetches it anew at each paint and
// would otherwise draw a freed object.
void GaugixFrame::DeleteDashboard() {
    ZandelDeleteObject(dashboard_);
    dashboard_ = nullptr;
}

void GaugixFrame::ShowError(const wxString& text) {
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
}

void GaugixFrame::ApplyZoomToDashboard() {
    if (dashboard_ == nullptr) return;
    ZandelSetZoom(dashboard_, GetZoomFactor());
    // No background erase is needed, since the panel repaints its whole area.
    panel_->Refresh(false);
}

void GaugixFrame::LoadDashboardFile(const wxString& path, bool addToRecent) {
    DeleteDashboard();
    dashboard_ = ZandelLoadFile(path.utf8_str());
    if (dashboard_ != nullptr) {
        // A dashboard that keeps its aspect ratio switches the choice to "Auto" (factor 0); others
        // take over the zoom already selected.
        if (ZandelGetMaintainAspectRatio(dashboard_)) SetZoom(0);
        ZandelSetZoom(dashboard_, GetZoomFactor());
        if (addToRecent && GetGlobalSettings() != nullptr) {
            GetGlobalSettings()->AddRecentDashboard(path);
        }
        // Polls the values now, so the first paint need not wait for the main frame's next
        // refresh.
        OnRefresh();
        PostMainFrameEvent(ConfigurationModifiedEvent());
    } else {
        ShowError(wxString::Format(_("Error loading dashboard file: %s"), path));
    }
    panel_->Refresh(false);
}

bool GaugixFrame::SaveDashboardFile(const wxString& path) {
    if (ZandelSaveFile(dashboard_, path.utf8_str())) return true;
    ShowError(wxString::Format(_("Error saving dashboard file: %s"), path));
    return false;
}

void GaugixFrame::OpenLayoutFile() {
    wxFileDialog dialog(this, _("Load Dashboard Layout"), wxString(), wxString(),
                        wxGetTranslation(kGaugixFileFilter), wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK) LoadDashboardFile(dialog.GetPath(), true);
}

void GaugixFrame::SaveLayoutFile() {
    const FrameFileDialogDef def = {wxTRANSLATE("Save Dashboard Layout"), kGaugixFileFilter, true,
                                    "gxf"};
    wxString path;
    if (ShowFrameSaveDialog(this, def, path)) SaveDashboardFile(path);
}

double GaugixFrame::GetZoomFactor() const {
    return GaugixZoomFactorOfText(zoom_->GetStringSelection().utf8_string(),
                                  _("Auto").utf8_string());
}

// The factor is mapped to an entry and read back from its text, so the dashboard receives the
// entry's factor. SetSelection sends no choice event, so this does not report a modified
// configuration as OnZoomChoice does.
void GaugixFrame::SetZoom(double factor) {
    zoom_->SetSelection(GaugixZoomIndexOf(factor));
    ApplyZoomToDashboard();
}

void GaugixFrame::OnZoomChoice(wxCommandEvent&) {
    ApplyZoomToDashboard();
    PostMainFrameEvent(ConfigurationModifiedEvent());
}

void GaugixFrame::OnRecentSelected(wxCommandEvent& event) {
    // Copied by value into the lambda, because the event is gone by the time the call runs.
    const wxString path = event.GetString();
    // Loaded after the combo's own handling, which would otherwise show the path.
    CallAfter([this, path] { LoadDashboardFile(path, true); });
}

// Undoes typing and selection alike. ChangeValue sends no text event, whereas SetValue would call
// this handler again.
void GaugixFrame::OnRecentText(wxCommandEvent&) {
    const wxString text = wxGetTranslation(kGaugixRecentText);
    if (recent_->GetValue() != text) recent_->ChangeValue(text);
}

void GaugixFrame::OnUpdateRecent(wxUpdateUIEvent&) {
    const wxString text = wxGetTranslation(kGaugixRecentText);
    // UI updates come often, so the text is only touched when it differs.
    if (recent_->GetValue() != text) recent_->ChangeValue(text);
    const wxArrayString paths = GetGlobalSettings() != nullptr
                                    ? GetGlobalSettings()->GetRecentDashboards()
                                    : wxArrayString();
    if (paths.empty()) {
        recent_->Enable(false);
        return;
    }
    // The first fill takes the whole list. Later only the first path is looked for and, if absent,
    // put on top: with a, b shown and c, a, b in the settings, c is inserted. Existing entries are
    // neither dropped nor reordered.
    if (recent_->GetCount() == 0) {
        recent_->Append(paths);
    } else {
        bool known = false;
        for (unsigned i = 0; i < recent_->GetCount() && !known; ++i) {
            known = recent_->GetString(i).IsSameAs(paths[0], false);
        }
        if (!known) recent_->Insert(paths[0], 0);
    }
    recent_->ChangeValue(text);
    recent_->Enable(true);
}

// Updates values only; repainting is requested separately through OnRedraw.
void GaugixFrame::OnRefresh() {
    if (dashboard_ != nullptr) ZandelUpdateValues(dashboard_);
}

void GaugixFrame::OnRedraw(bool) { panel_->Refresh(false); }

// The dashboard is written straight into the tab's element, with the zoom in a child beside it. An
// empty tab writes nothing, not even its zoom.
void GaugixFrame::SaveTabState(XmlElementHandle element) {
    if (dashboard_ == nullptr) return;
    ZandelSaveNode(dashboard_, element);
    XmlElementHandle settings = XmlAddChildElement(element, "gaugix_settings");
    XmlSetElementDouble(XmlAddChildElement(settings, "zoom_factor"), GetZoomFactor());
}

void GaugixFrame::LoadTabState(XmlElementHandle element) {
    DeleteDashboard();
    TinyXmlSettingsNode node;
    dashboard_ = ZandelLoadNode(&node, element);
    if (dashboard_ != nullptr) {
        XmlElementHandle settings = XmlFindChildElement(element, "gaugix_settings");
        double zoom = 0;
        // A stored 0 is a valid zoom meaning "Auto", so presence is judged by the return value and
        // not by the number.
        if (settings != nullptr && XmlReadChildDouble(settings, "zoom_factor", &zoom) != 0) {
            SetZoom(zoom);
        }
        // Needed when no zoom was stored: the new dashboard then still has to receive the choice's
        // current factor.
        ZandelSetZoom(dashboard_, GetZoomFactor());
        OnRefresh();
    }
    panel_->Refresh(false);
}

wxImage GaugixFrame::RenderExportImage(int width, int height, bool greyscale) {
    if (width <= 0 || height <= 0) return wxImage();
    wxImage image;
    if (dashboard_ != nullptr) {
        image = GaugixRenderUncachedImage(dashboard_, width, height);
    } else {
        wxBitmap bitmap(width, height, 24);
        {
            // The inner scope ends the memory DC, releasing the bitmap before it is converted.
            wxMemoryDC dc(bitmap);
            panel_->DrawDashboard(dc, wxRect(0, 0, width, height));
        }
        image = bitmap.ConvertToImage();
    }
    // The weights add up to 1, so white stays 255, while pure red becomes 0.299 * 255, about 76.
    if (greyscale) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return image;
}

// Encodes into memory first, so the target file is not touched unless the encoding succeeded. The
// null image of an empty size counts as a failure and ends in the error box.
bool GaugixFrame::ExportImageTo(const wxString& path, int width, int height, int type,
                                bool greyscale) {
    wxBusyCursor busy;
    const wxImage image = RenderExportImage(width, height, greyscale);
    wxMemoryOutputStream encoded;
    bool saved = image.IsOk() && image.SaveFile(encoded, static_cast<wxBitmapType>(type));
    if (saved) {
        std::vector<char> bytes(encoded.GetSize());
        encoded.CopyTo(bytes.data(), bytes.size());
        saved = ReplaceFile(path.utf8_str(), 1, [&](SafeFileWriter& writer) {
                    uint32_t written = 0;
                    const auto size = static_cast<uint32_t>(bytes.size());
                    const int rc = writer.Stream().Write(bytes.data(), size, written);
                    // A short write counts as failure even when the stream reports no error.
                    return rc == 0 && written == size ? 0 : 1;
                }) == 0;
    }
    if (!saved) ShowError(wxString::Format(_("Error exporting dashboard image: %s"), path));
    return saved;
}

// The options are asked first because the chosen image type decides the extension given to the
// save dialog. Cancelling either dialog writes nothing.
void GaugixFrame::ExportDashboardImage() {
    ImageExportOptionsDialog options(this, ImageExportOptionsDialog::kDialogId,
                                     _("Image Export Options"), wxDefaultPosition,
                                     wxSize(400, 300));
    if (options.ShowModal() != wxID_OK) return;
    const FrameFileDialogDef def = {wxTRANSLATE("Export Gaugix Image"),
                                    wxTRANSLATE("All Files (*)|*"), true,
                                    GaugixImageExtension(options.GetImageType())};
    wxString path;
    if (!ShowFrameSaveDialog(this, def, path)) return;
    ExportImageTo(path, options.GetImageWidth(), options.GetImageHeight(), options.GetImageType(),
                  options.IsGreyscale());
}

wxPrintout* GaugixFrame::BuildPrintHtml() {
    wxBusyCursor busy;
    const KestrixTabHost* host = TabHostOf(this);
    const wxString title = GetTitle();
    PictureReportPrintout* printout =
        CreatePictureReportPrintout(host, ReportPrintoutTitle(GetEditionProductName(), title));
    const wxSize page = GetReportPrintablePageSize(host);
    const wxImage image = RenderExportImage(page.x, page.y, false);
    // A null image, as from an empty page size, is passed on as a null bitmap instead of being
    // converted. The stamp goes in as a function, so the time is not read here.
    printout->SetPicturePage(title, image.IsOk() ? wxBitmap(image) : wxBitmap(), GaugixPrintStamp,
                             this);
    return printout;
}
