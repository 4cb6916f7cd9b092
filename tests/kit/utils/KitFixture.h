#pragma once
// A scene fixture with the kit's classes and the audio assets registered, fresh game
// settings and a seeded generator; the hooks tests install are removed afterwards.
#include "support/SceneFixture.h"

#include "kit/damage/DamageHandler.h"
#include "kit/damage/KitDamageTypes.h"
#include "kit/utils/GameSettings.h"
#include "kit/utils/KitUtilsTypes.h"
#include "kit/utils/LevelCache.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

#include <string>
#include <vector>

namespace Korvane::test {

class KitFixture : public fen::test::SceneFixture {
public:
    KitFixture() {
        fen::RegisterAudioTypes();
        RegisterKitUtilsTypes();
        RegisterKitDamageTypes();
        fen::Resources::ClearCache();
        GameSettings::Unload();
        fen::Random::Seed(1234);
    }
    ~KitFixture() override {
        GameSettings::Unload();
        DamageHandler::SetHitIndicator({});
    }

    // Names of the objects directly under the level cache holder, in order.
    std::vector<std::string> CacheChildren() {
        std::vector<std::string> out;
        if (fen::GameObject* holder = Find(Utils::LevelCache::HolderName))
            for (fen::Transform* c : holder->transform().children())
                out.push_back(c->gameObject().name());
        return out;
    }
};

} // namespace Korvane::test
