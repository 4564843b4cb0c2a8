/*
 * Backs the session tests with counts of modified-flag calls, owners for XML documents and
 * elements, and flat views of an element tree. The counts live at namespace level, because the
 * hook is a free function with no recorder to write to; recorders therefore share them, and one
 * should exist at a time.
 */
#include "tests/session/core/session_core_fixture.h"

#include <atomic>

#include "base/base_string.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"

namespace sessiontest {

namespace {

std::atomic<int> gMarked{0};
std::atomic<int> gUnmarked{0};

void RecordModified(bool modified) { ++(modified ? gMarked : gUnmarked); }

// The prefix carries the path down the recursion: a child b of a is listed as "a/b", right after
// the line of a. The starting element gets no line itself.
void AddLines(XmlElementHandle element, const std::string& prefix,
              std::vector<std::string>& lines) {
    for (XmlElementHandle child = XmlGetFirstChildElement(element); child != nullptr;
         child = XmlGetNextSiblingElement(element, child)) {
        std::string name = prefix + XmlGetElementName(child);
        lines.push_back(name + "=" + XmlGetElementText(child));
        AddLines(child, name + "/", lines);
    }
}

}  // namespace

ModifiedRecorder::ModifiedRecorder() {
    Restart();
    SetConfigurationModifiedHook(RecordModified);
}

// Removes the hook altogether instead of restoring an earlier one, so an inner recorder would end
// an outer one's counting.
ModifiedRecorder::~ModifiedRecorder() { SetConfigurationModifiedHook(nullptr); }

int ModifiedRecorder::Marked() const { return gMarked.load(); }
int ModifiedRecorder::Unmarked() const { return gUnmarked.load(); }

void ModifiedRecorder::Restart() {
    gMarked = 0;
    gUnmarked = 0;
}

XmlDoc::XmlDoc() : doc_(XmlNewDocument()) {}

XmlDoc::XmlDoc(const char* xmlText) : doc_(LoadXmlDocumentFromText(BaseString(xmlText))) {}

XmlDoc::~XmlDoc() {
    if (doc_ != nullptr) XmlDeleteDocument(doc_);
}

XmlElementHandle XmlDoc::Root() const { return XmlGetRootElement(doc_); }

std::unique_ptr<XmlDoc> XmlDoc::Reparsed() const {
    BaseString text;
    SaveXmlDocumentToText(text, doc_);
    return std::make_unique<XmlDoc>(text.Text());
}

// The element must not be linked into a document, which would delete it a second time.
OwnedElement::~OwnedElement() { XmlDeleteElement(element_); }

std::vector<std::string> ElementLines(XmlElementHandle element) {
    std::vector<std::string> lines;
    AddLines(element, "", lines);
    return lines;
}

std::vector<std::string> ChildNames(XmlElementHandle element) {
    std::vector<std::string> names;
    for (XmlElementHandle child = XmlGetFirstChildElement(element); child != nullptr;
         child = XmlGetNextSiblingElement(element, child)) {
        names.push_back(XmlGetElementName(child));
    }
    return names;
}

}  // namespace sessiontest
