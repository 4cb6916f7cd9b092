#!/usr/bin/env python3
"""Builds the player's full-body model: the body a hunter sees in its shadow and when it
looks down. A humanoid skeleton of bone objects under the player template's "Body", each
bone carrying its own segment of the body (tapered, rounded tubes and a head), written as
OBJ meshes into content/models; the PlayerBody animator controller and its clips (idle,
walk, crouch, climb, fall) into content/animation. The upper arms are mapped as humanoid
bones so the body animator can hide them (scale 0, and their lower arms and hands with
them) in first person.

The engine skins rigidly: every vertex follows one bone, so a segment is a mesh on its bone.

Run from the repository root: python3 tools/player/make_body.py
Everything is computed, so the files come out the same on every run.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CONTENT = os.path.join(ROOT, "content")
PLAYER_LAYER = 2


def write_json(folder, name, data):
    with open(os.path.join(CONTENT, folder, name), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# ------------------------------------------------------------------ meshes

def tube(name, length, r0, r1, sides=12, rings=6, flat=(1.0, 1.0)):
    """A tube along -Y from the bone's origin, radius r0 at the top to r1 at the bottom,
    with rounded caps; flat scales x and z (an oval chest, a flat foot)."""
    verts, norms, faces = [], [], []
    profile = []
    cap = 5
    for i in range(cap + 1):  # top cap
        a = math.pi / 2 * (1 - i / cap)
        profile.append((r0 * math.cos(a), r0 * 0.6 * math.sin(a), math.cos(a), math.sin(a)))
    for i in range(1, rings):
        t = i / rings
        r = r0 + (r1 - r0) * t
        profile.append((r, -length * t, 1.0, (r0 - r1) / max(length, 1e-6)))
    for i in range(cap + 1):  # bottom cap
        a = math.pi / 2 * i / cap
        profile.append((r1 * math.cos(a), -length - r1 * 0.6 * math.sin(a), math.cos(a), -math.sin(a)))
    for r, y, nr, ny in profile:
        for s in range(sides):
            a = 2 * math.pi * s / sides
            x, z = math.cos(a), math.sin(a)
            verts.append((r * x * flat[0], y, r * z * flat[1]))
            n = (nr * x / flat[0], ny, nr * z / flat[1])
            ln = math.sqrt(sum(c * c for c in n)) or 1.0
            norms.append(tuple(c / ln for c in n))
    for j in range(len(profile) - 1):
        for s in range(sides):
            a = j * sides + s
            b = j * sides + (s + 1) % sides
            c = (j + 1) * sides + (s + 1) % sides
            d = (j + 1) * sides + s
            # Counter-clockwise seen from outside (write_obj turns it for the loader).
            faces.append((a, b, c))
            faces.append((a, c, d))
    write_obj(name, verts, norms, faces)


def sphere(name, radius, stretch=(1.0, 1.0, 1.0), sides=14, rings=10, centre=(0.0, 0.0, 0.0)):
    verts, norms, faces = [], [], []
    for j in range(rings + 1):
        phi = math.pi * j / rings
        for s in range(sides):
            th = 2 * math.pi * s / sides
            n = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
            verts.append(tuple(centre[k] + radius * stretch[k] * n[k] for k in range(3)))
            norms.append(n)
    for j in range(rings):
        for s in range(sides):
            a = j * sides + s
            b = j * sides + (s + 1) % sides
            c = (j + 1) * sides + (s + 1) % sides
            d = (j + 1) * sides + s
            faces.append((a, b, c))
            faces.append((a, c, d))
    write_obj(name, verts, norms, faces)


def write_obj(name, verts, norms, faces):
    os.makedirs(os.path.join(CONTENT, "models"), exist_ok=True)
    lines = ["# %s: made by tools/player/make_body.py" % name]
    lines += ["v %.5f %.5f %.5f" % v for v in verts]
    lines += ["vn %.5f %.5f %.5f" % n for n in norms]
    # The faces above are wound counter-clockwise seen from outside with x as drawn; the
    # loader mirrors x, which leaves that order facing inward (the body drew its far inner
    # walls, dark and lit from the wrong side, the feet gone), so each is written reversed.
    lines += ["f %d//%d %d//%d %d//%d" % (c + 1, c + 1, b + 1, b + 1, a + 1, a + 1) for a, b, c in faces]
    with open(os.path.join(CONTENT, "models", name + ".obj"), "w") as f:
        f.write("\n".join(lines) + "\n")


# ------------------------------------------------------------------ skeleton

# name, parent, local position, segment mesh (or None), material
# Heights in metres with the feet at 0: hips 0.95, chest 1.3, neck 1.48, eyes about 1.6.
BONES = [
    ("Hips", None, [0, 0.95, 0], "body_hips", "body_trousers"),
    ("Spine", "Hips", [0, 0.1, 0], "body_belly", "body_jacket"),
    ("Chest", "Spine", [0, 0.22, 0], "body_chest", "body_jacket"),
    ("Neck", "Chest", [0, 0.2, 0], "body_neck", "body_skin"),
    ("Head", "Neck", [0, 0.08, 0], "body_head", "body_skin"),
    ("LeftUpperArm", "Chest", [-0.2, 0.13, 0], "body_upper_arm", "body_jacket"),
    ("LeftLowerArm", "LeftUpperArm", [0, -0.29, 0], "body_lower_arm", "body_jacket"),
    ("LeftHand", "LeftLowerArm", [0, -0.26, 0], "body_hand", "body_skin"),
    ("RightUpperArm", "Chest", [0.2, 0.13, 0], "body_upper_arm", "body_jacket"),
    ("RightLowerArm", "RightUpperArm", [0, -0.29, 0], "body_lower_arm", "body_jacket"),
    ("RightHand", "RightLowerArm", [0, -0.26, 0], "body_hand", "body_skin"),
    ("LeftUpperLeg", "Hips", [-0.1, -0.05, 0], "body_thigh", "body_trousers"),
    ("LeftLowerLeg", "LeftUpperLeg", [0, -0.43, 0], "body_shin", "body_trousers"),
    ("LeftFoot", "LeftLowerLeg", [0, -0.42, 0], "body_foot", "body_boot"),
    ("RightUpperLeg", "Hips", [0.1, -0.05, 0], "body_thigh", "body_trousers"),
    ("RightLowerLeg", "RightUpperLeg", [0, -0.43, 0], "body_shin", "body_trousers"),
    ("RightFoot", "RightLowerLeg", [0, -0.42, 0], "body_foot", "body_boot"),
]


def meshes():
    tube("body_hips", 0.1, 0.16, 0.15, flat=(1.0, 0.7))
    tube("body_belly", 0.2, 0.15, 0.16, flat=(1.0, 0.68))
    tube("body_chest", 0.2, 0.2, 0.155, flat=(1.0, 0.62))
    tube("body_neck", 0.07, 0.055, 0.055)
    sphere("body_head", 0.11, stretch=(0.9, 1.15, 1.0), centre=(0.0, 0.1, 0.01))
    tube("body_upper_arm", 0.27, 0.058, 0.048)
    tube("body_lower_arm", 0.24, 0.047, 0.038)
    tube("body_hand", 0.09, 0.04, 0.035, flat=(0.6, 1.0))
    tube("body_thigh", 0.41, 0.085, 0.06)
    tube("body_shin", 0.4, 0.06, 0.045)
    # The foot runs forward from the ankle.
    sphere("body_foot", 0.06, stretch=(0.8, 0.55, 2.0), centre=(0.0, -0.05, 0.06))


def materials():
    for name, color in (("body_jacket", [0.24, 0.3, 0.18, 1]), ("body_trousers", [0.33, 0.28, 0.2, 1]),
                        ("body_skin", [0.72, 0.55, 0.44, 1]), ("body_boot", [0.16, 0.11, 0.08, 1])):
        write_json("materials", name + ".json", {"color": color, "lit": True, "blend": "opaque"})


def bone_paths():
    parents = {name: parent for name, parent, *_ in BONES}

    def path(name):
        p = parents[name]
        return (path(p) + "/" if p else "") + name

    return {name: path(name) for name, *_ in BONES}


def body_object():
    by_name = {}
    roots = []
    for name, parent, pos, mesh, mat in BONES:
        seg = {"name": "Segment", "layer": PLAYER_LAYER, "components": [
            {"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [mat]}]}
        o = {"name": name, "layer": PLAYER_LAYER, "position": pos, "children": [seg]}
        by_name[name] = o
        if parent:
            by_name[parent]["children"].append(o)
        else:
            roots.append(o)
    paths = bone_paths()
    human = [{"bone": b, "path": paths[b]} for b, *_ in BONES]
    # Set back behind the eye, so the camera looks down past the chest, not into the neck.
    return {"name": "Body", "layer": PLAYER_LAYER, "position": [0, 0, -0.12], "components": [
        {"type": "Animator", "controller": "PlayerBody", "humanBones": human},
        {"type": "BodyAnimator"}], "children": roots}


# ------------------------------------------------------------------ animation

def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"t": t, "v": v} for t, v in keys]}


def clips():
    p = bone_paths()
    out = {}
    # Breathing: the chest rises a little.
    out["body_idle"] = {"wrap": "loop", "length": 2.0, "curves": [
        curve(p["Chest"], "localPosition", [(0, [0, 0.22, 0]), (1, [0, 0.225, 0]), (2, [0, 0.22, 0])])]}
    # One stride each way per second, the hips bobbing twice.
    swing = 28
    out["body_walk"] = {"wrap": "loop", "length": 1.0, "curves": [
        curve(p["LeftUpperLeg"], "localRotation", [(0, [-swing, 0, 0]), (0.5, [swing, 0, 0]), (1, [-swing, 0, 0])]),
        curve(p["RightUpperLeg"], "localRotation", [(0, [swing, 0, 0]), (0.5, [-swing, 0, 0]), (1, [swing, 0, 0])]),
        curve(p["LeftLowerLeg"], "localRotation", [(0, [5, 0, 0]), (0.25, [40, 0, 0]), (0.5, [5, 0, 0]),
                                                   (1, [5, 0, 0])]),
        curve(p["RightLowerLeg"], "localRotation", [(0, [5, 0, 0]), (0.5, [5, 0, 0]), (0.75, [40, 0, 0]),
                                                    (1, [5, 0, 0])]),
        curve(p["Hips"], "localPosition", [(0, [0, 0.93, 0]), (0.25, [0, 0.96, 0]), (0.5, [0, 0.93, 0]),
                                           (0.75, [0, 0.96, 0]), (1, [0, 0.93, 0])]),
    ]}
    # Knees bent, the body lowered to the crouched capsule (1.25 m).
    out["body_crouch"] = {"wrap": "loop", "length": 2.0, "curves": [
        curve(p["Hips"], "localPosition", [(0, [0, 0.55, 0.05])]),
        curve(p["Spine"], "localRotation", [(0, [18, 0, 0])]),
        curve(p["LeftUpperLeg"], "localRotation", [(0, [-80, 0, -6])]),
        curve(p["RightUpperLeg"], "localRotation", [(0, [-70, 0, 6])]),
        curve(p["LeftLowerLeg"], "localRotation", [(0, [110, 0, 0])]),
        curve(p["RightLowerLeg"], "localRotation", [(0, [95, 0, 0])]),
    ]}
    out["body_climb"] = {"wrap": "loop", "length": 1.0, "curves": [
        curve(p["LeftUpperLeg"], "localRotation", [(0, [-50, 0, 0]), (0.5, [-5, 0, 0]), (1, [-50, 0, 0])]),
        curve(p["RightUpperLeg"], "localRotation", [(0, [-5, 0, 0]), (0.5, [-50, 0, 0]), (1, [-5, 0, 0])]),
        curve(p["LeftLowerLeg"], "localRotation", [(0, [70, 0, 0]), (0.5, [10, 0, 0]), (1, [70, 0, 0])]),
        curve(p["RightLowerLeg"], "localRotation", [(0, [10, 0, 0]), (0.5, [70, 0, 0]), (1, [10, 0, 0])]),
    ]}
    out["body_fall"] = {"wrap": "loop", "length": 1.0, "curves": [
        curve(p["LeftUpperLeg"], "localRotation", [(0, [-25, 0, -4])]),
        curve(p["RightUpperLeg"], "localRotation", [(0, [-10, 0, 4])]),
        curve(p["LeftLowerLeg"], "localRotation", [(0, [40, 0, 0])]),
        curve(p["RightLowerLeg"], "localRotation", [(0, [20, 0, 0])]),
    ]}
    for name, clip in out.items():
        write_json("animation", name + ".clip.json", clip)


def controller():
    """The body's states, switched by the four flags (climbing first, then falling); the
    parameters the body animator feeds, under exactly these names."""
    write_json("animation", "PlayerBody.controller.json", {
        "parameters": [
            {"name": "IsMoving", "type": "bool"},
            {"name": "IsCrouched", "type": "bool"},
            {"name": "IsClimbing", "type": "bool"},
            {"name": "IsFalling", "type": "bool"},
            {"name": "Turn", "type": "float"},
            {"name": "Radians", "type": "float"},
            {"name": "FloorDistance", "type": "float"},
            {"name": "NormalizedSpeed", "type": "float"},
        ],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "body_idle", "loop": True},
            {"name": "Move", "clip": "body_walk", "loop": True},
            {"name": "Crouch", "clip": "body_crouch", "loop": True},
            {"name": "Climb", "clip": "body_climb", "loop": True},
            {"name": "Fall", "clip": "body_fall", "loop": True},
        ],
        "transitions": [
            {"from": "Any State", "to": "Climb", "canTransitionToSelf": False, "duration": 0.15,
             "conditions": [{"parameter": "IsClimbing", "mode": "true"}]},
            {"from": "Any State", "to": "Fall", "canTransitionToSelf": False, "duration": 0.15,
             "conditions": [{"parameter": "IsFalling", "mode": "true"}, {"parameter": "IsClimbing", "mode": "false"}]},
            {"from": "Climb", "to": "Idle", "duration": 0.15,
             "conditions": [{"parameter": "IsClimbing", "mode": "false"}]},
            {"from": "Fall", "to": "Idle", "duration": 0.15, "conditions": [{"parameter": "IsFalling", "mode": "false"}]},
            {"from": "Idle", "to": "Crouch", "duration": 0.2, "conditions": [{"parameter": "IsCrouched", "mode": "true"}]},
            {"from": "Crouch", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "IsCrouched", "mode": "false"}]},
            {"from": "Idle", "to": "Move", "duration": 0.15, "conditions": [{"parameter": "IsMoving", "mode": "true"}]},
            {"from": "Crouch", "to": "Move", "duration": 0.15, "conditions": [{"parameter": "IsMoving", "mode": "true"}]},
            {"from": "Move", "to": "Idle", "duration": 0.15, "conditions": [{"parameter": "IsMoving", "mode": "false"}]},
        ],
    })


def patch_player():
    path = os.path.join(CONTENT, "templates", "Player.json")
    with open(path) as f:
        player = json.load(f)
    others = [c for c in player.get("children", []) if c["name"] != "Body"]
    player["children"] = others + [body_object()]
    with open(path, "w") as f:
        json.dump(player, f, indent=2)
        f.write("\n")


def main():
    meshes()
    materials()
    clips()
    controller()
    patch_player()


if __name__ == "__main__":
    main()
