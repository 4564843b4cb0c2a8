/*
 * Loads XML through pugixml and answers queries on names, texts and attributes, without offering
 * changes. Each way of loading ends in Parse, which reads the whole stream into one heap buffer
 * and lets pugixml parse it in place. The document and its buffer are kept and released as a pair.
 * Handles are pugixml's own node and attribute pointers in another type, so they and the raw texts
 * die with the next load, close or destruction. Names to search for pass through ToUtf8, and texts
 * handed out pass through Result, except in the raw getter.
 */
#include "base/xml/pugixml_settings_node.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/text_conversion.h"

namespace {

// The buffer follows the bytes that really arrive, so a damaged container that claims a huge
// size costs at most this much before the short read is found.
constexpr int64_t kInitialBuffer = 16 << 20;
// Largest single read. It also keeps the requested length within the uint32_t that Read takes.
constexpr uint32_t kPugixmlReadPiece = 1u << 20;
// Spare bytes kept behind the text at every buffer size; the terminating zero that Parse writes
// needs one of them.
constexpr size_t kSlack = 10;

// A handle is the bare node pointer, so wrapping it allocates nothing and takes no ownership. It
// cannot be checked for age: one kept from a closed document points to freed memory.
pugi::xml_node Node(XmlElementHandle h) {
    return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(h));
}
// An empty node has a null internal object, so a pugixml search that finds nothing becomes a null
// handle without a separate test.
XmlElementHandle Handle(pugi::xml_node node) {
    return reinterpret_cast<XmlElementHandle>(node.internal_object());
}
pugi::xml_attribute Attr(XmlAttributeHandle h) {
    return pugi::xml_attribute(reinterpret_cast<pugi::xml_attribute_struct*>(h));
}
XmlAttributeHandle Handle(pugi::xml_attribute attribute) {
    return reinterpret_cast<XmlAttributeHandle>(attribute.internal_object());
}

// The value of the node's first child: its text when the node starts with text, else "".
const char* FirstChildValue(XmlElementHandle element) {
    if (element == nullptr) return "";
    return Node(element).first_child().value();
}

}  // namespace

// Both pointers must start out null, because every load and the destructor begin by releasing
// them.
PugiXmlSettingsNode::PugiXmlSettingsNode(int32_t textMode)
    : XmlSettingsNode(textMode), document_(nullptr), buffer_(nullptr) {}

PugiXmlSettingsNode::~PugiXmlSettingsNode() { CloseDocument(); }

// Builds the document in local variables and stores it in the members only on success. As the old
// document is closed first, a failed parse leaves none open.
bool PugiXmlSettingsNode::Parse(ByteStream* stream) {
    CloseDocument();
    if (stream == nullptr) return false;
    int64_t size = -1;
    // The upper limit of 4 GiB less one byte also makes the cast to size_t below lossless on
    // 32-bit platforms.
    if (stream->GetSize(size) != kStreamOk || size < 0 || size > 0xFFFFFFFFll) return false;

    const size_t total = static_cast<size_t>(size);
    size_t capacity = std::min(total, static_cast<size_t>(kInitialBuffer)) + kSlack;
    char* buffer = static_cast<char*>(std::malloc(capacity));
    if (buffer == nullptr) return false;
    size_t filled = 0;
    while (filled < total) {
        uint32_t want = static_cast<uint32_t>(std::min<size_t>(total - filled, kPugixmlReadPiece));
        // Asks for room for the next piece plus the slack. With a stated size of 40 MiB the buffer
        // starts at 16 MiB and a little, grows to about 32 MiB after 16 pieces, and then to
        // exactly 40 MiB plus slack. The cap never cuts below the need, since filled + want is at
        // most total.
        if (filled + want + kSlack > capacity) {
            // Grow by doubling, never past the stated size.
            size_t grown = std::min(std::max(capacity * 2, filled + want + kSlack), total + kSlack);
            // A failed realloc leaves the old block allocated, so its pointer must not be
            // overwritten before it is freed.
            char* bigger = static_cast<char*>(std::realloc(buffer, grown));
            if (bigger == nullptr) {
                std::free(buffer);
                return false;
            }
            buffer = bigger;
            capacity = grown;
        }
        uint32_t count = 0;
        // Read may deliver less than asked, and the loop then continues. No bytes at all before
        // the stated size is reached counts as failure; without that test the loop would never
        // end.
        if (stream->Read(buffer + filled, want, count) != kStreamOk || count == 0) {
            std::free(buffer);
            return false;
        }
        filled += count;
    }
    buffer[filled] = 0;

    pugi::xml_document* document = new pugi::xml_document;
    // Parsing in place writes into the buffer and leaves the node strings pointing to it. pugixml
    // does not take the buffer over, so it must stay allocated while the document lives and be
    // freed here afterwards.
    pugi::xml_parse_result result =
        document->load_buffer_inplace(buffer, filled, pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        delete document;
        std::free(buffer);
        return false;
    }
    document_ = document;
    buffer_ = buffer;
    return true;
}

// Closes the old document before any check, so even a null stream or a failed wrap leaves nothing
// loaded.
bool PugiXmlSettingsNode::LoadFromStream(ByteStream* stream) {
    CloseDocument();
    if (stream == nullptr) return false;
    int code = 0;
    ByteStream* input = WrapInputStream(stream, false, code);
    if (input == nullptr) return false;
    bool ok = Parse(input);
    // WrapInputStream may hand back the caller's own stream, which stays open and belongs to the
    // caller. Only a different one is closed and deleted here.
    if (input != stream) {
        input->Close();
        delete input;
    }
    return ok;
}

bool PugiXmlSettingsNode::LoadFromFile(const char* fileName) {
    CloseDocument();
    if (fileName == nullptr) return false;
    int code = 0;
    ByteStream* stream = OpenInputFile(BaseString(fileName), code);
    if (stream == nullptr) return false;
    bool ok = Parse(stream);
    // The stream can go at once, because Parse has copied its bytes into the node's own buffer.
    stream->Close();
    delete stream;
    return ok;
}

bool PugiXmlSettingsNode::LoadFromText(const BaseString& ansiText) {
    CloseDocument();
    BaseString utf8 = AnsiToUtf8String(ansiText);
    // Declared after utf8 and so destroyed before it; the text has to outlive the stream that is
    // attached to it.
    MemoryStream memory;
    if (memory.AttachReadOnly(utf8.c_str(), utf8.Length()) != kStreamOk) return false;
    bool ok = Parse(&memory);
    memory.Close();
    return ok;
}

// Saving is refused without touching the arguments: no stream or file is written, and the string
// given to SaveToText keeps its content.
bool PugiXmlSettingsNode::SaveToStream(ByteStream*, uint8_t) { return false; }
bool PugiXmlSettingsNode::SaveToFile(const char*, uint8_t) { return false; }
bool PugiXmlSettingsNode::SaveToText(BaseString&) { return false; }

// Opens the file directly as a FileStream, without going through OpenInputFile or WrapInputStream
// as the other loaders do.
bool PugiXmlSettingsNode::LoadPlainFile(const char* fileName) {
    CloseDocument();
    if (fileName == nullptr) return false;
    FileStream file;
    if (file.Open(BaseString(fileName), kStreamRead, kStreamOpenExisting) != kStreamOk) {
        return false;
    }
    bool ok = Parse(&file);
    file.Close();
    return ok;
}

bool PugiXmlSettingsNode::SavePlainFile(const char*) { return false; }

// The false does not mean that nothing happened: the loaded document is gone and all its handles
// are invalid.
bool PugiXmlSettingsNode::NewDocument() {
    CloseDocument();
    return false;
}

void PugiXmlSettingsNode::CloseDocument() {
    // The document goes before the buffer its strings point into. Setting both pointers to null
    // makes repeated calls harmless, which matters because the loaders call this and Parse calls
    // it again.
    delete document_;
    document_ = nullptr;
    std::free(buffer_);
    buffer_ = nullptr;
}

XmlElementHandle PugiXmlSettingsNode::RootElement() {
    if (document_ == nullptr) return nullptr;
    // The default parse options drop the declaration, comments and processing instructions at
    // document level, so the first child is the root element.
    return Handle(document_->first_child());
}

XmlElementHandle PugiXmlSettingsNode::CreateRootElement(const char*) { return nullptr; }
XmlElementHandle PugiXmlSettingsNode::CreateElement(const char*) { return nullptr; }
bool PugiXmlSettingsNode::DeleteElement(XmlElementHandle) { return false; }
XmlElementHandle PugiXmlSettingsNode::CloneElement(XmlElementHandle) { return nullptr; }

XmlElementHandle PugiXmlSettingsNode::FindChildElement(XmlElementHandle parent, const char* name) {
    if (parent == nullptr) return nullptr;
    const char* utf8 = ToUtf8(name);
    if (utf8 == nullptr) return nullptr;
    // Finds the first direct child with exactly this name, case included; deeper levels are not
    // searched.
    return Handle(Node(parent).child(utf8));
}

// For <a>hi<b/></a> this returns the text node "hi", not b. Code that wants elements has to skip
// nodes with an empty name.
XmlElementHandle PugiXmlSettingsNode::FirstChildElement(XmlElementHandle element) {
    if (element == nullptr) return nullptr;
    return Handle(Node(element).first_child());
}

XmlElementHandle PugiXmlSettingsNode::NextSiblingElement(XmlElementHandle parent,
                                                         XmlElementHandle element) {
    // parent is only tested for null. Whether element really is its child is not checked, and the
    // sibling comes from element alone.
    if (parent == nullptr || element == nullptr) return nullptr;
    return Handle(Node(element).next_sibling());
}

const char* PugiXmlSettingsNode::GetElementName(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    return Result(Node(element).name());
}

const char* PugiXmlSettingsNode::GetElementText(XmlElementHandle element) {
    if (element == nullptr) return kXmlEmptyText;
    return Result(FirstChildValue(element));
}

double PugiXmlSettingsNode::GetElementDouble(XmlElementHandle element) {
    if (element == nullptr) return 0.0;
    // Parses the stored text directly, without Result. Trailing characters are ignored, so "3.5mm"
    // gives 3.5, and a text without a number gives 0.0 just like a missing one.
    return TextToDouble(FirstChildValue(element), nullptr);
}

const char* PugiXmlSettingsNode::SetElementName(XmlElementHandle, const char*) { return nullptr; }
const char* PugiXmlSettingsNode::SetElementText(XmlElementHandle, const char*) { return nullptr; }
const char* PugiXmlSettingsNode::SetElementDouble(XmlElementHandle, double) { return nullptr; }
XmlElementHandle PugiXmlSettingsNode::AddChildElement(XmlElementHandle, const char*) {
    return nullptr;
}
XmlElementHandle PugiXmlSettingsNode::AddChildElementWithText(XmlElementHandle, const char*,
                                                              const char*) {
    return nullptr;
}
XmlElementHandle PugiXmlSettingsNode::LinkChildElement(XmlElementHandle, XmlElementHandle) {
    return nullptr;
}
bool PugiXmlSettingsNode::ReleaseElement(XmlElementHandle) { return false; }
bool PugiXmlSettingsNode::RemoveChildElement(XmlElementHandle, const char*) { return false; }

// Returns pugixml's text without passing it through Result. The pointer is valid until the
// document is closed, and a null element gives "".
const char* PugiXmlSettingsNode::GetElementTextRaw(XmlElementHandle element) {
    return FirstChildValue(element);
}

const char* PugiXmlSettingsNode::SetElementTextRaw(XmlElementHandle, const char*) {
    return nullptr;
}
XmlAttributeHandle PugiXmlSettingsNode::LinkAttribute(XmlElementHandle, XmlAttributeHandle) {
    return nullptr;
}
XmlAttributeHandle PugiXmlSettingsNode::AddAttribute(XmlElementHandle, const char*, const char*) {
    return nullptr;
}
void PugiXmlSettingsNode::RemoveAttribute(XmlElementHandle, const char*) {}

uint32_t PugiXmlSettingsNode::CountAttributes(XmlElementHandle element) {
    if (element == nullptr) return 0;
    uint32_t count = 0;
    for (pugi::xml_attribute a = Node(element).first_attribute(); a; a = a.next_attribute()) {
        ++count;
    }
    return count;
}

// Walks the attribute list from the start on every call, so visiting all of them by index takes
// quadratic time. Index 2 is counted down 2, 1, 0 and returns the third attribute; an index past
// the end gives null.
XmlAttributeHandle PugiXmlSettingsNode::GetAttributeAt(XmlElementHandle element, uint32_t index) {
    if (element == nullptr) return nullptr;
    for (pugi::xml_attribute a = Node(element).first_attribute(); a; a = a.next_attribute()) {
        if (index-- == 0) return Handle(a);
    }
    return nullptr;
}

XmlAttributeHandle PugiXmlSettingsNode::FindAttribute(XmlElementHandle element, const char* name) {
    if (element == nullptr) return nullptr;
    const char* utf8 = ToUtf8(name);
    if (utf8 == nullptr) return nullptr;
    return Handle(Node(element).attribute(utf8));
}

XmlAttributeHandle PugiXmlSettingsNode::CreateAttribute(const char*, const char*) {
    return nullptr;
}
bool PugiXmlSettingsNode::DeleteAttribute(XmlAttributeHandle) { return false; }

const char* PugiXmlSettingsNode::GetAttributeName(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return kXmlEmptyText;
    return Result(Attr(attribute).name());
}

// Accepts the null handle of a failed FindAttribute and answers with the empty text. A missing
// attribute and an empty one therefore look alike here; only the handle tells them apart.
const char* PugiXmlSettingsNode::GetAttributeValue(XmlAttributeHandle attribute) {
    if (attribute == nullptr) return kXmlEmptyText;
    return Result(Attr(attribute).value());
}

const char* PugiXmlSettingsNode::SetAttributeName(XmlAttributeHandle, const char*) {
    return nullptr;
}
const char* PugiXmlSettingsNode::SetAttributeValue(XmlAttributeHandle, const char*) {
    return nullptr;
}
