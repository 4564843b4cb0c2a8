// The main frame's Add Bookmark command and what follows any added bookmark.
#include <wx/intl.h>

#include "mainframe/kestrix_frame.h"
#include "base/base_string.h"
#include "logging/add_bookmark_dialog.h"
#include "logging/log_file_bookmark_window.h"
#include "logging/log_file_control_panel.h"

// Asks for a frame number, prefilled with the log's current frame, and a note; any answer but OK
// leaves the log as it was. A stored bookmark marks the log modified and redraws the bookmark list
// if the panel exists.
void KestrixFrame::OnAddBookmark(wxCommandEvent&) {
    LogFile& log = logFileManager_.GetLogFile();
    AddBookmarkDialog dialog;
    dialog.Create(this, wxID_ANY, _("Add Bookmark"));
    dialog.SetFrameNumber(static_cast<int32_t>(log.GetCurrentFrameIndex()));
    if (dialog.ShowModal() != wxID_OK) return;
    const int32_t frame = dialog.GetFrameNumber();
    // A negative number would wrap in the cast, -1 becoming 4294967295, so it is stored as frame
    // 0.
    log.AddBookmark(frame < 0 ? 0u : static_cast<uint32_t>(frame),
                    BaseString(dialog.GetNote().utf8_str().data()));
    OnLogBookmarkAdded();
}

void KestrixFrame::OnLogBookmarkAdded() {
    logFileManager_.SetModified(true);
    if (dataControlPanel_) dataControlPanel_->GetBookmarkWindow()->Refresh(true);
}
