/*
 * Gives scripts a "hunt" console command and a "game" section in the report. Register installs
 * both. The command's handler checks its arguments, then calls AimAtDuck or KillDucks with the
 * engine of the current MainController. GameSection gathers its JSON from small section builders,
 * one for the hunt, one for the hunter inside it and one for the menu. Game state is looked up
 * anew through static instance handles and the engine's object lists at each call and nothing is
 * cached, so the helpers have to cope with objects that are gone.
 */
#include "hunt/HuntConsole.h"

#include "hunt/GamePlay.h"
#include "hunt/HuntAimFollow.h"
#include "hunt/MainController.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/player/FirstPersonController.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/TimerScript.h"
#include "hunt/gameplayUiManager.h"
#include "menus/gameUiManager.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Report.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include "kit/damage/Health.h"
#include "kit/input/KVNInputManager.h"

#include <cstdlib>

namespace HuntConsole {

namespace {

// A lost text object reads as an empty string, so the report keeps its key either way.
std::string TextOf(const fen::Handle<fen::Text>& text) {
    fen::Text* t = text.Get();
    return t ? t->text : std::string();
}

// Asks for the whole hierarchy, so a panel that is on under a hidden parent counts as not shown.
bool Shown(const fen::Handle<fen::GameObject>& panel) {
    fen::GameObject* go = panel.Get();
    return go && go->activeInHierarchy();
}

// The player's view, its weapon in hand with its shots, hits and ammunition, and what its
// input manager publishes.
nlohmann::json HunterSection(const fen::Engine& engine) {
    (void)engine;
    MainController* controller = MainController::instance.Get();
    fen::GameObject* player = controller ? controller->mainCharacter.Get() : nullptr;
    // Without a player the section is JSON null, not an object of zeros, so a reader can tell a
    // missing hunter from an idle one.
    if (!player)
        return nullptr;
    nlohmann::json j;
    // The yaw and pitch keys exist only with a first-person controller, as the input keys below
    // exist only with an input manager; a reader must allow for their absence.
    if (auto* fp = player->GetComponent<Korvane::FirstPersonController>()) {
        j["yaw"] = fp->lookRotation().x;
        j["pitch"] = fp->lookRotation().y;
    }
    auto* character = player->GetComponent<Korvane::PlayerCharacter>();
    Korvane::WeaponsManager* weapons = character ? character->weaponsManager() : nullptr;
    Korvane::WeaponBase* inHand = weapons ? weapons->weapon() : nullptr;
    j["weapon"] = inHand ? inHand->gameObject().name() : "";
    // The total covers the weapon slots, not just the gun in hand, and is formed the same way as
    // the one HuntAimFollow watches to notice a shot.
    int shots = 0;
    if (weapons)
        for (const Korvane::WeaponSlot& slot : weapons->weapons)
            if (Korvane::WeaponBase* w = slot.weapon.Get())
                shots += w->shotsFired();
    j["shots"] = shots;
    j["hits"] = character ? character->hitsDealt() : 0;
    Korvane::Firearms* firearm = weapons ? weapons->firearm() : nullptr;
    const Korvane::ProjectileSlot* slot = firearm ? firearm->currentSlot() : nullptr;
    // Read from the firearm's current slot, so a weapon in hand that is no firearm reports zero
    // here and in the reserve.
    j["magazine"] = slot ? slot->currentAmmo : 0;
    Korvane::AmmoBackpack* pack = character ? character->ammoBackpack() : nullptr;
    // The reserve is what the backpack holds of this slot's ammunition type, so it can change when
    // another slot or gun is chosen.
    j["reserve"] = pack && slot ? pack->GetCurrentAmmo(slot->ammoType) : 0;
    if (Korvane::KVNInputManager* input = player->GetComponent<Korvane::KVNInputManager>()) {
        j["lookHorizontal"] = input->lookHorizontal();
        j["lookVertical"] = input->lookVertical();
        j["moveHorizontal"] = input->moveHorizontal();
        j["moveVertical"] = input->moveVertical();
        j["gameIsPaused"] = input->gameIsPaused();
        j["cursorIsBlocked"] = input->cursorIsBlocked;
    }
    return j;
}

nlohmann::json HuntSection(const fen::Engine& engine) {
    nlohmann::json j;
    j["area"] = gameUiManager::currentSelectedArea;
    j["level"] = gameUiManager::currentSelectedLevel;
    j["gun"] = gameUiManager::currentSelectGun;
    GamePlay* game = GamePlay::instance.Get();
    j["state"] = game ? GameStateName(game->gameState) : "";
    gameplayUiManager* hud = gameplayUiManager::instance.Get();
    j["kills"] = hud ? hud->killCount : 0;
    // Without a HUD the target is -1 while the kills are 0, which keeps a missing HUD apart from a
    // hunt with no kills yet.
    j["target"] = hud ? hud->KillTarget() : -1;
    j["coinsShown"] = hud ? hud->coinCount : 0;
    // The saved value, read apart from the HUD's own counter above, so the two can differ.
    j["coinsStored"] = fen::Prefs::GetInt("Coins", 0);
    TimerScript* timer = engine.FindObjectOfType<TimerScript>(true);
    j["remainingTime"] = timer ? timer->remainingTime : 0.0f;
    j["timerText"] = timer ? TextOf(timer->displayText) : "";
    // Counts the movers the engine lists, without the Health test that KillDucks and AimAtDuck
    // apply.
    j["liveDucks"] = engine.FindObjectsOfType<MoveOnPointScript>().size();
    j["killText"] = hud ? TextOf(hud->killCountText) : "";
    nlohmann::json panels = nlohmann::json::object();
    panels["PausePanel"] = hud && Shown(hud->PausePanel);
    panels["gameWin"] = hud && Shown(hud->gameWin);
    panels["gameLoos"] = hud && Shown(hud->gameLoos);
    j["panels"] = panels;
    j["hunter"] = HunterSection(engine);
    return j;
}

nlohmann::json MenuSection(gameUiManager& menu) {
    nlohmann::json j;
    j["coinText"] = TextOf(menu.coinCounterText);
    nlohmann::json buttons = nlohmann::json::array();
    // A lost button still gets an entry, with both flags false, so the index in the report stays
    // the index in the menu's array.
    for (size_t i = 0; i < menu.arrayOfLevelButton.size(); ++i) {
        fen::Button* b = menu.arrayOfLevelButton[i].Get();
        fen::Transform* lock = b ? b->transform().Find("levelLock") : nullptr;
        // The lock is judged by its own active flag, unlike the panels, so the answer does not
        // depend on whether the level selection is open.
        buttons.push_back({{"index", i},
                           {"interactable", b && b->interactable},
                           {"lockShown", lock && lock->gameObject().activeSelf()}});
    }
    j["levelButtons"] = buttons;
    // The keys repeat the member names letter for letter, and scripts that read the report depend
    // on that spelling. The table points at the menu's own handles and is used only within this
    // call.
    const std::pair<const char*, const fen::Handle<fen::GameObject>*> panels[] = {
        {"mainManue", &menu.mainManue},
        {"duckSelection", &menu.duckSelection},
        {"settingpanel", &menu.settingpanel},
        {"ratUsPanel", &menu.ratUsPanel},
        {"gunSelection", &menu.gunSelection},
        {"privacyPanel", &menu.privacyPanel},
        {"exitPanel", &menu.exitPanel},
        {"shopNowPane", &menu.shopNowPane},
        {"assetspanel", &menu.assetspanel},
        {"coins", &menu.coins},
        {"offers", &menu.offers},
        {"startGameBg", &menu.startGameBg},
        {"LevelSelection", &menu.LevelSelection},
        {"buttonON", &menu.buttonON},
        {"buttonOff", &menu.buttonOff},
    };
    nlohmann::json shown = nlohmann::json::object();
    for (const auto& [field, handle] : panels)
        shown[field] = Shown(*handle);
    j["panels"] = shown;
    return j;
}

} // namespace

int KillDucks(const fen::Engine& engine, int n) {
    int killed = 0;
    // The shots come from the hunter when there is one.
    fen::Transform* shooter = nullptr;
    if (MainController* controller = MainController::instance.Get())
        if (fen::GameObject* player = controller->mainCharacter.Get())
            shooter = &player->transform();
    for (MoveOnPointScript* duck : engine.FindObjectsOfType<MoveOnPointScript>()) {
        // Tested before the duck is touched, so n of zero or less kills none.
        if (killed >= n)
            break;
        if (!duck->gameObject().activeInHierarchy())
            continue;
        Korvane::Health* health = duck->GetComponent<Korvane::Health>();
        // A dead duck that is still listed is passed over and not counted, so the number returned
        // is that of ducks alive until this call.
        if (!health || !health->isAlive())
            continue;
        // More than any duck has, so one record kills whatever its armour.
        health->TakeDamage(
            Korvane::DamageInfo(1.0e6f, shooter ? shooter : &duck->transform(), {}, Korvane::EDamageType::Impact));
        ++killed;
    }
    return killed;
}

MoveOnPointScript* AimAtDuck(const fen::Engine& engine, int n) {
    MainController* controller = MainController::instance.Get();
    fen::GameObject* player = controller ? controller->mainCharacter.Get() : nullptr;
    if (!player)
        return nullptr;
    // Numbering runs over live ducks only. If the engine lists A, B and C and A is dead, 0 means
    // B, 1 means C and 2 gives null. A number can therefore mean another duck after a kill.
    std::vector<MoveOnPointScript*> live;
    for (MoveOnPointScript* duck : engine.FindObjectsOfType<MoveOnPointScript>())
        if (auto* health = duck->GetComponent<Korvane::Health>(); health && health->isAlive())
            live.push_back(duck);
    MoveOnPointScript* duck = nullptr;
    if (n >= 0) {
        duck = n < static_cast<int>(live.size()) ? live[static_cast<std::size_t>(n)] : nullptr;
    } else {
        const glm::vec3 from = player->transform().position();
        // This start value is never compared: with no duck chosen yet, the first one is taken
        // whatever its distance. A tie keeps the earlier duck, so distances 40, 25 and 25 choose
        // the second.
        float best = 0.0f;
        for (MoveOnPointScript* d : live)
            if (const float distance = glm::length(d->transform().position() - from); !duck || distance < best) {
                duck = d;
                best = distance;
            }
    }
    // Start can still refuse, when the player has no first-person controller, and the caller then
    // gets null as if no duck had been found.
    return duck && HuntAimFollow::Start(*player, *duck) ? duck : nullptr;
}

void Register() {
    fen::Console::Register(
        "hunt",
        "hunt kill N: kill N live ducks as shots would; hunt aim [N]: keep the view on live duck N "
        "(without N the nearest), leading it, until the next shot",
        [](const std::vector<std::string>& args) {
            if ((args.size() == 1 || args.size() == 2) && args[0] == "aim") {
                // Stands for "no number given" and selects the nearest duck in AimAtDuck. A typed
                // negative number is refused below, so it cannot be taken for this.
                long n = -1;
                if (args.size() == 2) {
                    char* end = nullptr;
                    n = std::strtol(args[1].c_str(), &end, 10);
                    // Text such as "3x" stops the parse at the x and is refused. A number too big
                    // for long comes back as its largest value and fails the upper limit, which
                    // also keeps the cast to int below from losing digits.
                    if (!end || *end != '\0' || n < 0 || n > 1000000)
                        return fen::CommandResult::Fail("hunt aim: N must be a whole number, not \"" + args[1] + "\"");
                }
                MainController* controller = MainController::instance.Get();
                MoveOnPointScript* duck = controller ? AimAtDuck(controller->engine(), static_cast<int>(n)) : nullptr;
                // Once the level has its result a script's aim at no duck is harmless, as a
                // kill of none is; while the hunt runs it means the script aims at nothing.
                if (!duck && gameplayUiManager::LevelOver())
                    return fen::CommandResult::Ok("the level is over: no duck to aim at");
                if (!duck)
                    return fen::CommandResult::Fail(args.size() == 2 ? "hunt aim: no live duck " + args[1]
                                                                     : "hunt aim: no live duck");
                return fen::CommandResult::Ok("aiming at " + duck->gameObject().name());
            }
            // An aim with too many words also ends here, so "hunt aim 1 2" answers with the usage
            // text.
            if (args.size() != 2 || args[0] != "kill")
                return fen::CommandResult::Fail("usage: hunt kill N | hunt aim [N]");
#ifdef __EMSCRIPTEN__
            // In the browser the ducks are shot, as a player would: hunt aim, then the fire button.
            return fen::CommandResult::Fail("hunt kill is not available in the browser");
#endif
            // The browser build has already returned by now. The limits are those of aim, and 0 is
            // accepted and kills none.
            char* end = nullptr;
            long n = std::strtol(args[1].c_str(), &end, 10);
            if (!end || *end != '\0' || n < 0 || n > 1000000)
                return fen::CommandResult::Fail("hunt kill: N must be a whole number, not \"" + args[1] + "\"");
            // The ducks are those of the engine running the hunt; outside a hunt there are none.
            MainController* controller = MainController::instance.Get();
            // Asking for more ducks than are alive is no failure: "hunt kill 5" with three live
            // ducks answers "killed 3 ducks".
            int killed = controller ? KillDucks(controller->engine(), static_cast<int>(n)) : 0;
            return fen::CommandResult::Ok("killed " + std::to_string(killed) + " ducks");
        });
    // Hands over a function, not a finished value, so the section shows the state at the time it
    // is called.
    fen::Report::SetSection("game", [] { return GameSection(); });
}

nlohmann::json GameSection() {
    // The hunt is asked first, so it is the one reported should both instances be set; with
    // neither, the section is null.
    if (MainController* controller = MainController::instance.Get())
        return HuntSection(controller->engine());
    if (gameUiManager* menu = gameUiManager::instance.Get())
        return MenuSection(*menu);
    return nullptr;
}

} // namespace HuntConsole
