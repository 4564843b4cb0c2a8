// The streams that TinyXML documents are loaded from and saved to.
//
// XmlStreamAdapter reads and writes a ByteStream that its owner opened and closes; XmlFileAdapter
// opens a named file itself (buffered C file) for the direct-file operations. Sizes are 64-bit
// and a size that cannot be had is reported as -1, never cut or taken as a number.
#ifndef ORV_BASE_XML_XML_STREAM_H
#define ORV_BASE_XML_XML_STREAM_H

#include <cstdint>
#include <cstdio>
#include <string>

class ByteStream;

class XmlStreamBase {
public:
    virtual ~XmlStreamBase();
    // Makes the stream ready for reading or writing.
    virtual bool Open(bool forWriting) = 0;
    virtual void Close() = 0;
    // True only when exactly count bytes were moved.
    virtual bool Read(void* buffer, uint32_t count) = 0;
    virtual bool Write(const void* buffer, uint32_t count) = 0;
    // The byte count, or -1 when it cannot be had.
    virtual int64_t Size() = 0;
    // The offset on success, -1 on failure.
    virtual int32_t Seek(int32_t offset, int origin) = 0;
    // The position, -1 on failure.
    virtual int32_t Tell() = 0;
};

class XmlStreamAdapter : public XmlStreamBase {
public:
    explicit XmlStreamAdapter(ByteStream* stream) : stream_(stream) {}

    bool Open(bool forWriting) override;  // true when a stream is set
    void Close() override;                // the stream stays open
    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;
    int64_t Size() override;
    int32_t Seek(int32_t offset, int origin) override;
    int32_t Tell() override;

private:
    ByteStream* stream_;
};

class XmlFileAdapter : public XmlStreamBase {
public:
    explicit XmlFileAdapter(const char* fileName);
    ~XmlFileAdapter() override;

    // "w" for writing, "rb" for reading; true at once when a file is open.
    bool Open(bool forWriting) override;
    void Close() override;
    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;
    int64_t Size() override;
    int32_t Seek(int32_t offset, int origin) override;
    int32_t Tell() override;

    // True when the last Close could not write out the file's buffer.
    bool CloseFailed() const { return closeFailed_; }

private:
    std::string fileName_;
    FILE* file_ = nullptr;
    bool ownsFile_ = true;
    bool closeFailed_ = false;
};

#endif
