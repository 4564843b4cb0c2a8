// PtrList: a doubly linked list of untyped item pointers. The list owns its nodes, never the
// items.
#ifndef ORV_ADAPTORS_PTR_LIST_H
#define ORV_ADAPTORS_PTR_LIST_H

#include <cstdint>

class PtrList {
public:
    struct Node {
        Node* next;
        Node* previous;
        void* item;
    };

    PtrList();
    ~PtrList();  // Clear
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    Node* Append(void* item);  // at the tail
    // Unlinks the node and deletes it (not its item).
    void Remove(Node* node);
    void RemoveHead();
    void Clear();
    // Null when the list is empty or i is past the end.
    Node* ItemNodeAt(uint32_t i) const;
    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

private:
    Node* head_;
    Node* tail_;
    uint32_t count_;
};

#endif  // ORV_ADAPTORS_PTR_LIST_H
