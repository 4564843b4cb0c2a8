#ifndef ORV_ENGINE_CORE_OBDII_OWNED_PTR_H
#define ORV_ENGINE_CORE_OBDII_OWNED_PTR_H

// Owns one object of a type that the owner's header only declares. The deleter is taken where
// the object is handed over, where its type is complete, so the owner never needs the type's
// definition to free it.
template <typename T>
class ObdiiOwnedPtr {
public:
    ObdiiOwnedPtr() = default;
    ~ObdiiOwnedPtr() { Reset(); }

    T* Get() const { return ptr_; }

    // Deletes the object held.
    void Reset() {
        T* old = ptr_;
        void (*deleter)(T*) = deleter_;
        ptr_ = nullptr;
        deleter_ = nullptr;
        if (old != nullptr) deleter(old);
    }

    // Deletes the object held, then takes object (which may be null). U is T or a class derived
    // from it, complete here.
    template <typename U>
    void Reset(U* object) {
        if (object == ptr_) return;
        Reset();
        ptr_ = object;
        deleter_ = object ? &DeleteAs<U> : nullptr;
    }

private:
    ObdiiOwnedPtr(const ObdiiOwnedPtr&) = delete;
    ObdiiOwnedPtr& operator=(const ObdiiOwnedPtr&) = delete;

    template <typename U>
    static void DeleteAs(T* object) {
        delete static_cast<U*>(object);
    }

    T* ptr_ = nullptr;
    void (*deleter_)(T*) = nullptr;
};

#endif
