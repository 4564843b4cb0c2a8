/*
 * For the length of a scope the modal flag of a dialog's GTK window is cleared, and the destructor
 * sets it again only if the constructor cleared it.
 */
#include "designer/editors/modal_input_pause.h"

#include <wx/dialog.h>

#include <gtk/gtk.h>

ScopedModalInputPause::ScopedModalInputPause(wxDialog* dialog) {
    if (dialog == nullptr || !dialog->IsModal()) return;
    auto* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget == nullptr || !GTK_IS_WINDOW(widget)) return;
    GtkWindow* window = GTK_WINDOW(widget);
    // A window found non-modal is not remembered, so the destructor does not make it modal.
    if (!gtk_window_get_modal(window)) return;
    gtk_window_set_modal(window, FALSE);
    window_ = window;
}

ScopedModalInputPause::~ScopedModalInputPause() {
    if (window_ != nullptr) gtk_window_set_modal(static_cast<GtkWindow*>(window_), TRUE);
}
