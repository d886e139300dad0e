// Intrusive reference counting for engine objects, with a per-frame autorelease pool.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Base of every engine object owned by reference counts. A new object starts with one reference held by
// its creator; `autorelease` hands that reference to the pool, which drops it when it is drained (once a
// frame). A parent that keeps an object calls `retain`, and `release` when it lets go.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Number of Ref objects alive in the process; tests compare it before and after to find leaks.
    static std::size_t liveObjectCount();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Holds the references handed over by `autorelease` until the next `drain`.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    std::size_t size() const { return _objects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
};

// Ends a `create…` factory: hands `object` back autoreleased when its initialiser succeeded, otherwise
// deletes it and returns nullptr.  `auto* s = new Sprite(); return autoreleaseOrDelete(s, s->init());`
template <typename T> T* autoreleaseOrDelete(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Shared ownership of a Ref object for code outside the scene graph (caches, singletons, tests).
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {
        if (_object)
            _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    ~RefPtr() {
        if (_object)
            _object->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        T* previous = _object;
        _object = other._object;
        other._object = previous;
        return *this;
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* _object = nullptr;
};

} // namespace engine
