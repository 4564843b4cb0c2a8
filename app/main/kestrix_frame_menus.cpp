#include "app/main/kestrix_frame.h"

// The menu bar, the two toolbars and the command handlers come with the menus; until then the
// frame has none, and the panes and the title work without them.
void KestrixFrame::CreateMenuBar() {}
void KestrixFrame::CreateMainToolbar() {}
void KestrixFrame::CreateFullScreenToolbar() {}
void KestrixFrame::RemoveDisabledFeatureItems() {}
void KestrixFrame::BindCommandHandlers() {}
