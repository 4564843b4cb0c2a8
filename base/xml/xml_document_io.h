// Loading and saving TinyXML documents through the program's byte streams.
//
// One path handles plain XML files, block-stream files and XML held in memory. Loading takes
// the whole stream (its size must be known and is never cut), turns CR LF and lone CR into LF,
// and parses the text as UTF-8 (a UTF-8 byte-order mark is skipped); white space inside texts
// is kept. Saving prints TinyXML's standard form (declaration, one element per line, four
// spaces per level) without a byte-order mark. A save to a named file writes a temporary file
// in the same folder and renames it over the target only when everything was written, so a
// failed save leaves the previous file as it was.
//
// Save types (XmlSaveType): 0 plain text, 1 block stream with encoding 6, 2 block stream with
// encoding 103; any other value saves like 0.
#ifndef ORV_BASE_XML_XML_DOCUMENT_IO_H
#define ORV_BASE_XML_XML_DOCUMENT_IO_H

#include <cstdint>

#include "base/base_string.h"
#include "base/xml/xml_handles.h"

class ByteStream;
class TiXmlDocument;
class XmlStreamBase;

// The deepest nesting of elements a load accepts. TinyXML parses, prints and frees nested
// elements by recursion, so a deeper text is refused before it is parsed: it would overflow
// the stack.
constexpr int kXmlMaxElementDepth = 1024;

// Document routines. encoding is a TinyXML encoding (callers pass TIXML_ENCODING_UTF8).
// LoadFileFromStream replaces the document's content; false (and TinyXML's error state for a
// file that cannot be opened) when the stream cannot be opened, its size cannot be had or is
// zero, a read comes up short, the text nests deeper than kXmlMaxElementDepth (then *tooDeep,
// when given, is set) or does not parse.
bool LoadFileFromStream(TiXmlDocument* document, XmlStreamBase* stream, int encoding,
                        bool* tooDeep = nullptr);
// False when the stream cannot be opened or a write fails.
bool SaveFileToStream(TiXmlDocument* document, XmlStreamBase* stream);
// The same on a named file, read or written directly.
bool LoadFileByName(TiXmlDocument* document, const char* fileName, int encoding);
bool SaveFileByName(TiXmlDocument* document, const char* fileName);

// A new document parsed from the whole of a stream open for reading, or null; *tooDeep, when
// given, tells whether the text was refused for its nesting.
XmlDocumentHandle ParseXmlDocument(ByteStream* stream, bool* tooDeep = nullptr);
// A block-stream file is unpacked, any other file read unchanged.
XmlDocumentHandle LoadXmlDocument(const char* fileName, bool* tooDeep = nullptr);
// The same over a caller's stream, which stays open and belongs to the caller.
XmlDocumentHandle LoadXmlDocumentFromStream(ByteStream* stream);
// The narrow text converted to UTF-8 and parsed; null for an empty text.
XmlDocumentHandle LoadXmlDocumentFromText(const BaseString& ansiText);

// Prints the document into the stream.
bool WriteXmlDocument(ByteStream* stream, XmlDocumentHandle document);
bool SaveXmlDocument(const char* fileName, XmlDocumentHandle document, uint8_t saveType);
// Types 1 and 2 attach a block stream to the caller's stream and close it (writing the last
// block and the trailer); the caller's stream is never closed here.
bool SaveXmlDocumentToStream(ByteStream* stream, XmlDocumentHandle document, uint8_t saveType);
// The document as narrow text.
bool SaveXmlDocumentToText(BaseString& ansiText, XmlDocumentHandle document);

#endif
