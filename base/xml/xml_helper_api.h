// The free XML functions over TinyXML documents, by the program's XML value rules:
//
// 1. A new document holds only the declaration (version "1.0", encoding "UTF-8",
//    standalone "no") until a root element is added.
// 2. Text inside a document is UTF-8; names, texts and values are converted from the narrow
//    set on the way in and back on the way out, on every call.
// 3. One element per key: writing a key deletes every child element of that name and appends
//    one new element at the end of the parent; reading takes the first child of that name.
// 4. Integers are decimal, read with TextToInt64 and cut to the target width.
// 5. Doubles are written with DoubleToText and read with TextToDouble.
// 6. Booleans are "yes" or "no"; only the exact text "yes" reads as true.
// 7. A blob is an element with "data_blob_size" (plain bytes) and "encoding_type" (104 when
//    written: zlib, then base64) whose text is the encoded data, never converted.
//
// Text results live in the calling thread's output buffer until the same thread's next call
// that returns or converts text; null handles give a constant empty text. Every function
// accepts null handles. A document is used by one thread at a time. Loading and saving whole
// documents is in xml_document_io.h.
#ifndef ORV_BASE_XML_XML_HELPER_API_H
#define ORV_BASE_XML_XML_HELPER_API_H

#include <cstdint>

#include "base/xml/xml_handles.h"

XmlDocumentHandle XmlNewDocument();
int XmlDeleteDocument(XmlDocumentHandle document);  // 1
XmlElementHandle XmlGetRootElement(XmlDocumentHandle document);
// Appends a new top-level element; returns the document's first element.
XmlElementHandle XmlCreateRootElement(XmlDocumentHandle document, const char* name);

XmlElementHandle XmlCreateElement(const char* name);  // attached nowhere
// A deep copy of the element (attributes, texts and every descendant), attached nowhere; null
// for null.
XmlElementHandle XmlCloneElement(XmlElementHandle element);
// Removes the element from its parent and deletes its subtree; 1, or 0 for null.
int XmlDeleteElement(XmlElementHandle element);
int XmlDeleteElementAlias(XmlElementHandle element);

uint32_t XmlCountChildElements(XmlElementHandle element);
// Element child number index, counted over element children only.
XmlElementHandle XmlGetChildElement(XmlElementHandle element, uint32_t index);
XmlElementHandle XmlFindChildElement(XmlElementHandle parent, const char* name);
// The first child node when it is an element.
XmlElementHandle XmlGetFirstChildElement(XmlElementHandle element);
// The next sibling element; null when parent is null.
XmlElementHandle XmlGetNextSiblingElement(XmlElementHandle parent, XmlElementHandle element);

const char* XmlGetElementName(XmlElementHandle element);
const char* XmlGetElementText(XmlElementHandle element);
double XmlGetElementDouble(XmlElementHandle element);
const char* XmlSetElementText(XmlElementHandle element, const char* text);
const char* XmlSetElementDouble(XmlElementHandle element, double value);

XmlElementHandle XmlAddChildElement(XmlElementHandle parent, const char* name);
// Appends a new element with the text; same-named children are kept.
void XmlAddChildElementWithText(XmlElementHandle parent, const char* name, const char* text);
// Appends an unattached element as the parent's last child.
XmlElementHandle XmlLinkChildElement(XmlElementHandle parent, XmlElementHandle element);
// Deletes the first child element of that name; 1 when one was deleted.
int XmlRemoveChildElement(XmlElementHandle parent, const char* name);
void XmlRemoveChildElements(XmlElementHandle parent, const char* name);

// Attributes. An element holds at most one attribute of a name: linking or adding a second
// one is refused (null).
XmlAttributeHandle XmlLinkAttribute(XmlElementHandle element, XmlAttributeHandle attribute);
XmlAttributeHandle XmlAddAttribute(XmlElementHandle element, const char* name, const char* value);
XmlAttributeHandle XmlFindAttribute(XmlElementHandle element, const char* name);
XmlAttributeHandle XmlCreateAttribute(const char* name, const char* value);
const char* XmlGetAttributeValue(XmlAttributeHandle attribute);
const char* XmlSetAttributeValue(XmlAttributeHandle attribute, const char* value);
const char* XmlGetAttribute(XmlElementHandle element, const char* name);
// Sets the named attribute, appending it when missing; returns it (null for a null element).
XmlAttributeHandle XmlSetAttribute(XmlElementHandle element, const char* name, const char* value);

// Child values. The Read forms answer 1 and the value when the child exists, else 0 with the
// output untouched; the Get forms answer 0 (or "") for a missing child.
int XmlReadChildInt(XmlElementHandle parent, const char* name, int32_t* value);
int XmlReadChildDouble(XmlElementHandle parent, const char* name, double* value);
const char* XmlGetChildText(XmlElementHandle parent, const char* name);
int8_t XmlGetChildInt8(XmlElementHandle parent, const char* name);
int32_t XmlGetChildInt32(XmlElementHandle parent, const char* name);
uint32_t XmlGetChildUInt32(XmlElementHandle parent, const char* name);
double XmlGetChildDouble(XmlElementHandle parent, const char* name);
int XmlGetChildBool(XmlElementHandle parent, const char* name);

// Writing a child value (rule 3); each returns the new element.
XmlElementHandle XmlSetChildText(XmlElementHandle parent, const char* name, const char* text);
XmlElementHandle XmlSetChildUInt8(XmlElementHandle parent, const char* name, uint8_t value);
XmlElementHandle XmlSetChildInt32(XmlElementHandle parent, const char* name, int32_t value);
XmlElementHandle XmlSetChildUInt32(XmlElementHandle parent, const char* name, uint32_t value);
XmlElementHandle XmlSetChildInt64(XmlElementHandle parent, const char* name, int64_t value);
XmlElementHandle XmlSetChildUInt64(XmlElementHandle parent, const char* name, uint64_t value);
XmlElementHandle XmlSetChildDouble(XmlElementHandle parent, const char* name, double value);
XmlElementHandle XmlSetChildBool(XmlElementHandle parent, const char* name, int value);

// Blobs (rule 7). XmlWriteBlob appends a new element without removing same-named ones and
// returns it. XmlReadBlob copies at most "data_blob_size" decoded bytes (never more than were
// decoded) into buffer, which the caller sized with XmlGetBlobSize; a decoding failure leaves
// the buffer untouched.
XmlElementHandle XmlWriteBlob(XmlElementHandle parent, const char* name, const void* data,
                              uint32_t size);
void XmlReadBlob(XmlElementHandle parent, const char* name, void* buffer);
uint32_t XmlGetBlobSize(XmlElementHandle parent, const char* name);

#endif
