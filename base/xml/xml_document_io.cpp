/*
 * Moves XML documents between TinyXML trees and files, streams or texts. Loads meet in
 * LoadFileFromStream, which reads the whole text, unifies line ends and checks the nesting before
 * the parser sees it. Saves meet in SaveFileToStream, which prints the tree into memory and writes
 * it in one call; the packed save types put a BlockStream in between, and saves to a file run
 * inside ReplaceFile. The functions that return a handle give the caller a new document to own, or
 * null.
 */
#include "base/xml/xml_document_io.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <tinyxml.h>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/codec.h"
#include "base/safe_file_writer.h"
#include "base/text_conversion.h"
#include "base/xml/tinyxml_support.h"
#include "base/xml/xml_settings_node.h"
#include "base/xml/xml_stream.h"

namespace {

// TinyXML works with int lengths; larger texts are refused rather than cut.
constexpr int64_t kMaxXmlTextSize = 0x7FFFFFF0;
// The text is read in pieces so that what is allocated follows the bytes that really arrive,
// not a size a damaged container claims.
constexpr uint32_t kDocumentReadPiece = 1u << 20;
// Upper limit, 16 MiB, for the memory reserved on the strength of the claimed size alone; a longer
// text grows as its pieces arrive.
constexpr int64_t kInitialReserve = 16 << 20;

// Texts keep their white space, so values with leading blanks or line breaks read back as
// written. TinyXML keeps this setting process-wide; it is set once, before the first parse.
void KeepWhiteSpace() {
    // A thread arriving during the first call waits until the setting is made, so none goes on to
    // parse with the old one.
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

// CR LF and lone CR become LF, in place.
void NormaliseLineEnds(std::string& text) {
    // The write position does not pass the read position, so no unread character is overwritten.
    // The five characters a, CR, LF, CR, b become a, LF, LF, b and the string shrinks to four.
    size_t out = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\r') {
            text[out++] = '\n';
            if (i + 1 < n && text[i + 1] == '\n') ++i;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
}

// Skips from at to just past the first occurrence of the end text (to the end of the text
// when there is none).
size_t XmlSkipPast(const std::string& text, size_t at, const char* end) {
    size_t found = text.find(end, at);
    return found == std::string::npos ? text.size() : found + std::strlen(end);
}

// Whether the elements of the text nest deeper than maxDepth, counted as TinyXML reads them:
// comments, CDATA sections, declarations and other "<!" or "<?" nodes hold no elements, a
// start tag ends at the first ">" outside quotes and opens an element unless it ends with
// "/>", and every "</" closes one. Anything else after a "<" counts as a start tag, so a
// damaged text is never judged shallower than the parser will find it.
bool XmlTextNestsDeeperThan(const std::string& text, int maxDepth) {
    int depth = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        i = text.find('<', i);
        if (i == std::string::npos) break;
        // Comments and CDATA come before the general "<!" case because they may contain ">"
        // themselves and end only at their own closing marks.
        if (text.compare(i, 4, "<!--") == 0) {
            i = XmlSkipPast(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = XmlSkipPast(text, i + 9, "]]>");
        } else if (i + 1 < n && (text[i + 1] == '!' || text[i + 1] == '?')) {
            i = XmlSkipPast(text, i + 2, ">");
        } else if (i + 1 < n && text[i + 1] == '/') {
            // A stray end tag must not push the depth below zero, or it would hide a level opened
            // later.
            if (depth > 0) --depth;
            i = XmlSkipPast(text, i + 2, ">");
        } else {
            // Holds the quote character that is open, so the ">" in <a b="x>y"> does not end the
            // tag, nor does an apostrophe inside double quotes.
            char quote = 0;
            size_t j = i + 1;
            for (; j < n; ++j) {
                char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // Since j is at least i + 1, looking one back stays inside the tag. A tag cut off by
            // the end of the text is not empty and counts as opened.
            bool empty = j < n && text[j - 1] == '/';
            // A depth equal to maxDepth is still allowed. With a limit of 2, <a><b/><c> reaches 2
            // at c, as b adds nothing, and one more start tag inside c returns true.
            if (!empty && ++depth > maxDepth) return true;
            i = j < n ? j + 1 : n;
        }
    }
    return false;
}

}  // namespace

// Empties the document first, so its former content is lost even when loading fails. Apart from an
// empty text, failures also leave an error in the document; tooDeep becomes true only for the
// nesting limit.
bool LoadFileFromStream(TiXmlDocument* document, XmlStreamBase* stream, int encoding,
                        bool* tooDeep) {
    if (tooDeep != nullptr) *tooDeep = false;
    if (document == nullptr) return false;
    KeepWhiteSpace();
    document->Clear();
    // Clear removes only the nodes; an error left by an earlier parse would otherwise make the
    // final test fail.
    document->ClearError();
    if (stream == nullptr || !stream->Open(false)) {
        document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        return false;
    }
    int64_t size = stream->Size();
    if (size < 0 || size > kMaxXmlTextSize) {
        document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        stream->Close();
        return false;
    }
    // An empty text counts as a failure, but no error is set in the document.
    if (size == 0) {
        stream->Close();
        return false;
    }

    std::string text;
    text.reserve(static_cast<size_t>(size < kInitialReserve ? size : kInitialReserve));
    int64_t remaining = size;
    while (remaining > 0) {
        // A text of 2.5 MiB is read as two pieces of 1 MiB and one of half a MiB.
        uint32_t piece =
            remaining < kDocumentReadPiece ? static_cast<uint32_t>(remaining) : kDocumentReadPiece;
        size_t at = text.size();
        // The string must have its new length before Read writes into it. A piece is at least one
        // byte, so the address taken at the old end is valid.
        text.resize(at + piece);
        if (!stream->Read(&text[at], piece)) {
            document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr,
                               TIXML_ENCODING_UNKNOWN);
            stream->Close();
            return false;
        }
        remaining -= piece;
    }
    stream->Close();

    NormaliseLineEnds(text);
    // TinyXML parses nested elements by recursion, so the depth has to be limited before Parse is
    // called, while refusing costs no stack.
    if (XmlTextNestsDeeperThan(text, kXmlMaxElementDepth)) {
        document->SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        if (tooDeep != nullptr) *tooDeep = true;
        return false;
    }
    // Parse takes a zero-terminated text, so it sees nothing behind an embedded zero byte. Its
    // return value is not needed, as the error flag decides the outcome.
    document->Parse(text.c_str(), nullptr, static_cast<TiXmlEncoding>(encoding));
    return !document->Error();
}

bool SaveFileToStream(TiXmlDocument* document, XmlStreamBase* stream) {
    if (document == nullptr || stream == nullptr || !stream->Open(true)) return false;
    TiXmlPrinter printer;
    document->Accept(&printer);
    bool ok = true;
    // A document that prints nothing is not an error: no write is made and the save succeeds.
    if (printer.Size() > 0) {
        ok = stream->Write(printer.CStr(), static_cast<uint32_t>(printer.Size()));
    }
    stream->Close();
    return ok;
}

bool LoadFileByName(TiXmlDocument* document, const char* fileName, int encoding) {
    XmlFileAdapter adapter(fileName);
    return LoadFileFromStream(document, &adapter, encoding);
}

bool SaveFileByName(TiXmlDocument* document, const char* fileName) {
    if (document == nullptr) return false;
    // The callback reports 0 for success and 1 for failure, and ReplaceFile's own result is read
    // the same way, so the comparison with 0 yields the bool.
    return ReplaceFile(fileName, 1, [&](SafeFileWriter& writer) {
               XmlStreamAdapter adapter(&writer.Stream());
               return SaveFileToStream(document, &adapter) ? 0 : 1;
           }) == 0;
}

XmlDocumentHandle ParseXmlDocument(ByteStream* stream, bool* tooDeep) {
    if (tooDeep != nullptr) *tooDeep = false;
    if (stream == nullptr) return nullptr;
    TiXmlDocument* document = new TiXmlDocument;
    XmlStreamAdapter adapter(stream);
    // A failed parse may leave part of a tree behind; it is deleted so that the caller gets a
    // complete document or null.
    if (!LoadFileFromStream(document, &adapter, TIXML_ENCODING_UTF8, tooDeep)) {
        delete document;
        return nullptr;
    }
    return DocumentHandle(document);
}

XmlDocumentHandle LoadXmlDocument(const char* fileName, bool* tooDeep) {
    if (tooDeep != nullptr) *tooDeep = false;
    if (fileName == nullptr) return nullptr;
    int code = 0;
    ByteStream* stream = OpenInputFile(BaseString(fileName), code);
    if (stream == nullptr) return nullptr;
    XmlDocumentHandle document = ParseXmlDocument(stream, tooDeep);
    // The stream was opened here, so it is closed and deleted on success and failure alike.
    stream->Close();
    delete stream;
    return document;
}

XmlDocumentHandle LoadXmlDocumentFromStream(ByteStream* stream) {
    if (stream == nullptr) return nullptr;
    int code = 0;
    ByteStream* input = WrapInputStream(stream, false, code);
    if (input == nullptr) return nullptr;
    XmlDocumentHandle document = ParseXmlDocument(input);
    // WrapInputStream may hand back the stream it was given. Only a separate wrapper is closed and
    // deleted here; the caller's stream object remains the caller's.
    if (input != stream) {
        input->Close();
        delete input;
    }
    return document;
}

XmlDocumentHandle LoadXmlDocumentFromText(const BaseString& ansiText) {
    BaseString utf8 = AnsiToUtf8String(ansiText);
    // Declared after utf8 and so destroyed before it, which keeps the attached bytes alive as long
    // as the stream.
    MemoryStream memory;
    if (memory.AttachReadOnly(utf8.c_str(), utf8.Length()) != kStreamOk) return nullptr;
    XmlDocumentHandle document = LoadXmlDocumentFromStream(&memory);
    memory.Close();
    return document;
}

bool WriteXmlDocument(ByteStream* stream, XmlDocumentHandle document) {
    if (stream == nullptr || document == nullptr) return false;
    XmlStreamAdapter adapter(stream);
    return SaveFileToStream(TinyDocument(document), &adapter);
}

bool SaveXmlDocument(const char* fileName, XmlDocumentHandle document, uint8_t saveType) {
    if (document == nullptr) return false;
    return ReplaceFile(fileName, 1, [&](SafeFileWriter& writer) {
               return SaveXmlDocumentToStream(&writer.Stream(), document, saveType) ? 0 : 1;
           }) == 0;
}

bool SaveXmlDocumentToStream(ByteStream* stream, XmlDocumentHandle document, uint8_t saveType) {
    if (stream == nullptr || document == nullptr) return false;
    // Any save type other than these two, unknown values included, is written as plain XML.
    if (saveType != kXmlSaveZlib && saveType != kXmlSaveScrambled) {
        return WriteXmlDocument(stream, document);
    }
    int encoding = saveType == kXmlSaveZlib ? kEncodingZlib : kEncodingZlibScrambleAIdea;
    BlockStream block;
    if (block.Attach(stream, false, false, encoding) != kStreamOk) return false;
    bool ok = WriteXmlDocument(&block, document);
    // Close stands first in the condition so that it runs even after a failed write. Its own
    // failure fails the save too, and a good Close does not cover up an earlier error.
    ok = block.Close() == kStreamOk && ok;
    return ok;
}

bool SaveXmlDocumentToText(BaseString& ansiText, XmlDocumentHandle document) {
    MemoryStream memory;
    if (memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateNew) != kStreamOk) {
        return false;
    }
    if (!SaveXmlDocumentToStream(&memory, document, kXmlSavePlain)) return false;
    // The string below is built from a bare pointer without a length, so the text in memory needs
    // a terminator of its own.
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    uint32_t written = 0;
    if (memory.Seek(0, kSeekEnd) != kStreamOk || memory.Write(zeros, 4, written) != kStreamOk ||
        written < 4) {
        return false;
    }
    // Assigned only after every step that can fail, so on false the caller's string is unchanged.
    // The conversion comes before Close, while the stream still holds its data.
    ansiText = Utf8ToAnsiString(BaseString(reinterpret_cast<const char*>(memory.GetData())));
    memory.Close();
    return true;
}
