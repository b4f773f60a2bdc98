#pragma once
// The reference count of an object that owns its lifetime. Objects start with one reference,
// owned by whoever created them (see MakeCom).
#include <atomic>
#include <cstdint>

class RefCount {
public:
    uint32_t Increment() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Returns the count after the decrement; the caller deletes the object at 0.
    uint32_t Decrement() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<uint32_t> count_{1};
};

// Implements AddRef/Release for a final class; QueryInterface stays the class's own.
#define ORBISK_COM_REFCOUNT(Class)                           \
public:                                                      \
    uint32_t AddRef() override { return refs_.Increment(); } \
    uint32_t Release() override                              \
    {                                                        \
        const uint32_t left = refs_.Decrement();             \
        if (left == 0) delete this;                          \
        return left;                                         \
    }                                                        \
                                                             \
private:                                                     \
    RefCount refs_;
