// DataBuffer: one heap block that the buffer either owns or merely refers to.
#ifndef ORV_BASE_DATA_BUFFER_H
#define ORV_BASE_DATA_BUFFER_H

#include <cstdint>

class DataBuffer {
public:
    DataBuffer() = default;  // empty and owned
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;
    virtual ~DataBuffer();

    // Frees the current block, then allocates n bytes; the size is n only when that succeeded.
    // Returns the block or null.
    uint8_t* Allocate(uint32_t n);
    // Frees the current block, then refers to n bytes of caller memory without owning them.
    void Attach(void* data, uint32_t n);
    // Releases the block when it is owned; afterwards the buffer is empty and owned.
    void Free();

    uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }
    bool IsAttached() const { return attached_; }

private:
    bool attached_ = false;
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

#endif
