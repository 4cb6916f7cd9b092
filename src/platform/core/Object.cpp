#include "platform/core/Object.h"

#include <vector>

namespace fen {

namespace detail {
ObjectSlot* g_ObjectSlots = nullptr;
std::uint32_t g_ObjectSlotCount = 0;
} // namespace detail

namespace {

using Slot = detail::ObjectSlot;

// One table for the whole process; slots are recycled with a new generation so an
// old id can never reach a newer object.
struct ObjectTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> free;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

void Publish(ObjectTable& t) {
    detail::g_ObjectSlots = t.slots.data();
    detail::g_ObjectSlotCount = static_cast<std::uint32_t>(t.slots.size());
}

} // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        Publish(t);
    }
    t.slots[index].object = this;
    m_Id = {index, t.slots[index].generation};
}

void Object::Renew() {
    Slot& s = Table().slots[m_Id.index];
    ++s.generation;
    m_Id.generation = s.generation;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[m_Id.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(m_Id.index);
}

} // namespace fen
