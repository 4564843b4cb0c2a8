// TinyXmlSettingsNode: the read-write XmlSettingsNode over a TinyXML document.
//
// Loads and saves go through the document routines of xml_document_io.h, so block-stream
// files are unpacked on load and every save type is available. The node owns its document.
#ifndef ORV_BASE_XML_TINYXML_SETTINGS_NODE_H
#define ORV_BASE_XML_TINYXML_SETTINGS_NODE_H

#include "base/xml/xml_settings_node.h"

// Puts one owned TiXmlDocument behind the XmlSettingsNode interface. The loads, NewDocument and
// TakeDocument replace the document; the saves, RootElement and CreateRootElement need one and
// fail without it. Other calls work on the handles they are given. An element or attribute made by
// a Create call is the caller's until it is linked, and from then on it is freed along with its
// owner.
class TiXmlDocument;

class TinyXmlSettingsNode : public XmlSettingsNode {
public:
    // Starts without a document, so a load, NewDocument or TakeDocument has to come before the
    // root can be read or created.
    explicit TinyXmlSettingsNode(int32_t textMode = kXmlTextAnsi);
    ~TinyXmlSettingsNode() override;

    bool LoadFromStream(ByteStream* stream) override;
    bool LoadFromFile(const char* fileName) override;
    bool LoadFromText(const BaseString& ansiText) override;
    // The saves leave the document as it is and return false when there is none.
    bool SaveToStream(ByteStream* stream, uint8_t saveType) override;
    bool SaveToFile(const char* fileName, uint8_t saveType) override;
    bool SaveToText(BaseString& ansiText) override;
    bool LoadPlainFile(const char* fileName) override;
    bool SavePlainFile(const char* fileName) override;
    bool NewDocument() override;
    void CloseDocument() override;
    XmlElementHandle RootElement() override;
    XmlElementHandle CreateRootElement(const char* name) override;
    XmlElementHandle CreateElement(const char* name) override;
    // Also frees the element's subtree, so handles to its descendants and their attributes die
    // with it.
    bool DeleteElement(XmlElementHandle element) override;
    XmlElementHandle CloneElement(XmlElementHandle element) override;
    XmlElementHandle FindChildElement(XmlElementHandle parent, const char* name) override;
    XmlElementHandle FirstChildElement(XmlElementHandle element) override;
    // Null after the last element sibling, which ends a loop begun with FirstChildElement.
    XmlElementHandle NextSiblingElement(XmlElementHandle parent, XmlElementHandle element) override;
    const char* GetElementName(XmlElementHandle element) override;
    const char* GetElementText(XmlElementHandle element) override;
    double GetElementDouble(XmlElementHandle element) override;
    const char* SetElementName(XmlElementHandle element, const char* name) override;
    const char* SetElementText(XmlElementHandle element, const char* text) override;
    const char* SetElementDouble(XmlElementHandle element, double value) override;
    XmlElementHandle AddChildElement(XmlElementHandle parent, const char* name) override;
    XmlElementHandle AddChildElementWithText(XmlElementHandle parent, const char* name,
                                             const char* text) override;
    // Accepts only an element that has no parent. On null nothing was linked and the caller still
    // owns the element.
    XmlElementHandle LinkChildElement(XmlElementHandle parent, XmlElementHandle element) override;
    // Does the same as DeleteElement, so an element that is linked leaves the tree too.
    bool ReleaseElement(XmlElementHandle element) override;
    bool RemoveChildElement(XmlElementHandle parent, const char* name) override;
    const char* GetElementTextRaw(XmlElementHandle element) override;
    const char* SetElementTextRaw(XmlElementHandle element, const char* utf8) override;
    // On success the element owns the attribute; on null the caller keeps it and must link it
    // elsewhere or delete it.
    XmlAttributeHandle LinkAttribute(XmlElementHandle element,
                                     XmlAttributeHandle attribute) override;
    XmlAttributeHandle AddAttribute(XmlElementHandle element, const char* name,
                                    const char* value) override;
    void RemoveAttribute(XmlElementHandle element, const char* name) override;
    uint32_t CountAttributes(XmlElementHandle element) override;
    // Indexes run from 0 to CountAttributes minus 1; beyond that the answer is null.
    XmlAttributeHandle GetAttributeAt(XmlElementHandle element, uint32_t index) override;
    XmlAttributeHandle FindAttribute(XmlElementHandle element, const char* name) override;
    XmlAttributeHandle CreateAttribute(const char* name, const char* value) override;
    bool DeleteAttribute(XmlAttributeHandle attribute) override;
    const char* GetAttributeName(XmlAttributeHandle attribute) override;
    const char* GetAttributeValue(XmlAttributeHandle attribute) override;
    const char* SetAttributeName(XmlAttributeHandle attribute, const char* name) override;
    const char* SetAttributeValue(XmlAttributeHandle attribute, const char* value) override;

    // Closes the current document and takes the given one (from LoadXmlDocument and the
    // like), which the node then owns; false for null.
    bool TakeDocument(XmlDocumentHandle document);

private:
    bool Adopt(TiXmlDocument* document);

    // Null while no document is open. The destructor deletes it through CloseDocument.
    TiXmlDocument* document_;
};

#endif
