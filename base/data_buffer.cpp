/*
 * Keeps one malloc block or a borrowed pointer behind the same fields; Allocate and Attach start
 * with Free, which reads attached_ before resetting it.
 */
#include "base/data_buffer.h"

#include <cstdlib>

DataBuffer::~DataBuffer() { Free(); }

uint8_t* DataBuffer::Allocate(uint32_t n) {
    Free();
    // At least one byte, so null means failure even when n is 0.
    data_ = static_cast<uint8_t*>(std::malloc(n > 0 ? n : 1));
    if (data_) size_ = n;
    return data_;
}

void DataBuffer::Attach(void* data, uint32_t n) {
    Free();
    attached_ = true;
    data_ = static_cast<uint8_t*>(data);
    size_ = n;
}

void DataBuffer::Free() {
    if (!attached_) std::free(data_);
    attached_ = false;
    data_ = nullptr;
    size_ = 0;
}
