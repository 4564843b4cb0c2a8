/*
 * Gives callers a flat set of functions to build, query and edit a TinyXML tree through opaque
 * handles. Narrow names and texts pass through XmlToUtf8 on the way into the tree, and texts
 * handed back pass through Out; both rest on per-thread buffers, so a converted pointer must be
 * used or copied before the next conversion. The child readers meet in ChildTextUtf8 and parse
 * what it finds, while the XmlSetChild writers prepare a UTF-8 text and meet in SetChildUtf8,
 * which replaces the old children. Blobs go through the codec instead, and a caller asks for the
 * size before reading the data.
 */
#include "base/xml/xml_helper_api.h"

#include <cstring>
#include <string>

#include "base/codec.h"
#include "base/text_conversion.h"
#include "base/xml/tinyxml_support.h"
#include "base/xml/xml_text.h"

namespace {

// Int64ToText, UInt64ToText and UInt32ToText are given no buffer size, so this must cover their
// longest result: a 64-bit value in base 10 takes up to 20 characters plus the terminator.
constexpr int kHelperNumberBufferSize = 200;

// Shorthand for the cast from handle to TinyXML element. It checks nothing, so a null handle stays
// the concern of each caller or of the Tiny function that receives it.
TiXmlElement* E(XmlElementHandle h) { return TinyElement(h); }

// A converted result, or the constant empty text.
const char* Out(const char* utf8) {
    // Null input and a failed conversion both end in the constant empty text, so callers of the
    // text functions can use the result without a null check.
    if (utf8 == nullptr) return kXmlEmptyText;
    const char* text = XmlFromUtf8(utf8);
    return text != nullptr ? text : kXmlEmptyText;
}

// Separates two cases for the readers below: null means there is no such child, while "" means the
// child exists but has no text. That is how XmlReadChildInt can answer 1 for an empty element. The
// result is still UTF-8, not converted for the caller.
const char* ChildTextUtf8(XmlElementHandle parent, const char* name) {
    TiXmlElement* child = TinyFindChild(E(parent), XmlToUtf8(name));
    if (child == nullptr) return nullptr;
    const char* text = TinyElementText(child);
    return text != nullptr ? text : "";
}

// Rule 3 with a UTF-8 text.
XmlElementHandle SetChildUtf8(XmlElementHandle parent, const char* name, const char* utf8) {
    // The utf8 argument must not point into the conversion buffer, because the name is converted
    // repeatedly below and would overwrite it. Callers pass a local array, a literal or their own
    // copy.
    if (parent == nullptr) return nullptr;
    // This frees the old elements, so handles to them become invalid. The replacement goes to the
    // end: writing "a" in a parent holding a, b leaves b, a.
    XmlRemoveChildElements(parent, name);
    const char* utf8Name = XmlToUtf8(name);
    if (utf8Name == nullptr) return nullptr;
    TiXmlElement* element = new TiXmlElement(utf8Name);
    TinySetElementText(element, utf8);
    return ElementHandle(TinyLinkChild(E(parent), element));
}

}  // namespace

XmlDocumentHandle XmlNewDocument() { return DocumentHandle(NewTinyDocument()); }

// Deleting the document frees its whole tree, so element and attribute handles taken from it die
// too. A null handle is harmless, as delete ignores null.
int XmlDeleteDocument(XmlDocumentHandle document) {
    delete TinyDocument(document);
    return 1;
}

XmlElementHandle XmlGetRootElement(XmlDocumentHandle document) {
    if (document == nullptr) return nullptr;
    return ElementHandle(TinyDocument(document)->RootElement());
}

XmlElementHandle XmlCreateRootElement(XmlDocumentHandle document, const char* name) {
    if (document == nullptr) return nullptr;
    return ElementHandle(TinyCreateRootElement(TinyDocument(document), XmlToUtf8(name)));
}

// The element belongs to the caller until it is linked under a parent; one that is never linked
// has to be released with XmlDeleteElement.
XmlElementHandle XmlCreateElement(const char* name) {
    const char* utf8 = XmlToUtf8(name);
    if (utf8 == nullptr) return nullptr;
    return ElementHandle(new TiXmlElement(utf8));
}

XmlElementHandle XmlCloneElement(XmlElementHandle element) {
    if (element == nullptr) return nullptr;
    // Clone returns the general node type, so ToElement narrows it back before it becomes a
    // handle. The copy belongs to the caller until linked.
    TiXmlNode* copy = E(element)->Clone();
    return copy != nullptr ? ElementHandle(copy->ToElement()) : nullptr;
}

int XmlDeleteElement(XmlElementHandle element) { return TinyDeleteElement(E(element)) ? 1 : 0; }

int XmlDeleteElementAlias(XmlElementHandle element) { return XmlDeleteElement(element); }

uint32_t XmlCountChildElements(XmlElementHandle element) {
    return TinyCountChildElements(E(element));
}

XmlElementHandle XmlGetChildElement(XmlElementHandle element, uint32_t index) {
    return ElementHandle(TinyChildAt(E(element), index));
}

XmlElementHandle XmlFindChildElement(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return nullptr;
    return ElementHandle(TinyFindChild(E(parent), XmlToUtf8(name)));
}

XmlElementHandle XmlGetFirstChildElement(XmlElementHandle element) {
    return ElementHandle(TinyFirstChildElement(E(element)));
}

// The parent is tested for null but not compared with the element's real parent; the sibling
// search starts from the element alone.
XmlElementHandle XmlGetNextSiblingElement(XmlElementHandle parent, XmlElementHandle element) {
    if (parent == nullptr || element == nullptr) return nullptr;
    return ElementHandle(E(element)->NextSiblingElement());
}

const char* XmlGetElementName(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    return Out(E(element)->Value());
}

const char* XmlGetElementText(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    const char* text = TinyElementText(E(element));
    return Out(text != nullptr ? text : "");
}

// The stored text is parsed directly as UTF-8, without a trip through Out, so this call leaves an
// earlier text result in the output buffer alone.
double XmlGetElementDouble(XmlElementHandle element) {
    const char* text = TinyElementText(E(element));
    return text != nullptr ? TextToDouble(text, nullptr) : 0.0;
}

const char* XmlSetElementText(XmlElementHandle element, const char* text) {
    if (element == nullptr) return kXmlEmptyText;
    return Out(TinySetElementText(E(element), XmlToUtf8(text)));
}

const char* XmlSetElementDouble(XmlElementHandle element, double value) {
    if (element == nullptr) return kXmlEmptyText;
    char text[kHelperNumberBufferSize];
    // The formatted number is handed to the tree without XmlToUtf8.
    DoubleToText(text, kHelperNumberBufferSize, value);
    return Out(TinySetElementText(E(element), text));
}

XmlElementHandle XmlAddChildElement(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return nullptr;
    const char* utf8 = XmlToUtf8(name);
    if (utf8 == nullptr) return nullptr;
    return ElementHandle(TinyLinkChild(E(parent), new TiXmlElement(utf8)));
}

void XmlAddChildElementWithText(XmlElementHandle parent, const char* name, const char* text) {
    if (parent == nullptr) return;
    const char* utf8Name = XmlToUtf8(name);
    if (utf8Name == nullptr) return;
    TiXmlElement* element = new TiXmlElement(utf8Name);
    // No copy of the name is needed here: the TiXmlElement constructor has already stored it, so
    // this second conversion may reuse the buffer.
    TinySetElementText(element, XmlToUtf8(text));
    TinyLinkChild(E(parent), element);
}

// After linking, the parent owns the element and frees it together with itself, so the caller must
// not delete the document and then the element.
XmlElementHandle XmlLinkChildElement(XmlElementHandle parent, XmlElementHandle element) {
    return ElementHandle(TinyLinkChild(E(parent), E(element)));
}

// A missing child gives a null handle, which XmlDeleteElement answers with 0;
// XmlRemoveChildElements relies on that to stop.
int XmlRemoveChildElement(XmlElementHandle parent, const char* name) {
    return XmlDeleteElement(XmlFindChildElement(parent, name));
}

void XmlRemoveChildElements(XmlElementHandle parent, const char* name) {
    // Each pass searches again from the parent, since the element found before is gone. With three
    // matching children the search runs four times, and the last one finds nothing.
    while (XmlRemoveChildElement(parent, name) != 0) {
    }
}

XmlAttributeHandle XmlLinkAttribute(XmlElementHandle element, XmlAttributeHandle attribute) {
    return AttributeHandle(TinyAttachAttribute(E(element), TinyAttribute(attribute)));
}

XmlAttributeHandle XmlAddAttribute(XmlElementHandle element, const char* name, const char* value) {
    if (element == nullptr) return nullptr;
    XmlAttributeHandle attribute = XmlCreateAttribute(name, value);
    if (attribute == nullptr) return nullptr;
    if (XmlLinkAttribute(element, attribute) == nullptr) {
        // A refused link, such as for a name the element already has, leaves the attribute owned
        // by this function, so it must be deleted here or it would leak.
        delete TinyAttribute(attribute);
        return nullptr;
    }
    return attribute;
}

XmlAttributeHandle XmlFindAttribute(XmlElementHandle element, const char* name) {
    if (element == nullptr) return nullptr;
    return AttributeHandle(TinyFindAttribute(E(element), XmlToUtf8(name)));
}

XmlAttributeHandle XmlCreateAttribute(const char* name, const char* value) {
    // Both conversions use the same per-thread input buffer: keep a copy of the name.
    const char* utf8Name = XmlToUtf8(name);
    if (utf8Name == nullptr) return nullptr;
    std::string nameCopy(utf8Name);
    const char* utf8Value = XmlToUtf8(value);
    if (utf8Value == nullptr) return nullptr;
    return AttributeHandle(new TiXmlAttribute(nameCopy.c_str(), utf8Value));
}

const char* XmlGetAttributeValue(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return kXmlEmptyText;
    return Out(TinyAttribute(attribute)->Value());
}

const char* XmlSetAttributeValue(XmlAttributeHandle attribute, const char* value) {
    if (attribute == nullptr) return kXmlEmptyText;
    const char* utf8 = XmlToUtf8(value);
    // When the conversion gives null the attribute keeps its old value.
    if (utf8 == nullptr) return kXmlEmptyText;
    TinyAttribute(attribute)->SetValue(utf8);
    return Out(TinyAttribute(attribute)->Value());
}

const char* XmlGetAttribute(XmlElementHandle element, const char* name) {
    XmlAttributeHandle attribute = XmlFindAttribute(element, name);
    if (attribute == nullptr) return kXmlEmptyText;
    return XmlGetAttributeValue(attribute);
}

XmlAttributeHandle XmlSetAttribute(XmlElementHandle element, const char* name, const char* value) {
    if (element == nullptr) return nullptr;
    // The search comes first because linking a second attribute of the same name is refused. An
    // existing attribute is changed in place, so handles to it stay valid.
    XmlAttributeHandle attribute = XmlFindAttribute(element, name);
    if (attribute != nullptr) {
        XmlSetAttributeValue(attribute, value);
        return attribute;
    }
    return XmlAddAttribute(element, name, value);
}

int XmlReadChildInt(XmlElementHandle parent, const char* name, int32_t* value) {
    const char* text = ChildTextUtf8(parent, name);
    if (text == nullptr) return 0;
    // Passing a null value pointer turns the call into a test for the child's existence. The
    // number is parsed as 64 bits and then cut, so 4294967297 arrives as 1.
    if (value != nullptr) *value = static_cast<int32_t>(TextToInt64(text));
    return 1;
}

int XmlReadChildDouble(XmlElementHandle parent, const char* name, double* value) {
    const char* text = ChildTextUtf8(parent, name);
    if (text == nullptr) return 0;
    if (value != nullptr) *value = TextToDouble(text, nullptr);
    return 1;
}

const char* XmlGetChildText(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    return text != nullptr ? Out(text) : kXmlEmptyText;
}

// Values outside the range wrap instead of being limited: a text of 200 comes back as -56 and 300
// as 44.
int8_t XmlGetChildInt8(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    return text != nullptr ? static_cast<int8_t>(TextToInt64(text)) : 0;
}

int32_t XmlGetChildInt32(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    return text != nullptr ? static_cast<int32_t>(TextToInt64(text)) : 0;
}

// Parsing is signed and the cast comes afterwards, so a text of -1 reads as 4294967295.
uint32_t XmlGetChildUInt32(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    return text != nullptr ? static_cast<uint32_t>(TextToInt64(text)) : 0;
}

double XmlGetChildDouble(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    return text != nullptr ? TextToDouble(text, nullptr) : 0.0;
}

int XmlGetChildBool(XmlElementHandle parent, const char* name) {
    const char* text = ChildTextUtf8(parent, name);
    // The comparison is exact and on the unconverted text, so "Yes", "true" and "1" all count as
    // false, as does a missing child.
    return text != nullptr && std::strcmp(text, "yes") == 0 ? 1 : 0;
}

XmlElementHandle XmlSetChildText(XmlElementHandle parent, const char* name, const char* text) {
    if (parent == nullptr) return nullptr;
    // The name is converted again inside; keep the converted text apart.
    const char* utf8 = XmlToUtf8(text);
    if (utf8 == nullptr) return nullptr;
    // The copy also covers a caller passing the text of the very child being replaced, since that
    // child is deleted before the new one is filled.
    std::string copy(utf8);
    return SetChildUtf8(parent, name, copy.c_str());
}

XmlElementHandle XmlSetChildUInt8(XmlElementHandle parent, const char* name, uint8_t value) {
    return XmlSetChildUInt64(parent, name, value);
}

// Signed values must take the signed route: -5 widened to unsigned 64 bits would be written as
// 18446744073709551611.
XmlElementHandle XmlSetChildInt32(XmlElementHandle parent, const char* name, int32_t value) {
    return XmlSetChildInt64(parent, name, value);
}

XmlElementHandle XmlSetChildUInt32(XmlElementHandle parent, const char* name, uint32_t value) {
    return XmlSetChildUInt64(parent, name, value);
}

XmlElementHandle XmlSetChildInt64(XmlElementHandle parent, const char* name, int64_t value) {
    char text[kHelperNumberBufferSize];
    Int64ToText(value, text, 10);
    return SetChildUtf8(parent, name, text);
}

XmlElementHandle XmlSetChildUInt64(XmlElementHandle parent, const char* name, uint64_t value) {
    char text[kHelperNumberBufferSize];
    UInt64ToText(value, text, 10);
    return SetChildUtf8(parent, name, text);
}

XmlElementHandle XmlSetChildDouble(XmlElementHandle parent, const char* name, double value) {
    char text[kHelperNumberBufferSize];
    DoubleToText(text, kHelperNumberBufferSize, value);
    return SetChildUtf8(parent, name, text);
}

XmlElementHandle XmlSetChildBool(XmlElementHandle parent, const char* name, int value) {
    return SetChildUtf8(parent, name, value != 0 ? "yes" : "no");
}

XmlElementHandle XmlWriteBlob(XmlElementHandle parent, const char* name, const void* data,
                              uint32_t size) {
    if (parent == nullptr) return nullptr;
    const char* utf8Name = XmlToUtf8(name);
    if (utf8Name == nullptr) return nullptr;
    TiXmlElement* element = new TiXmlElement(utf8Name);
    char sizeText[kHelperNumberBufferSize];
    UInt32ToText(size, sizeText, 10);
    TinyAttachAttribute(element, new TiXmlAttribute("data_blob_size", sizeText));
    // XmlReadBlob chooses the decoder from this attribute, so the number must name the same
    // encoding as the constant passed to EncodeData below; change both together.
    TinyAttachAttribute(element, new TiXmlAttribute("encoding_type", "104"));

    uint8_t* encoded = nullptr;
    uint32_t encodedLength = 0;
    if (EncodeData(data, size, &encoded, &encodedLength, kEncodingZlibBase64) == 0) {
        // The codec reports a length, while TinySetElementText takes a terminated string, so the
        // bytes are copied into a string that supplies the terminator. The codec's buffer can then
        // be released.
        std::string text(reinterpret_cast<const char*>(encoded), encodedLength);
        TinySetElementText(element, text.c_str());
        FreeCodecBuffer(encoded);
    }
    return ElementHandle(TinyLinkChild(E(parent), element));
}

void XmlReadBlob(XmlElementHandle parent, const char* name, void* buffer) {
    if (parent == nullptr) return;
    TiXmlElement* child = TinyFindChild(E(parent), XmlToUtf8(name));
    if (child == nullptr) return;
    const char* sizeText = child->Attribute("data_blob_size");
    const char* typeText = child->Attribute("encoding_type");
    uint32_t size = static_cast<uint32_t>(TextToInt64(sizeText != nullptr ? sizeText : ""));
    int64_t type = TextToInt64(typeText != nullptr ? typeText : "");
    const char* raw = TinyElementText(child);
    if (raw == nullptr) raw = "";

    uint8_t* decoded = nullptr;
    uint32_t decodedLength = 0;
    // The range test comes before the narrowing cast. Without it a stored 4294967400 would be cut
    // to 104 and pass for a known encoding; here it becomes -1.
    int typeNumber = (type >= 0 && type <= 255) ? static_cast<int>(type) : -1;
    if (DecodeData(raw, static_cast<uint32_t>(std::strlen(raw)), &decoded, &decodedLength,
                   typeNumber) != 0) {
        return;
    }
    // Taking the smaller count protects both sides: the caller's buffer holds the declared size,
    // and the decoded data may be shorter. Declared 10 with 8 decoded copies 8; declared 4 with 8
    // decoded copies 4.
    uint32_t n = size < decodedLength ? size : decodedLength;
    if (n > 0 && buffer != nullptr) std::memcpy(buffer, decoded, n);
    FreeCodecBuffer(decoded);
}

// Reads the declared size without decoding anything. Zero can mean a missing child, a missing
// attribute or an empty blob, so it does not prove that the child is absent.
uint32_t XmlGetBlobSize(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return 0;
    TiXmlElement* child = TinyFindChild(E(parent), XmlToUtf8(name));
    if (child == nullptr) return 0;
    const char* sizeText = child->Attribute("data_blob_size");
    if (sizeText == nullptr) return 0;
    return static_cast<uint32_t>(TextToInt64(sizeText));
}
