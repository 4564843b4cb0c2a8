// The data-import wizard: the device type, the data port and a finish page with instructions;
// Finish hands the download to the worker (logging/core/data_import_choices.h decides what is
// posted). GUI thread.
#ifndef ORV_LOGGING_DATA_IMPORT_WIZARD_H
#define ORV_LOGGING_DATA_IMPORT_WIZARD_H

#include <functional>

#include <wx/wizard.h>

#include "logging/core/data_import_choices.h"

class wxChoice;
class wxHtmlWindow;

class DataImportWizard;

class DataImportTypePage : public wxWizardPage {
public:
    DataImportTypePage() = default;
    explicit DataImportTypePage(DataImportWizard* wizard);
    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override;
    wxChoice* GetChoice() const { return choice_; }

private:
    void OnChoice(wxCommandEvent& event);
    wxChoice* choice_ = nullptr;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataImportTypePage);
};

class DataImportSelectDataPortPage : public wxWizardPage {
public:
    DataImportSelectDataPortPage() = default;
    explicit DataImportSelectDataPortPage(DataImportWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    wxChoice* GetChoice() const { return choice_; }

private:
    void OnChoice(wxCommandEvent& event);
    wxChoice* choice_ = nullptr;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataImportSelectDataPortPage);
};

class DataImportFinishPage : public wxWizardPage {
public:
    DataImportFinishPage() = default;
    explicit DataImportFinishPage(DataImportWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    wxHtmlWindow* GetHtml() const { return html_; }

private:
    wxHtmlWindow* html_ = nullptr;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataImportFinishPage);
};

class DataImportWizard : public wxWizard {
public:
    DataImportWizard() = default;
    // Id 10401, the three pages.
    bool Create(wxWindow* parent, const wxString& title = wxString());
    // Runs the wizard from the type page; what Finish posts is its only effect.
    bool Run();

    DataImportChoices& Choices() { return choices_; }
    DataImportTypePage* GetTypePage() const { return typePage_; }
    DataImportSelectDataPortPage* GetPortPage() const { return portPage_; }
    DataImportFinishPage* GetFinishPage() const { return finishPage_; }
    // The text the finish page shows (rebuilt each time it is shown).
    const wxString& GetFinishHtml() const { return finishHtml_; }

    // The question before a same-port connection is closed; tests put their own in place
    // (empty: the real message box over the main frame).
    static void SetDisconnectQuestion(std::function<bool()> question);

private:
    void OnPageChanged(wxWizardEvent& event);
    void OnFinished(wxWizardEvent& event);

    DataImportChoices choices_;
    DataImportTypePage* typePage_ = nullptr;
    DataImportSelectDataPortPage* portPage_ = nullptr;
    DataImportFinishPage* finishPage_ = nullptr;
    wxString finishHtml_;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataImportWizard);
};

#endif
