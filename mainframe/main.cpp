// The program's entry point: the toolkit starts the application object.
#include "mainframe/kestrix_app.h"

wxIMPLEMENT_APP(KestrixApp);
