// The dashboard page's two password fields. A field never holds a password in the clear: it
// starts with the stored form (masked by the grid), and what the user types is hashed the
// moment it is applied.
#ifndef ORV_DESIGNER_CORE_PAGE_PASSWORDS_H
#define ORV_DESIGNER_CORE_PAGE_PASSWORDS_H

#include <wx/string.h>

#include "base/base_string.h"

enum class PagePasswordChange {
    kKept,       // the field still holds the stored form: nothing changes
    kRemoved,    // the field was emptied: no password, stored empty
    kReplaced,   // any other text: its hash is now the stored form
    kNotHashed,  // no hash could be made; the stored form is left as it was
};

// The text a password field starts with.
wxString PagePasswordField(const BaseString& stored);
// Applies the field's text to the stored form (vector_password.h).
PagePasswordChange ApplyPagePasswordField(const wxString& field, BaseString& stored);

#endif
