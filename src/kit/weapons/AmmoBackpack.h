#pragma once
// The player's reserve ammunition, by ammunition name. A name without an entry is
// reported at each lookup; it reads 0 and is neither empty nor able to take more.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

struct Ammunition {
    std::string name;
    // The HUD icon's sprite name.
    std::string hudIcon;
    int currentAmmo = 0;
    int maxAmmo = 0;

    static void Reflect(fen::TypeBuilder<Ammunition>& t);
};

class AmmoBackpack : public fen::Behaviour {
public:
    std::vector<Ammunition> ammunition{Ammunition{}};
    bool infiniteAmmo = false;

    static void Reflect(fen::TypeBuilder<AmmoBackpack>& t);

    int size() const { return static_cast<int>(ammunition.size()); }
    // The first entry of exactly that name, else -1 (logged).
    int FindIndex(const std::string& name) const;
    bool IsEmpty(const std::string& name) const;
    bool IsFull(const std::string& name) const;
    int GetCurrentAmmo(const std::string& name) const;
    int GetMaxAmmo(const std::string& name) const;
    // Clamped to [0, maxAmmo].
    void SetCurrentAmmo(const std::string& name, int value);
    void SetMaxAmmo(const std::string& name, int value);
    std::string GetHudIcon(const std::string& name) const;
    void SetHudIcon(const std::string& name, const std::string& icon);
    // Adds what fits and leaves the rest in amount; true only when it added more than 0.
    bool AddAmmo(const std::string& name, int& amount);
    std::vector<std::string> GetNames() const;

private:
    Ammunition* Entry(const std::string& name);
    const Ammunition* Entry(const std::string& name) const;
};

} // namespace Korvane
