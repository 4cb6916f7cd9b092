#include "platform/core/Object.h"

namespace fen {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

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
    }
    t.slots[index].object = this;
    m_Id = {index, t.slots[index].generation};
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[m_Id.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(m_Id.index);
}

Object* Object::Find(ObjectId id) {
    ObjectTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace fen
