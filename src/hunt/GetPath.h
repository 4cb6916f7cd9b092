#pragma once
// Puts its object on one of several places, drawn at random, when first active.
#include "platform/core/Component.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}

class GetPath : public fen::Behaviour {
public:
    std::vector<fen::Handle<fen::GameObject>> allPath;

    void OnStart() override;

    static void Reflect(fen::TypeBuilder<GetPath>& t);
};
