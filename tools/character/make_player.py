#!/usr/bin/env python3
"""The player's body in content/templates/Player.json: the player character's pain rules,
voice (pain grunts and a death cry, synthesised into content/audio/), hit zones on the
head, body and limbs, and the player camera on the camera object with the layers its
aim ray sees. Also the range's drop tower: a 10 m fall that hurts.

Runs after tools/weapons/make_weapons.py (which writes the player's weapons); that tool
calls patch_player() at its end, so running it alone gives the whole player.

Run from anywhere: python3 tools/character/make_player.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import gen_sounds as snd  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

# Every layer but 2 ("Ignore Raycast"), where the player's own body and hit zones are.
AIM_MASK = 0xFFFFFFFB
PLAYER_LAYER = 2
PAIN_SOUNDS = ["player_pain_1", "player_pain_2", "player_pain_3"]
DEATH_SOUND = "player_death"

# (name, centre, size, damage factor): a head shot counts double, arms and legs less.
HIT_ZONES = [
    ("Head", (0, 1.62, 0), (0.24, 0.26, 0.26), 2.0),
    ("Body", (0, 1.15, 0), (0.44, 0.62, 0.26), 1.0),
    ("ArmL", (-0.3, 1.2, 0), (0.12, 0.62, 0.14), 0.6),
    ("ArmR", (0.3, 1.2, 0), (0.12, 0.62, 0.14), 0.6),
    ("LegL", (-0.12, 0.42, 0), (0.17, 0.84, 0.18), 0.7),
    ("LegR", (0.12, 0.42, 0), (0.17, 0.84, 0.18), 0.7),
]


def voice(rng, length, pitch_from, pitch_to, formants, breath=0.2, vibrato=4.0):
    """A voiced sound: a saw at a gliding pitch through vocal formants, with breath."""
    n = snd.frames(length)
    pitch = [pitch_from + (pitch_to - pitch_from) * (i / n) ** 0.7 +
             vibrato * math.sin(snd.TAU * 6.0 * i / snd.RATE) for i in range(n)]
    buzz = snd.tone(n, pitch, "saw")
    body = snd.mix(*[snd.scale(snd.bandpass(buzz, f, q), g) for f, q, g in formants])
    air = snd.scale(snd.bandpass(snd.noise(n, rng), 1600.0, 1.0), breath)
    shape = [min(1.0, i / (0.015 * snd.RATE)) * (1.0 - i / n) ** 0.8 for i in range(n)]
    return snd.mul(snd.mix(body, air), shape)


def pain(rng, length, pitch_from, pitch_to, vowel):
    grunt = voice(rng, length, pitch_from, pitch_to, vowel)
    # The hit knocks the breath out: a short chest thump under the grunt.
    n = snd.frames(0.08)
    thump = snd.mul(snd.lowpass(snd.noise(n, rng), 300.0), snd.env_exp(n, 0.001, 0.02))
    return snd.fade_out(snd.normalise(snd.mix(grunt, snd.scale(thump, 0.5)), 0.85), 0.03)


def death(rng):
    cry = voice(rng, 1.1, 210.0, 75.0, [(700.0, 4.0, 1.0), (1150.0, 5.0, 0.6), (2500.0, 6.0, 0.25)],
                breath=0.3, vibrato=9.0)
    fall = snd.pad(snd.mul(snd.lowpass(snd.noise(snd.frames(0.3), rng), 180.0),
                           snd.env_exp(snd.frames(0.3), 0.002, 0.06)), 0.95)
    return snd.fade_out(snd.normalise(snd.mix(cry, snd.scale(fall, 0.7)), 0.9), 0.1)


def make_sounds():
    rng = random.Random(1608)
    uh = [(600.0, 4.0, 1.0), (1000.0, 5.0, 0.7), (2400.0, 6.0, 0.2)]
    ah = [(750.0, 4.0, 1.0), (1200.0, 5.0, 0.6), (2600.0, 6.0, 0.2)]
    eh = [(500.0, 4.0, 1.0), (1700.0, 5.0, 0.5), (2500.0, 6.0, 0.2)]
    out = {
        "player_pain_1": pain(rng, 0.32, 170.0, 120.0, uh),
        "player_pain_2": pain(rng, 0.26, 190.0, 140.0, ah),
        "player_pain_3": pain(rng, 0.4, 150.0, 105.0, eh),
        DEATH_SOUND: death(rng),
    }
    for name, samples in out.items():
        snd.write_wav(os.path.join(CONTENT, "audio", name + ".wav"), samples)


def hit_zones():
    zones = [{"name": name, "layer": PLAYER_LAYER, "position": list(centre), "scale": list(size),
              "components": [{"type": "BoxCollider", "isTrigger": True},
                             {"type": "DamagePoint", "damageModifier": factor}]}
             for name, centre, size, factor in HIT_ZONES]
    return {"name": "HitZones", "children": zones}


def player_character():
    return {"type": "PlayerCharacter", "maxHealth": 100, "currentHealth": 100,
            "damageToPain": 15, "percentToPain": 10, "deathLayer": PLAYER_LAYER,
            "painSounds": PAIN_SOUNDS, "deathSound": DEATH_SOUND,
            # Pain that no hit brought (a fall) shows the pain screen as well.
            "OnPain": [{"target": "@Player", "component": "PlayerCharacter", "method": "ShowPainScreen"}]}


def patch_player():
    path = os.path.join(CONTENT, "templates", "Player.json")
    with open(path) as f:
        player = json.load(f)
    comps = player["components"]
    at = next(i for i, c in enumerate(comps) if c["type"] == "PlayerCharacter")
    comps[at] = player_character()
    children = [c for c in player["children"] if c["name"] != "HitZones"]
    camera = next(c for c in children if c["name"] == "Camera")
    camera["components"] = [c for c in camera["components"] if c["type"] != "PlayerCamera"]
    camera["components"].append({"type": "PlayerCamera", "hitMask": AIM_MASK})
    player["children"] = children + [hit_zones()]
    with open(path, "w") as f:
        json.dump(player, f, indent=2)
        f.write("\n")


def main():
    make_sounds()
    patch_player()


if __name__ == "__main__":
    main()
