#!/usr/bin/env python3
"""Writes the kit's range scene content/scenes/Scene.json: a straight course for walking
(grass, then concrete under a low ceiling, a ladder up a 5 m tower, the drop off it onto mud,
a ramp up to a 3 m platform and the drop off that onto grass; tools/range/range_walk.jsonl walks it) and, beside it, slopes of several
surfaces, stairs, loose crates, a water pad and a metal plate.

Run from anywhere: python3 tools/range/make_range.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def r3(v):
    return [round(c, 4) for c in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid(name, material, centre, size, rotation=None, extra=None):
    """A drawn box with a collider matching it."""
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [material]},
             {"type": "BoxCollider"}]
    return obj(name, centre, rotation, size, comps + (extra or []))


def pad(name, material, x0, x1, z0, z1, top=0.0, extra=None):
    """Flat ground from x0..x1, z0..z1 with its top at `top`, 0.5 m thick."""
    return solid(name, material, ((x0 + x1) / 2, top - 0.25, (z0 + z1) / 2), (x1 - x0, 0.5, z1 - z0), extra=extra)


def ramp(name, material, x0, x1, z0, z1, y0, y1, thickness=0.2):
    """A slab whose top runs from height y0 at z0 to y1 at z1."""
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    angle = math.degrees(math.atan2(dy, dz))
    up = (0.0, math.cos(math.radians(angle)), -math.sin(math.radians(angle)))
    mid = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    centre = tuple(m - u * thickness / 2 for m, u in zip(mid, up))
    return solid(name, material, centre, (x1 - x0, thickness, length), rotation=(-angle, 0, 0))


def stairs(name, material, x, z0, steps, rise, depth, width):
    children = []
    for i in range(steps):
        h = rise * (i + 1)
        children.append(solid("Step%d" % i, material, (0, h / 2, depth * (i + 0.5)), (width, h, depth)))
    top = rise * steps
    children.append(solid("Landing", material, (0, top / 2, depth * steps + 1.0), (width, top, 2.0)))
    return obj(name, (x, 0, z0), children=children)


def ladder(name, x, z, height):
    """A trigger volume with rungs to look at, in front of a wall facing -z."""
    rungs = [obj("Rung%d" % i, (0, 0.3 + 0.35 * i, 0.1), scale=(1.0, 0.05, 0.05),
                 components=[{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["range_metal"]}])
             for i in range(int((height - 0.3) / 0.35) + 1)]
    rails = [obj("Rail%s" % s, (dx, height / 2, 0.1), scale=(0.06, height, 0.06),
                 components=[{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["range_metal"]}])
             for s, dx in (("L", -0.5), ("R", 0.5))]
    volume = obj("Volume", (0, height / 2 + 0.3, -0.05), scale=(1.2, height + 0.6, 0.5),
                 components=[{"type": "BoxCollider", "isTrigger": True},
                             {"type": "Ladder", "footstepSounds": ["ladder_step_1", "ladder_step_2"]}])
    return obj(name, (x, 0, z), children=[volume] + rungs + rails)


def crate(name, position, size, mass):
    return obj(name, position, scale=(size, size, size), components=[
        {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["range_crate"]},
        {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": mass}])


def fence(name, centre, size):
    return obj(name, centre, scale=size, components=[{"type": "BoxCollider"}], layer=2)


def rect(size, pos, amin, amax, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def overlay():
    """The range's own few controls: the keys, and a way back to the menu."""
    hint = obj("Keys", components=[
        rect((900, 40), (20, -16), (0, 1), (0, 1), (0, 1)),
        {"type": "Text", "text": "Training range: WASD walk, Shift run, Space jump, C crouch, mouse look",
         "fontSize": 22, "color": "#FFFFFF", "alignment": 0}])
    back = obj("Menu", components=[
        rect((150, 56), (-20, -16), (1, 1), (1, 1), (1, 1)), {"type": "Image", "color": "#3D5A80"},
        {"type": "Button", "onClick": [{"target": "@Canvas/Menu", "method": "Load", "component": "SceneSwitch"}]},
        {"type": "SceneSwitch", "sceneName": "MainManue"}],
        children=[obj("Label", components=[rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                           {"type": "Text", "text": "Menu", "fontSize": 26, "color": "#FFFFFF",
                                            "alignment": 4}])])
    return obj("Canvas", components=[{"type": "RectTransform"}, {"type": "Canvas"}], children=[hint, back])


def make_scene():
    course = [
        pad("Grass", "range_grass", -4, 4, -3, 9),
        pad("Concrete", "range_concrete", -4, 4, 9, 18.5),
        # The low ceiling: 1.5 m of head room, crouch to pass.
        obj("LowCeiling", children=[
            solid("Roof", "range_concrete", (0, 1.7, 13), (3.0, 0.4, 4.0)),
            solid("WallL", "range_concrete", (-1.35, 0.75, 13), (0.3, 1.5, 4.0)),
            solid("WallR", "range_concrete", (1.35, 0.75, 13), (0.3, 1.5, 4.0)),
        ]),
        # The 5 m tower, climbed by its ladder and left by its far edge.
        solid("HighTower", "range_metal", (0, 2.5, 20.25), (3, 5, 3.5)),
        ladder("Ladder", 0, 18.3, 5.0),
        pad("Mud", "range_mud", -4, 4, 22, 38),
        # A ramp up to the 3 m platform, then its far edge.
        ramp("Ramp", "range_concrete", -1.5, 1.5, 29, 35, 0, 3),
        solid("LowTower", "range_crate", (0, 1.5, 36.5), (3, 3, 3)),
        pad("Landing", "range_grass", -4, 4, 38, 52),
    ]
    side = [
        pad("SideGrass", "range_grass", -16, -4, -3, 52),
        pad("SideConcrete", "range_concrete", 4, 16, -3, 52),
        obj("Water", children=[pad("Pad", "range_water", -12, -7, 1, 6, top=0.02,
                                   extra=[{"type": "CustomSurface", "m_SurfaceName": "water"}])]),
        pad("MetalPlate", "range_metal", 6, 11, 1, 6, top=0.02),
        ramp("GrassSlope", "range_grass", -12, -8, 10, 16, 0, 2.2),
        ramp("ConcreteSlope", "range_concrete", 7, 11, 10, 14, 0, 2.8),
        ramp("SteepSlope", "range_concrete", 12, 15, 10, 12.5, 0, 3.0),
        stairs("Stairs", "range_concrete", -10, 20, 10, 0.2, 0.35, 2.5),
        crate("CrateLight", (6, 0.5, -1), 1.0, 5.0),
        crate("CrateHeavy", (8.5, 0.5, -1), 1.0, 20.0),
        crate("CrateSmall", (7, 0.35, 7.5), 0.7, 2.0),
    ]
    fences = [
        fence("FenceW", (-16.5, 3, 24.5), (1, 6, 57)),
        fence("FenceE", (16.5, 3, 24.5), (1, 6, 57)),
        fence("FenceS", (0, 3, -3.5), (34, 6, 1)),
        fence("FenceN", (0, 3, 52.5), (34, 6, 1)),
    ]
    objects = [
        obj("Sky", components=[{"type": "RenderSettings", "skyTop": [0.3, 0.52, 0.85, 1], "skyHorizon": [0.84, 0.88, 0.9, 1],
                                "skyGround": [0.36, 0.36, 0.34, 1], "ambientLight": [0.45, 0.46, 0.48, 1]}]),
        obj("Sun", rotation=(50, -30, 0), components=[{"type": "Light", "lightType": 0, "color": [1.0, 0.96, 0.88, 1],
                                                      "intensity": 1.1}]),
        obj("Course", children=course),
        obj("Range", children=side),
        obj("Fences", children=fences),
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]},
        overlay(),
    ]
    path = os.path.join(ROOT, "scenes", "Scene.json")
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=2)
        f.write("\n")
    print("written", os.path.abspath(path))


def place_group(group):
    """Puts a group made by another tool into the range scene, in front of the player,
    replacing the group of that name a last run placed."""
    path = os.path.join(ROOT, "scenes", "Scene.json")
    with open(path) as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o["name"] != group["name"]]
    at = next(i for i, o in enumerate(objects) if o["name"] == "Player")
    scene["objects"] = objects[:at] + [group] + objects[at:]
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    make_scene()
