// The windows a vector dashboard load asks through: the password entry, the wrong-password
// message and the busy cursor around a load or save.
#ifndef ORV_VECTOR_VECTOR_DOCUMENT_PROMPTS_H
#define ORV_VECTOR_VECTOR_DOCUMENT_PROMPTS_H

#include <wx/string.h>

#include "vector/core/vector_document.h"

class WindowZandelDocumentPrompts : public ZandelDocumentPrompts {
public:
    // A password entry without a parent, centred on the screen, empty at first; the typed
    // text as UTF-8, or empty when cancelled.
    BaseString AskPassword(ZandelPasswordKind kind) override;
    // "Invalid Password!" titled "Error", with an OK button and the error icon.
    void ShowInvalidPassword() override;
    void BeginBusy() override;
    void EndBusy() override;

    // The entry's title and the prompt for the kind (translated).
    static wxString PasswordTitle();
    static wxString PasswordPrompt(ZandelPasswordKind kind);
};

// The program's prompts, one for the whole run.
WindowZandelDocumentPrompts* GetWindowZandelDocumentPrompts();

#endif
