#include "base/xml/xml_text.h"

#include "base/text_conversion.h"
#include "base/xml/thread_buffer_table.h"

const char kXmlEmptyText[2] = {0, 0};

// The converters replace their output block on every call. Converting into a scratch string
// and copying into the buffer keeps the buffer's block (it only grows), so a text returned
// earlier is overwritten by the next one instead of pointing at freed memory. This also makes
// a text that lies in the buffer itself safe to convert.

const char* XmlConvertToUtf8(int32_t mode, const char* text, BaseString& buffer) {
    if (text == nullptr) return nullptr;
    BaseString converted;
    switch (mode) {
        case kXmlTextLatin1: Latin1ToUtf8(text, converted, -1); break;
        case kXmlTextAnsi: AnsiToUtf8Core(text, converted, -1); break;
        case kXmlTextUtf16:
            WideToUtf8(reinterpret_cast<const char16_t*>(text), converted, -1);
            break;
        case kXmlTextUtf8: return text;
        default: return nullptr;
    }
    buffer.AssignString(converted);
    return buffer.c_str();
}

const char* XmlConvertFromUtf8(int32_t mode, const char* utf8, BaseString& buffer,
                               WideString& wide) {
    if (utf8 == nullptr) return nullptr;
    BaseString converted;
    switch (mode) {
        case kXmlTextLatin1: Utf8ToLatin1(utf8, converted, -1); break;
        case kXmlTextAnsi: Utf8ToAnsiCore(utf8, converted, -1); break;
        case kXmlTextUtf16: {
            WideString convertedWide;
            Utf8ToWide(utf8, convertedWide, -1);
            wide.Clear();
            wide.AppendText(convertedWide.c_str());
            return reinterpret_cast<const char*>(wide.c_str());
        }
        case kXmlTextUtf8: return utf8;
        default: return nullptr;
    }
    buffer.AssignString(converted);
    return buffer.c_str();
}

namespace {

struct XmlTextBuffers {
    BaseString input;   // the last text converted to UTF-8
    BaseString output;  // the last text converted back
    WideString wideOutput;
};

class XmlTextTable : public ThreadBufferTable {
public:
    ~XmlTextTable() override { Clear(); }

    XmlTextBuffers* Buffers() { return static_cast<XmlTextBuffers*>(GetForCurrentThread()); }

protected:
    void* CreateObject() override { return new XmlTextBuffers; }
    void DeleteObject(void* object) override { delete static_cast<XmlTextBuffers*>(object); }
};

XmlTextTable g_xmlTextTable;

}  // namespace

const char* XmlToUtf8(const char* text) {
    if (text == nullptr) return nullptr;
    XmlTextBuffers* buffers = g_xmlTextTable.Buffers();
    if (buffers == nullptr) return nullptr;
    return XmlConvertToUtf8(kXmlHelperTextMode, text, buffers->input);
}

const char* XmlFromUtf8(const char* utf8) {
    if (utf8 == nullptr) return nullptr;
    XmlTextBuffers* buffers = g_xmlTextTable.Buffers();
    if (buffers == nullptr) return nullptr;
    return XmlConvertFromUtf8(kXmlHelperTextMode, utf8, buffers->output, buffers->wideOutput);
}
