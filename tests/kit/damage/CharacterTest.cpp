/*
 * Builds characters with a head and a leg hit zone, hurts them directly or through a zone, and
 * checks the points lost, the events raised, the layers and the sound output. A zone scales a hit
 * by its own modifier and passes it to the body above it, whose Health applies armour and answers
 * the zone's questions. Death and revival reach back down to the zones through their layers. The
 * helper that makes a body also points head and leg at its zones, so a test with two bodies must
 * take the first one's zone before making the second.
 */
#include "kit/utils/KitFixture.h"

#include "kit/damage/Character.h"
#include "kit/damage/DamagePoint.h"
#include "kit/damage/EDifficultyLevel.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/damage/Respawner.h"
#include "kit/utils/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Korvane::test::damage {
namespace {

class CharacterTest : public KitFixture {
protected:
    // A character with two hit zones below it; the body's own layer is 11.
    template <class C = Character> C* Make(const std::string& name, int current = 100, bool withAudio = true) {
        fen::GameObject* go = Create(name);
        go->layer(11);
        if (withAudio)
            go->AddComponent<fen::AudioSource>();
        head = Create("Head", &go->transform());
        head->AddComponent<DamagePoint>()->damageModifier = 2.0f;
        leg = Create("Leg", &go->transform());
        leg->AddComponent<DamagePoint>()->damageModifier = 0.5f;
        auto* c = go->AddComponent<C>();
        c->currentHealth = current;
        c->maxHealth = 100;
        Step();
        return c;
    }
    fen::GameObject* head = nullptr;
    fen::GameObject* leg = nullptr;
};

TEST_F(CharacterTest, PainTable) {
    struct Case {
        const char* what;
        int current;
        int points;
        int after;
        bool pain;
    };
    // Pain needs points above zero, and then either 15 or more of them or at most 10% of the
    // maximum left. The last row has 5% left and stays silent because nothing was subtracted; the
    // lethal row ends at 0, not at 10 - 40 = -30.
    const Case cases[] = {
        {"100 of 100 takes 14: 14 < 15 and 86% > 10%: no pain", 100, 14, 86, false},
        {"100 of 100 takes 15: pain", 100, 15, 85, true},
        {"12 of 100 takes 3: 9% <= 10%: pain", 12, 3, 9, true},
        {"20 of 100 takes 9: 11% > 10%: no pain", 20, 9, 11, false},
        {"a large lethal hit hurts too", 10, 40, 0, true},
        {"zero points subtract nothing and do not hurt", 5, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ch = Make(c.what, c.current);
        int pains = 0;
        ch->OnPain.AddListener([&] { ++pains; });
        EXPECT_EQ(ch->DecrementHealth(c.points), c.points > 0);
        EXPECT_EQ(ch->CurrentHealth(), c.after);
        EXPECT_EQ(pains, c.pain ? 1 : 0);
        engine->Destroy(&ch->gameObject());
        Step();
    }
}

TEST_F(CharacterTest, DifficultyModifierTable) {
    // A hit of value 5 (no armour): the modifier applies before rounding, ties to even.
    struct Case {
        EDifficultyLevel level;
        int character;
        int player;
    };
    // The last two columns are points lost. On Easy the character's hit is 5 x 1.3 = 6.5 and the
    // player's 5 x 0.7 = 3.5; rounding halves up would make the first 7, so the row tells the two
    // roundings apart. A level outside the enum counts as Normal.
    const Case cases[] = {
        {EDifficultyLevel::Easy, 6, 4},    // 6.5 -> 6, 3.5 -> 4
        {EDifficultyLevel::Normal, 5, 5},  //
        {EDifficultyLevel::Hard, 4, 6},    // 4, 6
        {EDifficultyLevel::Delta, 4, 7},   // 3.75 -> 4, 6.75 -> 7
        {EDifficultyLevel::Extreme, 2, 8}, // 2.5 -> 2, 7.5 -> 8
        {static_cast<EDifficultyLevel>(9), 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        GameSettings::DifficultyLevel(c.level);
        auto* npc = Make("Npc");
        auto* player = Make<PlayerCharacter>("Player");
        npc->TakeDamage(DamageInfo(5.0f, nullptr, nullptr, EDamageType::Explosion));
        player->TakeDamage(DamageInfo(5.0f, nullptr, nullptr, EDamageType::Explosion));
        EXPECT_EQ(100 - npc->CurrentHealth(), c.character);
        EXPECT_EQ(100 - player->CurrentHealth(), c.player);
        engine->Destroy(&npc->gameObject());
        engine->Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(CharacterTest, HitZonesForwardScaledRecordsTable) {
    struct Case {
        const char* what;
        bool head;
        EArmorType armor;
        float value;
        float forwarded;
        int points;
    };
    // forwarded is the hit after the zone's factor, points what the body loses after its armour.
    // In the last row 10 x 2 = 20 is recorded, and Lite lets 16 of it through.
    const Case cases[] = {
        {"head x2: 30 -> 60", true, EArmorType::None, 30.0f, 60.0f, 60},
        {"leg x0.5: 30 -> 15", false, EArmorType::None, 30.0f, 15.0f, 15},
        {"the body's armour, not the zone's: head 10 -> 20, lite -> 16", true, EArmorType::Lite, 10.0f, 20.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ch = Make("Body");
        ch->armorType = c.armor;
        auto* zone = (c.head ? head : leg)->GetComponent<DamagePoint>();
        zone->armorType = EArmorType::Ultra; // ignored: the receiving Health applies its own
        zone->TakeDamage(DamageInfo(c.value, nullptr, nullptr, EDamageType::Impact));
        EXPECT_FLOAT_EQ(ch->lastDamage().value, c.forwarded);
        EXPECT_EQ(ch->lastDamage().type, EDamageType::Impact);
        EXPECT_FLOAT_EQ(zone->lastDamage().value, c.forwarded) << "the zone reads the body's record";
        EXPECT_EQ(100 - ch->CurrentHealth(), c.points);
        engine->Destroy(&ch->gameObject());
        Step();
    }
}

TEST_F(CharacterTest, HitZoneReadsFollowItsBody) {
    auto* player = Make<PlayerCharacter>("Player");
    auto* zone = head->GetComponent<DamagePoint>();
    EXPECT_TRUE(zone->isAlive());
    EXPECT_TRUE(zone->isPlayer());
    EXPECT_FALSE(zone->isNPC());
    player->Kill();
    EXPECT_FALSE(zone->isAlive());
    // Make repoints head at the new body's zone, so the two checks after it concern the NPC, while
    // zone still belongs to the dead player.
    auto* npc = Make("Npc");
    EXPECT_TRUE(head->GetComponent<DamagePoint>()->isNPC());
    EXPECT_FALSE(head->GetComponent<DamagePoint>()->isPlayer());
    (void)npc;
    EXPECT_FALSE(log.Contains(fen::ELogLevel::Error, "Health componenet"));
}

TEST_F(CharacterTest, HitZoneWithoutHealthLogsAtEveryCallAndDoesNothing) {
    fen::GameObject* go = Create("Stray");
    auto* zone = go->AddComponent<DamagePoint>();
    Step();
    // Clearing here makes the count below cover just the calls that follow.
    log.Clear();
    zone->TakeDamage(DamageInfo(30.0f, nullptr, nullptr, EDamageType::Impact));
    EXPECT_FALSE(zone->isAlive());
    EXPECT_FALSE(zone->isPlayer());
    EXPECT_FALSE(zone->isNPC());
    EXPECT_EQ(zone->lastDamage().value, 0.0f);
    // One error each from TakeDamage, isAlive, isPlayer, isNPC and lastDamage. The text is
    // compared as it is logged, spelling included.
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "ERR: Health componenet is not setup in: Stray"), 5);
}

TEST_F(CharacterTest, DeathMovesActiveHitZonesToTheDeathLayerAndEnableBringsThemBack) {
    auto* ch = Make("Npc");
    auto* respawner = ch->gameObject().AddComponent<Respawner>();
    respawner->minRespawnTime = respawner->maxRespawnTime = 0.5f;
    Step();
    EXPECT_EQ(ch->nativeLayer, 11);
    leg->SetActive(false);
    // Layer 7 is neither the body's 11 nor the death layer 2, so a change to either would show.
    leg->layer(7);
    int dead = 0;
    ch->OnDead.AddListener([&] { ++dead; });
    ch->Kill();
    EXPECT_EQ(ch->CurrentHealth(), 0);
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(head->layer(), 2);
    EXPECT_EQ(leg->layer(), 7) << "an inactive zone is left alone";
    ch->Kill();
    EXPECT_EQ(dead, 1) << "a dead body dies once";
    // Revived by its respawner: enabled again, its active zones are hittable again.
    Step(60);
    ASSERT_TRUE(ch->isActive());
    // Make sets 11 on the body alone, so this is the body's nativeLayer handed to the zone.
    EXPECT_EQ(head->layer(), 11);
    EXPECT_TRUE(ch->isAlive());
}

TEST_F(CharacterTest, WithoutAnAudioSourceOnlyTheSoundStepsAreSkipped) {
    auto* ch = Make("Mute", 100, false);
    EXPECT_EQ(ch->getAudio(), nullptr);
    EXPECT_EQ(ch->nativeHealth, 100) << "the first-activation step of Health ran";
    int pains = 0, dead = 0;
    ch->OnPain.AddListener([&] { ++pains; });
    ch->OnDead.AddListener([&] { ++dead; });
    // One entry in the list gives the sound step something to pick, so it is the missing source
    // that stops it.
    ch->painSounds.resize(1);
    EXPECT_TRUE(ch->DecrementHealth(20));
    EXPECT_EQ(pains, 1);
    // 80 are left after the first hit, so 90 is lethal and raises pain and death together.
    EXPECT_TRUE(ch->DecrementHealth(90));
    EXPECT_EQ(pains, 2);
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(head->layer(), 2);
    EXPECT_FALSE(log.Contains(fen::ELogLevel::Error, ""));
}

TEST_F(CharacterTest, PainAndDeathSpeakThroughTheVoiceAtTheTimeScale) {
    auto* ch = Make("Loud");
    fen::AudioSource* audio = ch->getAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->outputAudioMixerGroup.asset, GameSettings::SFXOutput()) << "set up for effects at first";
    ch->painSounds.resize(1);
    fen::Time::timeScale(0.5f);
    ch->DecrementHealth(30);
    EXPECT_EQ(audio->outputAudioMixerGroup.asset, GameSettings::VoiceOutput());
    EXPECT_FLOAT_EQ(audio->pitch, 0.5f);
    // Putting the output back to effects and changing the scale makes sure the next checks see
    // what death sets, not what pain left behind.
    audio->SetOutput(GameSettings::SFXOutput());
    fen::Time::timeScale(0.25f);
    ch->Kill();
    EXPECT_EQ(audio->outputAudioMixerGroup.asset, GameSettings::VoiceOutput());
    EXPECT_FLOAT_EQ(audio->pitch, 0.25f);
    // The scale is global and would otherwise stay at a quarter after this test's last step.
    fen::Time::timeScale(1.0f);
}

} // namespace
} // namespace Korvane::test::damage
