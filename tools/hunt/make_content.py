#!/usr/bin/env python3
"""Builds the hunting game's content: marsh textures, the marsh terrain, materials, the
duck, effect, HUD, player and ad templates, and the scenes "splash", "MainManue" and
"fenlow". Deterministic (fixed seed), so rerunning it gives the same files.

Usage: tools/hunt/make_content.py [CONTENT_DIR]   (default: content/ beside tools/)
"""
import json
import math
import os
import random
import struct
import sys
import zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
rng = random.Random(20261223)


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# ---------------------------------------------------------------- textures (PNG)

def write_png(rel, w, h, pixel, alpha=False):
    rows = b""
    for y in range(h):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def value_noise(seed, size, cells):
    r = random.Random(seed)
    grid = [[r.random() for _ in range(cells)] for _ in range(cells)]
    def at(x, y):
        fx, fy = x / size * cells, y / size * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
        b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
        return a + (b - a) * ty
    return at


def clamp8(v):
    return max(0, min(255, int(v)))


def textured(rel, base, spread, seed, grain=0.35):
    n1, n2 = value_noise(seed, 64, 8), value_noise(seed + 1, 64, 32)
    r = random.Random(seed + 2)
    def px(x, y):
        k = 0.65 * n1(x, y) + 0.35 * n2(x, y) + grain * (r.random() - 0.5)
        return tuple(clamp8(c + spread * (k - 0.5) * 2) for c in base)
    write_png(rel, 64, 64, px)


def make_textures():
    textured("textures/hunt_grass.png", (86, 118, 52), 34, 11)
    textured("textures/hunt_mud.png", (92, 74, 50), 26, 21)
    textured("textures/hunt_sand.png", (170, 152, 112), 22, 31)
    # Bark: vertical streaks.
    n = value_noise(41, 64, 16)
    write_png("textures/hunt_bark.png", 64, 64,
              lambda x, y: tuple(clamp8(c + 40 * (n(x * 4 % 64, y // 4) - 0.5)) for c in (88, 66, 44)))
    # Feathers: soft rows of scallops.
    def feather(x, y):
        k = 0.5 + 0.5 * math.sin((x % 16) / 16 * math.pi) * math.cos((y % 8) / 8 * math.pi * 0.5)
        return tuple(clamp8(c * (0.75 + 0.35 * k)) for c in (200, 200, 200))
    write_png("textures/hunt_feather.png", 64, 64, feather)
    # A soft round sun for the menu backdrop (white, tinted by the image colour).
    def sun(x, y):
        d = math.hypot(x - 31.5, y - 31.5) / 32.0
        return (255, 255, 255, clamp8(255 * (1.0 - smoothstep(0.82, 1.0, d))))
    write_png("textures/hunt_sun.png", 64, 64, sun, alpha=True)
    # Leaves for the tree crowns.
    textured("textures/hunt_leaves.png", (58, 96, 44), 40, 51, 0.6)


# ---------------------------------------------------------------- terrain

SIZE = (200.0, 20.0, 200.0)
CORNER = (-100.0, 0.0, -100.0)
RES = 65
WATER_LEVEL = 1.2
WATERS = [  # centre x, centre z, radius across (x), radius along (z): each area's own water
    (0.0, 12.0, 26.0, 22.0),    # Home Lake: a broad open lake
    (-58.0, 46.0, 24.0, 9.0),   # Reed Marsh: a long narrow channel across the view
    (58.0, 46.0, 13.0, 13.0),   # Willow Pond: a small round pond
]
hill = value_noise(61, 200, 6)


def smoothstep(a, b, x):
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def height(x, z):
    h = 2.3 + 1.2 * (hill(x + 100, z + 100) - 0.5)
    edge = max(abs(x), abs(z))
    h += 9.0 * smoothstep(62.0, 98.0, edge) ** 1.5
    for cx, cz, rx, rz in WATERS:
        # Distance in units of the radii: 1 on the shore line.
        d = math.hypot((x - cx) / rx, (z - cz) / rz)
        h = min(h, 0.15 + (h - 0.15) * smoothstep(0.55, 1.25, d))
    return h


def make_terrain():
    heights = []
    for j in range(RES):
        z = CORNER[2] + SIZE[2] * j / (RES - 1)
        for i in range(RES):
            x = CORNER[0] + SIZE[0] * i / (RES - 1)
            heights.append(round(height(x, z) / SIZE[1], 5))
    ares = 48
    alpha = []
    for j in range(ares):
        z = CORNER[2] + SIZE[2] * (j + 0.5) / ares
        for i in range(ares):
            x = CORNER[0] + SIZE[0] * (i + 0.5) / ares
            h = height(x, z)
            mud = 1.0 - smoothstep(0.9, 1.7, h)
            sand = smoothstep(1.1, 1.6, h) * (1.0 - smoothstep(1.7, 2.1, h))
            grass = max(0.0, 1.0 - mud - sand)
            s = grass + mud + sand
            alpha += [round(grass / s, 3), round(mud / s, 3), round(sand / s, 3)]
    write_json("terrains/fenlow_marsh.json", {
        "size": list(SIZE),
        "heightmapResolution": RES,
        "heights": heights,
        "alphamapResolution": ares,
        "layers": [
            {"name": "grass", "texture": "hunt_grass", "color": [1, 1, 1], "tileSize": 6},
            {"name": "mud", "texture": "hunt_mud", "color": [1, 1, 1], "tileSize": 4},
            {"name": "sand", "texture": "hunt_sand", "color": [1, 1, 1], "tileSize": 5},
        ],
        "alphamaps": alpha,
    })


# ---------------------------------------------------------------- materials

MATERIALS = {
    "hunt_mallard_body": {"color": [0.55, 0.45, 0.36, 1], "texture": "hunt_feather"},
    "hunt_mallard_head": {"color": [0.10, 0.42, 0.20, 1]},
    "hunt_mallard_wing": {"color": [0.42, 0.40, 0.38, 1], "texture": "hunt_feather"},
    "hunt_teal_body": {"color": [0.86, 0.84, 0.78, 1], "texture": "hunt_feather"},
    "hunt_teal_head": {"color": [0.45, 0.22, 0.12, 1]},
    "hunt_teal_wing": {"color": [0.20, 0.45, 0.50, 1], "texture": "hunt_feather"},
    "hunt_goose_body": {"color": [0.48, 0.44, 0.40, 1], "texture": "hunt_feather"},
    "hunt_goose_head": {"color": [0.08, 0.08, 0.08, 1]},
    "hunt_goose_wing": {"color": [0.32, 0.30, 0.28, 1], "texture": "hunt_feather"},
    "hunt_beak": {"color": [0.95, 0.62, 0.12, 1]},
    "hunt_eye": {"color": [0.02, 0.02, 0.02, 1], "lit": False},
    "hunt_feather_puff": {"color": [0.95, 0.92, 0.85, 0.9], "blend": "transparent", "lit": False},
    "hunt_reed": {"color": [0.50, 0.56, 0.28, 1]},
    "hunt_reed_head": {"color": [0.36, 0.24, 0.14, 1]},
    "hunt_bark": {"color": [1, 1, 1, 1], "texture": "hunt_bark"},
    "hunt_leaves": {"color": [1, 1, 1, 1], "texture": "hunt_leaves"},
    "hunt_willow": {"color": [0.62, 0.80, 0.50, 1], "texture": "hunt_leaves"},
    "hunt_stone": {"color": [0.55, 0.55, 0.52, 1]},
    "hunt_wood": {"color": [0.45, 0.32, 0.20, 1], "texture": "hunt_bark"},
}


def make_materials():
    for name, m in MATERIALS.items():
        write_json("materials/%s.json" % name, m)


# ---------------------------------------------------------------- scene helpers

def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, **extra):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    for k, v in extra.items():
        o[k] = v
    if position is not None:
        o["position"] = [round(c, 3) for c in position]
    if rotation is not None:
        o["rotation"] = [round(c, 3) for c in rotation]
    if scale is not None:
        o["scale"] = [round(c, 3) for c in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(name, mesh, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, children=None):
    return obj(name, position, rotation, scale,
               [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}],
               children)


def call(target, method, arg=None, component=None):
    l = {"target": target, "method": method}
    if component:
        l["component"] = component
    if arg is not None:
        l["arg"] = arg
    return l


# ---------------------------------------------------------------- ducks and effect

DUCK_LAYER = 8


# Ducks are drawn this much larger than life, so one reads at 25 m on a 6-inch phone.
PHONE_SCALE = 1.5


def duck_model(kind, size, neck=0.0):
    body, head, wing = "hunt_%s_body" % kind, "hunt_%s_head" % kind, "hunt_%s_wing" % kind
    s = size * PHONE_SCALE
    extra = []
    if neck > 0:
        # A goose's long dark neck up to the raised head.
        extra.append(shape("Neck", "Cylinder", head, (0, (0.2 + neck * 0.5) * s, 0.42 * s), (0.13 * s, neck * 0.5 * s, 0.13 * s),
                           (-15, 0, 0)))
    model = obj("Body", (0, 0, 0), children=extra + [
        shape("Torso", "Sphere", body, (0, 0, 0), (0.55 * s, 0.45 * s, 0.95 * s)),
        shape("Tail", "Cone", body, (0, 0.05 * s, -0.5 * s), (0.3 * s, 0.3 * s, 0.25 * s), (-100, 0, 0)),
        obj("Head", (0, (0.3 + neck) * s, (0.45 + neck * 0.15) * s), children=[
            shape("Skull", "Sphere", head, (0, 0, 0), (0.3 * s, 0.3 * s, 0.32 * s)),
            shape("Beak", "Cube", "hunt_beak", (0, -0.03 * s, 0.2 * s), (0.12 * s, 0.05 * s, 0.16 * s)),
            shape("EyeL", "Sphere", "hunt_eye", (-0.12 * s, 0.05 * s, 0.08 * s), (0.05 * s, 0.05 * s, 0.05 * s)),
            shape("EyeR", "Sphere", "hunt_eye", (0.12 * s, 0.05 * s, 0.08 * s), (0.05 * s, 0.05 * s, 0.05 * s)),
        ]),
        # Wings hinge at the body's sides and reach outward (left along -X, right along +X).
        obj("WingL", (-0.22 * s, 0.1 * s, 0), children=[
            shape("Feathers", "Cube", wing, (-0.35 * s, 0, 0), (0.7 * s, 0.05 * s, 0.45 * s))]),
        obj("WingR", (0.22 * s, 0.1 * s, 0), children=[
            shape("Feathers", "Cube", wing, (0.35 * s, 0, 0), (0.7 * s, 0.05 * s, 0.45 * s))]),
        shape("FootL", "Cube", "hunt_beak", (-0.12 * s, -0.3 * s, 0), (0.1 * s, 0.04 * s, 0.16 * s)),
        shape("FootR", "Cube", "hunt_beak", (0.12 * s, -0.3 * s, 0), (0.1 * s, 0.04 * s, 0.16 * s)),
    ])
    return model


CARCASS_LAYER = 2  # shots pass through it


def carcass_name(kind):
    return kind.capitalize() + "Carcass"


def carcass_template(kind, size, neck=0.0):
    # The duck's body, falling: what a kill leaves for a few seconds.
    return obj(carcass_name(kind), layer=CARCASS_LAYER, components=[
        {"type": "SphereCollider", "radius": 0.35 * size * PHONE_SCALE},
        {"type": "Rigidbody", "mass": 1.2, "drag": 0.4, "angularDrag": 0.6},
        {"type": "DuckCarcass", "lifetime": 4.0}], children=[duck_model(kind, size, neck)])


def duck_template(name, kind, speed, health, size, neck=0.0):
    model = duck_model(kind, size, neck)
    s = size * PHONE_SCALE
    return obj(name, layer=DUCK_LAYER, tag="Duck", components=[
        {"type": "MoveOnPointScript", "speed": speed, "reachDistance": 1.0, "rotationSpeed": 4.0,
         "particals": "DuckHitEffect", "duckDeat": "duck_hit"},
        {"type": "Animator", "controller": "Duck"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 3, "maxDistance": 120},
        {"type": "SphereCollider", "radius": 0.55 * s},
        {"type": "CustomSurface", "m_SurfaceName": "flesh"},
        {"type": "Health", "maxHealth": health, "currentHealth": health, "destroyBodyDelay": 2.0,
         "deathObjects": [carcass_name(kind)],
         "OnDamage": [call("@" + name, "OnDuckGotHit", component="MoveOnPointScript")],
         "OnDead": [call("@" + name, "OnDuckDeath", component="MoveOnPointScript")]},
    ], children=[model])


def decoy_template():
    # A wooden decoy afloat before the blind: a shot splinters it and it bobs back a little
    # later, so a hunter can try the gun between flights without it counting as a duck.
    model = obj("Body", children=[
        shape("Hull", "Sphere", "hunt_wood", (0, 0, 0), (0.5, 0.3, 0.9)),
        shape("Head", "Sphere", "hunt_wood", (0, 0.28, 0.34), (0.26, 0.26, 0.28), children=[
            shape("Bill", "Cube", "hunt_beak", (0, -0.1, 0.6), (0.4, 0.18, 0.5))]),
    ])
    return obj("Decoy", components=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Health", "maxHealth": 50, "currentHealth": 50, "destroyBodyDelay": 0.2, "deathObjects": ["DecoySplinters"]},
        {"type": "Respawner", "spawnMode": 0, "minRespawnTime": 6.0, "maxRespawnTime": 10.0, "smoothScale": True,
         "scaleSpeed": 2.5, "spawnSFX": "duck_quack"},
    ], children=[model])


def make_templates():
    write_json("templates/Decoy.json", decoy_template())
    write_json("templates/DecoySplinters.json", obj("DecoySplinters", components=[
        {"type": "ParticleSystem", "duration": 0.5, "loop": False, "playOnAwake": True, "startLifetime": 0.8,
         "startSpeed": 4.0, "startSize": 0.12, "startColor": [0.55, 0.40, 0.25, 1], "gravityModifier": 0.8,
         "emissionRate": 0, "bursts": [{"time": 0, "count": 20}], "coneAngle": 120, "maxParticles": 32,
         "endSizeFactor": 0.6},
        # Past the burst's last particle, so the splinters do not pile up decoy after decoy.
        {"type": "ReleaseAfter", "lifetime": 1.5}]))
    write_json("templates/DuckFlying.json", duck_template("DuckFlying", "mallard", 7.0, 100, 1.0))
    write_json("templates/DuckSwimming.json", duck_template("DuckSwimming", "teal", 5.0, 100, 0.85))
    write_json("templates/DuckWalking.json", duck_template("DuckWalking", "goose", 4.5, 150, 1.15, 0.35))
    # The other areas' own kinds: fast teal over the marsh, geese and swimming mallards at the pond.
    write_json("templates/TealFlying.json", duck_template("TealFlying", "teal", 8.5, 100, 0.85))
    write_json("templates/GooseFlying.json", duck_template("GooseFlying", "goose", 6.0, 150, 1.15, 0.35))
    write_json("templates/MallardSwimming.json", duck_template("MallardSwimming", "mallard", 4.5, 100, 1.0))
    for kind, size, neck in (("mallard", 1.0, 0.0), ("teal", 0.85, 0.0), ("goose", 1.15, 0.35)):
        write_json("templates/%s.json" % carcass_name(kind), carcass_template(kind, size, neck))
    write_json("templates/DuckHitEffect.json", obj("DuckHitEffect", components=[
        {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": True, "startLifetime": 0.9,
         "startSpeed": 3.5, "startSize": 0.18, "startColor": [0.96, 0.93, 0.86, 1], "gravityModifier": 0.35,
         "emissionRate": 0, "bursts": [{"time": 0, "count": 28}], "coneAngle": 180, "maxParticles": 64,
         "endSizeFactor": 0.4, "material": "hunt_feather_puff"}]))
    write_json("templates/HuntAds.json", obj("Ads", components=[
        {"type": "GoogleAdMobController", "admobTestBool": True, "useBanners": False,
         "bannerID": "ca-app-pub-3940256099942544/6300978111", "bigBannerID": "ca-app-pub-3940256099942544/6300978111",
         "bannerPosition": 0, "bigBannerPosition": 6, "interstitialID": "ca-app-pub-3940256099942544/1033173712",
         "rewardedVideoID": "ca-app-pub-3940256099942544/5224354917"},
        {"type": "LudraAdController", "_androidGameId": "5550001", "_iOSGameId": "5550002"},
        {"type": "AdsManager", "LoadingBeforeInterstitial": False, "loadingTime": 2.0}]))
    write_json("templates/HuntMusic.json", obj("Music", components=[
        {"type": "Instance"},
        {"type": "AudioSource", "clip": "marsh_ambient", "loop": True, "playOnAwake": True, "volume": 0.35}]))
    write_json("templates/HuntHUD.json", hud_template())
    write_json("templates/PauseMenu.json", pause_menu_template())
    patch_player_menu()


def patch_player_menu():
    """The player's input manager makes the kit's pause menu in every scene it is in."""
    path = os.path.join(ROOT, "templates", "Player.json")
    if not os.path.exists(path):
        return
    with open(path) as f:
        player = json.load(f)
    manager = next(c for c in player["components"] if c["type"] == "KVNInputManager")
    manager.setdefault("m_UITemplates", {})["menuElements"] = "PauseMenu"
    write_json("templates/Player.json", player)


# ---------------------------------------------------------------- UI helpers

def rect(size=(100, 100), pos=(0, 0), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def fill():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def label(name, text, size=(300, 60), pos=(0, 0), font=28, color="#FFFFFF", align=4, amin=(0.5, 0.5), amax=(0.5, 0.5)):
    return obj(name, components=[rect(size, pos, amin, amax),
                                 {"type": "Text", "text": text, "fontSize": font, "color": color, "alignment": align}])


def button(name, text, size, pos, color, listeners, font=26, children=None, amin=(0.5, 0.5), amax=(0.5, 0.5)):
    kids = [obj("Label", components=[fill(), {"type": "Text", "text": text, "fontSize": font, "color": "#FFFFFF",
                                                "alignment": 4}])] if text else []
    return obj(name, components=[rect(size, pos, amin, amax), {"type": "Image", "color": color},
                                 {"type": "Button", "onClick": listeners}], children=kids + (children or []))


def training_range_button():
    # Beside Play, the pair as wide as the buttons below: the kit's range scene, to try the
    # movement and the props without a hunt.
    b = button("Range", "Range", (100, 72), (110, 90), "#BC6C25",
               [call("@Canvas/mainManue/Range", "Load", component="SceneSwitch")], 28)
    b["components"].append({"type": "SceneSwitch", "sceneName": "Scene"})
    return b


def panel(name, size, color, children, active=False, pos=(0, 0), title=None, switch=True):
    comps = [rect(size, pos), {"type": "Image", "color": color}]
    if switch:
        comps.append({"type": "ActiveSwitch"})
    kids = []
    if title:
        kids.append(label("Title", title, (size[0] - 40, 70), (0, -20), 40, "#F2E8CF", 4, (0.5, 1), (0.5, 1)))
        kids[-1]["components"][0]["pivot"] = [0.5, 1]
    return obj(name, active=active, components=comps, children=kids + children)


def modal(panel_obj, dim):
    """A panel shown over others: the panel becomes a full-screen backdrop of colour dim that
    takes every press, its box (same size and colour, made opaque) is its first child, and
    its children keep their places on the box."""
    rt, img = panel_obj["components"][0], panel_obj["components"][1]
    (w, h), (px, py) = rt["sizeDelta"], rt["anchoredPosition"]
    for child in panel_obj.get("children", []):
        r = child["components"][0]
        assert r["anchorMin"] == r["anchorMax"], child["name"]
        ax, ay = r["anchorMin"]
        x, y = r["anchoredPosition"]
        r["anchoredPosition"] = [x + (ax - 0.5) * w + px, y + (ay - 0.5) * h + py]
        r["anchorMin"], r["anchorMax"] = [0.5, 0.5], [0.5, 0.5]
    box = obj("Box", components=[rect((w, h), (px, py)), {"type": "Image", "color": img["color"][:7] + "FF"}])
    panel_obj["children"] = [box] + panel_obj.get("children", [])
    panel_obj["components"][0] = fill()
    img["color"] = dim
    return panel_obj


MENU_DIM, HUD_DIM = "#000000A6", "#00000066"


GREEN, DARK, BROWN, RED, BLUE, GOLD = "#6A994E", "#22333B", "#7F5539", "#BC4749", "#3D5A80", "#E9C46A"


# ---------------------------------------------------------------- HUD

def hud_template():
    g = "@HUD"
    def ui(method):
        return call(g, method, component="gameplayUiManager")
    def exits(with_next):
        b = [button("Home", "Home", (190, 64), (-210 if with_next else -110, -120), BROWN, [ui("Home_Function")]),
             button("Replay", "Replay", (190, 64), (0 if with_next else 110, -120), BLUE, [ui("Replay_fun")])]
        if with_next:
            b.append(button("Next", "Next", (190, 64), (210, -120), GREEN, [ui("Selection_Next_panel_open")]))
        return b
    top = obj("TopBar", components=[rect((0, 80), (0, 0), (0, 1), (1, 1), (0.5, 1)), {"type": "Image", "color": "#00000055",
                                                                                       "raycastTarget": False}],
              children=[
                  label("DuckIcon", "Ducks", (120, 60), (70, -40), 24, GOLD, 3, (0, 1), (0, 1)),
                  label("Kills", "0 / 0", (160, 60), (190, -40), 34, "#FFFFFF", 3, (0, 1), (0, 1)),
                  label("Timer", "01:30", (200, 60), (0, -40), 40, "#FFFFFF", 4, (0.5, 1), (0.5, 1)),
                  label("CoinIcon", "Coins", (120, 60), (-330, -40), 24, GOLD, 5, (1, 1), (1, 1)),
                  label("Coins", "0", (150, 60), (-165, -40), 34, "#FFFFFF", 3, (1, 1), (1, 1)),
                  button("PauseButton", "II", (64, 64), (-50, -40), "#00000088", [ui("pausePanel_show")], 30,
                         amin=(1, 1), amax=(1, 1)),
              ])
    # The game's pause. Its Resume, Replay and Home sit on the kit's pause menu beside the
    # preferences (the scene's PauseMenu, hunt_pause_menu); HuntPauseLink keeps the two in step.
    pause = obj("PausePanel", active=False, components=[fill()])
    win = panel("gameWin", (700, 440), "#2D4A2BEE", [
        label("Kills", "Ducks", (200, 50), (-140, 70), 28, GOLD),
        label("TotalDuckCounterWin", "0 / 0", (200, 50), (-140, 20), 36),
        label("Coins", "Coins", (200, 50), (140, 70), 28, GOLD),
        label("PointCountTextwinpopup", "0", (200, 50), (140, 20), 36),
        label("Objective", "Reward", (200, 40), (0, -30), 22, "#DDDDDD"),
        label("pointsObjectiveWinpopup", "0", (200, 40), (0, -62), 26),
    ] + exits(True), title="Level complete!", switch=False)
    modal(win, HUD_DIM)
    lose = panel("gameLoos", (640, 380), "#4A2B2BEE", [
        label("Reason", "The ducks got away.", (560, 50), (0, 30), 28)] + exits(True), title="Time is up", switch=False)
    modal(lose, HUD_DIM)
    return obj("HUD", components=[
        {"type": "Canvas", "scaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 10},
        {"type": "gameplayUiManager", "PausePanel": g + "/PausePanel", "gameWin": g + "/gameWin", "gameLoos": g + "/gameLoos",
         "killCountText": g + "/TopBar/Kills", "PointCountText": g + "/TopBar/Coins",
         "TotalDuckCounterWin": g + "/gameWin/TotalDuckCounterWin",
         "PointCountTextwinpopup": g + "/gameWin/PointCountTextwinpopup",
         "pointsObjectiveWinpopup": g + "/gameWin/pointsObjectiveWinpopup"},
    # The crosshair is the player's own HUD's (the kit's), made by the player's input manager.
    ], children=[top,
                 # The keys and buttons of the player's actions, shown while the help is asked for.
                 obj("ControlsHelp", components=[rect((560, 460), (24, 0), (0, 0.5), (0, 0.5), (0, 0.5)),
                                                 {"type": "Text", "text": "", "fontSize": 18, "color": "#FFFFFF",
                                                  "alignment": 0},
                                                 {"type": "ControlsHelper", "helpText": g + "/ControlsHelp"}]),
                 lose, win, pause])


# ---------------------------------------------------------------- the kit's pause menu

def pause_menu_template(actions=None):
    """The kit's pause menu, laid out for the screen's height (720 units) so 16:9 to 20:9 only
    widen the margins. On a phone of ~400 dpi a unit is ~0.6 dp: rows of 88 units keep every
    control at least 48 dp tall and texts of 28 units and more at least 14 dp. actions: the
    buttons below the tabs as (name, text, colour, listeners); the kit's resume, restart and
    quit when not given."""
    m = "@PauseMenu"
    box_path = m + "/Box"
    gp, au, co = box_path + "/Gameplay", box_path + "/Audio", box_path + "/Controls"
    row_h, gap, font = 88, 10, 30
    def menu(method, arg=None):
        return call(m, method, arg, component="MenuElements")
    def dyn(method):
        entry = menu(method)
        entry["dynamic"] = True
        return entry
    def row_y(i):
        return 245 - i * (row_h + gap)
    def slider(name, text, y, lo, hi, method, path):
        return obj(name + "Row", components=[rect((840, row_h), (0, y))], children=[
            label("Label", text, (330, row_h), (-255, 0), font, "#F2E8CF", 3),
            # The handle's centre runs the slider's width, so a press lands the handle under the finger.
            obj(name, components=[rect((426, row_h), (175, 0)), {"type": "Image", "color": "#00000000"},
                                  {"type": "Slider", "minValue": lo, "maxValue": hi, "value": lo,
                                   "fillRect": path + "/" + name + "Row/" + name + "/Track/Fill",
                                   "handleRect": path + "/" + name + "Row/" + name + "/Handle",
                                   "onValueChanged": [dyn(method)]}], children=[
                obj("Track", components=[rect((0, 14), (0, 0), (0, 0.5), (1, 0.5)),
                                         {"type": "Image", "color": "#0E1A1F", "raycastTarget": False}], children=[
                    obj("Fill", components=[rect((0, 0), (0, 0), (0, 0), (0, 1)),
                                            {"type": "Image", "color": GREEN, "raycastTarget": False}])]),
                obj("Handle", components=[rect((44, 64), (0, 0), (0, 0.5), (0, 0.5)),
                                          {"type": "Image", "color": "#F2E8CF", "raycastTarget": False}])])])
    def toggle(name, text, y, method, path):
        row = path + "/" + name + "Row/" + name
        return obj(name + "Row", components=[rect((840, row_h), (0, y))], children=[
            label("Label", text, (330, row_h), (-255, 0), font, "#F2E8CF", 3),
            # The whole box is the target; the mark inside shows it on.
            obj(name, components=[rect((row_h, row_h), (-16, 0)), {"type": "Image", "color": "#F2E8CF"},
                                  {"type": "Toggle", "isOn": True, "graphic": row + "/Check",
                                   "onValueChanged": [dyn(method)]}], children=[
                obj("Check", components=[rect((56, 56)), {"type": "Image", "color": GREEN, "raycastTarget": False}])])])
    def dropdown(name, text, y, enum_type, members, path):
        d = path + "/" + name + "Row/" + name
        return obj(name + "Row", components=[rect((840, row_h), (0, y))], children=[
            label("Label", text, (330, row_h), (-255, 0), font, "#F2E8CF", 3),
            obj(name, components=[rect((400, row_h), (140, 0)), {"type": "Image", "color": "#F2E8CF"},
                                  {"type": "Button", "onClick": [call(d, "SwitchActive", component="DropdownElement")]},
                                  {"type": "DropdownElement", "enumType": enum_type,
                                   "dropdownButton": d + "/List/Item", "dropdownPanel": d + "/List",
                                   "arrow": d + "/Arrow"}], children=[
                obj("Caption", components=[rect((-90, 0), (-30, 0), (0, 0), (1, 1)),
                                           {"type": "Text", "text": "", "fontSize": font, "color": "#22333B",
                                            "alignment": 3}]),
                # Points down while closed; the drop-down turns it over while its list is open.
                obj("Arrow", components=[rect((28, 28), (-36, 0), (1, 0.5), (1, 0.5)),
                                         {"type": "Image", "sprite": "menu_arrow", "color": "#22333B",
                                          "raycastTarget": False}]),
                # Opens upward over the rows above (the bottom rows have no room below); its
                # entries are copies of Item, stacked from the list's top.
                obj("List", active=False, components=[rect((400, members * row_h + 12), (0, 6), (0.5, 1), (0.5, 1), (0.5, 0)),
                                                      {"type": "Image", "color": "#0E1A1F"}], children=[
                    dict(button("Item", "", (388, row_h), (0, -6 - row_h / 2), BLUE, [], font, amin=(0.5, 1), amax=(0.5, 1)),
                         active=False, children=[obj("Label", components=[fill(), {"type": "Text", "text": "",
                                                                                   "fontSize": font, "color": "#FFFFFF",
                                                                                   "alignment": 4}])])])])])
    content = (840, 620)
    tab_ys = [200 - i * (row_h + gap) for i in range(3)]
    def page(name, tab_y, rows, extra=None, active=None):
        # A bar beside the tab of the shown panel joins the two (page units: the page sits at (150, -22)).
        marker = obj("TabMarker", components=[rect((10, row_h), (-475, tab_y + 22)),
                                              {"type": "Image", "color": GOLD, "raycastTarget": False}])
        return obj(name, active=active, components=[rect(content, (150, -22)),
                                                    {"type": "Image", "color": "#2B414A", "raycastTarget": False},
                                                    {"type": "ActiveSwitch"}] + (extra or []), children=[marker] + rows)
    # Later siblings draw on top: each list opens over the rows above it.
    gameplay = page("Gameplay", tab_ys[0], [
        slider("LookSensitivity", "Look sensitivity", row_y(0), 0.2, 4.0, "SetLookSens", gp),
        toggle("ShowHud", "Show HUD", row_y(1), "SetHudIsOn", gp),
        toggle("InvertX", "Invert look X", row_y(2), "SetInvLookXIsOn", gp),
        toggle("InvertY", "Invert look Y", row_y(3), "SetInvLookYIsOn", gp),
        dropdown("DamageIndication", "Hit marker", row_y(4), 0, 3, gp),
        dropdown("Difficulty", "Difficulty", row_y(5), 1, 5, gp),
    ])
    audio = page("Audio", tab_ys[1], [
        slider("Master", "Master", row_y(0), -60, 0, "SetMasterVolume", au),
        slider("Music", "Music", row_y(1), -60, 0, "SetMusicVolume", au),
        slider("Effects", "Effects", row_y(2), -60, 0, "SetSFXVolume", au),
        slider("Voice", "Voice", row_y(3), -60, 0, "SetVoiceVolume", au),
    ])
    controls = key_bindings_page(co, row_h, gap, font, lambda rows, extra: page("Controls", tab_ys[2], rows, extra, False))
    pages = [gp, au, co]
    def tab(name, text, y, show):
        return button(name, text, (280, row_h), (-470, y), "#3D5A80",
                      [call(p, "Show" if p == show else "Hide", component="ActiveSwitch") for p in pages], font)
    if actions is None:
        actions = [("Resume", "Resume", GREEN, [menu("UnPause")]),
                   ("Restart", "Restart", BROWN, [menu("StartReloadScene")]),
                   ("Quit", "Quit", RED, [menu("QuitGame")])]
    side = [tab("GameplayTab", "Gameplay", tab_ys[0], gp), tab("AudioTab", "Audio", tab_ys[1], au),
            tab("ControlsTab", "Controls", tab_ys[2], co)]
    side += [button(name, text, (280, row_h), (-470, -108 - i * (row_h + gap)), colour, listeners, font)
             for i, (name, text, colour, listeners) in enumerate(actions)]
    box = obj("Box", components=[rect((1240, 712)), {"type": "Image", "color": "#22333BFF"}], children=[
        label("Title", "Paused", (1200, 64), (0, 322), 40, "#F2E8CF")] + side + [gameplay, audio, controls])
    s = m + "/Box/"
    return obj("PauseMenu", components=[
        {"type": "Canvas", "scaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1.0, "sortOrder": 20},
        {"type": "MenuElements", "lookSens": s + "Gameplay/LookSensitivityRow/LookSensitivity",
         "masterVol": s + "Audio/MasterRow/Master", "musicVol": s + "Audio/MusicRow/Music",
         "SFXVol": s + "Audio/EffectsRow/Effects", "voiceVol": s + "Audio/VoiceRow/Voice",
         "showHud": s + "Gameplay/ShowHudRow/ShowHud", "invLookX": s + "Gameplay/InvertXRow/InvertX",
         "invLookY": s + "Gameplay/InvertYRow/InvertY", "firstPanel": 0,
         "gameplayPanel": s + "Gameplay", "audioPanel": s + "Audio"},
    ], children=[obj("Backdrop", components=[fill(), {"type": "Image", "color": MENU_DIM}]), box])


def key_bindings_page(path, row_h, gap, font, page):
    """The pause menu's rebinding page: a header, four rows of actions a page (the rows are
    copies of Row, one per action of the input registry, made by KeyBindingsElement), a
    line for what a change did, and the page and reset buttons."""
    k = "@" + path.lstrip("@")
    def kb(method):
        return call(path, method, component="KeyBindingsElement")
    step = row_h + gap
    first_y = 226
    header = obj("Header", components=[rect((840, 40), (0, 286))], children=[
        label("Action", "Action", (290, 40), (-265, 0), font, GOLD, 3),
        label("Keys", "Keyboard / mouse", (300, 40), (40, 0), font, GOLD, 3),
        label("Pad", "Gamepad", (220, 40), (310, 0), font, GOLD, 3)])
    # One row is one target: the whole row starts the wait for a key.
    row = obj("Row", active=False, components=[rect((820, row_h), (0, first_y)), {"type": "Image", "color": "#3D5A80"},
                                               {"type": "Button"}], children=[
        label("Action", "", (290, row_h), (-255, 0), font, "#F2E8CF", 3),
        label("Keys", "", (300, row_h), (50, 0), font, "#FFFFFF", 3),
        label("Pad", "", (210, row_h), (310, 0), font, "#FFFFFF", 3)])
    rows = obj("Rows", components=[rect((840, 620))], children=[row])
    notice = label("Notice", "", (800, 44), (0, first_y - 3 * step - row_h / 2 - 34), font, "#F2E8CF")
    bar_y = -262
    bar = [button("PrevPage", "< Prev", (150, row_h), (-330, bar_y), BLUE, [kb("PrevPage")], font),
           label("PageText", "1 / 1", (120, row_h), (-200, bar_y), font, "#F2E8CF"),
           button("NextPage", "Next >", (150, row_h), (-70, bar_y), BLUE, [kb("NextPage")], font),
           button("Reset", "Reset to defaults", (320, row_h), (250, bar_y), BROWN, [kb("ResetToDefaults")], font)]
    component = {"type": "KeyBindingsElement", "rowTemplate": k + "/Rows/Row", "rowsPanel": k + "/Rows",
                 "pageText": k + "/PageText", "noticeText": k + "/Notice", "rowsPerPage": 4, "rowGap": gap}
    return page([header, rows, notice] + bar, [component])


def hunt_pause_menu():
    """The kit's pause menu as the hunt has it: the game's Resume, Replay and Home in place of
    the kit's resume, restart (the range) and quit."""
    def ui(method):
        return call("@HUD", method, component="gameplayUiManager")
    return pause_menu_template([("Resume", "Resume", GREEN, [ui("pausePanel_Off")]),
                                ("Replay", "Replay", BLUE, [ui("Replay_fun")]),
                                ("Home", "Home", BROWN, [ui("Home_Function")])])


# ---------------------------------------------------------------- the marsh scene

# Reed clumps around each water and how tall they grow.
AREA_REEDS = [(12, 0.9), (34, 1.35), (6, 0.8)]

# Each area's time of day: its sky, fog, sun and water colour.
LOOKS = [
    # Home Lake: a clear morning, the sun low in the east.
    {"skyTop": [0.33, 0.55, 0.86, 1], "skyHorizon": [0.93, 0.86, 0.72, 1], "skyGround": [0.36, 0.38, 0.30, 1],
     "ambientLight": [0.45, 0.45, 0.44, 1], "fogColor": [0.86, 0.84, 0.78, 1], "fogStart": 70, "fogEnd": 340,
     "sun": (28, -70, 0), "sunColor": [1.0, 0.88, 0.70, 1], "sunIntensity": 1.15, "water": [0.16, 0.36, 0.44, 0.82]},
    # Reed Marsh: an overcast noon, grey and misty, flat light.
    {"skyTop": [0.52, 0.57, 0.60, 1], "skyHorizon": [0.74, 0.76, 0.74, 1], "skyGround": [0.34, 0.36, 0.30, 1],
     "ambientLight": [0.55, 0.56, 0.55, 1], "fogColor": [0.70, 0.72, 0.70, 1], "fogStart": 35, "fogEnd": 190,
     "sun": (70, 20, 0), "sunColor": [0.90, 0.92, 0.92, 1], "sunIntensity": 0.7, "water": [0.22, 0.30, 0.24, 0.86]},
    # Willow Pond: dusk, an orange horizon and the sun setting in the west.
    {"skyTop": [0.20, 0.22, 0.45, 1], "skyHorizon": [0.98, 0.58, 0.32, 1], "skyGround": [0.22, 0.20, 0.18, 1],
     "ambientLight": [0.36, 0.30, 0.32, 1], "fogColor": [0.78, 0.52, 0.40, 1], "fogStart": 50, "fogEnd": 260,
     "sun": (10, 250, 0), "sunColor": [1.0, 0.62, 0.36, 1], "sunIntensity": 1.0, "water": [0.30, 0.24, 0.30, 0.84]},
]

AREAS = [
    {"name": "HomeLake", "water": 0, "spot": (0.0, -22.0), "box": (30, 8, 22), "levels_from": 3, "late": 7,
     "ducks": ("DuckFlying", "DuckSwimming", "DuckWalking")},
    {"name": "ReedMarsh", "water": 1, "spot": (-58.0, 27.0), "box": (22, 7, 16), "levels_from": 4, "late": 7,
     "ducks": ("TealFlying", "DuckSwimming", "DuckWalking")},
    {"name": "WillowPond", "water": 2, "spot": (58.0, 23.0), "box": (22, 7, 16), "levels_from": 5, "late": 16,
     "ducks": ("GooseFlying", "MallardSwimming", "DuckWalking")},
]


def circle(cx, cz, r, n, y, phase=0.0, wobble=0.0, rz=None):
    rz = r if rz is None else rz
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        pts.append((cx + r * math.cos(a), y + wobble * math.sin(3 * a), cz + rz * math.sin(a)))
    return pts


def area_paths(root, cx, cz, rx, rz, sz):
    # The flights circle a point between the shooter and the water's centre, about 25 m out,
    # so a duck reads at its usual distance on a phone held sideways.
    fz = sz + max(22.0, 0.55 * (cz - sz))
    r = min(rx, 20.0)
    paths = []
    def path(name, pts, fly=False, swim=False, land=False, color=(1, 1, 1, 1)):
        kids = [obj("W%d" % i, p) for i, p in enumerate(pts)]
        at = "@%s/Paths/%s/" % (root, name)
        paths.append(obj(name, components=[{"type": "editFollowPath", "raycolor": list(color), "isFlyingPath": fly,
                                            "isSwimingPath": swim, "isLandingDown": land,
                                            "path_objs": [at + "W%d" % i for i in range(len(pts))]}], children=kids))
    path("FlyLoop", circle(cx, fz, r * 0.6, 8, 7.0, 0.0, 1.5, r * 0.45), fly=True, color=(0.2, 0.6, 1, 1))
    path("FlyHigh", [(cx - r * 1.0, 11, fz - r * 0.1), (cx - r * 0.3, 9, fz + r * 0.6), (cx + r * 0.5, 12, fz + r * 0.35),
                     (cx + r * 0.95, 10, fz - r * 0.25), (cx + r * 0.15, 8, fz - r * 0.5), (cx - r * 0.6, 10, fz - r * 0.4)],
         fly=True, color=(0.4, 0.8, 1, 1))
    path("SwimRound", circle(cx, cz - rz * 0.2, rx * 0.45, 6, WATER_LEVEL + 0.1, 0.5, rz * 0.4), swim=True,
         color=(0.1, 0.9, 0.7, 1))
    # Glide down onto the near shore ahead of the blind, then waddle along it in plain view.
    shore = []
    for a in (-1.30, -1.47, -1.64, -1.81):
        x, z = cx + rx * 1.12 * math.cos(a), cz + rz * 1.12 * math.sin(a)
        shore.append((x, height(x, z) + 0.35, z))
    path("LandAndWalk", [(cx - r * 0.2, 12, fz + r * 0.3), (cx + r * 0.3, 7, fz + r * 0.1), (shore[0][0], shore[0][1] + 2.5,
                          shore[0][2] + 2)] + shore, land=True, color=(1, 0.7, 0.2, 1))
    if root == "HomeLake":
        path("SwimReeds", circle(cx - rx * 0.3, cz + rz * 0.1, rx * 0.25, 5, WATER_LEVEL + 0.1, 1.0, rz * 0.25), swim=True,
             color=(0.1, 0.7, 0.5, 1))
    return paths


def levels_for(first, kinds, late):
    """An area's ten levels. The hunt's clock gives every level the timer's 90 seconds
    (levelTime is kept in the data but not used), so the kill target sets the difficulty:
    one more duck a level, and `late` more by the last level, growing with the square of
    the level so the first levels stay within a beginner's reach and the last demand a
    practised hunter (tools/balance.sh, docs/balance.md)."""
    flying, swimming, walking = kinds
    out = []
    for n in range(10):
        ducks = [flying]
        if n >= 2:
            ducks.append(swimming)
        if n >= 5:
            ducks.append(walking)
        extra = round(late * (n / 9) ** 2)
        out.append({"levelTime": 90 + 5 * n, "numberOfDucks": first + n + extra, "arrayOfDucks": ducks})
    return out


def marsh_props():
    props = []
    r = random.Random(7)
    reeds = []
    for wi, (cx, cz, rx, rz) in enumerate(WATERS):
        count, tall = AREA_REEDS[wi]
        for k in range(count):
            a = 2 * math.pi * k / count + r.uniform(-0.15, 0.15)
            d = r.uniform(0.88, 1.08)
            bx, bz = cx + d * rx * math.cos(a), cz + d * rz * math.sin(a)
            # Every shooting position looks across its water from the -Z shore: keep that view open.
            if -1.9 < a % (2 * math.pi) - 3 * math.pi / 2 < 1.9 and bz < cz - rz * 0.7:
                continue
            clump = []
            for j in range(7):
                hgt = r.uniform(1.3, 2.3) * tall
                ox, oz = r.uniform(-0.9, 0.9), r.uniform(-0.9, 0.9)
                y = height(bx + ox, bz + oz)
                clump.append(shape("Reed%d" % j, "Cylinder", "hunt_reed", (ox, y + hgt * 0.5, oz), (0.09, hgt * 0.5, 0.09),
                                   (r.uniform(-6, 6), 0, r.uniform(-6, 6)), children=[
                                       shape("Head", "Capsule", "hunt_reed_head", (0, 0.9, 0), (1.6, 0.12, 1.6))]))
            reeds.append(obj("Clump%d_%d" % (wi, k), (bx, 0, bz), children=clump))
    props.append(obj("Reeds", children=reeds))
    # Willow Pond is ringed by weeping willows leaning over its water, behind the far shore.
    cx, cz, rx, rz = WATERS[2]
    willows = []
    for k in range(9):
        a = math.pi * (0.05 + 0.9 * k / 8) + r.uniform(-0.05, 0.05)
        x, z = cx + (rx + 6) * math.cos(a), cz + (rz + 6) * math.sin(a)
        s = r.uniform(0.9, 1.25)
        willows.append(obj("Willow%d" % k, (x, height(x, z), z), (0, r.uniform(0, 360), 0), (s, s, s), children=[
            shape("Trunk", "Cylinder", "hunt_bark", (0, 1.6, 0), (0.5, 1.6, 0.5)),
            shape("Crown", "Sphere", "hunt_willow", (0, 3.8, 0), (5.0, 3.4, 5.0)),
            # The hanging curtain of a weeping willow.
            shape("Drape", "Cone", "hunt_willow", (0, 2.6, 0), (5.4, 3.6, 5.4))]))
    props.append(obj("Willows", children=willows))
    trees = []
    spots = [(-30, -45), (28, -48), (-80, -20), (82, -12), (-35, 60), (30, 62), (-88, 70), (88, 72), (0, 75),
             (-70, 10), (72, 8), (-20, -70), (45, -75), (-55, -60), (15, 48), (-12, 52), (95, 40), (-95, 35)]
    for i, (x, z) in enumerate(spots):
        s = r.uniform(0.8, 1.3)
        y = height(x, z)
        willow = i % 3 == 0
        crown = (shape("Crown", "Sphere", "hunt_willow", (0, 3.2, 0), (4.5, 3.4, 4.5)) if willow else
                 shape("Crown", "Cone", "hunt_leaves", (0, 1.6, 0), (3.6, 6.0, 3.6)))
        trees.append(obj("Tree%d" % i, (x, y, z), (0, r.uniform(0, 360), 0), (s, s, s), children=[
            shape("Trunk", "Cylinder", "hunt_bark", (0, 1.5, 0), (0.45, 1.5, 0.45)), crown]))
    props.append(obj("Trees", children=trees))
    stones = [shape("Stone%d" % i, "Sphere", "hunt_stone", (x, height(x, z) + 0.1, z), (1.4, 0.7, 1.1))
              for i, (x, z) in enumerate([(8, -22), (-9, -20), (-50, 22), (66, 23), (4, -30)])]
    props.append(obj("Stones", children=stones))
    # A moored punt that is found at a different shore each hunt.
    cx, cz, rad, _ = WATERS[0]
    moorings = [obj("Mooring%d" % i, (cx + (rad - 1.5) * math.cos(a), WATER_LEVEL + 0.05, cz + (rad - 1.5) * math.sin(a)),
                    (0, math.degrees(-a), 0)) for i, a in enumerate([0.4, 1.3, 2.6])]
    props.append(obj("Moorings", children=moorings))
    props.append(obj("Punt", components=[{"type": "GetPath", "allPath": ["@Moorings/Mooring%d" % i for i in range(3)]}],
                     children=[shape("Hull", "Cube", "hunt_wood", (0, 0.12, 0), (1.1, 0.24, 3.0)),
                               shape("Bench", "Cube", "hunt_wood", (0, 0.3, 0.4), (1.0, 0.08, 0.3))]))
    return props


def blind(name, x, z):
    # A low hide of planks in front of the shooting position, below the line of sight.
    y = height(x, z)
    floor = shape("Floor", "Cube", "hunt_wood", (0, 0.05, -0.6), (2.6, 0.1, 2.2))
    floor["components"].append({"type": "BoxCollider"})
    return obj(name, (x, y, z), children=[
        floor,
        shape("Front", "Cube", "hunt_wood", (0, 0.3, 1.6), (2.6, 0.6, 0.12)),
        shape("SideL", "Cube", "hunt_wood", (-1.3, 0.3, 0.6), (0.12, 0.6, 2.0)),
        shape("SideR", "Cube", "hunt_wood", (1.3, 0.3, 0.6), (0.12, 0.6, 2.0)),
        # Unseen walls keep the walking player inside the hide, so the hunt keeps its shape; on the
        # layer shots and probes skip, so they stop nothing but the player.
        obj("FenceL", (-1.3, 1.25, -0.1), scale=(0.12, 2.5, 3.4), components=[{"type": "BoxCollider"}], layer=2),
        obj("FenceR", (1.3, 1.25, -0.1), scale=(0.12, 2.5, 3.4), components=[{"type": "BoxCollider"}], layer=2),
        obj("FenceFront", (0, 1.25, 1.6), scale=(2.6, 2.5, 0.12), components=[{"type": "BoxCollider"}], layer=2),
        obj("FenceBack", (0, 1.25, -1.7), scale=(2.6, 2.5, 0.12), components=[{"type": "BoxCollider"}], layer=2),
    ])


def area_look(index, root):
    # Only the chosen area's sky and sun are switched on (the first enabled sky is the one used).
    look = LOOKS[index]
    return obj(root + "Look", components=[{"type": "AreaLook", "area": index, "isDefault": index == 0,
                                           "look": "@%sLook/Light" % root}], children=[
        obj("Light", active=False, children=[
            obj("Sky", components=[{"type": "RenderSettings", "skyTop": look["skyTop"], "skyHorizon": look["skyHorizon"],
                                    "skyGround": look["skyGround"], "ambientLight": look["ambientLight"], "fog": True,
                                    "fogColor": look["fogColor"], "fogStart": look["fogStart"], "fogEnd": look["fogEnd"]}]),
            obj("Sun", rotation=look["sun"], components=[{"type": "Light", "lightType": 0, "color": look["sunColor"],
                                                          "intensity": look["sunIntensity"]}])])])


def make_fenlow():
    objects = [area_look(i, a["name"]) for i, a in enumerate(AREAS)] + [
        obj("Marsh", list(CORNER), components=[{"type": "Terrain", "terrainData": "fenlow_marsh"},
                                               {"type": "TerrainCollider", "terrainData": "fenlow_marsh"},
                                               {"type": "TerrainRenderer", "terrainData": "fenlow_marsh"}]),
    ]
    for i, (cx, cz, rx, rz) in enumerate(WATERS):
        objects.append(obj("Water%d" % i, (cx, WATER_LEVEL, cz), components=[
            {"type": "WaterSurface", "size": [rx * 2.3, rz * 2.3], "color": LOOKS[i]["water"], "waveHeight": 0.06,
             "waveLength": 5.0, "waveSpeed": 0.8},
            # Shots land on the water (a splash) instead of passing to the bed below.
            {"type": "BoxCollider", "center": [0, -0.1, 0], "size": [rx * 2.3, 0.2, rz * 2.3]},
            {"type": "CustomSurface", "m_SurfaceName": "water"}]))
    objects += marsh_props()
    area_data = []
    for a in AREAS:
        cx, cz, rx, rz = WATERS[a["water"]]
        sx, sz = a["spot"]
        root = a["name"]
        objects.append(obj(root, children=[
            # On the hide's floor boards.
            obj("ShootingPosition", (sx, height(sx, sz) + 0.12, sz)),
            obj("SpawnBox", (cx, 2.0, cz)),
            obj("Paths", active=False, children=area_paths(root, cx, cz, rx, rz, sz)),
        ]))
        objects.append(blind(root + "Blind", sx, sz))
        # Two decoys on the near water, left and right of the line of sight.
        dz = cz - rz * 0.62
        objects += [{"template": "Decoy", "name": "%sDecoy%d" % (root, i), "position": [cx + dx, WATER_LEVEL + 0.1, dz + k]}
                    for i, (dx, k) in enumerate([(-5.0, 0.0), (6.0, 2.0)])]
        length, hgt, width = a["box"]
        area_data.append({"characterPosition": "@%s/ShootingPosition" % root, "pathsCollection": "@%s/Paths" % root,
                          "arrayOfLevels": levels_for(a["levels_from"], a["ducks"], a["late"]), "areaPosition": "@%s/SpawnBox" % root,
                          "areaHeight": hgt, "areaWidth": width, "areaLength": length})
    objects += [
        {"template": "Player", "name": "Player", "active": False},
        # The kit's pause menu and the game's pause panel open and close together.
        obj("HuntPauseLink", components=[{"type": "HuntPauseLink", "player": "@Player"}]),
        {"template": "HuntHUD", "name": "HUD"},
        # Found by the player's input manager before its own template would be copied.
        hunt_pause_menu(),
        obj("TouchControls", components=[{"type": "TouchControls", "layout": "TouchControls"}]),
        {"template": "HuntAds", "name": "Ads"},
        {"template": "HuntMusic", "name": "Music"},
        # For a run that starts in this scene; after the splash the facade from there survives
        # and this copy removes itself. Before "Game", so the client is ready for the relay.
        obj("Analytics", components=[{"type": "GA_Manager"}]),
        obj("Game", components=[{"type": "GamePlay"},
                                {"type": "TimerScript", "startTime": 90, "displayText": "@HUD/TopBar/Timer"},
                                {"type": "HuntGuideOverlay"}, {"type": "HuntAnalyticsRelay"}]),
        obj("Controller", components=[{"type": "MainController", "mainCharacter": "@Player", "arrayOfAreas": area_data,
                                       "GizmosColorAlpha": 0.25}]),
    ]
    write_json("scenes/fenlow.json", {"objects": objects})


# ---------------------------------------------------------------- menu and splash

AREA_NAMES = [("Home Lake", "Open water, easy shots"), ("Reed Marsh", "Ducks hide in the reeds"),
              ("Willow Pond", "Fast teal over still water")]
GUNS = [("Shotgun", "Wide spread, short range"), ("Rifle", "One bullet, long reach"), ("Double barrel", "Two fast shots")]
DESCRIPTIONS = [
    "A calm morning: bag the first ducks of the season.",
    "More mallards take off from the reeds.",
    "Teal join the flight. Watch the water too.",
    "The flock grows: keep an eye on the sky.",
    "Wind from the east: ducks fly faster.",
    "Geese land on the shore. Do not let them walk away.",
    "A busy marsh: flying, swimming and walking ducks.",
    "Dusk falls. Every shot counts.",
    "The great flight: the sky fills with wings.",
    "Master of the marsh: the biggest flock of all.",
]


CONTROLS = ("Mouse: click to shoot (the pointer locks to the crosshair, Alt frees it), move to look; Esc pauses, "
            "F1 shows every key.\nPad: right stick looks, right trigger shoots, Start pauses.\n"
            "Touch: drag to look, FIRE shoots at the crosshair, II pauses.")


def make_menu():
    m = "@Menu"
    def gm(method, arg=None):
        return call(m, method, arg, "gameUiManager")
    def sw(path, method):
        return call("@Canvas/" + path, method, component="ActiveSwitch")
    def close(name, listeners):
        return button("Close", "X", (56, 56), (-36, -36), RED, listeners, 26, amin=(1, 1), amax=(1, 1))

    main = panel("mainManue", (520, 560), "#22333BDD", [
        label("Subtitle", "Duck season is open", (480, 40), (0, 170), 24, GOLD),
        button("Play", "Play", (210, 72), (-55, 90), GREEN, [gm("showDuck_panel_show"), sw("mainManue", "Hide")], 34),
        training_range_button(),
        button("Settings", "Settings", (320, 56), (0, 10), BLUE, [gm("Setting_panel_show")]),
        button("Shop", "Shop", (320, 56), (0, -56), BROWN, [gm("shop_panel_show")]),
        button("RateUs", "Rate us", (155, 50), (-82, -122), "#5E548E", [gm("RateUs_panel_show")], 22),
        button("Privacy", "Privacy", (155, 50), (82, -122), "#5E548E", [gm("privacy_panel_show")], 22),
        button("MoreGames", "More games", (155, 50), (-82, -182), "#5E548E", [gm("MoreGames")], 22),
        button("Exit", "Exit", (155, 50), (82, -182), RED, [gm("exit_panel_show")], 22),
    ], active=True, title="FENLOW")

    areas = panel("duckSelection", (900, 440), "#22333BFF", [
        button("Area%d" % (i + 1), "", (260, 220), (-290 + 290 * i, 0), ["#4F772D", "#31572C", "#386641"][i],
               [gm("CurrentAreaNumber", i), gm("showDuck_panel_Oss"), sw("gunSelection", "Show")], children=[
                   label("Name", n, (240, 50), (0, 50), 30), label("Info", d, (240, 60), (0, -30), 18, "#E0E0E0")])
        for i, (n, d) in enumerate(AREA_NAMES)
    ] + [button("Back", "Back", (160, 52), (0, -180), BROWN, [gm("showDuck_panel_Oss"), gm("Main_manue_pan")])],
        title="Choose your marsh")

    guns = panel("gunSelection", (900, 440), "#22333BFF", [
        button("Gun%d" % (i + 1), "", (260, 220), (-290 + 290 * i, 0), ["#6C584C", "#7F5539", "#9C6644"][i],
               # The weapon taken into the hand is the first available slot after the choice.
               [gm("OnGunSelectionChangeTo", i - 1), sw("GunLoading", "Show")], children=[
                   label("Name", n, (240, 50), (0, 50), 30), label("Info", d, (240, 60), (0, -30), 18, "#E0E0E0")])
        for i, (n, d) in enumerate(GUNS)
    ] + [button("Back", "Back", (160, 52), (0, -180), BROWN, [gm("gunSelection_panel_Off")])], title="Choose your gun")

    level_buttons = []
    for i in range(10):
        col, row = i % 5, i // 5
        level_buttons.append(button("Level%d" % (i + 1), str(i + 1), (120, 120), (-280 + 140 * col, 70 - 140 * row), GREEN,
                                    [gm("CurrentLevelNumber", i)], 40, children=[
            obj("levelLock", components=[fill(), {"type": "Image", "color": "#000000AA"}], children=[
                label("Icon", "LOCKED", (110, 40), (0, -30), 18, GOLD)])]))
    levels = panel("LevelSelection", (860, 470), "#22333BFF", [
        obj("Grid", components=[rect((760, 300), (0, 0))], children=level_buttons),
        button("Back", "Back", (160, 52), (0, -195), BROWN, [gm("levelSelection_panel_off")]),
    ], title="Choose a level")

    start = panel("startGameBg", (720, 520), "#2D4A2BF2", [
        label("LevelLabel", "Level", (200, 50), (-40, 165), 30, GOLD),
        label("LevelNumber", "1", (100, 60), (80, 165), 44),
        label("Description", DESCRIPTIONS[0], (640, 70), (0, 100), 24, "#F0F0F0"),
        # The chosen level's kill target and time, written when the level is chosen.
        label("Goal", "Shoot 3 ducks in 1:30", (640, 50), (0, 40), 32, GOLD),
        label("Controls", CONTROLS, (660, 150), (0, -70), 20, "#D8E2DC"),
        button("Start", "Start hunting", (300, 70), (0, -200), GREEN, [sw("LoadingPanel", "Show")], 30),
        close("startGameBg", [sw("startGameBg", "Hide")]),
    ], title="Ready?")

    loading = obj("LoadingPanel", active=False, components=[
        fill(), {"type": "Image", "color": "#1B2A22"}, {"type": "ActiveSwitch"},
        {"type": "loadingManager", "LoadingTime": 2.5, "CurrentTime": 0, "loadingSlider": "@Canvas/LoadingPanel/Bar",
         "NextScen": 2, "IsNextPanel": False, "showAd_int": True, "isLoading": False}], children=[
        label("Title", "Heading to the marsh...", (800, 80), (0, 80), 44, "#F2E8CF"),
        obj("Bar", components=[rect((700, 36), (0, -40)), {"type": "Image", "color": "#00000088"},
                               {"type": "Slider", "interactable": False, "fillRect": "@Canvas/LoadingPanel/Bar/Fill"}],
            children=[obj("Fill", components=[fill(), {"type": "Image", "color": GOLD}])]),
        label("Tip", "Tip: lead flying ducks a little.", (800, 40), (0, -110), 22, "#CCCCCC"),
    ])

    # The chosen gun is readied behind a short bar, which then swaps the gun page for the levels.
    gun_loading = obj("GunLoading", active=False, components=[
        fill(), {"type": "Image", "color": "#1B2A22EE"}, {"type": "ActiveSwitch"},
        {"type": "loadingManager", "LoadingTime": 1.0, "CurrentTime": 0, "loadingSlider": "@Canvas/GunLoading/Bar",
         "NextScen": 1, "IsNextPanel": True, "NextPanal": "@Canvas/LevelSelection", "PreviousPanal": "@Canvas/gunSelection",
         "showAd_int": False, "isLoading": False}], children=[
        label("Title", "Loading your gun...", (800, 80), (0, 60), 40, "#F2E8CF"),
        obj("Bar", components=[rect((560, 28), (0, -30)), {"type": "Image", "color": "#00000088"},
                               {"type": "Slider", "interactable": False, "fillRect": "@Canvas/GunLoading/Bar/Fill"}],
            children=[obj("Fill", components=[fill(), {"type": "Image", "color": GOLD}])]),
    ])

    settings = panel("settingpanel", (560, 360), "#22333BF2", [
        label("Sound", "Sound", (200, 50), (-120, 20), 30),
        button("buttonON", "Sound off", (200, 60), (110, 20), RED, [gm("music_on_button")], 24),
        button("buttonOff", "Sound on", (200, 60), (110, 20), GREEN, [gm("music_off_button")], 24),
        button("Done", "Done", (180, 56), (0, -110), BLUE, [gm("Setting_panel_Off")]),
    ], title="Settings")
    # Only one of the two sound buttons shows: the sound starts on.
    settings["children"][2]["active"] = False

    rate = panel("ratUsPanel", (560, 340), "#22333BF2", [
        label("Ask", "Enjoying Fenlow? Tell us!", (500, 60), (0, 30), 28),
        button("Yes", "Rate now", (200, 60), (-110, -90), GREEN, [gm("rateUs_yes_button"), gm("RateUs_panel_Off")]),
        button("Later", "Later", (200, 60), (110, -90), BROWN, [gm("RateUs_panel_Off")]),
    ], title="Rate us")
    privacy = panel("privacyPanel", (620, 380), "#22333BF2", [
        label("Text", "We keep your progress on this device only.", (560, 80), (0, 40), 24),
        button("Read", "Read the policy", (260, 60), (0, -60), BLUE, [gm("Privacy_Button")]),
        close("privacyPanel", [gm("privacy_panel_Off")]),
    ], title="Privacy")
    assets = panel("assetspanel", (640, 360), "#3D405BF8", [
        label("Text", "Decoys, calls and camouflage: coming soon.", (580, 80), (0, 20), 24),
        # Closing the shop from here also folds the gear page away, so the shop opens on its front next time.
        button("Done", "Done", (180, 56), (0, -120), BROWN, [gm("assets_panel_off"), sw("shopNowPane/assetspanel", "Hide")]),
    ], title="Hunting gear")
    shop = panel("shopNowPane", (900, 500), "#22333BF2", [
        button("Guns", "Guns", (240, 160), (-280, 40), "#6C584C", [], 30),
        button("Gear", "Gear", (240, 160), (0, 40), "#386641", [gm("assets_panel_Show")], 30),
        button("Coins", "Coins", (240, 160), (280, 40), "#B08968", [gm("coins_panel_Show")], 30),
        close("shopNowPane", [gm("shop_panel_Off")]),
        # Last, so the gear page lies over everything of the shop, its close button too.
        assets,
    ], title="Shop")
    coins = panel("coins", (760, 420), "#22333BF2", [
        button("Pack%d" % i, t, (200, 150), (-230 + 230 * i, 20), GOLD, [], 24) for i, t in
        enumerate(["500 coins", "1500 coins", "5000 coins"])
    ] + [button("Offers", "Special offers", (260, 56), (0, -140), "#5E548E", [gm("offers_panel_Show")]),
         close("coins", [gm("coins_panel_Off")])], title="Coins")
    offers = panel("offers", (640, 380), "#5E548EF2", [
        label("Deal", "Double coins this weekend!", (560, 60), (0, 40), 30, GOLD),
        button("Get", "Get coins", (240, 60), (-130, -70), GREEN, [gm("offerpaneloff_coinstrue")]),
        # The coins promised here are the ad data's rewardCoins (AdsConfig).
        button("Video", "Video: +100 coins", (240, 60), (130, -70), BLUE,
               [call("@Menu", "ShowRewardedAd", component="AdsLoader")]),
        close("offers", [gm("offers_panel_off")]),
    ], title="Offers")
    exitp = panel("exitPanel", (560, 320), "#4A2B2BF2", [
        label("Ask", "Leave the marsh?", (500, 60), (0, 20), 30),
        button("Yes", "Quit", (200, 60), (-110, -90), RED, [gm("Applicationquitfun")]),
        button("No", "Stay", (200, 60), (110, -90), GREEN, [gm("exit_panel_off")]),
    ], title="Exit")

    for p in (start, settings, rate, privacy, shop, assets, coins, offers, exitp):
        modal(p, MENU_DIM)

    coinbar = obj("CoinBar", components=[rect((300, 64), (-170, -44), (1, 1), (1, 1)), {"type": "Image", "color": "#00000077"}],
                  children=[label("Label", "Coins", (110, 50), (-70, 0), 24, GOLD),
                            label("CoinText", "0", (150, 50), (50, 0), 32),
                            button("Add", "+", (44, 44), (125, 0), GREEN, [gm("coins_panel_Show")], 28)])
    offer_button = button("OffersButton", "Offers", (150, 56), (100, -44), "#5E548E", [gm("offers_panel_Show")], 24,
                          amin=(0, 1), amax=(0, 1))
    background = obj("Background", components=[fill(), {"type": "Image", "color": "#3A5A40", "raycastTarget": False}],
                     children=[obj("Sky", components=[rect((0, 0), (0, 0), (0, 0.45), (1, 1)),
                                                      {"type": "Image", "color": "#A3C4BC", "raycastTarget": False}]),
                               obj("Sun", components=[rect((90, 90), (-220, -150), (1, 1), (1, 1)),
                                                      {"type": "Image", "color": "#F4D58D", "sprite": "hunt_sun",
                                                       "raycastTarget": False}]),
                               obj("Water", components=[rect((0, 0), (0, 0), (0.1, 0.3), (0.9, 0.45)),
                                                        {"type": "Image", "color": "#4C7A8A", "raycastTarget": False}])] +
                    [obj("Reed%d" % i, components=[rect((7, 70 + (i * 37) % 90), (30 + i * 61 + (i % 3) * 9, 0), (0, 0.32), (0, 0.32),
                                                         (0.5, 0)),
                                                    {"type": "Image", "color": "#2F3E1F" if i % 2 else "#4B5D2A",
                                                     "raycastTarget": False}]) for i in range(21)])
    canvas = obj("Canvas", components=[{"type": "Canvas", "scaleMode": 1, "referenceResolution": [1280, 720],
                                        "matchWidthOrHeight": 0.5}],
                 children=[background, coinbar, offer_button, main, areas, guns, levels, start, settings, rate, privacy,
                           shop, coins, offers, exitp, gun_loading, loading])
    c = "@Canvas/"
    menu = obj("Menu", components=[{"type": "AdsLoader"}, {"type": "gameUiManager",
        "arrayOfLevelButton": [c + "LevelSelection/Grid/Level%d" % (i + 1) for i in range(10)],
        "mainManue": c + "mainManue", "duckSelection": c + "duckSelection", "settingpanel": c + "settingpanel",
        "ratUsPanel": c + "ratUsPanel", "gunSelection": c + "gunSelection", "privacyPanel": c + "privacyPanel",
        "exitPanel": c + "exitPanel", "shopNowPane": c + "shopNowPane", "assetspanel": c + "shopNowPane/assetspanel",
        "coins": c + "coins", "offers": c + "offers", "startGameBg": c + "startGameBg",
        "buttonON": c + "settingpanel/buttonON", "buttonOff": c + "settingpanel/buttonOff",
        "LevelSelection": c + "LevelSelection", "coinCounterText": c + "CoinBar/CoinText",
        "levelNumberText": c + "startGameBg/LevelNumber", "levelDescriptionText": c + "startGameBg/Description",
        "levelGoalText": c + "startGameBg/Goal",
        "textchange": DESCRIPTIONS, "moreGames": "https://fenlow.example.com/games",
        "RateUs": "https://fenlow.example.com/rate", "privacyPolicy": "https://fenlow.example.com/privacy"}])
    camera = obj("MenuCamera", (0, 2, -10), components=[{"type": "Camera", "clearFlags": 1, "backgroundColor": [0.23, 0.35, 0.25, 1]},
                                                        {"type": "AudioListener"}])
    write_json("scenes/MainManue.json", {"objects": [camera, canvas, menu,
                                                     {"template": "HuntAds", "name": "Ads"},
                                                     {"template": "HuntMusic", "name": "Music"}]})


def make_splash():
    canvas = obj("Canvas", components=[{"type": "Canvas", "scaleMode": 1, "referenceResolution": [1280, 720],
                                        "matchWidthOrHeight": 0.5}], children=[
        obj("Background", components=[fill(), {"type": "Image", "color": "#1B2A22", "raycastTarget": False}]),
        label("Title", "FENLOW", (900, 160), (0, 60), 110, "#F2E8CF"),
        label("Subtitle", "a duck-hunting game", (900, 60), (0, -40), 32, GOLD),
        label("Studio", "Korvane Games", (600, 40), (0, -250), 22, "#9FB8AD"),
    ])
    write_json("scenes/splash.json", {"objects": [
        obj("MenuCamera", (0, 2, -10), components=[{"type": "Camera", "clearFlags": 1, "backgroundColor": [0.1, 0.16, 0.13, 1]},
                                                   {"type": "AudioListener"}]),
        canvas,
        obj("Splash", components=[{"type": "SplashLoading"}]),
        obj("Analytics", components=[{"type": "GA_Manager"}]),
        {"template": "HuntAds", "name": "Ads"},
        {"template": "HuntMusic", "name": "Music"},
    ]})


if __name__ == "__main__":
    make_textures()
    make_terrain()
    make_materials()
    make_templates()
    make_fenlow()
    make_menu()
    make_splash()
    print("content written to", os.path.abspath(ROOT))
