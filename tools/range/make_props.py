#!/usr/bin/env python3
"""Writes the range's props and their assets, and places them in the range scene
content/scenes/Scene.json (the "Props" group, in front of the player's start):

- breakable crates and bottles that leave debris (CrateDebris, BottleDebris), a crate that
  drops an ammunition box when it breaks, and an explosive barrel (BarrelExplosion);
- pickups of health, ammunition per gun, a firearm, the knife and a stack of grenades, each
  coming back after a while;
- a security camera on a post with a gun of its own, that watches and shoots the player
  within 10 m, can be shot to pieces and comes back;
- the thrown grenade (Grenade, GrenadeExplosion) and the camera's bullet (CamBullet);
- models (content/models), textures, materials and sounds for all of them.

Run after tools/range/make_range.py and tools/weapons/make_weapons.py (each rewrites the
scene; this one only replaces its own group): python3 tools/range/make_props.py
"""
import json
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import gen_sounds as snd  # noqa: E402
from make_range import obj, place_group, r3  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ALL_LAYERS = 0xFFFFFFFF
PICKUP_TAG = "KVN/Pickup"


def write_json(folder, name, data):
    with open(os.path.join(CONTENT, folder, name + ".json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def drawn(mesh, mat):
    return [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [mat]}]


def part(name, mesh, mat, position, scale, rotation=None):
    return obj(name, position, rotation, scale, drawn(mesh, mat))


# ------------------------------------------------------------------ textures and materials

def write_png(name, size, pixel):
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            c = pixel(x / size, y / size)
            a = c[3] if len(c) > 3 else 1.0
            row += bytes(max(0, min(255, int(v * 255))) for v in (c[0], c[1], c[2], a))
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(CONTENT, "textures", name + ".png"), "wb") as f:
        f.write(png)


def grain(rng, n=64):
    table = [rng.random() for _ in range(n * n)]
    return lambda u, v: table[(int(v * n) % n) * n + int(u * n) % n]


def textures():
    rng = random.Random(4711)
    g = grain(rng, 96)

    def planks(u, v):
        # Four boards with dark seams, grain along u, and a darker frame.
        board = int(v * 4)
        seam = min(v * 4 - board, 1 - (v * 4 - board)) < 0.04
        frame = u < 0.07 or u > 0.93
        streak = 0.5 + 0.5 * math.sin(u * 40 + board * 7 + g(u * 0.2, v) * 3)
        base = 0.55 + 0.12 * streak + 0.1 * g(u, v) - (0.12 if frame else 0) - 0.04 * board
        if seam:
            base *= 0.45
        return base * 1.0, base * 0.72, base * 0.42

    def medkit(u, v):
        cross = (abs(u - 0.5) < 0.1 and abs(v - 0.5) < 0.3) or (abs(v - 0.5) < 0.1 and abs(u - 0.5) < 0.3)
        edge = min(u, v, 1 - u, 1 - v) < 0.05
        if cross:
            return 0.85, 0.1, 0.1
        n = 0.9 - 0.05 * g(u, v)
        return (0.6, 0.6, 0.6) if edge else (n, n, n)

    def ammo(u, v):
        band = abs(v - 0.55) < 0.12
        stencil = band and int(u * 10) % 2 == 0 and abs(v - 0.55) < 0.06
        n = 0.05 * g(u, v)
        if stencil:
            return 0.9, 0.85, 0.6
        if band:
            return 0.2 + n, 0.2 + n, 0.15
        return 0.3 + n, 0.36 + n, 0.2 + n

    def barrel(u, v):
        hazard = abs(v - 0.3) < 0.07 and int((u + v) * 16) % 2 == 0
        rib = abs(v - 0.15) < 0.015 or abs(v - 0.85) < 0.015
        n = 0.08 * g(u, v)
        if hazard:
            return 0.95, 0.8, 0.1
        if rib:
            return 0.4, 0.08, 0.05
        return 0.7 + n, 0.12 + n * 0.5, 0.08

    def grenade(u, v):
        check = (int(u * 8) + int(v * 6)) % 2 == 0
        n = 0.06 * g(u, v)
        return (0.22 + n, 0.3 + n, 0.16) if check else (0.16 + n, 0.22 + n, 0.11)

    def camera(u, v):
        vent = 0.6 < v < 0.8 and int(u * 12) % 2 == 0
        n = 0.05 * g(u, v)
        return (0.25, 0.26, 0.28) if vent else (0.82 + n, 0.83 + n, 0.8 + n)

    def grenade_icon(u, v):
        # The backpack's icon for grenades: an olive egg with its fuse head and lever, outlined
        # like the HUD's other ammunition icons (v grows downward).
        x, y = (u - 0.5) * 2, (v - 0.5) * 2
        body = (x / 0.5) ** 2 + ((y - 0.2) / 0.62) ** 2
        fuse = abs(x) < 0.2 and -0.62 < y < -0.38
        lever = 0.12 < x < 0.3 and -0.6 < y < 0.05 - 0.6 * (x - 0.12)
        inside = body <= 1 or fuse or lever
        near = body <= 1.35 or (abs(x) < 0.28 and -0.7 < y < -0.3) or (0.04 < x < 0.38 and -0.68 < y < 0.12)
        if not inside:
            return (0.08, 0.08, 0.08, 0.85) if near else (0, 0, 0, 0)
        if fuse or lever:
            return 0.62, 0.63, 0.66
        shade = 0.1 * (1 - body) - 0.08 * (x > 0.15)
        grooves = int((y + 1) * 5) % 2 == 0 and body > 0.05
        return (0.3 + shade - 0.06 * grooves, 0.4 + shade - 0.06 * grooves, 0.2 + shade)

    write_png("ammo_grenade", 64, grenade_icon)

    for name, fn in (("prop_planks", planks), ("prop_medkit", medkit), ("prop_ammo", ammo),
                     ("prop_barrel", barrel), ("prop_grenade", grenade), ("prop_camera", camera)):
        write_png(name, 128, fn)

    def material(name, color, texture=None, blend="opaque", lit=True):
        m = {"color": color, "lit": lit, "blend": blend}
        if texture:
            m["texture"] = texture
        write_json("materials", name, m)

    material("prop_crate", [1, 1, 1, 1], "prop_planks")
    material("prop_glass_green", [0.25, 0.6, 0.3, 0.75], blend="transparent")
    material("prop_glass_brown", [0.5, 0.3, 0.12, 0.8], blend="transparent")
    material("prop_medkit", [1, 1, 1, 1], "prop_medkit")
    material("prop_ammo", [1, 1, 1, 1], "prop_ammo")
    material("prop_barrel", [1, 1, 1, 1], "prop_barrel")
    material("prop_grenade", [1, 1, 1, 1], "prop_grenade")
    material("prop_camera", [1, 1, 1, 1], "prop_camera")
    material("prop_lens", [0.05, 0.07, 0.12, 1])
    material("prop_post", [0.35, 0.36, 0.38, 1])
    material("prop_knife_blade", [0.78, 0.8, 0.84, 1])
    material("prop_knife_grip", [0.15, 0.1, 0.07, 1])
    material("prop_fire", [1.0, 0.6, 0.2, 1], "fx_dot", blend="additive", lit=False)
    material("prop_smoke", [0.3, 0.3, 0.3, 0.7], "fx_dot", blend="transparent", lit=False)


# ------------------------------------------------------------------ models

def write_obj(name, vertices, uvs, normals, faces):
    lines = ["# %s: made by tools/range/make_props.py" % name]
    lines += ["v %.5f %.5f %.5f" % v for v in vertices]
    lines += ["vt %.5f %.5f" % t for t in uvs]
    lines += ["vn %.5f %.5f %.5f" % n for n in normals]
    # The faces below are wound counter-clockwise seen from outside with x as drawn; the
    # loader mirrors x, which leaves that order facing inward, so it is written reversed.
    lines += ["f " + " ".join("%d/%d/%d" % (a + 1, b + 1, c + 1) for a, b, c in reversed(face)) for face in faces]
    with open(os.path.join(CONTENT, "models", name + ".obj"), "w") as f:
        f.write("\n".join(lines) + "\n")


def lathe(name, profile, segments=16):
    """A solid of revolution about y from (radius, height) points, bottom to top, closed."""
    vs, ts, ns, fs = [], [], [], []
    rings = len(profile)
    for i, (r, y) in enumerate(profile):
        # The slope of the profile gives the normal's tilt.
        r0, y0 = profile[max(0, i - 1)]
        r1, y1 = profile[min(rings - 1, i + 1)]
        dr, dy = r1 - r0, y1 - y0
        tilt = math.atan2(-dr, dy) if (dr or dy) else 0.0
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            vs.append((r * math.cos(a), y, r * math.sin(a)))
            ts.append((s / segments, i / (rings - 1)))
            ns.append((math.cos(tilt) * math.cos(a), math.sin(tilt), math.cos(tilt) * math.sin(a)))
    for i in range(rings - 1):
        for s in range(segments):
            a = i * (segments + 1) + s
            b, c, d = a + 1, a + segments + 1, a + segments + 2
            fs.append(((a, a, a), (c, c, c), (d, d, d)))
            fs.append(((a, a, a), (d, d, d), (b, b, b)))
    # Caps: a centre vertex at the bottom and the top, with texture coordinates of their own
    # taken from a small plain patch in the middle of the texture (the side's coordinates
    # would smear its bands across the lid).
    for ring, y, sign in ((0, profile[0][1], -1), (rings - 1, profile[-1][1], 1)):
        centre, hub = len(vs), len(ts)
        vs.append((0.0, y, 0.0))
        ts.append((0.5, 0.55))
        ns.append((0.0, float(sign), 0.0))
        rim = len(ts)
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            ts.append((0.5 + 0.08 * math.cos(a), 0.55 + 0.08 * math.sin(a)))
        for s in range(segments):
            a = ring * (segments + 1) + s
            if sign > 0:
                fs.append(((centre, hub, centre), (a + 1, rim + s + 1, centre), (a, rim + s, centre)))
            else:
                fs.append(((centre, hub, centre), (a, rim + s, centre), (a + 1, rim + s + 1, centre)))
    write_obj(name, vs, ts, ns, fs)


def prism(name, points, depth):
    """A flat piece: the polygon `points` (x, y) extruded by depth along z, both faces and sides."""
    vs, ts, ns, fs = [], [], [], []
    n = len(points)
    for z, nz in ((depth / 2, 1.0), (-depth / 2, -1.0)):
        start = len(vs)
        for x, y in points:
            vs.append((x, y, z))
            ts.append((x + 0.5, y + 0.5))
            ns.append((0.0, 0.0, nz))
        for i in range(1, n - 1):
            tri = (start, start + i, start + i + 1) if nz > 0 else (start, start + i + 1, start + i)
            fs.append(tuple((t, t, t) for t in tri))
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        length = math.hypot(ex, ey) or 1.0
        normal = (ey / length, -ex / length, 0.0)
        base = len(vs)
        for x, y, z in ((x0, y0, depth / 2), (x1, y1, depth / 2), (x1, y1, -depth / 2), (x0, y0, -depth / 2)):
            vs.append((x, y, z))
            ts.append((0.0 if x == x0 else 1.0, 0.0 if z > 0 else 1.0))
            ns.append(normal)
        fs.append(((base, base, base), (base + 3, base + 3, base + 3), (base + 2, base + 2, base + 2)))
        fs.append(((base, base, base), (base + 2, base + 2, base + 2), (base + 1, base + 1, base + 1)))
    write_obj(name, vs, ts, ns, fs)


def models():
    os.makedirs(os.path.join(CONTENT, "models"), exist_ok=True)
    # A wine bottle 0.3 m tall and a squat beer bottle, standing on their bases at y 0.
    lathe("prop_bottle", [(0.0, 0.0), (0.036, 0.0), (0.038, 0.01), (0.038, 0.19), (0.03, 0.22), (0.014, 0.25),
                          (0.012, 0.3), (0.014, 0.305), (0.0, 0.305)])
    lathe("prop_bottle_short", [(0.0, 0.0), (0.03, 0.0), (0.032, 0.01), (0.032, 0.13), (0.02, 0.17),
                                (0.011, 0.2), (0.011, 0.22), (0.0, 0.22)])
    # Glass shards: irregular thin triangles and quads about 5 cm across.
    prism("prop_shard_a", [(-0.03, -0.02), (0.035, -0.015), (0.0, 0.04)], 0.004)
    prism("prop_shard_b", [(-0.025, -0.03), (0.03, -0.02), (0.02, 0.025), (-0.02, 0.03)], 0.004)
    # A barrel of 0.3 m radius with rims, 0.9 m tall, centred.
    lathe("prop_barrel", [(0.0, -0.45), (0.28, -0.45), (0.3, -0.43), (0.3, -0.3), (0.31, -0.28), (0.3, -0.26),
                          (0.3, 0.26), (0.31, 0.28), (0.3, 0.3), (0.3, 0.43), (0.28, 0.45), (0.0, 0.45)], 20)
    # The knife's blade, seen from the side (y up, z forward), 0.2 m long.
    prism("knife_blade", [(0.0, -0.018), (0.15, -0.016), (0.2, 0.004), (0.16, 0.015), (0.0, 0.016)], 0.004)


# ------------------------------------------------------------------ sounds

def sounds():
    rng = random.Random(2024)

    def burst(length, centre, q, decay, level=0.8):
        n = snd.frames(length)
        return snd.normalise(snd.mul(snd.bandpass(snd.noise(n, rng), centre, q), snd.env_exp(n, 0.001, decay)), level)

    def seq(parts, length):
        out = [0.0] * snd.frames(length)
        for at, x in parts:
            o = snd.frames(at)
            for i, s in enumerate(x):
                if o + i < len(out):
                    out[o + i] += s
        return snd.normalise(out, 0.9)

    def ring(freq, length, decay):
        n = snd.frames(length)
        return snd.mul(snd.tone(n, freq), snd.env_exp(n, 0.0005, decay))

    crack = [(0.0, burst(0.3, 900.0, 1.5, 0.05)), (0.04, burst(0.25, 400.0, 1.0, 0.08))]
    crack += [(0.08 + 0.05 * i, burst(0.12, 1400.0 + 300 * i, 3.0, 0.02)) for i in range(4)]
    glass = [(0.0, snd.mix(burst(0.2, 5000.0, 2.0, 0.03), ring(3100.0, 0.3, 0.06)))]
    glass += [(0.05 + 0.045 * i, snd.mix(ring(2500.0 + 700 * (i % 3), 0.2, 0.04), burst(0.1, 6000.0, 4.0, 0.015)))
              for i in range(6)]
    n = snd.frames(1.6)
    boom = snd.mix(snd.mul(snd.lowpass(snd.noise(n, rng), 500.0), snd.env_exp(n, 0.003, 0.45)),
                   snd.scale(snd.mul(snd.tone(n, 42.0), snd.env_exp(n, 0.002, 0.3)), 0.8),
                   snd.scale(snd.mul(snd.highpass(snd.noise(n, rng), 2500.0), snd.env_exp(n, 0.001, 0.05)), 0.5))
    zap = snd.frames(0.5)
    out = {
        "crate_break": seq(crack, 0.6),
        "bottle_break": seq(glass, 0.5),
        "barrel_explode": snd.normalise(boom, 0.95),
        "pickup_health": seq([(0.0, ring(660.0, 0.2, 0.08)), (0.09, ring(990.0, 0.3, 0.1))], 0.45),
        "pickup_ammo": seq([(0.0, burst(0.08, 1800.0, 4.0, 0.015)), (0.07, burst(0.08, 1300.0, 4.0, 0.02)),
                            (0.14, burst(0.1, 2200.0, 5.0, 0.02))], 0.3),
        "pickup_weapon": seq([(0.0, burst(0.1, 1100.0, 3.0, 0.03)), (0.12, ring(1500.0, 0.2, 0.05))], 0.35),
        "cam_fire": snd.normalise(snd.mix(burst(0.25, 2600.0, 1.2, 0.04),
                                          snd.scale(ring(180.0, 0.25, 0.03), 0.6)), 0.8),
        "cam_explode": snd.normalise(snd.mix(snd.mul(snd.lowpass(snd.noise(zap, rng), 1500.0),
                                                     snd.env_exp(zap, 0.002, 0.15)),
                                             snd.scale(ring(2200.0, 0.5, 0.2), 0.4)), 0.9),
        "cam_servo": snd.normalise(snd.mul(snd.tone(snd.frames(0.3), 140.0, "square"),
                                           snd.env_exp(snd.frames(0.3), 0.02, 0.15)), 0.2),
    }
    for name, samples in out.items():
        snd.write_wav(os.path.join(CONTENT, "audio", name + ".wav"), samples)


# ------------------------------------------------------------------ templates

def piece(name, mesh, mat, position, scale, mass, rotation=None, box=None):
    return obj(name, position, rotation, scale, drawn(mesh, mat) + [
        {"type": "BoxCollider", "size": box or [1, 1, 1]}, {"type": "Rigidbody", "mass": mass}])


def debris_templates():
    rng = random.Random(99)
    # Six boards and two corner posts of a 0.6 m crate, lying where the crate stood.
    boards = []
    for i in range(6):
        side = i % 3
        y = -0.2 + 0.2 * (i // 3) + 0.05
        pos = [(-0.28, y, 0.0), (0.28, y, 0.0), (0.0, y, 0.28)][side]
        rot = [0, 90, 0] if side < 2 else [0, 0, 0]
        boards.append(piece("Board%d" % i, "Cube", "prop_crate", pos, [0.56, 0.12, 0.03], 0.6,
                            rotation=[rot[0] + rng.uniform(-8, 8), rot[1], rng.uniform(-8, 8)]))
    for i, x in enumerate((-0.25, 0.25)):
        boards.append(piece("Post%d" % i, "Cube", "prop_crate", [x, 0.0, -0.25], [0.05, 0.5, 0.05], 0.3))
    write_json("templates", "CrateDebris", obj("CrateDebris", components=[
        {"type": "Debris", "lifetime": 7.0, "radius": 4.0, "force": 2.0, "upwards": 5.0, "crashSound": "crate_break"}],
        children=boards))

    shards = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        shards.append(piece("Shard%d" % i, "prop_shard_a" if i % 2 else "prop_shard_b", "prop_glass_green",
                            [0.03 * math.cos(a), 0.04 + 0.02 * (i % 3), 0.03 * math.sin(a)], [1, 1, 1], 0.05,
                            rotation=[rng.uniform(0, 360), rng.uniform(0, 360), 0], box=[0.05, 0.05, 0.01]))
    write_json("templates", "BottleDebris", obj("BottleDebris", components=[
        {"type": "Debris", "lifetime": 5.0, "radius": 2.0, "force": 0.4, "upwards": 8.0, "crashSound": "bottle_break"}],
        children=shards))

    staves = [piece("Stave%d" % i, "Cube", "prop_barrel",
                    [0.28 * math.cos(2 * math.pi * i / 8), 0.0, 0.28 * math.sin(2 * math.pi * i / 8)],
                    [0.2, 0.85, 0.02], 2.0, rotation=[0, -360 * i / 8 + 90, rng.uniform(-10, 10)]) for i in range(8)]
    staves.append(piece("Lid", "Cylinder", "prop_barrel", [0, 0.45, 0], [0.55, 0.01, 0.55], 1.5))
    write_json("templates", "BarrelDebris", obj("BarrelDebris", components=[
        {"type": "Debris", "lifetime": 8.0, "radius": 3.0, "force": 12.0, "upwards": 4.0}], children=staves))


def blast(name, damage, radius, force, size, sound):
    fire = obj("Fire", components=[{
        "type": "ParticleSystem", "duration": 0.3, "loop": False, "playOnAwake": True, "startLifetime": 0.6,
        "startSpeed": 5.0 * size, "startSize": 1.2 * size, "startColor": [1.0, 0.7, 0.3, 1.0], "gravityModifier": -0.1,
        "emissionRate": 0, "bursts": [{"time": 0, "count": 40}], "coneAngle": 80, "maxParticles": 64,
        "endSizeFactor": 2.0, "material": "prop_fire"}])
    smoke = obj("Smoke", components=[{
        "type": "ParticleSystem", "duration": 0.5, "loop": False, "playOnAwake": True, "startLifetime": 2.2,
        "startSpeed": 1.6 * size, "startSize": 1.5 * size, "startColor": [0.35, 0.33, 0.3, 0.8],
        "gravityModifier": -0.05, "emissionRate": 0, "bursts": [{"time": 0.05, "count": 24}], "coneAngle": 60,
        "maxParticles": 32, "endSizeFactor": 3.0, "material": "prop_smoke"}])
    write_json("templates", name, obj(name, components=[
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0, "maxDistance": 80},
        {"type": "Explosion", "hitMask": ALL_LAYERS, "damage": damage, "radius": radius, "force": force,
         "upwardsModifier": 0.28, "explosionSounds": [sound]}], children=[fire, smoke]))


def projectiles():
    write_json("templates", "Grenade", obj("Grenade", scale=[0.09, 0.1, 0.09], components=drawn("Sphere", "prop_grenade") + [
        {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 0.4, "isKinematic": True},
        {"type": "Projectile", "projectileType": 2, "speed": 16.0, "lifetime": 2.5, "damage": 0,
         "explosionObject": "GrenadeExplosion", "impactAfterHit": True, "maxImpacts": 1}], layer=2))
    write_json("templates", "CamBullet", obj("CamBullet", components=[{
        "type": "Projectile", "speed": 150.0, "damage": 6.0, "lifetime": 1.5, "gravityPower": 0.2, "maxImpacts": 1,
        "decalObject": "BulletHit", "generic": {"name": "", "maxPenetration": 0.0, "outDispersion": 0,
                                                "ricochetChance": 0.0, "ricochetAngle": 0, "ricochetDispersion": 0}}]))


def pickup(name, kind, amount, model, position, ammo="", weapon="", sound="pickup_ammo", respawn=True,
           drop_chance=75, rotation=None):
    # A trigger the size of the item: the aim finds it, the player walks through it.
    comps = [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.12, 0], "size": [0.45, 0.3, 0.45]}]
    if respawn:
        comps.append({"type": "Respawner", "minRespawnTime": 12, "maxRespawnTime": 16, "spawnSFX": "pickup_weapon"})
    comps.append({"type": "Pickup", "dropChance": drop_chance, "pickupType": kind, "pickupDistance": 1.5,
                  "pickupSound": sound, "amount": amount, "ammoType": ammo, "weaponType": weapon})
    return obj(name, position, rotation, None, comps, model, tag=PICKUP_TAG)


def medkit_model():
    return [part("Case", "Cube", "prop_medkit", [0, 0.09, 0], [0.34, 0.18, 0.24]),
            part("Handle", "Cube", "prop_post", [0, 0.2, 0], [0.14, 0.03, 0.03])]


def ammo_model(tint="prop_ammo"):
    return [part("Box", "Cube", tint, [0, 0.08, 0], [0.3, 0.16, 0.18]),
            part("Lid", "Cube", "prop_post", [0, 0.165, 0], [0.31, 0.012, 0.19])]


def rifle_model():
    return [part("Stock", "Cube", "gun_walnut", [0, 0.04, -0.25], [0.05, 0.09, 0.35]),
            part("Receiver", "Cube", "gun_dark", [0, 0.05, 0.05], [0.05, 0.07, 0.25]),
            part("Scope", "Cylinder", "gun_dark", [0, 0.11, 0.05], [0.04, 0.14, 0.04], [90, 0, 0]),
            part("Barrel", "Cylinder", "gun_steel", [0, 0.05, 0.45], [0.025, 0.28, 0.025], [90, 0, 0])]


def knife_model():
    # Lying flat, blade ahead of the grip (the profile, drawn along the file's +x that the
    # loader mirrors to -x, turned to +z with its face up), a third larger than the knife in
    # hand so that it reads from standing height.
    knife = [part("Blade", "knife_blade", "prop_knife_blade", [0, 0.014, 0.018], [1, 1, 1], [90, 90, 0]),
             part("Guard", "Cube", "gun_steel", [0, 0.014, 0.012], [0.045, 0.014, 0.012]),
             part("Grip", "Cylinder", "prop_knife_grip", [0, 0.014, -0.043], [0.028, 0.055, 0.028], [90, 0, 0])]
    return [obj("Knife", [0, 0, 0], None, [1.3, 1.3, 1.3], children=knife)]


def grenade_model():
    # Each with its fuse head and the lever down its side, so the stack reads as grenades.
    parts = []
    for i, (x, z, yaw) in enumerate(((-0.06, 0, 20), (0.06, 0.02, 150), (0.0, 0.1, 260))):
        parts.append(obj("Grenade%d" % i, [x, 0.0, z], [0, yaw, 0], children=[
            part("Body", "Sphere", "prop_grenade", [0, 0.05, 0], [0.09, 0.1, 0.09]),
            part("Fuse", "Cylinder", "gun_steel", [0, 0.107, 0], [0.03, 0.014, 0.03]),
            part("Lever", "Cube", "gun_steel", [0.028, 0.09, 0], [0.012, 0.045, 0.016], [0, 0, -25]),
            part("Ring", "Cylinder", "gun_steel", [-0.022, 0.112, 0], [0.022, 0.003, 0.022], [0, 0, 70])]))
    return parts


def drop_templates():
    # What a broken supply crate leaves: a box of shotgun shells, every time (it is what the
    # crate is for; a drop that may not appear keeps the default chance of three in four).
    write_json("templates", "AmmoDrop", pickup("AmmoDrop", 3, 8, ammo_model(), None, ammo="12 gauge",
                                               respawn=False, drop_chance=100))


def breakable(name, model, collider, position, health, debris, mass=None, drops=None, respawn=(20, 25),
              surface=None, rotation=None):
    """The collider sits on the root beside the health, so a strike that meets it finds the
    damage handler on the collider's own object."""
    comps = [collider, {"type": "Health", "maxHealth": health, "currentHealth": health, "deathObjects": debris,
              "deathDrops": drops or [], "destroyBodyDelay": 0}]
    if respawn:
        comps.append({"type": "Respawner", "minRespawnTime": respawn[0], "maxRespawnTime": respawn[1],
                      "smoothScale": True})
    if surface:
        comps.append({"type": "CustomSurface", "m_SurfaceName": surface})
    if mass:
        comps.append({"type": "Rigidbody", "mass": mass})
    return obj(name, position, rotation, None, comps, model)


def crate(name, position, drops=None, rotation=None):
    model = [obj("Shape", scale=[0.6, 0.6, 0.6], components=drawn("Cube", "prop_crate"))]
    return breakable(name, model, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}, position, 30, ["CrateDebris"],
                     mass=4.0, drops=drops, surface="wood", rotation=rotation)


def bottle(name, position, short=False):
    mesh, mat = ("prop_bottle_short", "prop_glass_brown") if short else ("prop_bottle", "prop_glass_green")
    height = 0.22 if short else 0.3
    model = [obj("Shape", components=drawn(mesh, mat))]
    collider = {"type": "BoxCollider", "center": [0, height / 2, 0], "size": [0.075, height, 0.075]}
    return breakable(name, model, collider, position, 5, ["BottleDebris"], respawn=(10, 14))


def barrel(name, position):
    model = [obj("Shape", components=drawn("prop_barrel", "prop_barrel"))]
    return breakable(name, model, {"type": "CapsuleCollider", "radius": 0.3, "height": 0.9}, position, 20,
                     ["BarrelExplosion", "BarrelDebris"], respawn=(25, 30), surface="metal")


def security_camera(name, position, yaw, group="Props"):
    """A camera on a mount at the top of a post (the camera and the post, two objects); the body
    turns on the mount (its local pose is what the scan clip animates) and carries the gun. The
    body's collider comes first in the camera's hierarchy, so it is the part that turns."""
    at = group + "/" + name
    gun = obj("Gun", [0, -0.09, 0.18], components=[
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0, "maxDistance": 40},
        {"type": "Firearms", "projectileOuter": "@%s/Body/Gun/Muzzle" % at, "hitMask": ALL_LAYERS,
         "firingModes": [0], "rateOfFire": 150, "shotSFX": "cam_fire", "dispersion": 40, "maxAmmo": 1000,
         "projectiles": [{"ammoType": "", "currentAmmo": 1000, "projectile": "CamBullet"}]}], children=[
        part("Barrel", "Cylinder", "gun_dark", [0, 0, 0.08], [0.03, 0.09, 0.03], [90, 0, 0]),
        obj("Muzzle", [0, 0, 0.2])])
    body = obj("Body", [0, 0, 0], [32, 0, 0], components=[
        {"type": "BoxCollider", "center": [0, 0, 0.05], "size": [0.22, 0.2, 0.42]}], children=[
        part("Housing", "Cube", "prop_camera", [0, 0, 0.05], [0.22, 0.2, 0.42]),
        part("Hood", "Cube", "prop_camera", [0, 0.11, 0.1], [0.26, 0.02, 0.46]),
        part("Lens", "Cylinder", "prop_lens", [0, 0.02, 0.27], [0.11, 0.02, 0.11], [90, 0, 0]),
        part("Led", "Sphere", "fx_spark", [0.07, 0.06, 0.26], [0.02, 0.02, 0.02]),
        gun])
    sparks = obj("Sparks", [0, 0, 0], components=[{
        "type": "ParticleSystem", "duration": 0.4, "loop": False, "playOnAwake": False, "startLifetime": 0.8,
        "startSpeed": 3.5, "startSize": 0.1, "startColor": [1.0, 0.8, 0.4, 1.0], "gravityModifier": 1.0,
        "emissionRate": 0, "bursts": [{"time": 0, "count": 40}, {"time": 0.15, "count": 20}], "coneAngle": 90,
        "maxParticles": 80, "endSizeFactor": 0.3, "material": "fx_spark"}], children=[
        obj("Smoke", components=[{
            "type": "ParticleSystem", "duration": 3.0, "loop": False, "playOnAwake": False, "startLifetime": 2.0,
            "startSpeed": 0.6, "startSize": 0.3, "startColor": [0.2, 0.2, 0.2, 0.7], "gravityModifier": -0.05,
            "emissionRate": 12, "coneAngle": 20, "maxParticles": 48, "endSizeFactor": 3.0,
            "material": "prop_smoke"}])])
    mount = obj("Mount", [0, 0.16, 0], children=[
        part("Arm", "Cube", "prop_post", [0, 0, -0.12], [0.06, 0.06, 0.22]),
        part("Joint", "Sphere", "prop_post", [0, 0, 0], [0.09, 0.09, 0.09])])
    camera = obj(name, position, [0, yaw, 0], None, [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0},
        {"type": "Animation", "clip": "security_cam_scan", "playAutomatically": True},
        {"type": "Character", "maxHealth": 60, "currentHealth": 60, "destroyBodyDelay": 6,
         "OnDead": [{"target": "@" + at, "method": "ExplodeCam", "component": "SecureCam"}]},
        {"type": "Respawner", "minRespawnTime": 15, "maxRespawnTime": 20, "spawnSFX": "cam_servo"},
        {"type": "SecureCam"}], [body, mount, sparks])
    # The post is not the camera's: it stays standing while the wrecked camera is away.
    x, y, z = position
    post = obj(name + "Post", (x, y - 1.5, z), [0, yaw, 0], children=[
        obj("Pole", [0, 0, -0.22], None, [0.09, 1.5, 0.09], drawn("Cylinder", "prop_post") + [
            {"type": "BoxCollider", "size": [1, 2, 1]}, {"type": "CustomSurface", "m_SurfaceName": "metal"}]),
        part("Foot", "Cylinder", "prop_post", [0, -1.47, -0.22], [0.4, 0.03, 0.4])])
    return [camera, post]


def table(name, position):
    legs = [part("Leg%d" % i, "Cube", "range_crate", [x, 0.35, z], [0.06, 0.7, 0.06])
            for i, (x, z) in enumerate(((-0.55, -0.25), (0.55, -0.25), (-0.55, 0.25), (0.55, 0.25)))]
    top = obj("Top", [0, 0.72, 0], scale=[1.3, 0.04, 0.65], components=drawn("Cube", "prop_crate") + [
        {"type": "BoxCollider"}, {"type": "CustomSurface", "m_SurfaceName": "wood"}])
    return obj(name, position, children=[top] + legs)


def props_group():
    children = [
        # The pickup row on the left of the start, a step apart.
        pickup("HealthPack", 0, 25, medkit_model(), (-1.4, 0.02, 3.0), sound="pickup_health"),
        pickup("ShellsBox", 3, 20, ammo_model(), (-2.3, 0.02, 3.0), ammo="12 gauge"),
        pickup("RifleAmmo", 3, 10, ammo_model(), (-3.2, 0.02, 3.0), ammo=".308"),
        pickup("RiflePickup", 2, 5, rifle_model(), (-1.4, 0.02, 4.6), ammo=".308", weapon="Rifle",
               sound="pickup_weapon", rotation=(0, 70, 0)),
        pickup("KnifePickup", 1, 0, knife_model(), (-2.3, 0.02, 4.6), weapon="Knife", sound="pickup_weapon",
               rotation=(0, 40, 0)),
        pickup("GrenadeStack", 4, 3, grenade_model(), (-3.2, 0.02, 4.6), ammo="grenade", weapon="Grenade",
               sound="pickup_weapon"),
        # Crates and bottles to break on the right.
        crate("Crate1", (2.0, 0.3, 4.0)),
        crate("Crate2", (2.7, 0.3, 4.3), rotation=(0, 20, 0)),
        crate("Crate3", (2.35, 0.9, 4.15), rotation=(0, -10, 0)),
        crate("SupplyCrate", (3.4, 0.3, 3.2), drops=["AmmoDrop"]),
        table("Table", (2.6, 0.0, 6.5)),
        bottle("Bottle1", (2.15, 0.74, 6.5)),
        bottle("Bottle2", (2.45, 0.74, 6.55), short=True),
        bottle("Bottle3", (2.75, 0.74, 6.45)),
        bottle("Bottle4", (3.05, 0.74, 6.6), short=True),
        barrel("ExplosiveBarrel", (6.0, 0.47, 5.5)),
        # Past the water on the left, more than its 10 m from the pickups, the crates and the
        # course: the player walks up to it rather than being shot while taking the pickups.
    ] + security_camera("SecurityCam", (-13.5, 2.9, 8.0), 115.0)
    return obj("Props", children=children)


def patch_range():
    place_group(props_group())


def main():
    textures()
    models()
    sounds()
    debris_templates()
    blast("BarrelExplosion", 90.0, 6.0, 300.0, 1.0, "barrel_explode")
    blast("GrenadeExplosion", 70.0, 5.0, 200.0, 0.8, "barrel_explode")
    projectiles()
    drop_templates()
    patch_range()


if __name__ == "__main__":
    main()
