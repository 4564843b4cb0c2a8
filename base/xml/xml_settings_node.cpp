/*
 * Turns typed values into XML child elements and attributes and back, using virtual primitives
 * that a derived class supplies. Reads look up a child or attribute, narrow its text to ASCII
 * where the text mode needs it and parse it; the plain getters wrap those reads with a zero
 * default. Writes format a value as ASCII, bring it into the node's text mode and hand it to the
 * primitives. Blobs take the raw text path instead, with their size and encoding kept in
 * attributes. The conversion and scratch buffers are members reused from call to call, so a
 * converted text has to be used before the next conversion overwrites it.
 */
#include "base/xml/xml_settings_node.h"

#include <cstring>

#include "base/codec.h"
#include "base/text_conversion.h"

namespace {

// Room for any decimal number and for DoubleToText's longest text.
constexpr int kNodeNumberBufferSize = 200;

// The match is exact: "Yes", "1" or "yes " with a trailing space all count as no. A null text is
// also no.
bool IsYes(const char* text) { return text != nullptr && std::strcmp(text, "yes") == 0; }

}  // namespace

// The mode is stored unchecked and has no setter, so it stays the same for the node's lifetime.
// Code below that tests for kXmlTextUtf16 treats all other values as byte text.
XmlSettingsNode::XmlSettingsNode(int32_t textMode) : textMode_(textMode) {}

XmlSettingsNode::~XmlSettingsNode() = default;

// All arguments share the one input_ buffer. An implementation that takes two texts, such as a
// name and a value, has to finish with the first converted text before it converts the second.
const char* XmlSettingsNode::ToUtf8(const char* text) {
    return XmlConvertToUtf8(textMode_, text, input_);
}

// Results go to buffers separate from input_, so converting a result does not disturb the argument
// converted before it.
const char* XmlSettingsNode::FromUtf8(const char* utf8) {
    return XmlConvertFromUtf8(textMode_, utf8, output_, wideOutput_);
}

// Null is caught before the conversion, so a caller gets a readable text and the output buffers
// keep their content.
const char* XmlSettingsNode::Result(const char* utf8) {
    if (utf8 == nullptr) return kXmlEmptyText;
    return FromUtf8(utf8);
}

// Outside UTF-16 mode the argument itself comes back, so the caller's buffer must outlive the use
// of the result. In UTF-16 mode the result lives in wideScratch_[slot] until the same slot is used
// again. The slot must be 0 or 1; a call that needs two texts at once has to give them different
// slots.
const char* XmlSettingsNode::ModeText(const char* ascii, int slot) {
    if (textMode_ != kXmlTextUtf16) return ascii;
    WideString& wide = wideScratch_[slot];
    wide.Clear();
    // Each byte becomes one 16-bit unit, which is correct for ASCII only. The unsigned cast keeps
    // a byte above 127 from being sign-extended.
    for (const char* p = ascii; *p != 0; ++p) wide.AppendChar(static_cast<unsigned char>(*p));
    // The char pointer merely carries UTF-16 units here. Byte functions such as strlen must not be
    // used on it, because the zero half of an ASCII unit would look like the end of the text.
    return reinterpret_cast<const char*>(wide.c_str());
}

// The reverse of ModeText, used before parsing. Null becomes an empty string so that the parsers
// get a real text. In UTF-16 mode the result sits in the single asciiScratch_ buffer, so each text
// must be parsed before the next one is narrowed.
const char* XmlSettingsNode::AsciiText(const char* modeText) {
    if (modeText == nullptr) return "";
    if (textMode_ != kXmlTextUtf16) return modeText;
    WideToUtf8(reinterpret_cast<const char16_t*>(modeText), asciiScratch_, -1);
    return asciiScratch_.c_str();
}

// Copies a text in the node's mode, cut to the buffer so that it always ends with a zero and
// no character is split.
bool XmlSettingsNode::CopyText(const char* text, char* buffer, uint32_t bufferSize) {
    if (buffer == nullptr || text == nullptr) return false;
    if (textMode_ == kXmlTextUtf16) {
        // The buffer size is in bytes, and an odd last byte goes unused: 7 bytes give 3 units,
        // which is 2 units of text and the ending zero.
        uint32_t units = bufferSize / 2;
        // With 0 or 1 byte there is no room even for the ending zero, so nothing is written.
        if (units == 0) return false;
        const char16_t* wide = reinterpret_cast<const char16_t*>(text);
        uint32_t n = static_cast<uint32_t>(WideTextLength(wide));
        if (n > units - 1) {
            // For a text of 5 units and an 8-byte buffer, units is 4 and n becomes 3. If wide[3]
            // is the second half of a surrogate pair, its first half at wide[2] would be left
            // alone, so n drops to 2.
            n = units - 1;
            // Keep a surrogate pair whole.
            if (n > 0 && wide[n] >= 0xDC00 && wide[n] <= 0xDFFF) --n;
        }
        // Copying and ending the text by bytes means the caller's char buffer needs no char16_t
        // alignment.
        std::memcpy(buffer, wide, n * sizeof(char16_t));
        std::memset(buffer + n * sizeof(char16_t), 0, sizeof(char16_t));
        return true;
    }
    if (bufferSize == 0) return false;
    size_t n = std::strlen(text);
    if (n > bufferSize - 1) {
        // In UTF-8 the loop steps back while the first byte left out is a continuation byte. With
        // a 4-byte buffer and the bytes 61 62 C3 A9, n starts at 3; text[3] is A9, so n becomes 2,
        // where C3 starts a character, and only "ab" is copied.
        n = bufferSize - 1;
        // Latin-1 has one byte per character; the other modes are UTF-8.
        if (textMode_ != kXmlTextLatin1) {
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        }
    }
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return true;
}

// ---- Reading children ----

template <typename T>
bool XmlSettingsNode::ReadChildInteger(XmlElementHandle parent, const char* name, T* value) {
    // The name goes to the lookup as it came, so it must already be in the node's text mode. A
    // missing child returns before value is touched, which the getters with a zero default rely
    // on.
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return false;
    // The text is parsed in the same expression that fetches it, before another operation can
    // reuse the buffer it lives in. The return value says only that the child exists: text that is
    // not a number still gives true.
    int64_t number = TextToInt64(AsciiText(GetElementText(child)));
    // The cast keeps the low bits without a range check, so "-1" read as uint16_t gives 65535. A
    // null value is allowed and turns the call into a test for the child.
    if (value != nullptr) *value = static_cast<T>(number);
    return true;
}

// The buffer receives text in the node's own mode, so in UTF-16 mode it holds char16_t units.
// False can mean a missing child, a null buffer or a buffer too small for the ending zero.
bool XmlSettingsNode::ReadChildText(XmlElementHandle parent, const char* name, char* buffer,
                                    uint32_t bufferSize) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return false;
    return CopyText(GetElementText(child), buffer, bufferSize);
}

// A virtual method cannot be a template, so each width has its own method, and the type of the
// value pointer selects the template instance.
bool XmlSettingsNode::ReadChildInt8(XmlElementHandle parent, const char* name, int8_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildUInt8(XmlElementHandle parent, const char* name, uint8_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildInt16(XmlElementHandle parent, const char* name, int16_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildUInt16(XmlElementHandle parent, const char* name, uint16_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildInt32(XmlElementHandle parent, const char* name, int32_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildUInt32(XmlElementHandle parent, const char* name, uint32_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildInt64(XmlElementHandle parent, const char* name, int64_t* value) {
    return ReadChildInteger(parent, name, value);
}
bool XmlSettingsNode::ReadChildUInt64(XmlElementHandle parent, const char* name, uint64_t* value) {
    return ReadChildInteger(parent, name, value);
}

// This has its own body because the integer template would parse the text as a whole number and
// lose the fraction.
bool XmlSettingsNode::ReadChildDouble(XmlElementHandle parent, const char* name, double* value) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return false;
    double number = TextToDouble(AsciiText(GetElementText(child)), nullptr);
    if (value != nullptr) *value = number;
    return true;
}

bool XmlSettingsNode::ReadChildBool(XmlElementHandle parent, const char* name, int32_t* value) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return false;
    // An existing child with any text other than "yes" stores 0 and still returns true, which
    // tells it apart from a missing child.
    int32_t flag = IsYes(AsciiText(GetElementText(child))) ? 1 : 0;
    if (value != nullptr) *value = flag;
    return true;
}

// The pointer from GetElementText is passed on without a copy. ReadChildText is the choice when
// the text must survive later calls on this node.
const char* XmlSettingsNode::GetChildText(XmlElementHandle parent, const char* name) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return kXmlEmptyText;
    return GetElementText(child);
}

// This getter and the numeric ones after it preset zero and ignore the result of the read, so a
// missing child and a stored zero look the same. Callers that must tell them apart use the Read
// form. The reads are virtual, so overriding one changes its getter too.
int8_t XmlSettingsNode::GetChildInt8(XmlElementHandle parent, const char* name) {
    int8_t v = 0;
    ReadChildInt8(parent, name, &v);
    return v;
}
uint8_t XmlSettingsNode::GetChildUInt8(XmlElementHandle parent, const char* name) {
    uint8_t v = 0;
    ReadChildUInt8(parent, name, &v);
    return v;
}
int16_t XmlSettingsNode::GetChildInt16(XmlElementHandle parent, const char* name) {
    int16_t v = 0;
    ReadChildInt16(parent, name, &v);
    return v;
}
uint16_t XmlSettingsNode::GetChildUInt16(XmlElementHandle parent, const char* name) {
    uint16_t v = 0;
    ReadChildUInt16(parent, name, &v);
    return v;
}
int32_t XmlSettingsNode::GetChildInt32(XmlElementHandle parent, const char* name) {
    int32_t v = 0;
    ReadChildInt32(parent, name, &v);
    return v;
}
uint32_t XmlSettingsNode::GetChildUInt32(XmlElementHandle parent, const char* name) {
    uint32_t v = 0;
    ReadChildUInt32(parent, name, &v);
    return v;
}
int64_t XmlSettingsNode::GetChildInt64(XmlElementHandle parent, const char* name) {
    int64_t v = 0;
    ReadChildInt64(parent, name, &v);
    return v;
}
uint64_t XmlSettingsNode::GetChildUInt64(XmlElementHandle parent, const char* name) {
    uint64_t v = 0;
    ReadChildUInt64(parent, name, &v);
    return v;
}
double XmlSettingsNode::GetChildDouble(XmlElementHandle parent, const char* name) {
    double v = 0;
    ReadChildDouble(parent, name, &v);
    return v;
}
int32_t XmlSettingsNode::GetChildBool(XmlElementHandle parent, const char* name) {
    int32_t v = 0;
    ReadChildBool(parent, name, &v);
    return v;
}

// ---- Writing children ----

int XmlSettingsNode::RemoveChildElements(XmlElementHandle parent, const char* name) {
    // The child is looked up afresh on each pass, because a handle does not survive the removal of
    // its element.
    while (FindChildElement(parent, name) != nullptr) {
        // Without this exit, a child that cannot be removed would be found again forever.
        if (!RemoveChildElement(parent, name)) break;
    }
    return 0;
}

XmlElementHandle XmlSettingsNode::SetChildText(XmlElementHandle parent, const char* name,
                                               const char* text) {
    if (parent == nullptr) return nullptr;
    // The old children go before the new text is read. The text must therefore not point into one
    // of them, as a result of GetChildText for the same name can in the mode that returns document
    // pointers. If a later step fails, the key is left absent.
    RemoveChildElements(parent, name);
    XmlElementHandle element = CreateElement(name);
    if (element == nullptr) return nullptr;
    // The element is filled while it is still unlinked, so it joins the document with its text in
    // place.
    SetElementText(element, text);
    XmlElementHandle linked = LinkChildElement(parent, element);
    // An element that could not be linked still belongs to this method and would leak if it were
    // not deleted.
    if (linked == nullptr) DeleteElement(element);
    return linked;
}

// SetElementText expects text in the node's mode, so ASCII digits have to pass through ModeText
// first. The name is already in that mode and is not converted.
XmlElementHandle XmlSettingsNode::SetChildNumberText(XmlElementHandle parent, const char* name,
                                                     const char* ascii) {
    return SetChildText(parent, name, ModeText(ascii, 0));
}

// Narrow signed types widen to int64_t and unsigned ones to uint64_t, which keeps their values:
// int8_t -5 is written as "-5" and uint8_t 251 as "251".
XmlElementHandle XmlSettingsNode::SetChildInt8(XmlElementHandle parent, const char* name,
                                               int8_t value) {
    return SetChildInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildUInt8(XmlElementHandle parent, const char* name,
                                                uint8_t value) {
    return SetChildUInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildInt16(XmlElementHandle parent, const char* name,
                                                int16_t value) {
    return SetChildInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildUInt16(XmlElementHandle parent, const char* name,
                                                 uint16_t value) {
    return SetChildUInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildInt32(XmlElementHandle parent, const char* name,
                                                int32_t value) {
    return SetChildInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildUInt32(XmlElementHandle parent, const char* name,
                                                 uint32_t value) {
    return SetChildUInt64(parent, name, value);
}
XmlElementHandle XmlSettingsNode::SetChildInt64(XmlElementHandle parent, const char* name,
                                                int64_t value) {
    // The stack buffer has to last until SetChildNumberText returns, because outside UTF-16 mode
    // ModeText passes on this very pointer. The longest 64-bit decimal has 20 characters, so it
    // fits easily.
    char text[kNodeNumberBufferSize];
    Int64ToText(value, text, 10);
    return SetChildNumberText(parent, name, text);
}
XmlElementHandle XmlSettingsNode::SetChildUInt64(XmlElementHandle parent, const char* name,
                                                 uint64_t value) {
    char text[kNodeNumberBufferSize];
    UInt64ToText(value, text, 10);
    return SetChildNumberText(parent, name, text);
}

// The steps and their order match SetChildText, but SetElementDouble formats the number itself, so
// no text passes through ModeText.
XmlElementHandle XmlSettingsNode::SetChildDouble(XmlElementHandle parent, const char* name,
                                                 double value) {
    if (parent == nullptr) return nullptr;
    RemoveChildElements(parent, name);
    XmlElementHandle element = CreateElement(name);
    if (element == nullptr) return nullptr;
    SetElementDouble(element, value);
    XmlElementHandle linked = LinkChildElement(parent, element);
    if (linked == nullptr) DeleteElement(element);
    return linked;
}

XmlElementHandle XmlSettingsNode::SetChildBool(XmlElementHandle parent, const char* name,
                                               int32_t value) {
    // Any nonzero value is stored as "yes", so writing 5 and reading it back gives 1.
    return SetChildText(parent, name, ModeText(value != 0 ? "yes" : "no", 0));
}

// ---- Blobs ----

XmlElementHandle XmlSettingsNode::WriteChildBlob(XmlElementHandle parent, const char* name,
                                                 const void* data, uint32_t size) {
    if (parent == nullptr) return nullptr;
    XmlElementHandle element = CreateElement(name);
    if (element == nullptr) return nullptr;
    char sizeText[kNodeNumberBufferSize];
    UInt32ToText(size, sizeText, 10);
    // The attribute records the size before encoding, so 1000 bytes of data give "1000" however
    // long the text becomes. The name and the value are both in use during this one call, hence
    // slots 0 and 1; with a shared slot, UTF-16 mode would pass one text for both.
    AddAttribute(element, ModeText("data_blob_size", 0), ModeText(sizeText, 1));
    // The readers choose their decoder from this attribute, so the number must agree with the
    // encoding constant passed to EncodeData below.
    AddAttribute(element, ModeText("encoding_type", 0), ModeText("104", 1));

    uint8_t* encoded = nullptr;
    uint32_t encodedLength = 0;
    // Zero means success here, and the encoded buffer then has to be released with
    // FreeCodecBuffer.
    if (EncodeData(data, size, &encoded, &encodedLength, kEncodingZlibBase64) == 0) {
        // The codec returns bytes with a length, while the element setter takes a text without
        // one, so the bytes are copied into a string first.
        BaseString text(static_cast<int32_t>(encodedLength));
        text.SetData(reinterpret_cast<const char*>(encoded), static_cast<int32_t>(encodedLength));
        // The encoded text is single-byte in all text modes. The raw setter skips the input
        // conversion, which in UTF-16 mode would take pairs of these bytes for single characters.
        SetElementTextRaw(element, text.c_str());
        FreeCodecBuffer(encoded);
    }
    XmlElementHandle linked = LinkChildElement(parent, element);
    if (linked == nullptr) DeleteElement(element);
    return linked;
}

void XmlSettingsNode::ReadChildBlob(XmlElementHandle parent, const char* name, void* buffer) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return;
    // Each attribute is turned into a number before the next is fetched, because both lookups use
    // the same scratch slot and the same result buffers.
    uint32_t size = static_cast<uint32_t>(TextToInt64(
        AsciiText(GetAttributeValue(FindAttribute(child, ModeText("data_blob_size", 0))))));
    int64_t type = TextToInt64(
        AsciiText(GetAttributeValue(FindAttribute(child, ModeText("encoding_type", 0)))));
    // The raw getter returns byte text in all modes, so strlen below gives its true length; on
    // UTF-16 units it would stop at the first zero byte.
    const char* raw = GetElementTextRaw(child);
    if (raw == nullptr) raw = "";

    uint8_t* decoded = nullptr;
    uint32_t decodedLength = 0;
    // The range is checked on the 64-bit number before it is narrowed. Otherwise 4294967400, which
    // is 2^32 + 104, would turn into 104 and select a real encoding.
    int typeNumber = (type >= 0 && type <= 255) ? static_cast<int>(type) : -1;
    if (DecodeData(raw, static_cast<uint32_t>(std::strlen(raw)), &decoded, &decodedLength,
                   typeNumber) != 0) {
        // The method returns nothing, so a caller cannot see that decoding failed. DecodeChildBlob
        // reports it.
        return;
    }
    // The smaller of the stated and the decoded size wins: 1000 stated and 600 decoded copies 600
    // bytes, and 100 stated and 600 decoded copies 100. The first case leaves the rest of the
    // buffer as it was.
    uint32_t n = size < decodedLength ? size : decodedLength;
    if (n > 0 && buffer != nullptr) std::memcpy(buffer, decoded, n);
    FreeCodecBuffer(decoded);
}

bool XmlSettingsNode::DecodeChildBlob(XmlElementHandle parent, const char* name, uint32_t maxLength,
                                      uint8_t** data, uint32_t* length) {
    // Both outputs are required here, unlike the optional value of the Read methods, since the
    // caller needs the pointer to release the data and the length to use it.
    if (data == nullptr || length == nullptr) return false;
    *data = nullptr;
    *length = 0;
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return false;
    // Only the encoding is read. The stated size is not consulted, so *length is what was really
    // decoded, and a caller that wants to compare the two asks GetChildBlobSize.
    int64_t type = TextToInt64(
        AsciiText(GetAttributeValue(FindAttribute(child, ModeText("encoding_type", 0)))));
    const char* raw = GetElementTextRaw(child);
    if (raw == nullptr) raw = "";
    int typeNumber = (type >= 0 && type <= 255) ? static_cast<int>(type) : -1;
    uint8_t* decoded = nullptr;
    uint32_t decodedLength = 0;
    // The limit is handed to the decoder itself rather than checked afterwards, so an oversized
    // blob is refused during decoding. The outputs are set only after success, and ownership of
    // the buffer passes to the caller with them.
    if (DecodeData(raw, static_cast<uint32_t>(std::strlen(raw)), &decoded, &decodedLength,
                   typeNumber, maxLength) != 0) {
        return false;
    }
    *data = decoded;
    *length = decodedLength;
    return true;
}

// The size comes from the attribute alone, without decoding, and is cut to 32 bits. ReadChildBlob
// finds the child and reads the number in the same way, so it copies no more than this size as
// long as the document is unchanged between the two calls.
uint32_t XmlSettingsNode::GetChildBlobSize(XmlElementHandle parent, const char* name) {
    XmlElementHandle child = FindChildElement(parent, name);
    if (child == nullptr) return 0;
    XmlAttributeHandle attribute = FindAttribute(child, ModeText("data_blob_size", 0));
    if (attribute == nullptr) return 0;
    return static_cast<uint32_t>(TextToInt64(AsciiText(GetAttributeValue(attribute))));
}

// ---- Attributes ----

template <typename T>
bool XmlSettingsNode::ReadAttributeInteger(XmlElementHandle element, const char* name, T* value) {
    // This mirrors ReadChildInteger: a missing attribute leaves value untouched, an existing one
    // gives true whatever its text, and the cast keeps the low bits, so "300" read as uint8_t
    // gives 44.
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) return false;
    int64_t number = TextToInt64(AsciiText(GetAttributeValue(attribute)));
    if (value != nullptr) *value = static_cast<T>(number);
    return true;
}

bool XmlSettingsNode::ReadAttributeText(XmlElementHandle element, const char* name, char* buffer,
                                        uint32_t bufferSize) {
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) return false;
    // CopyText applies the same cutting rules as for children, so a long value is shortened and
    // still reported as true.
    return CopyText(GetAttributeValue(attribute), buffer, bufferSize);
}

bool XmlSettingsNode::ReadAttributeInt8(XmlElementHandle element, const char* name, int8_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeUInt8(XmlElementHandle element, const char* name,
                                         uint8_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeInt16(XmlElementHandle element, const char* name,
                                         int16_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeUInt16(XmlElementHandle element, const char* name,
                                          uint16_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeInt32(XmlElementHandle element, const char* name,
                                         int32_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeUInt32(XmlElementHandle element, const char* name,
                                          uint32_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeInt64(XmlElementHandle element, const char* name,
                                         int64_t* value) {
    return ReadAttributeInteger(element, name, value);
}
bool XmlSettingsNode::ReadAttributeUInt64(XmlElementHandle element, const char* name,
                                          uint64_t* value) {
    return ReadAttributeInteger(element, name, value);
}

bool XmlSettingsNode::ReadAttributeDouble(XmlElementHandle element, const char* name,
                                          double* value) {
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) return false;
    // The value is parsed straight away, while the text returned by the attribute getter is still
    // valid.
    double number = TextToDouble(AsciiText(GetAttributeValue(attribute)), nullptr);
    if (value != nullptr) *value = number;
    return true;
}

bool XmlSettingsNode::ReadAttributeBool(XmlElementHandle element, const char* name,
                                        int32_t* value) {
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) return false;
    // An attribute that exists but is not exactly "yes" gives 0 and true.
    int32_t flag = IsYes(AsciiText(GetAttributeValue(attribute))) ? 1 : 0;
    if (value != nullptr) *value = flag;
    return true;
}

// A missing attribute and one with an empty value both read as empty text. ReadAttributeText tells
// them apart by its result.
const char* XmlSettingsNode::GetAttributeText(XmlElementHandle element, const char* name) {
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) return kXmlEmptyText;
    return GetAttributeValue(attribute);
}

// As with the child getters, the preset zero survives when the read finds no attribute.
int8_t XmlSettingsNode::GetAttributeInt8(XmlElementHandle element, const char* name) {
    int8_t v = 0;
    ReadAttributeInt8(element, name, &v);
    return v;
}
uint8_t XmlSettingsNode::GetAttributeUInt8(XmlElementHandle element, const char* name) {
    uint8_t v = 0;
    ReadAttributeUInt8(element, name, &v);
    return v;
}
int16_t XmlSettingsNode::GetAttributeInt16(XmlElementHandle element, const char* name) {
    int16_t v = 0;
    ReadAttributeInt16(element, name, &v);
    return v;
}
uint16_t XmlSettingsNode::GetAttributeUInt16(XmlElementHandle element, const char* name) {
    uint16_t v = 0;
    ReadAttributeUInt16(element, name, &v);
    return v;
}
int32_t XmlSettingsNode::GetAttributeInt32(XmlElementHandle element, const char* name) {
    int32_t v = 0;
    ReadAttributeInt32(element, name, &v);
    return v;
}
uint32_t XmlSettingsNode::GetAttributeUInt32(XmlElementHandle element, const char* name) {
    uint32_t v = 0;
    ReadAttributeUInt32(element, name, &v);
    return v;
}
int64_t XmlSettingsNode::GetAttributeInt64(XmlElementHandle element, const char* name) {
    int64_t v = 0;
    ReadAttributeInt64(element, name, &v);
    return v;
}
uint64_t XmlSettingsNode::GetAttributeUInt64(XmlElementHandle element, const char* name) {
    uint64_t v = 0;
    ReadAttributeUInt64(element, name, &v);
    return v;
}
double XmlSettingsNode::GetAttributeDouble(XmlElementHandle element, const char* name) {
    double v = 0;
    ReadAttributeDouble(element, name, &v);
    return v;
}
int32_t XmlSettingsNode::GetAttributeBool(XmlElementHandle element, const char* name) {
    int32_t v = 0;
    ReadAttributeBool(element, name, &v);
    return v;
}

int XmlSettingsNode::SetAttributeText(XmlElementHandle element, const char* name,
                                      const char* text) {
    if (element == nullptr) return 0;
    XmlAttributeHandle attribute = FindAttribute(element, name);
    // Changing the attribute in place keeps its position in the element and creates no duplicate,
    // whereas SetChildText replaces the whole element.
    if (attribute != nullptr) return SetAttributeValue(attribute, text) != nullptr ? 1 : 0;
    attribute = CreateAttribute(name, text);
    if (attribute == nullptr) return 0;
    if (LinkAttribute(element, attribute) == nullptr) {
        // Until it is linked, the new attribute belongs to this method, so a failed link has to
        // delete it.
        DeleteAttribute(attribute);
        return 0;
    }
    return 1;
}

int XmlSettingsNode::SetAttributeNumberText(XmlElementHandle element, const char* name,
                                            const char* ascii) {
    if (element == nullptr) return 0;
    XmlAttributeHandle attribute = FindAttribute(element, name);
    if (attribute == nullptr) {
        // A new attribute is linked with an empty value first, so that the last line of the method
        // writes the number for new and existing attributes alike.
        attribute = CreateAttribute(name, kXmlEmptyText);
        if (attribute == nullptr) return 0;
        if (LinkAttribute(element, attribute) == nullptr) {
            DeleteAttribute(attribute);
            return 0;
        }
    }
    // The ASCII text is widened only now, after the lookup and any creation, directly before it is
    // used.
    return SetAttributeValue(attribute, ModeText(ascii, 0)) != nullptr ? 1 : 0;
}

// The narrow setters widen by signedness like the child setters, so one signed and one unsigned
// method do all the formatting.
int XmlSettingsNode::SetAttributeInt8(XmlElementHandle element, const char* name, int8_t value) {
    return SetAttributeInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeUInt8(XmlElementHandle element, const char* name, uint8_t value) {
    return SetAttributeUInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeInt16(XmlElementHandle element, const char* name, int16_t value) {
    return SetAttributeInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeUInt16(XmlElementHandle element, const char* name,
                                        uint16_t value) {
    return SetAttributeUInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeInt32(XmlElementHandle element, const char* name, int32_t value) {
    return SetAttributeInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeUInt32(XmlElementHandle element, const char* name,
                                        uint32_t value) {
    return SetAttributeUInt64(element, name, value);
}
int XmlSettingsNode::SetAttributeInt64(XmlElementHandle element, const char* name, int64_t value) {
    char text[kNodeNumberBufferSize];
    Int64ToText(value, text, 10);
    return SetAttributeNumberText(element, name, text);
}
int XmlSettingsNode::SetAttributeUInt64(XmlElementHandle element, const char* name,
                                        uint64_t value) {
    char text[kNodeNumberBufferSize];
    UInt64ToText(value, text, 10);
    return SetAttributeNumberText(element, name, text);
}
int XmlSettingsNode::SetAttributeDouble(XmlElementHandle element, const char* name, double value) {
    char text[kNodeNumberBufferSize];
    // DoubleToText takes the buffer first and the value last, the reverse of the integer
    // formatters, and is also told the buffer size.
    DoubleToText(text, kNodeNumberBufferSize, value);
    return SetAttributeNumberText(element, name, text);
}
int XmlSettingsNode::SetAttributeBool(XmlElementHandle element, const char* name, int32_t value) {
    // The number path serves here because it accepts any ASCII text, and both words need the same
    // widening in UTF-16 mode.
    return SetAttributeNumberText(element, name, value != 0 ? "yes" : "no");
}

uint32_t XmlSettingsNode::CountChildElements(XmlElementHandle element) {
    uint32_t count = 0;
    // The count is not stored anywhere: each call walks all the siblings, so a loop over children
    // should not call this on every pass. NextSiblingElement needs the parent as well as the
    // current child.
    for (XmlElementHandle child = FirstChildElement(element); child != nullptr;
         child = NextSiblingElement(element, child)) {
        ++count;
    }
    return count;
}
