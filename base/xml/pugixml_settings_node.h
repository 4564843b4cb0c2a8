// PugiXmlSettingsNode: a read-only XmlSettingsNode over pugixml.
//
// The whole text is read into one buffer and parsed in place with pugixml's default options
// (CDATA kept as text, references expanded, line ends normalised to LF, white space inside
// attribute values turned into blanks; comments, processing instructions, the declaration and
// white-space-only texts dropped). Names, texts and values point into that buffer, which
// lives exactly as long as the document.
//
// Unlike TinyXmlSettingsNode, FirstChildElement and NextSiblingElement walk child nodes of any
// kind (a text node has an empty name). Every write operation changes nothing and answers null,
// 0 or false; NewDocument only closes the document.
#ifndef ORV_BASE_XML_PUGIXML_SETTINGS_NODE_H
#define ORV_BASE_XML_PUGIXML_SETTINGS_NODE_H

#include "base/xml/xml_settings_node.h"

namespace pugi {
class xml_document;
}

class PugiXmlSettingsNode : public XmlSettingsNode {
public:
    explicit PugiXmlSettingsNode(int32_t textMode = kXmlTextAnsi);
    ~PugiXmlSettingsNode() override;

    bool LoadFromStream(ByteStream* stream) override;
    bool LoadFromFile(const char* fileName) override;
    bool LoadFromText(const BaseString& ansiText) override;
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
    bool DeleteElement(XmlElementHandle element) override;
    XmlElementHandle CloneElement(XmlElementHandle element) override;
    XmlElementHandle FindChildElement(XmlElementHandle parent, const char* name) override;
    XmlElementHandle FirstChildElement(XmlElementHandle element) override;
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
    XmlElementHandle LinkChildElement(XmlElementHandle parent, XmlElementHandle element) override;
    bool ReleaseElement(XmlElementHandle element) override;
    bool RemoveChildElement(XmlElementHandle parent, const char* name) override;
    const char* GetElementTextRaw(XmlElementHandle element) override;
    const char* SetElementTextRaw(XmlElementHandle element, const char* utf8) override;
    XmlAttributeHandle LinkAttribute(XmlElementHandle element,
                                     XmlAttributeHandle attribute) override;
    XmlAttributeHandle AddAttribute(XmlElementHandle element, const char* name,
                                    const char* value) override;
    void RemoveAttribute(XmlElementHandle element, const char* name) override;
    uint32_t CountAttributes(XmlElementHandle element) override;
    XmlAttributeHandle GetAttributeAt(XmlElementHandle element, uint32_t index) override;
    XmlAttributeHandle FindAttribute(XmlElementHandle element, const char* name) override;
    XmlAttributeHandle CreateAttribute(const char* name, const char* value) override;
    bool DeleteAttribute(XmlAttributeHandle attribute) override;
    const char* GetAttributeName(XmlAttributeHandle attribute) override;
    const char* GetAttributeValue(XmlAttributeHandle attribute) override;
    const char* SetAttributeName(XmlAttributeHandle attribute, const char* name) override;
    const char* SetAttributeValue(XmlAttributeHandle attribute, const char* value) override;

private:
    // Closes the current document, reads the whole stream and parses it in place.
    bool Parse(ByteStream* stream);

    pugi::xml_document* document_;
    char* buffer_;  // the text the document was parsed from
};

#endif
