#!/usr/bin/env python3
"""Builds the guns' content: the three first-person guns under the player template's
camera, their projectiles, shells, muzzle flashes, the hit effect with its per-surface
particles and decal atlases, the materials and the sounds.

Run from the repository root: python3 tools/weapons/make_weapons.py
Everything is generated with a fixed seed, so the files come out the same on every run.
The guns are built from the engine's primitive shapes (cubes and cylinders).
"""
import json
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_sounds as snd  # noqa: E402
from character import make_player as character  # noqa: E402
from range import make_range as range_scene  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CONTENT = os.path.join(ROOT, "content")
PLAYER_LAYER = 2
# Every layer but the player's own ("Ignore Raycast", 2): ducks, scenery, targets.
HIT_MASK = 0xFFFFFFFF & ~(1 << PLAYER_LAYER)
# References in a template start at its root.
WEAPONS_PATH = "@Player/Camera/Weapons"


def write_json(folder, name, data):
    path = os.path.join(CONTENT, folder, name + ".json")
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# ------------------------------------------------------------------ materials and textures

def material(name, color, lit=True, blend="opaque", texture=None, double_sided=False):
    m = {"color": color, "lit": lit, "blend": blend}
    if double_sided:
        m["doubleSided"] = True
    if texture:
        m["texture"] = texture
    write_json("materials", name, m)


def write_png(name, width, height, pixels):
    """pixels: rows of (r, g, b, a) bytes, top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(CONTENT, "textures", name + ".png"), "wb") as f:
        f.write(png)


def decal_atlas(name, rim, core, rng, cracks=0, scatter=0):
    """A 2 x 2 atlas of 64-pixel bullet marks: a dark core, a rim, optional cracks or
    scattered specks, each tile drawn with its own seed."""
    tile, size = 64, 128
    px = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]
    for ty in range(2):
        for tx in range(2):
            r_core = rng.uniform(8.0, 11.0)
            r_rim = r_core + rng.uniform(8.0, 12.0)
            lines = [(rng.uniform(0, math.tau), rng.uniform(22, 31)) for _ in range(cracks)]
            specks = [(rng.uniform(-26, 26), rng.uniform(-26, 26), rng.uniform(1.5, 3.5)) for _ in range(scatter)]
            for y in range(tile):
                for x in range(tile):
                    dx, dy = x - tile / 2 + 0.5, y - tile / 2 + 0.5
                    d = math.hypot(dx, dy) + rng.uniform(-0.8, 0.8)
                    a, c = 0.0, rim
                    if d < r_core:
                        a, c = 1.0, core
                    elif d < r_rim:
                        a = 0.85 * (1.0 - (d - r_core) / (r_rim - r_core))
                    ang = math.atan2(dy, dx)
                    for la, ll in lines:
                        off = abs(math.sin(ang - la)) * d
                        if d < ll and off < 1.6 and math.cos(ang - la) > 0:
                            a = max(a, 0.8 * (1.0 - d / ll))
                    for sx, sy, sr in specks:
                        if math.hypot(dx - sx, dy - sy) < sr:
                            a, c = max(a, 0.75), rim
                    if a > 0.0:
                        px[ty * tile + y][tx * tile + x] = tuple(int(v * 255) for v in c) + (int(min(1.0, a) * 255),)
    write_png(name, size, size, px)


def soft_dot(name):
    size = 32
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            row.append((255, 255, 255, int(a * 255)))
        px.append(row)
    write_png(name, size, size, px)


# ------------------------------------------------------------------ objects

def obj(name, components=None, children=None, position=None, rotation=None, scale=None, layer=None, active=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def part(name, shape, mat, position, scale, rotation=None):
    return obj(name, position=position, scale=scale, rotation=rotation, layer=PLAYER_LAYER, components=[
        {"type": "MeshFilter", "mesh": shape},
        {"type": "MeshRenderer", "materials": [mat]}])


def barrel(name, x, length, radius, z0=0.0, y=0.0, mat="gun_steel"):
    # Cylinders stand along Y; turned 90 degrees about X they point forward.
    return part(name, "Cylinder", mat, [x, y, z0 + length / 2], [radius * 2, length / 2, radius * 2], [90, 0, 0])


def particles(name, color, material_name, lifetime, speed, size, count, cone, gravity, end_size=0.4, duration=0.3):
    return obj(name, components=[{
        "type": "ParticleSystem", "duration": duration, "loop": False, "playOnAwake": True,
        "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": color,
        "gravityModifier": gravity, "emissionRate": 0, "bursts": [{"time": 0, "count": count}],
        "coneAngle": cone, "maxParticles": max(16, count * 2), "endSizeFactor": end_size,
        "material": material_name}])


def muzzle_flash(scale):
    return obj("MuzzleFlash", position=[0, 0, 0.02], layer=PLAYER_LAYER, components=[
        {"type": "ParticleSystem", "duration": 0.06, "loop": False, "playOnAwake": False, "startLifetime": 0.07,
         "startSpeed": 1.2 * scale, "startSize": 0.09 * scale, "startColor": [1.0, 0.78, 0.35, 1.0],
         "gravityModifier": 0, "emissionRate": 0, "bursts": [{"time": 0, "count": 14}], "coneAngle": 22,
         "maxParticles": 32, "endSizeFactor": 1.5, "material": "muzzle_flash"}], children=[
        obj("FlashLight", components=[{"type": "Light", "lightType": 1, "color": [1.0, 0.72, 0.4],
                                         "intensity": 3.0, "range": 9.0}])])


def gun(name, model, muzzle_z, shell_pos, firearm, hand, sway, extra=None):
    """The weapon object (the firearm) and below it the model that the weapon sway and the
    gun animator sit on: Body (recoil, reload tilt) with Bolt and Magazine groups at its
    origin, as the FirstPersonGun clips expect."""
    at = WEAPONS_PATH + "/" + name
    body_at = at + "/Model/Body"
    comps = [dict({"type": "Firearms", "projectileOuter": body_at + "/Muzzle", "shellOuter": body_at + "/ShellOuter",
                   "muzzleFlash": body_at + "/Muzzle/MuzzleFlash", "hitMask": HIT_MASK}, **firearm)]
    fixed = [p for p in model if p["name"] not in ("Bolt", "Magazine")]
    groups = [p for p in model if p["name"] in ("Bolt", "Magazine")]
    body = obj("Body", layer=PLAYER_LAYER, children=fixed + groups + [
        obj("Muzzle", position=[0, 0.0, muzzle_z], children=[muzzle_flash(1.0 if "Rifle" in name else 1.4)]),
        obj("ShellOuter", position=shell_pos, rotation=[-30, 80, 0]),
    ])
    sway_comp = dict({"type": "FirstPersonWeaponSway", "pivotPosition": hand}, **sway)
    model_obj = obj("Model", layer=PLAYER_LAYER, components=[
        {"type": "Animator", "controller": "FirstPersonGun"}, sway_comp], children=[body])
    return obj(name, position=hand, active=False, layer=PLAYER_LAYER, components=comps,
               children=[model_obj] + (extra or []))


def group(name, parts):
    """A moving group (Bolt, Magazine) at the body's origin; its parts keep their places."""
    return obj(name, layer=PLAYER_LAYER, children=parts)


def shotgun_model():
    return [
        barrel("Barrel", 0, 0.62, 0.017, z0=0.08, y=0.025),
        barrel("Magazine", 0, 0.44, 0.015, z0=0.1, y=-0.012, mat="gun_dark"),
        part("Receiver", "Cube", "gun_dark", [0, 0.0, 0.02], [0.05, 0.07, 0.2]),
        part("Stock", "Cube", "gun_walnut", [0, -0.045, -0.2], [0.045, 0.09, 0.28], [8, 0, 0]),
        part("Trigger", "Cube", "gun_steel", [0, -0.05, 0.0], [0.008, 0.03, 0.02]),
        part("Bead", "Sphere", "gun_brass", [0, 0.045, 0.69], [0.008, 0.008, 0.008]),
        # The pump racks back on each shot; a shell goes in under the receiver on a reload.
        group("Bolt", [part("Pump", "Cube", "gun_walnut", [0, -0.015, 0.28], [0.055, 0.045, 0.16])]),
        group("Magazine", [part("LoadingShell", "Cylinder", "shell_red", [0, -0.045, 0.05], [0.022, 0.03, 0.022],
                                [90, 0, 0])]),
    ]


def rifle_model():
    return [
        barrel("Barrel", 0, 0.7, 0.011, z0=0.1, y=0.02),
        part("Receiver", "Cube", "gun_steel", [0, 0.012, 0.03], [0.04, 0.05, 0.22]),
        part("Stock", "Cube", "gun_walnut", [0, -0.02, -0.05], [0.05, 0.06, 0.62], [2, 0, 0]),
        part("Grip", "Cube", "gun_walnut", [0, -0.06, -0.2], [0.045, 0.08, 0.22], [10, 0, 0]),
        barrel("Scope", 0, 0.3, 0.02, z0=-0.08, y=0.07, mat="gun_dark"),
        part("ScopeMount", "Cube", "gun_dark", [0, 0.045, 0.07], [0.02, 0.03, 0.12]),
        group("Bolt", [part("BoltHandle", "Cube", "gun_steel", [0.035, 0.015, -0.02], [0.05, 0.012, 0.012]),
                       part("BoltKnob", "Sphere", "gun_steel", [0.06, 0.015, -0.02], [0.02, 0.02, 0.02])]),
        group("Magazine", [part("BoxMagazine", "Cube", "gun_dark", [0, -0.025, 0.05], [0.03, 0.05, 0.07])]),
    ]


def double_model():
    return [
        barrel("BarrelLeft", -0.014, 0.6, 0.015, z0=0.1, y=0.02),
        barrel("BarrelRight", 0.014, 0.6, 0.015, z0=0.1, y=0.02),
        part("Rib", "Cube", "gun_dark", [0, 0.037, 0.4], [0.012, 0.008, 0.6]),
        part("Action", "Cube", "gun_steel", [0, 0.005, 0.04], [0.06, 0.06, 0.14]),
        part("Forend", "Cube", "gun_walnut", [0, -0.012, 0.25], [0.05, 0.035, 0.2]),
        part("Stock", "Cube", "gun_walnut", [0, -0.04, -0.19], [0.045, 0.085, 0.32], [9, 0, 0]),
        part("Bead", "Sphere", "gun_brass", [0, 0.046, 0.69], [0.007, 0.007, 0.007]),
        group("Bolt", [part("Hammers", "Cube", "gun_steel", [0, 0.028, -0.02], [0.05, 0.016, 0.02])]),
        group("Magazine", [part("BreechShells", "Cube", "shell_red", [0, 0.02, 0.1], [0.05, 0.022, 0.02])]),
    ]


def pellet(name, speed, damage, lifetime, max_impacts):
    return obj(name, components=[{
        "type": "Projectile", "speed": speed, "damage": damage, "lifetime": lifetime,
        "gravityPower": 1.0, "maxImpacts": max_impacts, "decalObject": "BulletHit",
        "generic": {"name": "", "maxPenetration": 0.1, "outDispersion": 45, "ricochetChance": 0.2,
                    "ricochetAngle": 50, "ricochetDispersion": 60},
        "surfaces": [
            {"name": "metal", "maxPenetration": 0.0, "outDispersion": 0, "ricochetChance": 0.7,
             "ricochetAngle": 70, "ricochetDispersion": 40},
            {"name": "wood", "maxPenetration": 0.15 if damage < 100 else 0.6, "outDispersion": 40,
             "ricochetChance": 0.05, "ricochetAngle": 30, "ricochetDispersion": 60},
            {"name": "water", "maxPenetration": 0.0, "outDispersion": 0, "ricochetChance": 0.4,
             "ricochetAngle": 25, "ricochetDispersion": 30},
            {"name": "mud", "maxPenetration": 0.0, "outDispersion": 0, "ricochetChance": 0.0,
             "ricochetAngle": 0, "ricochetDispersion": 0},
        ]}])


def shell(name, color_mat, length, radius):
    return obj(name, components=[
        {"type": "MeshFilter", "mesh": "Cylinder"},
        {"type": "MeshRenderer", "materials": [color_mat]},
        {"type": "CapsuleCollider", "radius": radius, "height": length * 2},
        {"type": "Rigidbody", "mass": 0.02},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.5},
        {"type": "Shell", "lifetime": 5.0, "hitSFX": "shell_clink"},
    ], scale=[radius * 2, length / 2, radius * 2], layer=PLAYER_LAYER)


# ------------------------------------------------------------------ hit effect

SURFACES = [
    # name, decal atlas (or None), particle template, sound
    ("water", None, "HitSplash", "impact_water"),
    ("mud", "hole_mud", "HitMud", "impact_mud"),
    ("grass", "hole_mud", "HitGrass", "impact_soft"),
    ("sand", "hole_mud", "HitDust", "impact_soft"),
    ("wood", "hole_wood", "HitSplinters", "impact_wood"),
    ("reeds", None, "HitReeds", "impact_soft"),
    ("flesh", None, "HitFeathers", "impact_flesh"),
    ("feathers", None, "HitFeathers", "impact_flesh"),
    ("metal", "hole_metal", "HitSparks", "impact_metal"),
    ("concrete", "hole_concrete", "HitDust", "impact_concrete"),
]


def hit_templates():
    t = {
        "HitSplash": obj("HitSplash", children=[
            particles("Spray", [0.88, 0.94, 0.98, 0.95], "fx_water", 1.0, 5.5, 0.4, 40, 12, 1.3, 0.5),
            particles("Rings", [0.82, 0.9, 0.94, 0.65], "fx_water", 1.6, 0.8, 1.0, 8, 88, 0.0, 3.0),
        ]),
        "HitMud": particles("HitMud", [0.28, 0.2, 0.12, 1.0], "fx_chunk", 0.7, 3.2, 0.06, 18, 35, 1.8, 0.6),
        "HitGrass": particles("HitGrass", [0.35, 0.5, 0.2, 1.0], "fx_chunk", 0.9, 2.4, 0.05, 16, 40, 0.9, 0.7),
        "HitDust": particles("HitDust", [0.7, 0.66, 0.58, 0.8], "fx_soft", 0.9, 1.4, 0.2, 12, 45, 0.1, 2.0),
        "HitSplinters": particles("HitSplinters", [0.62, 0.45, 0.27, 1.0], "fx_chunk", 0.8, 3.6, 0.04, 20, 30,
                                  1.6, 0.8),
        "HitReeds": particles("HitReeds", [0.68, 0.62, 0.38, 1.0], "fx_chunk", 1.0, 2.0, 0.05, 14, 50, 0.6, 0.8),
        "HitFeathers": obj("HitFeathers", children=[
            particles("Feathers", [0.92, 0.9, 0.84, 1.0], "hunt_feather_puff", 1.6, 2.2, 0.09, 18, 80, 0.15, 0.9),
            particles("Puff", [0.85, 0.82, 0.78, 0.7], "fx_soft", 0.5, 1.0, 0.35, 6, 60, 0.0, 1.8),
        ]),
        "HitSparks": particles("HitSparks", [1.0, 0.8, 0.4, 1.0], "fx_spark", 0.35, 6.0, 0.03, 24, 40, 1.2, 0.2),
    }
    for name, data in t.items():
        write_json("templates", name, data)
    surfaces = []
    for name, decal, fx, sound in SURFACES:
        s = {"name": name, "hitParticle": fx, "hitSound": sound}
        if decal:
            s["hitTexture"] = decal
        surfaces.append(s)
    write_json("templates", "BulletHit", obj("BulletHit", scale=[0.12, 0.12, 0.12], components=[
        {"type": "MeshFilter", "mesh": "Quad"},
        {"type": "MeshRenderer", "materials": ["fx_decal"]},
        # The impact sound's source travels with the template, so a reused effect adds none.
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "HitEffect", "lifetime": 6.0, "framesX": 2, "framesY": 2,
         "generic": {"name": "", "hitTexture": "hole_concrete", "hitParticle": "HitDust", "hitSound": "impact_concrete"},
         "surfaces": surfaces}]))


# ------------------------------------------------------------------ sounds

def shot(rng, length, body, crack, tail):
    n = snd.frames(length)
    bang = snd.mul(snd.lowpass(snd.noise(n, rng), body), snd.env_exp(n, 0.002, tail))
    snap = snd.mul(snd.highpass(snd.noise(n, rng), crack), snd.env_exp(n, 0.001, 0.012))
    thump = snd.mul(snd.tone(n, 55.0), snd.env_exp(n, 0.002, 0.06))
    return snd.normalise(snd.mix(bang, snd.scale(snap, 0.6), snd.scale(thump, 0.7)), 0.95)


def click(rng, freq=2400.0, length=0.05, decay=0.008):
    n = snd.frames(length)
    return snd.normalise(snd.mul(snd.bandpass(snd.noise(n, rng), freq, 4.0), snd.env_exp(n, 0.0005, decay)), 0.7)


def sequence(parts, length):
    out = [0.0] * snd.frames(length)
    for at, x in parts:
        o = snd.frames(at)
        for i, s in enumerate(x):
            if o + i < len(out):
                out[o + i] += s
    return snd.normalise(out, 0.85)


def impact(rng, centre, q, length, decay, level=0.8):
    n = snd.frames(length)
    return snd.normalise(snd.mul(snd.bandpass(snd.noise(n, rng), centre, q), snd.env_exp(n, 0.001, decay)), level)


def sounds():
    rng = random.Random(1515)
    out = {
        "shotgun_fire": shot(rng, 0.9, 1800.0, 3000.0, 0.16),
        "rifle_fire": shot(rng, 1.1, 3200.0, 4500.0, 0.2),
        "double_fire": shot(rng, 0.8, 2200.0, 3500.0, 0.13),
        "gun_empty": click(rng, 3000.0),
        "shotgun_reload": sequence([(0.0, click(rng, 1400.0, 0.1, 0.03)), (0.25, click(rng, 900.0, 0.12, 0.04)),
                                    (0.55, click(rng, 1800.0, 0.08, 0.02))], 0.8),
        "rifle_reload": sequence([(0.0, click(rng, 2200.0, 0.08, 0.02)), (0.2, click(rng, 1300.0, 0.1, 0.03)),
                                  (0.6, click(rng, 1600.0, 0.1, 0.03)), (0.85, click(rng, 2600.0, 0.06, 0.015))], 1.0),
        "double_reload": sequence([(0.0, click(rng, 900.0, 0.12, 0.05)), (0.45, click(rng, 2000.0, 0.08, 0.02))], 0.7),
        "impact_water": impact(rng, 700.0, 0.8, 0.5, 0.12),
        "impact_mud": impact(rng, 260.0, 1.2, 0.25, 0.04),
        "impact_soft": impact(rng, 900.0, 0.7, 0.2, 0.03, 0.5),
        "impact_wood": impact(rng, 1300.0, 2.5, 0.25, 0.035),
        "impact_metal": snd.normalise(snd.mix(impact(rng, 3800.0, 12.0, 0.5, 0.12),
                                              snd.mul(snd.tone(snd.frames(0.5), 2150.0),
                                                      snd.env_exp(snd.frames(0.5), 0.001, 0.1))), 0.8),
        "impact_concrete": impact(rng, 2000.0, 1.5, 0.2, 0.025),
        "impact_flesh": impact(rng, 350.0, 1.0, 0.18, 0.03, 0.6),
    }
    out.update(side_arm_sounds(rng))
    for name, samples in out.items():
        snd.write_wav(os.path.join(CONTENT, "audio", name + ".wav"), samples)


# ------------------------------------------------------------------ the player's guns

# The weapon sway of each gun. The weapon object rests at the hand position (its pivot),
# the sway turns it about there; zoomPos brings its sights onto the line of sight (camera
# x = y = 0): the bead, or the scope's axis. The drop-out pose turns the muzzle down and
# away; running carries the gun across the chest; against a wall it is raised. The sway
# takes an offset off each frame while springing back toward the view, so the run and wall
# poses settle at about 2.7 times their offsets (25 degrees down, 35 across, 15 of roll
# running; 30 up against a wall).
HAND = [0.2, -0.2, 0.32]
COMMON_SWAY = {
    "dropoutRotation": [55, -25, 0], "runOffset": [-9, 13, 5.5], "outWallOffset": [11, 4, 0],
    "bounds": {"center": [0.19, -0.17, 0.62], "size": [0.1, 0.12, 0.62]},
}
SWAYS = {
    # The bead at (0, 0.045, 0.69) of the model on the line of sight.
    "Shotgun": dict(COMMON_SWAY, zoomPos=[0, -0.047, 0.33], zoomFOV=15, ironsightDispersion=0.6,
                    ironsightMoveSpeed=0.8, crosshairView=3),
    # The scope's axis (y 0.07) on the line of sight, its eyepiece close to the eye; a
    # 4-power view through the overlay, shown from 3 cm short of the zoom pose, where the
    # eyepiece comes to fill the view (it stayed black until the move ended, a quarter second).
    "Rifle": dict(COMMON_SWAY, zoomPos=[0, -0.07, 0.16], zoomFOV=41, ironsightDispersion=0.2,
                  ironsightMoveSpeed=0.6, crosshairView=1,
                  scopeOverlay=WEAPONS_PATH + "/Rifle/ScopeOverlay", scopeReach=0.03),
    # The bead on the rib between the barrels.
    "Double barrel": dict(COMMON_SWAY, zoomPos=[0, -0.048, 0.33], zoomFOV=12, ironsightDispersion=0.65,
                          ironsightMoveSpeed=0.8, crosshairView=3),
}


def ui_rect(amin, amax, size, pos, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def scope_overlay():
    """The rifle's view through the glass: a canvas matched to the screen height, so the
    720-unit square of the scope art fills the height on any aspect, and black bars fill
    what is left on either side. A canvas of the player's camera below the HUD's, so the
    health and the rounds stay on top of it."""
    black = "#000000FF"
    return obj("ScopeOverlay", active=False, components=[
        {"type": "Canvas", "renderMode": 1, "worldCamera": "@Player/Camera", "scaleMode": 1,
         "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": -1}], children=[
        obj("Glass", components=[ui_rect((0.5, 0.5), (0.5, 0.5), (720, 720), (0, 0)),
                                 {"type": "Image", "sprite": "scope_overlay", "color": "#FFFFFFFF",
                                  "raycastTarget": False}]),
        obj("Left", components=[ui_rect((0, 0), (0.5, 1), (-358, 0), (-179, 0)),
                                {"type": "Image", "color": black, "raycastTarget": False}]),
        obj("Right", components=[ui_rect((0.5, 0), (1, 1), (-358, 0), (179, 0)),
                                 {"type": "Image", "color": black, "raycastTarget": False}]),
    ])


def scope_art(name, size=512):
    """A duplex reticle: black outside the glass, a soft dark rim inside it, thin cross
    hairs at the centre and thick posts toward the edge, a small centre dot."""
    px = []
    c = size / 2 - 0.5
    radius = size * 0.49
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            a = 0.0
            if d >= radius:
                a = 1.0
            elif d > radius - size * 0.05:
                a = ((d - (radius - size * 0.05)) / (size * 0.05)) ** 2 * 0.9
            thin, thick = 0.9, size * 0.012
            post_from = size * 0.17
            ax, ay = abs(dx), abs(dy)
            if (ax <= thin and ay < post_from) or (ay <= thin and ax < post_from):
                a = max(a, 0.95)
            if (ax <= thick and ay >= post_from) or (ay <= thick and ax >= post_from):
                a = max(a, 1.0)
            if d <= 2.2:
                a = max(a, 1.0)
            row.append((0, 0, 0, int(round(min(1.0, a) * 255))))
        px.append(row)
    write_png(name, size, size, px)


def weapons_object():
    hand = HAND
    shotgun = gun("Shotgun", shotgun_model(), 0.72, [0.04, 0.03, 0.05], {
        "firingModes": [1], "rateOfFire": 70, "shotSFX": "shotgun_fire", "emptySFX": "gun_empty",
        "reloadSFX": "shotgun_reload", "maxAmmo": 5, "projectilesPerShot": 8, "dispersion": 15,
        "minCameraShake": 0.2, "maxCameraShake": 0.35, "shelloutForce": 30,
        "projectiles": [{"ammoType": "12 gauge", "currentAmmo": 5, "projectile": "ShotgunPellet",
                         "shell": "ShotgunShell"}]}, hand, SWAYS["Shotgun"])
    rifle = gun("Rifle", rifle_model(), 0.82, [0.035, 0.03, 0.0], {
        "firingModes": [1], "rateOfFire": 45, "shotSFX": "rifle_fire", "emptySFX": "gun_empty",
        "reloadSFX": "rifle_reload", "maxAmmo": 5, "projectilesPerShot": 1, "dispersion": 4,
        "minCameraShake": 0.25, "maxCameraShake": 0.4, "shelloutForce": 25,
        "projectiles": [{"ammoType": ".308", "currentAmmo": 5, "projectile": "RifleBullet", "shell": "RifleCase"}]},
        hand, SWAYS["Rifle"], extra=[scope_overlay()])
    double = gun("Double barrel", double_model(), 0.72, [0.0, 0.04, -0.02], {
        "firingModes": [1], "rateOfFire": 320, "shotSFX": "double_fire", "emptySFX": "gun_empty",
        "reloadSFX": "double_reload", "maxAmmo": 2, "projectilesPerShot": 10, "dispersion": 18,
        "minCameraShake": 0.25, "maxCameraShake": 0.4, "shelloutForce": 12,
        "projectiles": [{"ammoType": "12 gauge", "currentAmmo": 2, "projectile": "ShotgunPellet",
                         "shell": "ShotgunShell"}]}, hand, SWAYS["Double barrel"])
    slots = [{"available": True, "type": 1, "weapon": WEAPONS_PATH + "/" + g["name"]} for g in (shotgun, rifle, double)]
    side = side_arms(hand)
    slots += side_arm_slots()
    return obj("Weapons", components=[
        {"type": "WeaponsManager", "maxWeapons": 3, "weapons": slots},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.7},
    ], children=[shotgun, rifle, double] + side)


def patch_player():
    path = os.path.join(CONTENT, "templates", "Player.json")
    with open(path) as f:
        player = json.load(f)
    comps = [c for c in player["components"] if c["type"] not in ("Health", "PlayerCharacter", "AmmoBackpack")]
    comps.insert(1, {"type": "PlayerCharacter", "maxHealth": 100, "currentHealth": 100})
    comps.append({"type": "AmmoBackpack", "ammunition": [
        {"name": "12 gauge", "hudIcon": "ammo_shells", "currentAmmo": 25, "maxAmmo": 50},
        {"name": ".308", "hudIcon": "ammo_rifle", "currentAmmo": 15, "maxAmmo": 30}] + side_arm_ammo()})
    player["components"] = comps
    camera = next(c for c in player["children"] if c["name"] == "Camera")
    # The eye comes close to the stock and the scope's eyepiece when zoomed.
    for c in camera.get("components", []):
        if c["type"] == "Camera":
            c["nearClipPlane"] = 0.05
    others = [c for c in camera.get("children", []) if c["name"] != "Weapons"]
    camera["children"] = others + [weapons_object()]
    with open(path, "w") as f:
        json.dump(player, f, indent=2)
        f.write("\n")


def box(name, mat, position, scale, rotation=None, surface=None):
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [mat]},
             {"type": "BoxCollider"}]
    if surface:
        comps.append({"type": "CustomSurface", "m_SurfaceName": surface})
    return obj(name, position=position, scale=scale, rotation=rotation, components=comps)


def range_targets():
    """Targets for the guns in the kit's range "Scene": plates of wood, metal and mud on
    posts at 10, 25 and 50 m down the left lane, a metal wall turned to the line of fire
    to ricochet from, and a thin plank a rifle bullet passes through."""
    children = []
    surfaces = [("Wood", "range_crate"), ("Metal", "range_metal"), ("Mud", "range_mud")]
    for distance in (10, 25, 50):
        size = 0.6 if distance == 10 else 0.9 if distance == 25 else 1.4
        for i, (label, mat) in enumerate(surfaces):
            x = -2.6 - i * (size + 0.6)
            children.append(box("Post%s%d" % (label, distance), "range_crate", [x, 0.6, distance], [0.08, 1.2, 0.08]))
            children.append(box("Plate%s%d" % (label, distance), mat, [x, 1.2 + size / 2, distance],
                                [size, size, 0.06]))
    children.append(box("RicochetWall", "range_metal", [4.0, 1.25, 14.0], [0.15, 2.5, 5.0], rotation=[0, -25, 0]))
    children.append(box("Plank", "range_crate", [1.6, 1.2, 7.0], [1.2, 0.3, 0.04]))
    return obj("Targets", children=children)


def patch_range():
    range_scene.place_group(range_targets())


# ------------------------------------------------------------------ knife and grenade

# Both come into the hand from pickups (the range has them); the slots start empty, so the
# hunt's guns keep their places and nothing switches to them on its own.
def side_arms(hand):
    knife_at = WEAPONS_PATH + "/Knife"
    # The blade's profile is drawn along the file's +x, which the model loader mirrors to -x:
    # turned a quarter about y it points ahead, edge down.
    blade = [part("Blade", "knife_blade", "prop_knife_blade", [0, 0.0, 0.006], [1, 1, 1], [0, 90, 0]),
             part("Guard", "Cube", "gun_steel", [0, 0.0, 0.0], [0.012, 0.04, 0.012]),
             part("Grip", "Cylinder", "prop_knife_grip", [0, 0.0, -0.06], [0.026, 0.05, 0.026], [90, 0, 0])]
    # Empty Bolt and Magazine groups: the gun clips animate them.
    # Held with the tip raised and the flat of the blade turned toward the eye; the strike
    # still runs straight ahead from the tip marker, which is not turned with it.
    held = obj("Held", layer=PLAYER_LAYER, position=[-0.02, 0.07, 0.05],
               rotation=[-25, -15, -35], children=blade)
    knife_body = obj("Body", layer=PLAYER_LAYER, children=[held, obj("Tip", position=[0, 0, 0.0]),
                                                                  group("Bolt", []), group("Magazine", [])])
    knife_sway = dict(COMMON_SWAY, zoomPos=[0.05, -0.1, 0.3], zoomFOV=50, ironsightDispersion=1, crosshairView=0,
                      bounds={"center": [0.2, -0.2, 0.4], "size": [0.05, 0.06, 0.3]})
    knife = obj("Knife", position=hand, active=False, layer=PLAYER_LAYER, components=[
        {"type": "Melee", "projectileOuter": knife_at + "/Model/Body/Tip", "hitMask": HIT_MASK, "firingModes": [1],
         "rateOfFire": 110, "shotSFX": "knife_swing", "shotDelay": 0.12, "minCameraShake": 0.05,
         "maxCameraShake": 0.1, "damage": 45, "hitForce": 50, "swayRange": 1.3, "swayRadius": 0.25,
         "hitEffect": "BulletHit"}], children=[
        obj("Model", layer=PLAYER_LAYER, components=[
            {"type": "Animator", "controller": "FirstPersonGun"},
            dict({"type": "FirstPersonWeaponSway", "pivotPosition": hand}, **knife_sway)], children=[knife_body])])
    grenade_at = WEAPONS_PATH + "/Grenade"
    grenade_body = obj("Body", layer=PLAYER_LAYER, children=[
        part("Shell", "Sphere", "prop_grenade", [0, 0, 0.1], [0.07, 0.08, 0.07]),
        part("Lever", "Cube", "gun_steel", [0, 0.045, 0.1], [0.012, 0.02, 0.05]),
        obj("Muzzle", position=[0, 0.05, 0.2], children=[muzzle_flash(0.2)]), group("Bolt", []),
        group("Magazine", [])])
    grenade = obj("Grenade", position=hand, active=False, layer=PLAYER_LAYER, components=[
        {"type": "Firearms", "projectileOuter": grenade_at + "/Model/Body/Muzzle", "hitMask": HIT_MASK,
         "firingModes": [1], "rateOfFire": 50, "shotSFX": "knife_swing", "maxAmmo": 1, "autoReload": True,
         "dispersion": 0, "minCameraShake": 0.02, "maxCameraShake": 0.05,
         "projectiles": [{"ammoType": "grenade", "currentAmmo": 0, "projectile": "Grenade"}]}], children=[
        obj("Model", layer=PLAYER_LAYER, components=[
            {"type": "Animator", "controller": "FirstPersonGun"},
            dict({"type": "FirstPersonWeaponSway", "pivotPosition": hand},
                 **dict(COMMON_SWAY, zoomPos=[0.05, -0.1, 0.3], zoomFOV=50, crosshairView=0,
                        bounds={"center": [0.2, -0.2, 0.4], "size": [0.08, 0.08, 0.1]}))],
            children=[grenade_body])])
    return [knife, grenade]


def side_arm_slots():
    return [{"available": False, "type": 1, "weapon": WEAPONS_PATH + "/Knife"},
            {"available": False, "type": 2, "weapon": WEAPONS_PATH + "/Grenade"}]


def side_arm_ammo():
    # The icon is drawn by tools/range/make_props.py with the grenades' other art.
    return [{"name": "grenade", "hudIcon": "ammo_grenade", "currentAmmo": 0, "maxAmmo": 5}]


def side_arm_sounds(rng):
    n = snd.frames(0.25)
    swish = snd.mul(snd.bandpass(snd.noise(n, rng), 1800.0, 0.9), snd.env_exp(n, 0.06, 0.07))
    ring = snd.frames(0.18)
    clink = snd.mix(snd.mul(snd.tone(ring, 4200.0), snd.env_exp(ring, 0.0005, 0.03)),
                    snd.scale(snd.mul(snd.tone(ring, 6100.0), snd.env_exp(ring, 0.0005, 0.02)), 0.6),
                    snd.scale(impact(rng, 5000.0, 6.0, 0.18, 0.01), 0.5))
    return {"knife_swing": snd.normalise(swish, 0.6), "shell_clink": snd.normalise(clink, 0.5)}


def main():
    rng = random.Random(77)
    material("gun_steel", [0.32, 0.33, 0.36, 1])
    material("gun_dark", [0.12, 0.12, 0.13, 1])
    material("gun_walnut", [0.38, 0.22, 0.11, 1], texture="hunt_bark")
    material("gun_brass", [0.8, 0.62, 0.25, 1])
    material("shell_red", [0.7, 0.12, 0.1, 1])
    material("muzzle_flash", [1.0, 0.85, 0.5, 1], lit=False, blend="additive", texture="fx_dot")
    material("fx_spark", [1.0, 0.85, 0.5, 1], lit=False, blend="additive", texture="fx_dot")
    material("fx_soft", [1, 1, 1, 0.8], lit=False, blend="transparent", texture="fx_dot")
    material("fx_water", [0.85, 0.92, 1.0, 0.85], lit=False, blend="transparent", texture="fx_dot")
    material("fx_chunk", [1, 1, 1, 1], lit=True)
    # The quad faces -Z and the effect's forward is the surface normal, so the decal is
    # seen from its back.
    material("fx_decal", [1, 1, 1, 1], lit=False, blend="transparent", double_sided=True)
    soft_dot("fx_dot")
    scope_art("scope_overlay")
    decal_atlas("hole_wood", (0.35, 0.22, 0.1), (0.06, 0.04, 0.02), rng, cracks=3)
    decal_atlas("hole_metal", (0.7, 0.7, 0.72), (0.1, 0.1, 0.1), rng)
    decal_atlas("hole_concrete", (0.45, 0.44, 0.42), (0.08, 0.08, 0.08), rng, cracks=2, scatter=5)
    decal_atlas("hole_mud", (0.2, 0.14, 0.08), (0.06, 0.04, 0.02), rng, scatter=8)
    write_json("templates", "ShotgunPellet", pellet("ShotgunPellet", 90.0, 40.0, 0.9, 1))
    write_json("templates", "RifleBullet", pellet("RifleBullet", 320.0, 160.0, 2.0, 2))
    write_json("templates", "ShotgunShell", shell("ShotgunShell", "shell_red", 0.06, 0.011))
    write_json("templates", "RifleCase", shell("RifleCase", "gun_brass", 0.05, 0.005))
    hit_templates()
    sounds()
    patch_player()
    character.patch_player()
    patch_range()


if __name__ == "__main__":
    main()
