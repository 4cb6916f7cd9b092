#!/usr/bin/env python3
"""The kit's player HUD: its sprites (content/textures/hud_*.png and the ammunition icons the
backpack names) and its template (content/templates/PlayerHUD.json), and the player
template's reference to it. Run from anywhere; writes into content/.

Layout: one canvas scaled like the hunt's own HUD (1280 x 720 reference, halfway between
width and height), drawn by the HUD's own camera so that hiding the HUD hides the camera.
The hunt's kills, coins, timer and pause button take the top 80 units and the touch controls
the lower corners: on a 16:9 phone of ~400 dpi they leave the bottom free from 333 units in
from the left to 380 in from the right, so the health and the weapon blocks sit at the bottom
centre, within 248 units either side of the middle, raised 36 units so that the walk's bob
(up to ~26 units down) keeps them on the screen. There one unit is ~0.6 dp: texts of 24
units and more are at least 14 dp (tests/hunt/PlayerHudLayoutTest.cpp checks both). The
HUD takes no presses (every image lets them through to the touch controls below it)."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
HUD = "PlayerHUD"


# ---------------------------------------------------------------- sprites

def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, "textures", name + ".png"), "wb") as f:
        f.write(png)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def sprite(name, size, layers, ss=4):
    """Draws layers of (shape, rgb) over a transparent square; a shape is a signed distance
    function of (x, y) in -1..1 (y up), negative inside. Supersampled for smooth edges."""
    w, h = size if isinstance(size, tuple) else (size, size)
    edge = 2.0 / max(w, h)

    def pixel(px, py):
        r = g = b = a = 0.0
        for sy in range(ss):
            for sx in range(ss):
                x = ((px + (sx + 0.5) / ss) / w) * 2 - 1
                y = 1 - ((py + (sy + 0.5) / ss) / h) * 2
                cr = cg = cb = ca = 0.0
                for shape, rgb in layers:
                    cov = clamp01(0.5 - shape(x * w / max(w, h), y * h / max(w, h)) / edge)
                    if cov <= 0:
                        continue
                    alpha = cov * (rgb[3] if len(rgb) > 3 else 1.0)
                    cr = rgb[0] * alpha + cr * (1 - alpha)
                    cg = rgb[1] * alpha + cg * (1 - alpha)
                    cb = rgb[2] * alpha + cb * (1 - alpha)
                    ca = alpha + ca * (1 - alpha)
                r, g, b, a = r + cr, g + cg, b + cb, a + ca
        n = ss * ss
        a /= n
        if a <= 0:
            return (0, 0, 0, 0)
        # Colour un-premultiplied, so edges do not darken when tinted.
        return (int(round(r / n / a * 255)), int(round(g / n / a * 255)), int(round(b / n / a * 255)),
                int(round(a * 255)))
    write_png(name, w, h, pixel)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = clamp01((px * vx + py * vy) / (vx * vx + vy * vy))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    """Convex or not: distance to the edges, negative inside (even-odd rule)."""
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = clamp01((px * vx + py * vy) / (vx * vx + vy * vy))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


WHITE, OUTLINE = (1, 1, 1), (0, 0, 0, 0.55)


def outlined(shape, width=0.09, fill=WHITE):
    """A white shape with a dark rim, so a tinted crosshair reads over sky and over reeds."""
    return [(grow(shape, width), OUTLINE), (shape, fill)]


def cartridge(cx, base_y, height, width, tip):
    body = box(cx, base_y + height * 0.4, width, height * 0.4, width * 0.3)
    nose = polygon([(cx - width, base_y + height * 0.78), (cx + width, base_y + height * 0.78),
                    (cx + width * 0.55, base_y + height * (0.78 + tip * 0.5)), (cx, base_y + height * (0.78 + tip)),
                    (cx - width * 0.55, base_y + height * (0.78 + tip * 0.5))])
    return union(body, nose)


def make_sprites():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)
    # The crosshair: dots for the centre, one line each way (drawn tinted), the hit marker.
    sprite("hud_dot", 32, outlined(circle(0, 0, 0.62), 0.22))
    sprite("hud_ring", 64, outlined(union(ring(0, 0, 0.62, 0.22), circle(0, 0, 0.16)), 0.12))
    sprite("hud_line_v", (16, 64), outlined(box(0, 0, 0.11, 0.44, 0.06), 0.08))
    sprite("hud_line_h", (64, 16), outlined(box(0, 0, 0.44, 0.11, 0.06), 0.08))
    arms = [segment(s * 0.3, t * 0.3, s * 0.82, t * 0.82, 0.09) for s in (-1, 1) for t in (-1, 1)]
    sprite("hud_hit", 64, outlined(union(*arms), 0.07))
    # The pickup hints shown in place of the centre point.
    hand = union(box(0.02, -0.28, 0.42, 0.36, 0.2),
                 *[box(x, 0.18 + top / 2, 0.085, 0.28 + top / 2, 0.085)
                   for x, top in ((-0.3, 0.05), (-0.1, 0.2), (0.1, 0.22), (0.3, 0.08))],
                 segment(-0.42, -0.18, -0.72, 0.16, 0.1))
    sprite("hud_hand", 64, outlined(hand, 0.07))
    arrow_r = union(segment(-0.6, 0.3, 0.45, 0.3, 0.09), polygon([(0.35, 0.55), (0.78, 0.3), (0.35, 0.05)]))
    arrow_l = union(segment(0.6, -0.3, -0.45, -0.3, 0.09), polygon([(-0.35, -0.05), (-0.78, -0.3), (-0.35, -0.55)]))
    sprite("hud_swap", 64, outlined(union(arrow_r, arrow_l), 0.07))
    sprite("hud_cancel", 64, outlined(union(ring(0, 0, 0.62, 0.18), segment(-0.44, -0.44, 0.44, 0.44, 0.09)), 0.07))
    crate = minus(box(0, -0.12, 0.7, 0.5, 0.08), union(box(0, -0.12, 0.6, 0.04), box(-0.3, -0.12, 0.04, 0.4),
                                                       box(0.3, -0.12, 0.04, 0.4)))
    rounds = union(*[cartridge(x, 0.38, 0.5, 0.09, 0.35) for x in (-0.3, 0.0, 0.3)])
    sprite("hud_ammo_box", 64, outlined(union(crate, rounds), 0.07))
    sprite("hud_health", 64, [(grow(union(box(0, 0, 0.22, 0.66, 0.06), box(0, 0, 0.66, 0.22, 0.06)), 0.09), OUTLINE),
                              (union(box(0, 0, 0.22, 0.66, 0.06), box(0, 0, 0.66, 0.22, 0.06)), (0.95, 0.95, 0.95))])
    heart = union(circle(-0.3, 0.22, 0.34), circle(0.3, 0.22, 0.34),
                  polygon([(-0.62, 0.1), (0.62, 0.1), (0.0, -0.7)]))
    sprite("hud_heart", 64, [(grow(heart, 0.08), OUTLINE), (heart, (0.86, 0.2, 0.22)),
                             (circle(-0.32, 0.3, 0.1), (1, 0.6, 0.6))])
    # The pain: a red rim of the screen, and a wedge pointing out from the centre toward the
    # source of the hurt (its tip up, the way the HUD turns it).
    def vignette(x, y):
        d = math.hypot((x / 128.0 - 1) * 1.0, (y / 128.0 - 1) * 1.0) / math.sqrt(2)
        a = clamp01((d - 0.42) / 0.58) ** 1.6
        return (200, 16, 12, int(round(min(1.0, a * 1.15) * 235)))
    write_png("hud_pain", 256, 256, vignette)
    wedge = polygon([(0.0, 0.9), (0.62, -0.1), (0.3, -0.02), (0.0, -0.62), (-0.3, -0.02), (-0.62, -0.1)])
    sprite("hud_pain_arrow", 64, [(grow(wedge, 0.07), (0.15, 0, 0, 0.6)), (wedge, (0.93, 0.12, 0.1))])
    # The pause menu's drop-down arrow, pointing down (the menu turns it over while a list is
    # open); white, drawn tinted.
    sprite("menu_arrow", 48, [(polygon([(-0.62, 0.3), (0.62, 0.3), (0.0, -0.42)]), WHITE)])
    # The firing modes: a stream of rounds, one, two, three.
    sprite("hud_mode_auto", (96, 48), outlined(union(*[cartridge(x, -0.42, 0.62, 0.055, 0.3)
                                                       for x in (-0.75, -0.45, -0.15, 0.15)],
                                                     segment(0.35, 0.0, 0.78, 0.0, 0.05),
                                                     polygon([(0.72, 0.16), (0.95, 0.0), (0.72, -0.16)])), 0.05))
    for n, tag in ((1, "1"), (2, "2"), (3, "3")):
        xs = [(i - (n - 1) / 2) * 0.36 for i in range(n)]
        sprite("hud_mode_" + tag, (96, 48), outlined(union(*[cartridge(x, -0.42, 0.62, 0.055, 0.3) for x in xs]), 0.05))
    # The backpack's ammunition icons: a red shotgun shell with its brass head, a rifle round.
    shell_body, shell_head = box(0, 0.12, 0.26, 0.62, 0.06), box(0, -0.62, 0.3, 0.14, 0.04)
    sprite("ammo_shells", 64, [(grow(union(shell_body, shell_head), 0.07), OUTLINE), (shell_body, (0.78, 0.14, 0.12)),
                               (box(-0.12, 0.12, 0.05, 0.56), (0.92, 0.36, 0.32)), (shell_head, (0.86, 0.68, 0.3))])
    case = box(0, -0.22, 0.2, 0.5, 0.05)
    bullet = polygon([(-0.17, 0.26), (0.17, 0.26), (0.12, 0.58), (0.0, 0.82), (-0.12, 0.58)])
    sprite("ammo_rifle", 64, [(grow(union(case, bullet), 0.07), OUTLINE), (case, (0.85, 0.66, 0.28)),
                              (box(-0.08, -0.22, 0.04, 0.44), (0.98, 0.85, 0.5)), (bullet, (0.72, 0.38, 0.2))])


# ---------------------------------------------------------------- template

def rect(size, pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(color="#FFFFFFFF", sprite_name=""):
    c = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite_name:
        c["sprite"] = sprite_name
    return c


def text(value, size, color="#FFFFFF", align=3):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "wrap": False}


def obj(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


BOTTOM = (0.5, 0.0)
CLEAR = "#FFFFFF00"


def crosshair():
    # Each line's pivot is its inner end, so the spread opens the gap at the centre and the
    # lines keep their length at any spread.
    return obj("Crosshair", [rect((64, 64))], [
        obj("Point", [rect((2, 2)), image(sprite_name="hud_dot")]),
        obj("Up", [rect((6, 22), (0, 8), pivot=(0.5, 0.0)), image(sprite_name="hud_line_v")]),
        obj("Down", [rect((6, 22), (0, -8), pivot=(0.5, 1.0)), image(sprite_name="hud_line_v")]),
        obj("Left", [rect((22, 6), (-8, 0), pivot=(1.0, 0.5)), image(sprite_name="hud_line_h")]),
        obj("Right", [rect((22, 6), (8, 0), pivot=(0.0, 0.5)), image(sprite_name="hud_line_h")]),
        obj("HitMarker", [rect((44, 44)), image(CLEAR, "hud_hit")]),
    ])


def health_block():
    return obj("Health", [rect((236, 72), (-130, 72), BOTTOM)], [
        obj("Plate", [rect((236, 72)), image("#00000070")]),
        obj("Heart", [rect((36, 36), (-96, 0)), image(sprite_name="hud_heart")]),
        obj("BarBack", [rect((128, 20), (-74, 0), pivot=(0, 0.5)), image("#1B1B1BC0")]),
        obj("Bar", [rect((124, 16), (-72, 0), pivot=(0, 0.5)), image("#D64545F0")]),
        obj("HealthText", [rect((56, 40), (60, 0), pivot=(0, 0.5)), text("100", 30)]),
    ])


def weapon_block():
    # The weapon's name and firing mode over its counts: rounds in the magazine, big, then
    # the reserve.
    return obj("Weapon", [rect((236, 72), (130, 72), BOTTOM)], [
        obj("Plate", [rect((236, 72)), image("#00000070")]),
        obj("WeaponName", [rect((166, 28), (-108, 18), pivot=(0, 0.5)), text("", 24, "#F2E8CF")]),
        obj("ModeIcon", [rect((48, 24), (84, 18)), image(sprite_name="hud_mode_1")]),
        obj("AmmoIcon", [rect((30, 30), (-92, -14)), image(sprite_name="ammo_shells")]),
        obj("CurrentAmmo", [rect((50, 40), (-72, -14), pivot=(0, 0.5)), text("0", 34, align=5)]),
        obj("Slash", [rect((16, 32), (-20, -16), pivot=(0, 0.5)), text("/", 24, "#CCCCCC", 4)]),
        obj("AllAmmo", [rect((60, 32), (-2, -16), pivot=(0, 0.5)), text("0", 24, "#DDDDDD")]),
    ])


def hud_template():
    h = "@" + HUD
    sway = h + "/Sway"
    cross = h + "/Crosshair"
    hud = {
        "type": "HudElements",
        "m_RotationElements": sway,
        "m_HealthBar": {"healthPanel": sway + "/Health/Bar", "healthText": sway + "/Health/HealthText",
                        "painScreen": h + "/PainScreen", "painPointer": h + "/PainPointer", "pointerDistance": 175},
        "m_Crosshair": {"bigPoint": "hud_ring", "smallPoint": "hud_dot", "cancelIcon": "hud_cancel",
                        "handIcon": "hud_hand", "swapIcon": "hud_swap", "ammoIcon": "hud_ammo_box",
                        "healthIcon": "hud_health", "pointRT": cross + "/Point", "upRT": cross + "/Up",
                        "downRT": cross + "/Down", "leftRT": cross + "/Left", "rightRT": cross + "/Right",
                        "damageIndicator": cross + "/HitMarker"},
        "m_WeaponInformer": {"allAmmoText": sway + "/Weapon/AllAmmo", "currentAmmoText": sway + "/Weapon/CurrentAmmo",
                             "ammoIcon": sway + "/Weapon/AmmoIcon", "shootingModeIcon": sway + "/Weapon/ModeIcon",
                             "SMAutomatic": "hud_mode_auto", "SMSingle": "hud_mode_1", "SMDouble": "hud_mode_2",
                             "SMTriple": "hud_mode_3", "weaponNameText": sway + "/Weapon/WeaponName",
                             "ammoSeparator": sway + "/Weapon/Slash", "panel": sway + "/Weapon/Plate"},
    }
    canvas = {"type": "Canvas", "renderMode": 1, "worldCamera": h + "/HudCamera", "scaleMode": 1,
              "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}
    # The HUD's own camera draws nothing of the scene, only this canvas over the player's view.
    camera = obj("HudCamera", [{"type": "Camera", "clearFlags": 3, "cullingMask": 0, "depth": 10}])
    full = rect((0, 0), amin=(0, 0), amax=(1, 1))
    return obj(HUD, [canvas, hud], [
        camera,
        obj("PainScreen", [full, image(CLEAR, "hud_pain")]),
        obj("PainPointer", [rect((56, 56)), image(CLEAR, "hud_pain_arrow")]),
        crosshair(),
        # The walk sways the health and the weapon blocks; the crosshair stays on the aim.
        obj("Sway", [dict(full)], [health_block(), weapon_block()]),
    ])


def write_json(rel, data):
    with open(os.path.join(ROOT, rel), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def patch_player():
    """The player's input manager makes this HUD for the player in every scene it is in."""
    path = os.path.join(ROOT, "templates", "Player.json")
    with open(path) as f:
        player = json.load(f)
    manager = next(c for c in player["components"] if c["type"] == "KVNInputManager")
    manager.setdefault("m_UITemplates", {})["hudElements"] = HUD
    with open(path, "w") as f:
        json.dump(player, f, indent=2)
        f.write("\n")


def main():
    make_sprites()
    write_json("templates/%s.json" % HUD, hud_template())
    patch_player()


if __name__ == "__main__":
    main()
