/*
 * Implements the test doubles that stand in for the main frame and the user prompts, plus helpers
 * that turn XML into comparable text. The frame logs requests as short strings in one list, so a
 * test can check both what was asked and in which order, while its tabs are really kept and
 * destroyed. Prompts take their answers from values set beforehand and keep what they were asked
 * or told. Tab states pass through the XML helpers, so tests compare plain strings instead of
 * element trees.
 */
#include "tests/settings/config/settings_config_fixture.h"

#include <fstream>

#include <tinyxml.h>

#include "base/xml/tinyxml_support.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"

namespace configtest {

// The pointers are borrowed: the frame keeps ownership, and they dangle once CloseDynamicTabs has
// run.
std::vector<ConfigurationTab*> FakeFrame::GetDynamicTabs() {
    std::vector<ConfigurationTab*> result;
    for (const auto& tab : tabs) result.push_back(tab.get());
    return result;
}

ConfigurationTab* FakeFrame::CreateDynamicTab(uint32_t tabType, int windowId,
                                              const wxString& title) {
    calls.push_back("create " + std::to_string(tabType) + " " + std::to_string(windowId) + " " +
                    title.utf8_string());
    // The request is logged before this check, so a refused tab type still appears in calls. On
    // success the caller holds the raw pointer until it passes it to AddDynamicTab.
    if (tabType != kClassicDashboardTabType && tabType != kVectorDashboardTabType) return nullptr;
    return new PlaceholderTab(tabType, title);
}

// Takes ownership of the tab. It must be a non-null PlaceholderTab, as CreateDynamicTab makes,
// because the downcast is unchecked.
void FakeFrame::AddDynamicTab(ConfigurationTab* tab) {
    calls.push_back("add " + tab->GetTitle().utf8_string());
    tabs.emplace_back(static_cast<PlaceholderTab*>(tab));
}

void FakeFrame::CloseDynamicTabs() {
    calls.push_back("close tabs");
    tabs.clear();
}

void FakeFrame::ProcessMenuCommand(int commandId) {
    calls.push_back("command " + std::to_string(commandId));
    // Calling an empty std::function would throw, so a command without a handler is only logged.
    if (onCommand) onCommand(commandId);
}

void FakeFrame::ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) {
    calls.push_back(std::string("reload ") + (loadPidInfo ? "1" : "0") +
                    (reapplyPidSettings ? "1" : "0"));
}

// Sets up a tab without logging anything, so preparing a test does not disturb the expected calls.
void FakeFrame::AddTab(uint32_t type, const std::string& title, const char* stateXml) {
    auto tab = std::make_unique<PlaceholderTab>(type, wxString::FromUTF8(title.c_str()));
    if (stateXml != nullptr) {
        XmlDocumentHandle document = LoadXmlDocumentFromText(stateXml);
        tab->LoadTabState(XmlGetRootElement(document));
        // The root element belongs to the document, so the document may go only after the tab has
        // read its state.
        XmlDeleteDocument(document);
    }
    tabs.push_back(std::move(tab));
}

std::vector<std::string> FakeFrame::TabSummary() const {
    std::vector<std::string> result;
    for (const auto& tab : tabs) {
        // Each tab saves into its own scratch element, which is freed once its children are
        // printed. A tab of type 7 titled "A" with no saved state would give "A|7|".
        XmlElementHandle state = XmlCreateElement("state");
        tab->SaveTabState(state);
        result.push_back(tab->GetTitle().utf8_string() + "|" + std::to_string(tab->GetTabType()) +
                         "|" + ChildrenText(state));
        XmlDeleteElement(state);
    }
    return result;
}

int FakeFrame::CountCalls(const std::string& prefix) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The prefix "reload " counts "reload 01",
    // and an empty prefix counts every call.
    for (const std::string& call : calls) n += call.compare(0, prefix.size(), prefix) == 0;
    return n;
}

ConfigurationPrompts::SaveAnswer ScriptedPrompts::AskSaveCurrent() {
    ++saveAsked;
    // An exhausted script answers kNo, yet the question is still counted in saveAsked.
    if (saveAnswers.empty()) return SaveAnswer::kNo;
    SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

void ScriptedPrompts::ShowError(const wxString& text, const wxString& caption) {
    errors.emplace_back(text.utf8_string(), caption.utf8_string());
}

void ScriptedPrompts::ShowWarning(const wxString& text, const wxString& caption) {
    warnings.emplace_back(text.utf8_string(), caption.utf8_string());
}

bool ScriptedPrompts::AskPassword(wxString& entered) {
    ++passwordAsked;
    // The text is filled in even when passwordOk is false, so the caller has to go by the return
    // value.
    entered = wxString::FromUTF8(passwordText.c_str());
    return passwordOk;
}

std::string ElementText(XmlElementHandle element) {
    if (element == nullptr) return "";
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, which keeps expected strings on one
    // line.
    printer.SetStreamPrinting();
    TinyElement(element)->Accept(&printer);
    return printer.CStr();
}

std::string ChildrenText(XmlElementHandle element) {
    std::string text;
    if (element == nullptr) return text;
    // Walks all child nodes, so text and comments are printed as well as elements; a null or
    // childless element gives "".
    for (const TiXmlNode* child = TinyElement(element)->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        TiXmlPrinter printer;
        printer.SetStreamPrinting();
        child->Accept(&printer);
        text += printer.CStr();
    }
    return text;
}

void WriteTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line endings exactly as given, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace configtest
