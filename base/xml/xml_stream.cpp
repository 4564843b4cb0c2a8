/*
 * Carries XML bytes over either a borrowed ByteStream or a C file, reducing both to the same
 * true/false and -1 results. Neither adapter throws away a missing target silently: without a
 * stream or an open file, reads, writes, sizes and seeks report failure. The file adapter
 * therefore needs a successful Open first, and its destructor closes whatever is still open.
 */
#include "base/xml/xml_stream.h"

#include "base/byte_stream.h"

XmlStreamBase::~XmlStreamBase() = default;

bool XmlStreamAdapter::Open(bool) { return stream_ != nullptr; }

void XmlStreamAdapter::Close() {}

bool XmlStreamAdapter::Read(void* buffer, uint32_t count) {
    if (stream_ == nullptr) return false;
    uint32_t done = 0;
    // A short read counts as failure: 60 bytes delivered for a count of 100 gives false.
    return stream_->Read(buffer, count, done) == kStreamOk && done == count;
}

bool XmlStreamAdapter::Write(const void* buffer, uint32_t count) {
    if (stream_ == nullptr) return false;
    uint32_t done = 0;
    return stream_->Write(buffer, count, done) == kStreamOk && done == count;
}

int64_t XmlStreamAdapter::Size() {
    if (stream_ == nullptr) return -1;
    int64_t size = -1;
    if (stream_->GetSize(size) != kStreamOk || size < 0) return -1;
    return size;
}

int32_t XmlStreamAdapter::Seek(int32_t offset, int origin) {
    if (stream_ == nullptr) return -1;
    return stream_->Seek(offset, origin) == kStreamOk ? offset : -1;
}

int32_t XmlStreamAdapter::Tell() {
    if (stream_ == nullptr) return -1;
    int64_t position = 0;
    if (stream_->Tell(position) != kStreamOk) return -1;
    return static_cast<int32_t>(position);
}

XmlFileAdapter::XmlFileAdapter(const char* fileName) : fileName_(fileName ? fileName : "") {}

XmlFileAdapter::~XmlFileAdapter() { Close(); }

bool XmlFileAdapter::Open(bool forWriting) {
    // An open file keeps its mode and position, whatever forWriting asks for.
    if (file_ != nullptr) return true;
    if (fileName_.empty()) return false;
    file_ = std::fopen(fileName_.c_str(), forWriting ? "w" : "rb");
    closeFailed_ = false;
    return file_ != nullptr;
}

void XmlFileAdapter::Close() {
    if (file_ != nullptr && ownsFile_) {
        // Buffered bytes may reach the disk only here, so earlier Write calls can succeed and
        // fclose still fail.
        if (std::fclose(file_) != 0) closeFailed_ = true;
    }
    file_ = nullptr;
}

bool XmlFileAdapter::Read(void* buffer, uint32_t count) {
    if (file_ == nullptr) return false;
    // fread returns 0 for a zero size, which the comparison below would take as failure.
    if (count == 0) return true;
    return std::fread(buffer, count, 1, file_) == 1;
}

bool XmlFileAdapter::Write(const void* buffer, uint32_t count) {
    if (file_ == nullptr) return false;
    if (count == 0) return true;
    return std::fwrite(buffer, count, 1, file_) == 1;
}

int64_t XmlFileAdapter::Size() {
    if (file_ == nullptr) return -1;
    // Remembered because measuring moves to the end of the file.
    long position = std::ftell(file_);
    if (position < 0) return -1;
    if (std::fseek(file_, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file_);
    std::fseek(file_, position, SEEK_SET);
    return size < 0 ? -1 : static_cast<int64_t>(size);
}

int32_t XmlFileAdapter::Seek(int32_t offset, int origin) {
    if (file_ == nullptr) return -1;
    // Returns the offset passed in, not the resulting position: Seek(0, SEEK_END) gives 0.
    return std::fseek(file_, offset, origin) == 0 ? offset : -1;
}

int32_t XmlFileAdapter::Tell() {
    if (file_ == nullptr) return -1;
    return static_cast<int32_t>(std::ftell(file_));
}
