/*
 * Keeps the links, both ends and the count in step as nodes are added and removed; the other
 * removals go through Remove, so the relinking is in one place.
 */
#include "adaptors/ptr_list.h"

PtrList::PtrList() : head_(nullptr), tail_(nullptr), count_(0) {}

PtrList::~PtrList() { Clear(); }

PtrList::Node* PtrList::Append(void* item) {
    Node* node = new Node{nullptr, tail_, item};
    if (tail_ != nullptr) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++count_;
    return node;
}

// The node must belong to this list, which is not checked. Null is ignored, so RemoveHead may be
// called on an empty list.
void PtrList::Remove(Node* node) {
    if (node == nullptr) return;
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        head_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        tail_ = node->previous;
    }
    delete node;
    --count_;
}

void PtrList::RemoveHead() { Remove(head_); }

void PtrList::Clear() {
    while (head_ != nullptr) RemoveHead();
}

PtrList::Node* PtrList::ItemNodeAt(uint32_t i) const {
    Node* node = head_;
    while (node != nullptr && i > 0) {
        node = node->next;
        --i;
    }
    return node;
}
