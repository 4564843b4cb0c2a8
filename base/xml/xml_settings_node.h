// XmlSettingsNode: the abstract XML document interface of the program.
//
// One node holds one document. The first 43 operations after the destructor are primitives
// that each implementation supplies; the typed helpers after them are implemented here on the
// primitives alone, so every implementation reads and writes values by the same rules:
// one element per key, decimal integers, doubles through DoubleToText, "yes"/"no" booleans
// and binary blobs with "data_blob_size" and "encoding_type" (encoding 104 when written).
//
// Text. Names, texts and values pass through the node's input conversion (text mode to UTF-8)
// and every returned text through its output conversion (see xml_text.h). A converted text
// (modes 0-2) lives in the node's output buffer until the next operation on the same node;
// in mode 3, and for the Raw operations in every mode, the pointer points into the document.
// Text getters answer a constant empty text for null handles. File names are narrow text.
//
// Handles stay valid until their element or attribute is deleted or the document is closed,
// loaded again or replaced. Elements made by CreateElement and attributes made by
// CreateAttribute belong to the caller until they are linked.
//
// A node has no lock: one thread at a time. Owners that share a node serialise every call.
#ifndef ORV_BASE_XML_XML_SETTINGS_NODE_H
#define ORV_BASE_XML_XML_SETTINGS_NODE_H

#include <cstdint>

#include "base/base_string.h"
#include "base/xml/xml_handles.h"
#include "base/xml/xml_text.h"

class ByteStream;

// Save types shared by every save of an XML document.
enum XmlSaveType : uint8_t {
    kXmlSavePlain = 0,      // plain UTF-8 XML text
    kXmlSaveZlib = 1,       // block stream, encoding 6
    kXmlSaveScrambled = 2,  // block stream, encoding 103
};

class XmlSettingsNode {
public:
    explicit XmlSettingsNode(int32_t textMode);
    virtual ~XmlSettingsNode();

    int32_t TextMode() const { return textMode_; }

    // ---- Primitives ----
    virtual bool LoadFromStream(ByteStream* stream) = 0;
    virtual bool LoadFromFile(const char* fileName) = 0;
    virtual bool LoadFromText(const BaseString& ansiText) = 0;
    virtual bool SaveToStream(ByteStream* stream, uint8_t saveType) = 0;
    virtual bool SaveToFile(const char* fileName, uint8_t saveType) = 0;
    virtual bool SaveToText(BaseString& ansiText) = 0;
    virtual bool LoadPlainFile(const char* fileName) = 0;
    virtual bool SavePlainFile(const char* fileName) = 0;
    virtual bool NewDocument() = 0;
    virtual void CloseDocument() = 0;
    virtual XmlElementHandle RootElement() = 0;
    virtual XmlElementHandle CreateRootElement(const char* name) = 0;
    virtual XmlElementHandle CreateElement(const char* name) = 0;
    virtual bool DeleteElement(XmlElementHandle element) = 0;
    virtual XmlElementHandle CloneElement(XmlElementHandle element) = 0;
    virtual XmlElementHandle FindChildElement(XmlElementHandle parent, const char* name) = 0;
    virtual XmlElementHandle FirstChildElement(XmlElementHandle element) = 0;
    virtual XmlElementHandle NextSiblingElement(XmlElementHandle parent,
                                                XmlElementHandle element) = 0;
    virtual const char* GetElementName(XmlElementHandle element) = 0;
    virtual const char* GetElementText(XmlElementHandle element) = 0;
    virtual double GetElementDouble(XmlElementHandle element) = 0;
    virtual const char* SetElementName(XmlElementHandle element, const char* name) = 0;
    virtual const char* SetElementText(XmlElementHandle element, const char* text) = 0;
    virtual const char* SetElementDouble(XmlElementHandle element, double value) = 0;
    virtual XmlElementHandle AddChildElement(XmlElementHandle parent, const char* name) = 0;
    virtual XmlElementHandle AddChildElementWithText(XmlElementHandle parent, const char* name,
                                                     const char* text) = 0;
    virtual XmlElementHandle LinkChildElement(XmlElementHandle parent,
                                              XmlElementHandle element) = 0;
    virtual bool ReleaseElement(XmlElementHandle element) = 0;
    virtual bool RemoveChildElement(XmlElementHandle parent, const char* name) = 0;
    virtual const char* GetElementTextRaw(XmlElementHandle element) = 0;
    virtual const char* SetElementTextRaw(XmlElementHandle element, const char* utf8) = 0;
    virtual XmlAttributeHandle LinkAttribute(XmlElementHandle element,
                                             XmlAttributeHandle attribute) = 0;
    virtual XmlAttributeHandle AddAttribute(XmlElementHandle element, const char* name,
                                            const char* value) = 0;
    virtual void RemoveAttribute(XmlElementHandle element, const char* name) = 0;
    virtual uint32_t CountAttributes(XmlElementHandle element) = 0;
    virtual XmlAttributeHandle GetAttributeAt(XmlElementHandle element, uint32_t index) = 0;
    virtual XmlAttributeHandle FindAttribute(XmlElementHandle element, const char* name) = 0;
    virtual XmlAttributeHandle CreateAttribute(const char* name, const char* value) = 0;
    virtual bool DeleteAttribute(XmlAttributeHandle attribute) = 0;
    virtual const char* GetAttributeName(XmlAttributeHandle attribute) = 0;
    virtual const char* GetAttributeValue(XmlAttributeHandle attribute) = 0;
    virtual const char* SetAttributeName(XmlAttributeHandle attribute, const char* name) = 0;
    virtual const char* SetAttributeValue(XmlAttributeHandle attribute, const char* value) = 0;

    // ---- Typed helpers ----
    // Read: false with the output untouched when the child is missing. Integers keep the low
    // bits of the decimal value (300 as UInt8 is 44); Bool is 1 only for exactly "yes".
    // ReadChildText copies at most bufferSize - 1 bytes and always ends the buffer with a zero
    // (cut at a character boundary; in mode 2 bufferSize counts bytes of char16_t units).
    virtual bool ReadChildText(XmlElementHandle parent, const char* name, char* buffer,
                               uint32_t bufferSize);
    virtual bool ReadChildInt8(XmlElementHandle parent, const char* name, int8_t* value);
    virtual bool ReadChildUInt8(XmlElementHandle parent, const char* name, uint8_t* value);
    virtual bool ReadChildInt16(XmlElementHandle parent, const char* name, int16_t* value);
    virtual bool ReadChildUInt16(XmlElementHandle parent, const char* name, uint16_t* value);
    virtual bool ReadChildInt32(XmlElementHandle parent, const char* name, int32_t* value);
    virtual bool ReadChildUInt32(XmlElementHandle parent, const char* name, uint32_t* value);
    virtual bool ReadChildInt64(XmlElementHandle parent, const char* name, int64_t* value);
    virtual bool ReadChildUInt64(XmlElementHandle parent, const char* name, uint64_t* value);
    virtual bool ReadChildDouble(XmlElementHandle parent, const char* name, double* value);
    virtual bool ReadChildBool(XmlElementHandle parent, const char* name, int32_t* value);

    // Get: the value, 0 (or "") when the child is missing.
    virtual const char* GetChildText(XmlElementHandle parent, const char* name);
    virtual int8_t GetChildInt8(XmlElementHandle parent, const char* name);
    virtual uint8_t GetChildUInt8(XmlElementHandle parent, const char* name);
    virtual int16_t GetChildInt16(XmlElementHandle parent, const char* name);
    virtual uint16_t GetChildUInt16(XmlElementHandle parent, const char* name);
    virtual int32_t GetChildInt32(XmlElementHandle parent, const char* name);
    virtual uint32_t GetChildUInt32(XmlElementHandle parent, const char* name);
    virtual int64_t GetChildInt64(XmlElementHandle parent, const char* name);
    virtual uint64_t GetChildUInt64(XmlElementHandle parent, const char* name);
    virtual double GetChildDouble(XmlElementHandle parent, const char* name);
    virtual int32_t GetChildBool(XmlElementHandle parent, const char* name);

    // Set: removes every child of that name, then appends one new element holding the value
    // as the parent's last child and returns it (null when nothing could be written).
    virtual XmlElementHandle SetChildText(XmlElementHandle parent, const char* name,
                                          const char* text);
    virtual XmlElementHandle SetChildInt8(XmlElementHandle parent, const char* name, int8_t value);
    virtual XmlElementHandle SetChildUInt8(XmlElementHandle parent, const char* name,
                                           uint8_t value);
    virtual XmlElementHandle SetChildInt16(XmlElementHandle parent, const char* name,
                                           int16_t value);
    virtual XmlElementHandle SetChildUInt16(XmlElementHandle parent, const char* name,
                                            uint16_t value);
    virtual XmlElementHandle SetChildInt32(XmlElementHandle parent, const char* name,
                                           int32_t value);
    virtual XmlElementHandle SetChildUInt32(XmlElementHandle parent, const char* name,
                                            uint32_t value);
    virtual XmlElementHandle SetChildInt64(XmlElementHandle parent, const char* name,
                                           int64_t value);
    virtual XmlElementHandle SetChildUInt64(XmlElementHandle parent, const char* name,
                                            uint64_t value);
    virtual XmlElementHandle SetChildDouble(XmlElementHandle parent, const char* name,
                                            double value);
    virtual XmlElementHandle SetChildBool(XmlElementHandle parent, const char* name, int32_t value);

    // Removes every child element of that name; stops when a removal fails. Always 0.
    virtual int RemoveChildElements(XmlElementHandle parent, const char* name);

    // Blobs. WriteChildBlob appends a new element (same-named children are kept) whose text
    // is the data encoded with encoding 104; it returns the element. ReadChildBlob decodes the
    // named child with the encoding its attribute names and copies at most "data_blob_size"
    // bytes (never more than were decoded) into buffer, which the caller sized with
    // GetChildBlobSize; on a decoding failure the buffer is untouched.
    virtual XmlElementHandle WriteChildBlob(XmlElementHandle parent, const char* name,
                                            const void* data, uint32_t size);
    virtual void ReadChildBlob(XmlElementHandle parent, const char* name, void* buffer);
    virtual uint32_t GetChildBlobSize(XmlElementHandle parent, const char* name);
    // DecodeChildBlob decodes the named child like ReadChildBlob but hands over everything it
    // decoded, so the caller can tell a short blob from a whole one: true with *data (release
    // it with FreeCodecBuffer) holding *length bytes. The decoded length never exceeds
    // maxLength: a blob that would decode to more fails, without growing past the bound.
    // False, with *data null and *length 0, when the child is missing or does not decode.
    virtual bool DecodeChildBlob(XmlElementHandle parent, const char* name, uint32_t maxLength,
                                 uint8_t** data, uint32_t* length);

    // Attributes, by the same rules as children. The setters set an existing attribute in
    // place or append a new one, and answer nonzero on success.
    virtual bool ReadAttributeText(XmlElementHandle element, const char* name, char* buffer,
                                   uint32_t bufferSize);
    virtual bool ReadAttributeInt8(XmlElementHandle element, const char* name, int8_t* value);
    virtual bool ReadAttributeUInt8(XmlElementHandle element, const char* name, uint8_t* value);
    virtual bool ReadAttributeInt16(XmlElementHandle element, const char* name, int16_t* value);
    virtual bool ReadAttributeUInt16(XmlElementHandle element, const char* name, uint16_t* value);
    virtual bool ReadAttributeInt32(XmlElementHandle element, const char* name, int32_t* value);
    virtual bool ReadAttributeUInt32(XmlElementHandle element, const char* name, uint32_t* value);
    virtual bool ReadAttributeInt64(XmlElementHandle element, const char* name, int64_t* value);
    virtual bool ReadAttributeUInt64(XmlElementHandle element, const char* name, uint64_t* value);
    virtual bool ReadAttributeDouble(XmlElementHandle element, const char* name, double* value);
    virtual bool ReadAttributeBool(XmlElementHandle element, const char* name, int32_t* value);

    virtual const char* GetAttributeText(XmlElementHandle element, const char* name);
    virtual int8_t GetAttributeInt8(XmlElementHandle element, const char* name);
    virtual uint8_t GetAttributeUInt8(XmlElementHandle element, const char* name);
    virtual int16_t GetAttributeInt16(XmlElementHandle element, const char* name);
    virtual uint16_t GetAttributeUInt16(XmlElementHandle element, const char* name);
    virtual int32_t GetAttributeInt32(XmlElementHandle element, const char* name);
    virtual uint32_t GetAttributeUInt32(XmlElementHandle element, const char* name);
    virtual int64_t GetAttributeInt64(XmlElementHandle element, const char* name);
    virtual uint64_t GetAttributeUInt64(XmlElementHandle element, const char* name);
    virtual double GetAttributeDouble(XmlElementHandle element, const char* name);
    virtual int32_t GetAttributeBool(XmlElementHandle element, const char* name);

    virtual int SetAttributeText(XmlElementHandle element, const char* name, const char* text);
    virtual int SetAttributeInt8(XmlElementHandle element, const char* name, int8_t value);
    virtual int SetAttributeUInt8(XmlElementHandle element, const char* name, uint8_t value);
    virtual int SetAttributeInt16(XmlElementHandle element, const char* name, int16_t value);
    virtual int SetAttributeUInt16(XmlElementHandle element, const char* name, uint16_t value);
    virtual int SetAttributeInt32(XmlElementHandle element, const char* name, int32_t value);
    virtual int SetAttributeUInt32(XmlElementHandle element, const char* name, uint32_t value);
    virtual int SetAttributeInt64(XmlElementHandle element, const char* name, int64_t value);
    virtual int SetAttributeUInt64(XmlElementHandle element, const char* name, uint64_t value);
    virtual int SetAttributeDouble(XmlElementHandle element, const char* name, double value);
    virtual int SetAttributeBool(XmlElementHandle element, const char* name, int32_t value);

    // Element children counted by FirstChildElement and NextSiblingElement, so an element
    // whose first child is not an element counts 0.
    uint32_t CountChildElements(XmlElementHandle element);

    XmlSettingsNode(const XmlSettingsNode&) = delete;
    XmlSettingsNode& operator=(const XmlSettingsNode&) = delete;

protected:
    // Input conversion into the input buffer (null for an unknown mode).
    const char* ToUtf8(const char* text);
    // Output conversion into the output buffers (null for an unknown mode).
    const char* FromUtf8(const char* utf8);
    // A converted result, or the constant empty text when utf8 is null.
    const char* Result(const char* utf8);

private:
    // The typed helpers build and parse ASCII texts (numbers, "yes"/"no", attribute names);
    // these pass them through the text mode, which only changes them in mode 2.
    const char* ModeText(const char* ascii, int slot);
    const char* AsciiText(const char* modeText);

    template <typename T>
    bool ReadChildInteger(XmlElementHandle parent, const char* name, T* value);
    template <typename T>
    bool ReadAttributeInteger(XmlElementHandle element, const char* name, T* value);
    bool CopyText(const char* text, char* buffer, uint32_t bufferSize);
    XmlElementHandle SetChildNumberText(XmlElementHandle parent, const char* name,
                                        const char* ascii);
    int SetAttributeNumberText(XmlElementHandle element, const char* name, const char* ascii);

    int32_t textMode_;
    BaseString input_;           // the caller's last argument in UTF-8
    BaseString output_;          // the last result in modes 0 and 1
    WideString wideOutput_;      // the last result in mode 2
    BaseString asciiScratch_;    // mode 2: a result narrowed for parsing
    WideString wideScratch_[2];  // mode 2: ASCII texts widened for the primitives
};

#endif
