/*
 * Turns the stored password form into field text, and edited field text into a new stored form.
 */
#include "designer/core/page_passwords.h"

#include "vector/core/vector_password.h"

wxString PagePasswordField(const BaseString& stored) { return wxString::FromUTF8(stored.c_str()); }

PagePasswordChange ApplyPagePasswordField(const wxString& field, BaseString& stored) {
    const BaseString typed(field.utf8_str().data());
    // Tested before hashing: an untouched field holds the stored form, which must not be hashed a
    // second time.
    if (typed.Compare(stored.c_str()) == 0) return PagePasswordChange::kKept;
    if (typed.IsEmpty()) {
        stored = BaseString();
        return PagePasswordChange::kRemoved;
    }
    const BaseString hashed = ZandelHashPassword(typed);
    if (hashed.IsEmpty()) return PagePasswordChange::kNotHashed;
    stored = hashed;
    return PagePasswordChange::kReplaced;
}
