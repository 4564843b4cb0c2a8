// Shared helpers of the session record tests: a recorder of the configuration's modified
// flag, XML documents parsed from text, and the children of an element as lines.
#ifndef ORV_TESTS_SESSION_CORE_SESSION_CORE_FIXTURE_H
#define ORV_TESTS_SESSION_CORE_SESSION_CORE_FIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include "base/xml/xml_handles.h"

namespace sessiontest {

// Installs a hook that counts the modified flags set, for its lifetime.
class ModifiedRecorder {
public:
    ModifiedRecorder();
    ~ModifiedRecorder();
    ModifiedRecorder(const ModifiedRecorder&) = delete;
    ModifiedRecorder& operator=(const ModifiedRecorder&) = delete;

    // Calls with true and with false since the start or the last Restart.
    int Marked() const;
    int Unmarked() const;
    void Restart();
};

// A document that the test owns.
class XmlDoc {
public:
    XmlDoc();                              // empty
    explicit XmlDoc(const char* xmlText);  // parsed; Root() null when it does not parse
    explicit XmlDoc(XmlDocumentHandle document) : doc_(document) {}
    ~XmlDoc();
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;

    XmlDocumentHandle Handle() const { return doc_; }
    XmlElementHandle Root() const;
    // The document printed and parsed again, as a file would give it back.
    std::unique_ptr<XmlDoc> Reparsed() const;

private:
    XmlDocumentHandle doc_;
};

// Deletes an unattached element at the end of the scope.
class OwnedElement {
public:
    explicit OwnedElement(XmlElementHandle element) : element_(element) {}
    ~OwnedElement();
    OwnedElement(const OwnedElement&) = delete;
    OwnedElement& operator=(const OwnedElement&) = delete;
    XmlElementHandle Get() const { return element_; }

private:
    XmlElementHandle element_;
};

// One line per descendant element in document order: "name=text", nested ones as
// "parent/name=text".
std::vector<std::string> ElementLines(XmlElementHandle element);
// The names of the element's children in order.
std::vector<std::string> ChildNames(XmlElementHandle element);

}  // namespace sessiontest

#endif
