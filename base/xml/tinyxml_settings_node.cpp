/*
 * Carries out the settings-node calls on a TinyXML tree. Handles are TinyXML pointers in another
 * type, so a call casts them back, runs a helper or a TinyXML method and casts the answer again.
 * Names and texts come in through ToUtf8 and go out through Result, except in the Raw calls, which
 * pass UTF-8 unchanged. ToUtf8 reuses one buffer, so its result has to be used or copied before
 * the next conversion. The document pointer is the only state kept here; loading, saving and the
 * root calls use it, while element and attribute calls need just their handles.
 */
#include "base/xml/tinyxml_settings_node.h"

#include <string>

#include "base/text_conversion.h"
#include "base/xml/tinyxml_support.h"
#include "base/xml/xml_document_io.h"

namespace {
constexpr int kTinyxmlNumberBufferSize = 200;
}

TinyXmlSettingsNode::TinyXmlSettingsNode(int32_t textMode)
    : XmlSettingsNode(textMode), document_(nullptr) {}

TinyXmlSettingsNode::~TinyXmlSettingsNode() { CloseDocument(); }

// Overwrites the pointer without deleting what it held, so callers run CloseDocument first. A null
// document leaves the node empty and makes the load report false.
bool TinyXmlSettingsNode::Adopt(TiXmlDocument* document) {
    document_ = document;
    return document_ != nullptr;
}

bool TinyXmlSettingsNode::TakeDocument(XmlDocumentHandle document) {
    CloseDocument();
    return Adopt(TinyDocument(document));
}

// The old document is gone before reading starts, so a failed load leaves the node without a
// document and not with the previous one. The other loads keep the same order.
bool TinyXmlSettingsNode::LoadFromStream(ByteStream* stream) {
    CloseDocument();
    return Adopt(TinyDocument(LoadXmlDocumentFromStream(stream)));
}

bool TinyXmlSettingsNode::LoadFromFile(const char* fileName) {
    CloseDocument();
    return Adopt(TinyDocument(LoadXmlDocument(fileName)));
}

bool TinyXmlSettingsNode::LoadFromText(const BaseString& ansiText) {
    CloseDocument();
    return Adopt(TinyDocument(LoadXmlDocumentFromText(ansiText)));
}

bool TinyXmlSettingsNode::SaveToStream(ByteStream* stream, uint8_t saveType) {
    if (document_ == nullptr) return false;
    return SaveXmlDocumentToStream(stream, DocumentHandle(document_), saveType);
}

bool TinyXmlSettingsNode::SaveToFile(const char* fileName, uint8_t saveType) {
    if (document_ == nullptr) return false;
    return SaveXmlDocument(fileName, DocumentHandle(document_), saveType);
}

bool TinyXmlSettingsNode::SaveToText(BaseString& ansiText) {
    if (document_ == nullptr) return false;
    return SaveXmlDocumentToText(ansiText, DocumentHandle(document_));
}

// Reads by way of LoadFileByName instead of LoadXmlDocument. That routine fills a document
// supplied by its caller, so the document is made here and has to be deleted here when the parse
// fails.
bool TinyXmlSettingsNode::LoadPlainFile(const char* fileName) {
    CloseDocument();
    TiXmlDocument* document = new TiXmlDocument;
    if (!LoadFileByName(document, fileName, TIXML_ENCODING_UTF8)) {
        delete document;
        return false;
    }
    return Adopt(document);
}

// Takes no save type: the printed XML is written as it is, with no block stream around it.
bool TinyXmlSettingsNode::SavePlainFile(const char* fileName) {
    if (document_ == nullptr) return false;
    return SaveFileByName(document_, fileName);
}

bool TinyXmlSettingsNode::NewDocument() {
    CloseDocument();
    return Adopt(NewTinyDocument());
}

// Deleting the document frees its whole tree, so handles to its elements and attributes must not
// be used afterwards. Elements that were created but not linked are not part of the tree and
// survive. The pointer is reset so that a second call, for example from the destructor, deletes
// null and does nothing.
void TinyXmlSettingsNode::CloseDocument() {
    delete document_;
    document_ = nullptr;
}

XmlElementHandle TinyXmlSettingsNode::RootElement() {
    if (document_ == nullptr) return nullptr;
    return ElementHandle(document_->RootElement());
}

XmlElementHandle TinyXmlSettingsNode::CreateRootElement(const char* name) {
    if (document_ == nullptr) return nullptr;
    return ElementHandle(TinyCreateRootElement(document_, ToUtf8(name)));
}

XmlElementHandle TinyXmlSettingsNode::CreateElement(const char* name) {
    const char* utf8 = ToUtf8(name);
    // TiXmlElement builds its name from the pointer it is given, so a null from the conversion has
    // to stop here.
    if (utf8 == nullptr) return nullptr;
    return ElementHandle(new TiXmlElement(utf8));
}

bool TinyXmlSettingsNode::DeleteElement(XmlElementHandle element) {
    return TinyDeleteElement(TinyElement(element));
}

// Clone copies the attributes and the child nodes too. The copy has no parent, so the caller must
// link it or delete it.
XmlElementHandle TinyXmlSettingsNode::CloneElement(XmlElementHandle element) {
    if (element == nullptr) return nullptr;
    TiXmlNode* copy = TinyElement(element)->Clone();
    return copy != nullptr ? ElementHandle(copy->ToElement()) : nullptr;
}

XmlElementHandle TinyXmlSettingsNode::FindChildElement(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return nullptr;
    return ElementHandle(TinyFindChild(TinyElement(parent), ToUtf8(name)));
}

XmlElementHandle TinyXmlSettingsNode::FirstChildElement(XmlElementHandle element) {
    return ElementHandle(TinyFirstChildElement(TinyElement(element)));
}

XmlElementHandle TinyXmlSettingsNode::NextSiblingElement(XmlElementHandle parent,
                                                         XmlElementHandle element) {
    // The parent is only tested for null; the walk starts from the element itself and passes over
    // siblings that are not elements, such as comments.
    if (parent == nullptr || element == nullptr) return nullptr;
    return ElementHandle(TinyElement(element)->NextSiblingElement());
}

const char* TinyXmlSettingsNode::GetElementName(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    return Result(TinyElement(element)->Value());
}

const char* TinyXmlSettingsNode::GetElementText(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    const char* text = TinyElementText(TinyElement(element));
    // An element without leading text reads as an empty string, which still goes through Result.
    return Result(text != nullptr ? text : "");
}

// Null needs no test of its own here: TinyElementText answers null for a null element as well as
// for one without text, and both read as 0.0.
double TinyXmlSettingsNode::GetElementDouble(XmlElementHandle element) {
    const char* text = TinyElementText(TinyElement(element));
    return text != nullptr ? TextToDouble(text, nullptr) : 0.0;
}

const char* TinyXmlSettingsNode::SetElementName(XmlElementHandle element, const char* name) {
    if (element == nullptr) return kXmlEmptyText;
    const char* utf8 = ToUtf8(name);
    if (utf8 == nullptr) return kXmlEmptyText;
    TinyElement(element)->SetValue(utf8);
    // The name is read back from the element, so the caller gets what was stored and not its own
    // argument.
    return Result(TinyElement(element)->Value());
}

const char* TinyXmlSettingsNode::SetElementText(XmlElementHandle element, const char* text) {
    if (element == nullptr) return kXmlEmptyText;
    return Result(TinySetElementText(TinyElement(element), ToUtf8(text)));
}

const char* TinyXmlSettingsNode::SetElementDouble(XmlElementHandle element, double value) {
    if (element == nullptr) return kXmlEmptyText;
    char text[kTinyxmlNumberBufferSize];
    DoubleToText(text, kTinyxmlNumberBufferSize, value);
    // The formatted number is stored directly, without a pass through ToUtf8.
    return Result(TinySetElementText(TinyElement(element), text));
}

XmlElementHandle TinyXmlSettingsNode::AddChildElement(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return nullptr;
    XmlElementHandle element = CreateElement(name);
    if (element == nullptr) return nullptr;
    XmlElementHandle linked = LinkChildElement(parent, element);
    // An element that could not be linked has no parent to free it, so it is deleted before null
    // is returned.
    if (linked == nullptr) DeleteElement(element);
    return linked;
}

XmlElementHandle TinyXmlSettingsNode::AddChildElementWithText(XmlElementHandle parent,
                                                              const char* name, const char* text) {
    if (parent == nullptr) return nullptr;
    XmlElementHandle element = CreateElement(name);
    if (element == nullptr) return nullptr;
    // The text goes in while the element is still apart from the tree, so the parent receives it
    // already filled.
    SetElementText(element, text);
    XmlElementHandle linked = LinkChildElement(parent, element);
    if (linked == nullptr) DeleteElement(element);
    return linked;
}

XmlElementHandle TinyXmlSettingsNode::LinkChildElement(XmlElementHandle parent,
                                                       XmlElementHandle element) {
    return ElementHandle(TinyLinkChild(TinyElement(parent), TinyElement(element)));
}

bool TinyXmlSettingsNode::ReleaseElement(XmlElementHandle element) {
    return DeleteElement(element);
}

// Removes only the first match: with children a, b, a the name "a" takes the first and leaves b,
// a. A null parent or an unknown name makes the search return null, which DeleteElement turns into
// false.
bool TinyXmlSettingsNode::RemoveChildElement(XmlElementHandle parent, const char* name) {
    return DeleteElement(FindChildElement(parent, name));
}

// The pointer leads straight into the element's text node, so it holds only until that text is
// changed or the node is deleted.
const char* TinyXmlSettingsNode::GetElementTextRaw(XmlElementHandle element) {
    const char* text = TinyElementText(TinyElement(element));
    return text != nullptr ? text : kXmlEmptyText;
}

const char* TinyXmlSettingsNode::SetElementTextRaw(XmlElementHandle element, const char* utf8) {
    const char* stored = TinySetElementText(TinyElement(element), utf8);
    return stored != nullptr ? stored : kXmlEmptyText;
}

XmlAttributeHandle TinyXmlSettingsNode::LinkAttribute(XmlElementHandle element,
                                                      XmlAttributeHandle attribute) {
    return AttributeHandle(TinyAttachAttribute(TinyElement(element), TinyAttribute(attribute)));
}

XmlAttributeHandle TinyXmlSettingsNode::AddAttribute(XmlElementHandle element, const char* name,
                                                     const char* value) {
    if (element == nullptr) return nullptr;
    XmlAttributeHandle attribute = CreateAttribute(name, value);
    if (attribute == nullptr) return nullptr;
    // Linking is refused for an empty name or one the element already has. If the element has
    // id="1", adding id="2" deletes the new attribute, returns null and keeps "1";
    // SetAttributeValue is the way to change it.
    if (LinkAttribute(element, attribute) == nullptr) {
        DeleteAttribute(attribute);
        return nullptr;
    }
    return attribute;
}

void TinyXmlSettingsNode::RemoveAttribute(XmlElementHandle element, const char* name) {
    if (element == nullptr) return;
    const char* utf8 = ToUtf8(name);
    // TinyXML unlinks the attribute and deletes it, so an earlier handle to it is dead. An unknown
    // name changes nothing.
    if (utf8 != nullptr) TinyElement(element)->RemoveAttribute(utf8);
}

uint32_t TinyXmlSettingsNode::CountAttributes(XmlElementHandle element) {
    return TinyCountAttributes(TinyElement(element));
}

XmlAttributeHandle TinyXmlSettingsNode::GetAttributeAt(XmlElementHandle element, uint32_t index) {
    return AttributeHandle(TinyAttributeAt(TinyElement(element), index));
}

XmlAttributeHandle TinyXmlSettingsNode::FindAttribute(XmlElementHandle element, const char* name) {
    if (element == nullptr) return nullptr;
    return AttributeHandle(TinyFindAttribute(TinyElement(element), ToUtf8(name)));
}

XmlAttributeHandle TinyXmlSettingsNode::CreateAttribute(const char* name, const char* value) {
    // Both conversions use the input buffer: keep a copy of the first.
    const char* utf8Name = ToUtf8(name);
    if (utf8Name == nullptr) return nullptr;
    std::string nameCopy(utf8Name);
    const char* utf8Value = ToUtf8(value);
    if (utf8Value == nullptr) return nullptr;
    // The attribute copies both strings, so the conversion buffer may be reused at once. It
    // belongs to no element yet.
    return AttributeHandle(new TiXmlAttribute(nameCopy.c_str(), utf8Value));
}

bool TinyXmlSettingsNode::DeleteAttribute(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return false;
    // Unlinking comes first because the neighbours in the element's list would otherwise keep
    // pointers to freed memory. For an attribute that was not linked the call does nothing.
    TinyDetachAttribute(TinyAttribute(attribute));
    delete TinyAttribute(attribute);
    return true;
}

const char* TinyXmlSettingsNode::GetAttributeName(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return kXmlEmptyText;
    return Result(TinyAttribute(attribute)->Name());
}

const char* TinyXmlSettingsNode::GetAttributeValue(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return kXmlEmptyText;
    return Result(TinyAttribute(attribute)->Value());
}

const char* TinyXmlSettingsNode::SetAttributeName(XmlAttributeHandle attribute, const char* name) {
    if (attribute == nullptr) return kXmlEmptyText;
    const char* utf8 = ToUtf8(name);
    if (utf8 == nullptr) return kXmlEmptyText;
    TinyAttribute(attribute)->SetName(utf8);
    return Result(TinyAttribute(attribute)->Name());
}

const char* TinyXmlSettingsNode::SetAttributeValue(XmlAttributeHandle attribute,
                                                   const char* value) {
    if (attribute == nullptr) return kXmlEmptyText;
    const char* utf8 = ToUtf8(value);
    if (utf8 == nullptr) return kXmlEmptyText;
    TinyAttribute(attribute)->SetValue(utf8);
    // Read back after SetValue, so the returned text is the stored one.
    return Result(TinyAttribute(attribute)->Value());
}
