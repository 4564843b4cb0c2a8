// GTK keeps a stack of grabs per window group; a modal dialog pushes one. The widget on top
// receives the events meant for any window of the group that is not its own descendant.
#include "designer/input_grab.h"

#include <gtk/gtk.h>
#include <wx/window.h>

ScopedInputGrab::ScopedInputGrab(wxWindow* window) : widget_(nullptr) {
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget == nullptr) return;
    g_object_ref(widget);
    gtk_grab_add(widget);
    widget_ = widget;
}

ScopedInputGrab::~ScopedInputGrab() {
    if (widget_ == nullptr) return;
    auto* widget = static_cast<GtkWidget*>(widget_);
    gtk_grab_remove(widget);
    g_object_unref(widget);
}
