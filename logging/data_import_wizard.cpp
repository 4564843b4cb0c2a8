/*
 * Builds the pages of the import wizard and ties them to one DataImportChoices object held by the
 * wizard. The two selection pages write the user's pick into those choices, and page navigation
 * asks them whether any pages follow. Pages find the wizard through their parent window and keep
 * no pointer to it. Create has to succeed before Run, because Run starts from the type page that
 * Create makes. Arrival at the last page renders its text, and the finished event passes the
 * choices on together with a way to ask about disconnecting.
 */
#include "logging/data_import_wizard.h"

#include <utility>

#include <wx/choice.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"

wxIMPLEMENT_DYNAMIC_CLASS(DataImportTypePage, wxWizardPage);
wxIMPLEMENT_DYNAMIC_CLASS(DataImportSelectDataPortPage, wxWizardPage);
wxIMPLEMENT_DYNAMIC_CLASS(DataImportFinishPage, wxWizardPage);
wxIMPLEMENT_DYNAMIC_CLASS(DataImportWizard, wxWizard);

namespace {

constexpr int kBorder = 5;

// A function-local static is built on first use, so it does not depend on initialisation order
// between source files. The one instance is shared by every wizard in the process.
std::function<bool()>& DisconnectQuestion() {
    static std::function<bool()> question;
    return question;
}

// A replacement question takes precedence over the message box. Only an explicit Yes counts as
// consent; a null main frame merely leaves the box without that parent.
bool AskDisconnect() {
    if (DisconnectQuestion()) return DisconnectQuestion()();
    return wxMessageBox(_("You are already connected on that data port!\n\nThat connection will "
                          "be disconnected to perform the data import.\n\nWould you like to "
                          "continue the data import?"),
                        _("Warning"), wxYES_NO | wxICON_WARNING | wxCENTRE,
                        dynamic_cast<wxWindow*>(GetMainFrame())) == wxYES;
}

DataImportWizard* WizardOf(const wxWindow* page) {
    return dynamic_cast<DataImportWizard*>(page->GetParent());
}

// False also covers a page whose parent is not a DataImportWizard, so after a true result the
// callers can use WizardOf without a null check.
bool FollowingPages(const wxWindow* page) {
    DataImportWizard* wizard = WizardOf(page);
    return wizard != nullptr && wizard->Choices().HasFollowingPages();
}

// A page's column: an explanation above its control.
wxBoxSizer* PageColumn(wxWindow* page, const wxString& text) {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(page, wxID_STATIC, text), 0, wxEXPAND | wxALL, kBorder);
    // The page takes ownership of the sizer here; the returned pointer only lets the constructor
    // add its control.
    page->SetSizer(column);
    return column;
}

}  // namespace

// ---- Pages ----

DataImportTypePage::DataImportTypePage(DataImportWizard* wizard) : wxWizardPage(wizard) {
    wxBoxSizer* column = PageColumn(this, _("Select the type of device to import data from:"));
    const wxString devices[] = {DataLoggerDeviceName()};
    choice_ =
        new wxChoice(this, kDataImportTypeChoiceId, wxDefaultPosition, wxDefaultSize, 1, devices);
    // Selecting from code sends no wxEVT_CHOICE, so OnChoice runs only when the user picks an
    // entry.
    choice_->SetSelection(0);
    column->Add(choice_, 0, wxEXPAND | wxALL, kBorder);
    choice_->Bind(wxEVT_CHOICE, &DataImportTypePage::OnChoice, this);
}

wxWizardPage* DataImportTypePage::GetNext() const {
    // With a null next page wxWizard labels its forward button Finish, so the wizard can end on
    // this page.
    return FollowingPages(this) ? WizardOf(this)->GetPortPage() : nullptr;
}

void DataImportTypePage::OnChoice(wxCommandEvent&) {
    WizardOf(this)->Choices().ChooseDeviceType(choice_->GetStringSelection());
}

DataImportSelectDataPortPage::DataImportSelectDataPortPage(DataImportWizard* wizard)
    : wxWizardPage(wizard) {
    wxBoxSizer* column = PageColumn(this, _("Select the data port the device is connected to:"));
    choice_ = new wxChoice(this, kDataImportPortChoiceId, wxDefaultPosition, wxDefaultSize,
                           wizard->Choices().PortEntries());
    // The port list is read once, at construction, and may be empty; index 0 is valid only when
    // there is an entry.
    if (!choice_->IsEmpty()) choice_->SetSelection(0);
    column->Add(choice_, 0, wxEXPAND | wxALL, kBorder);
    choice_->Bind(wxEVT_CHOICE, &DataImportSelectDataPortPage::OnChoice, this);
}

wxWizardPage* DataImportSelectDataPortPage::GetPrev() const {
    return WizardOf(this)->GetTypePage();
}

wxWizardPage* DataImportSelectDataPortPage::GetNext() const {
    return FollowingPages(this) ? WizardOf(this)->GetFinishPage() : nullptr;
}

void DataImportSelectDataPortPage::OnChoice(wxCommandEvent&) {
    WizardOf(this)->Choices().ChooseDataPort(choice_->GetStringSelection());
}

DataImportFinishPage::DataImportFinishPage(DataImportWizard* wizard) : wxWizardPage(wizard) {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    html_ = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    column->Add(html_, 1, wxEXPAND | wxALL, kBorder);
    SetSizer(column);
}

wxWizardPage* DataImportFinishPage::GetPrev() const {
    return FollowingPages(this) ? WizardOf(this)->GetPortPage() : nullptr;
}

// ---- Wizard ----

bool DataImportWizard::Create(wxWindow* parent, const wxString& title) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWizard::Create(parent, kDataImportWizardId,
                          title.empty() ? wxString(_("Data Import")) : title)) {
        return false;
    }
    typePage_ = new DataImportTypePage(this);
    portPage_ = new DataImportSelectDataPortPage(this);
    finishPage_ = new DataImportFinishPage(this);
    // The page order is computed by GetNext and can stop early, so each page is added to the sizer
    // itself to make the page area large enough for the biggest one.
    GetPageAreaSizer()->Add(typePage_);
    GetPageAreaSizer()->Add(portPage_);
    GetPageAreaSizer()->Add(finishPage_);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &DataImportWizard::OnPageChanged, this, kDataImportWizardId);
    Bind(wxEVT_WIZARD_FINISHED, &DataImportWizard::OnFinished, this, kDataImportWizardId);
    return true;
}

bool DataImportWizard::Run() { return RunWizard(typePage_); }

void DataImportWizard::SetDisconnectQuestion(std::function<bool()> question) {
    DisconnectQuestion() = std::move(question);
}

void DataImportWizard::OnPageChanged(wxWizardEvent& event) {
    event.Skip();
    if (event.GetPage() != finishPage_ || !choices_.HasFollowingPages()) return;
    // Rebuilt on every arrival, so going back and picking another port or device is reflected in
    // the text.
    finishHtml_ = choices_.FinishPageHtml();
    wxHtmlWindow* html = finishPage_->GetHtml();
    html->SetFonts(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName(), wxString());
    html->SetPage(finishHtml_);
}

void DataImportWizard::OnFinished(wxWizardEvent& event) {
    event.Skip();
    // The question is passed as a function, so the user sees it only if Finish calls it.
    choices_.Finish(&AskDisconnect);
}
