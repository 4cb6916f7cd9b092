#pragma once
// Base of everything a handle can point at (scene objects and components), and the
// table that maps a generation-checked id to the live object.
#include "platform/core/Pool.h"

#include <cstdint>

namespace fen {

struct ObjectId {
    std::uint32_t index = 0; // 0 is never used: a zero id is empty
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The live table, read inline by Object::Find (handles are resolved very often).
extern ObjectSlot* g_ObjectSlots;
extern std::uint32_t g_ObjectSlotCount;
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_Id; }
    static void* operator new(std::size_t size) { return Pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Pool::Free(p, size); }
    // Looks up a live object by id; null once it was destroyed.
    static Object* Find(ObjectId id) {
        if (id.index == 0 || id.index >= detail::g_ObjectSlotCount)
            return nullptr;
        const detail::ObjectSlot& s = detail::g_ObjectSlots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    friend class InstancePool;
    // The same slot under the next generation: every id handed out so far reads empty.
    void Renew();
    ObjectId m_Id;
};

} // namespace fen
