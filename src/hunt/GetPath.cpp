/*
 * Moves its object to the position of a randomly drawn entry of allPath when it starts. Rotation
 * is left alone, and an empty list or an entry that resolves to nothing leaves the object where it
 * was.
 */
#include "hunt/GetPath.h"

#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

void GetPath::OnStart() {
    if (allPath.empty()) {
        fen::Log::Error("GetPath has no places in: " + name());
        return;
    }
    int index = fen::Random::Range(0, static_cast<int>(allPath.size()));
    if (fen::GameObject* place = allPath[static_cast<size_t>(index)].Get())
        transform().position(place->transform().position());
}

void GetPath::Reflect(fen::TypeBuilder<GetPath>& t) { t.Field("allPath", &GetPath::allPath); }
