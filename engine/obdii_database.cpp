/*
 * Binds a database to its library context and passes on that context's language; without a context
 * it reports that there is none.
 */
#include "engine/obdii_database.h"

#include "engine/obdii_library_context.h"

ObdiiDatabase::ObdiiDatabase(ObdiiLibraryContext* context) : context_(context), vehicle_(nullptr) {}

bool ObdiiDatabase::GetAskedLanguage(BaseString* language) const {
    if (context_ == nullptr) return false;
    context_->GetLanguage(language);
    return true;
}
