// Handles to objects owned by the run (pieces, persistents, enemies).
//
// The run keeps each such object in a shared owner; everything else (events, queued actions,
// board cells, anchors, causes) holds a Handle, which knows when the object has been freed. A
// lookup of a freed object gives null, never a dangling pointer.
#pragma once

#include <memory>
#include <utility>

namespace tierfall {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <typename U>
    Handle(const std::shared_ptr<U>& object) : ref_(object) {}
    template <typename U>
    Handle(const Handle<U>& other) : ref_(other.weak()) {}
    // From an object's own `weak_from_this()`: no owner is taken on the way.
    explicit Handle(std::weak_ptr<T> ref) : ref_(std::move(ref)) {}

    // The object while it lives, else null. Hold the result while using the object across calls
    // that may free it.
    std::shared_ptr<T> lock() const { return ref_.lock(); }
    // The object while it lives, else null; valid until the run frees the object.
    T* get() const { return ref_.lock().get(); }
    T* operator->() const { return get(); }
    bool alive() const { return !ref_.expired(); }
    explicit operator bool() const { return alive(); }
    // True when the handle was never set or its object has been freed.
    bool gone() const { return ref_.expired(); }

    // Identity: two handles are equal when they were made from the same object, even after it
    // has been freed.
    bool operator==(const Handle& other) const {
        return !ref_.owner_before(other.ref_) && !other.ref_.owner_before(ref_);
    }
    bool same_as(const T* object) const { return object && get() == object; }

    const std::weak_ptr<T>& weak() const { return ref_; }

private:
    std::weak_ptr<T> ref_;
};

}  // namespace tierfall
