# The roadside dressing, one root node per kind, as assets/models/props.glb:
#   blender -b -P tools/models/make_props.py
# Each prop fills a unit box standing on its origin (x and z from -0.5 to 0.5, y from 0 to 1);
# the track scales it to the size its layout gives. Materials "Foliage", "FoliageDark",
# "Trunk", "Rock", "RockDark", "Wall", "Roof" and "Accent" take the track theme's colours.
# "fence" is a stretch of barrier along its z (posts, a rail and a board in the theme's accent
# colour) and "crowd" a block of standing spectators, two rows deep along its z; both are
# stretched along the road near the start line.
# props_far.glb has coarser stand-ins of the crowd, the grandstand and the tyre stack.
# Also "gantry" (the start-finish gantry, 1 across the road, 1 high, 1 deep) and
# "police_car" (nodes "RedLight", "BlueLight" and "Siren2" on its roof bar).
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
import model_kit as k  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")


def mats():
    return {
        "foliage": k.material("Foliage", (0.2, 0.5, 0.18), roughness=0.9),
        "foliage2": k.material("FoliageDark", (0.13, 0.36, 0.12), roughness=0.9),
        "trunk": k.material("Trunk", (0.36, 0.25, 0.14), roughness=0.9),
        "rock": k.material("Rock", (0.55, 0.53, 0.5), roughness=0.85),
        "rock2": k.material("RockDark", (0.42, 0.4, 0.38), roughness=0.9),
        "wall": k.material("Wall", (0.9, 0.88, 0.8), roughness=0.8),
        "roof": k.material("Roof", (0.65, 0.2, 0.15), roughness=0.7),
        "accent": k.material("Accent", (0.9, 0.8, 0.3), roughness=0.5),
        "glass": k.material("Window", (0.12, 0.16, 0.22), metallic=0.3, roughness=0.1),
        "metal": k.material("Metal", (0.45, 0.46, 0.48), metallic=0.8, roughness=0.4),
        "white": k.material("White", (0.93, 0.93, 0.92), roughness=0.5),
        "black": k.material("Black", (0.05, 0.05, 0.05), roughness=0.8),
        "lamp": k.material("Lamp", (1, 0.9, 0.6), emission=(1.0, 0.88, 0.55)),
        "red": k.material("Red", (0.85, 0.08, 0.06), roughness=0.4),
        "hay": k.material("Hay", (0.85, 0.7, 0.32), roughness=0.95),
        "wood": k.material("Wood", (0.55, 0.4, 0.22), roughness=0.85),
        "red_lamp": k.material("RedLamp", (1, 0.1, 0.1), emission=(1.0, 0.05, 0.05)),
        "blue_lamp": k.material("BlueLamp", (0.1, 0.3, 1), emission=(0.1, 0.25, 1.0)),
        "crowd": [k.material("Crowd" + str(i), c, roughness=0.8) for i, c in enumerate(
            [(0.85, 0.15, 0.1), (0.15, 0.3, 0.8), (0.95, 0.85, 0.2), (0.95, 0.95, 0.95), (0.2, 0.6, 0.25),
             (0.1, 0.1, 0.12), (0.9, 0.5, 0.1)])],
    }


def blob(at, size, mat, seed, subdiv=1, rough=0.18):
    """A lumpy low-poly ball: crowns, bushes, rocks."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdiv, radius=0.5)
    obj = bpy.context.active_object
    rnd = random.Random(seed)
    for v in obj.data.vertices:
        v.co *= 1.0 + rnd.uniform(-rough, rough)
    k._place(obj, at, size, (0, rnd.uniform(0, 360), 0))
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return k._finish(obj, mat, smooth=False)


def cone(at, radius, height, mat, segments=10):
    bpy.ops.mesh.primitive_cone_add(radius1=radius, radius2=0, depth=height, vertices=segments)
    obj = bpy.context.active_object
    obj.location = k.E(at[0], at[1] + height / 2, at[2])
    return k._finish(obj, mat, smooth=False)


def tree(m):
    p = [k.cylinder((0, 0.22, 0), 0.05, 0.45, "y", m["trunk"], segments=7)]
    p += [blob((0, 0.62, 0), (0.85, 0.55, 0.85), m["foliage"], 1),
          blob((0.18, 0.78, 0.1), (0.6, 0.45, 0.6), m["foliage2"], 2),
          blob((-0.15, 0.8, -0.12), (0.55, 0.4, 0.55), m["foliage"], 3)]
    return p


def pine(m):
    p = [k.cylinder((0, 0.15, 0), 0.05, 0.3, "y", m["trunk"], segments=6)]
    for i, (y, r, h) in enumerate([(0.18, 0.5, 0.42), (0.42, 0.38, 0.36), (0.63, 0.26, 0.37)]):
        p.append(cone((0, y, 0), r, h, m["foliage2" if i % 2 else "foliage"]))
    return p


def palm(m):
    p = [k.tube([(0, 0, 0), (0.06, 0.35, 0), (0.14, 0.7, 0), (0.2, 0.85, 0)], 0.04, m["trunk"], resolution=1)]
    for i in range(7):
        a = math.radians(i * 360 / 7)
        dx, dz = math.sin(a), math.cos(a)
        p.append(k.tube([(0.2, 0.86, 0), (0.2 + dx * 0.25, 0.93, dz * 0.25), (0.2 + dx * 0.45, 0.78, dz * 0.45)],
                        0.035, m["foliage"], resolution=0))
    return p


def house(m, chalet=False):
    p = [k.box((0, 0.3, 0), (1, 0.6, 0.7), m["wall"], bevel=0.01, smooth=False)]
    if chalet:
        p.append(k.prism([(0.5, 0.58), (0, 0.9), (-0.5, 0.58), (-0.5, 0.53), (0, 0.85), (0.5, 0.53)], 1.15,
                         m["roof"], bevel=0.0))
        p.append(k.box((0, 0.42, 0.4), (0.9, 0.03, 0.12), m["trunk"], smooth=False))
    else:
        p.append(k.prism([(0.4, 0.6), (0, 1.0), (-0.4, 0.6)], 1.06, m["roof"], x=0, bevel=0.0))
        p.append(k.box((0.3, 0.95, 0.1), (0.1, 0.2, 0.1), m["wall"], smooth=False))
    for x in (-0.3, 0.3):
        for z in (-0.36, 0.36):
            p.append(k.box((x, 0.38, z), (0.16, 0.14, 0.02), m["glass"], smooth=False))
    p.append(k.box((0, 0.14, -0.36), (0.14, 0.28, 0.02), m["trunk"], smooth=False))
    return p


# Faces nobody sees, left out of the boxes of props the start gathers by the dozen: the
# bottoms of boxes standing on the ground or on another box, and the tops of legs under a shirt.
BELOW = ((0, -1, 0),)
ABOVE = ((0, 1, 0),)


def grandstand(m, far=False):
    """Five rows of seats stepping up towards -z, the spectators facing +z (the road). Far
    away each spectator is one box in the shirt's colour, open at the bottom and back."""
    p = []
    rnd = random.Random(7)
    for row in range(5):
        y = 0.08 + row * 0.11
        z = 0.3 - row * 0.14
        p.append(k.open_box((0, y / 2, z), (1, y, 0.14), m["wall"], drop=BELOW))
        for i in range(22):
            x = -0.47 + i * 0.045
            if rnd.random() < 0.2:
                continue
            c = rnd.choice(m["crowd"])
            cap = m["crowd"][3 if rnd.random() < 0.5 else 6]
            if far:
                p.append(k.open_box((x, y + 0.04875, z - 0.01), (0.03, 0.0775, 0.03), c, drop=BELOW + ((0, 0, -1),)))
                continue
            p.append(k.open_box((x, y + 0.04, z - 0.01), (0.03, 0.06, 0.03), c, drop=BELOW))
            p.append(k.open_box((x, y + 0.085, z - 0.01), (0.02, 0.025, 0.02), cap, drop=BELOW))
    for x in (-0.48, 0.48):
        for z in (-0.35, 0.35):
            p.append(k.open_box((x, 0.45, z), (0.02, 0.9, 0.02), m["metal"], drop=BELOW))
    p.append(k.box((0, 0.92, -0.02), (1.04, 0.03, 0.8), m["roof"], smooth=False, tilt=(-6, 0, 0)))
    p.append(k.box((0, 0.8, 0.39), (1.0, 0.1, 0.01), m["accent"], smooth=False))
    return p


def fence(m):
    """A barrier along z: posts, a top rail and a board low down, all boxes (few triangles,
    since a start has dozens of these)."""
    p = [k.open_box((0, 0.5, z), (0.5, 1.0, 0.012), m["metal"], drop=BELOW) for z in (-0.49, 0.0, 0.49)]
    p.append(k.box((0, 0.95, 0), (0.6, 0.08, 1.0), m["white"], smooth=False))
    p.append(k.box((0, 0.36, 0), (0.35, 0.5, 1.0), m["accent"], smooth=False))
    return p


def crowd(m, far=False):
    """Spectators standing in two rows along z, the back row taller (on a step): legs, a body
    in a random colour, a head, some with an arm raised. x is towards the road (-0.5 front).
    Far away each spectator is their legs, shirt and head without the faces nobody sees (the
    back, the bottoms, the legs' top under the shirt), and without the raised arm."""
    p = []
    rnd = random.Random(31)
    skin = [k.material("Skin" + str(i), c, roughness=0.7) for i, c in
            enumerate([(0.93, 0.76, 0.62), (0.75, 0.55, 0.4), (0.45, 0.3, 0.2)])]
    legs = k.material("Jeans", (0.16, 0.2, 0.32), roughness=0.9)
    for row, (x, lift) in enumerate([(-0.25, 0.0), (0.25, 0.12)]):
        if row == 1:
            p.append(k.open_box((x, lift / 2, 0), (0.5, lift, 1.0), m["wall"], drop=BELOW))
        for i in range(6):
            z = -0.42 + i * 0.165 + rnd.uniform(-0.02, 0.02) + row * 0.08
            if z > 0.48:
                continue
            h = rnd.uniform(0.8, 0.92)
            xx = x + rnd.uniform(-0.06, 0.06)
            shirt = rnd.choice(m["crowd"])
            face = rnd.choice(skin)
            arm = None
            if rnd.random() < 0.35:
                side = rnd.choice((-1, 1))
                arm = (side, rnd.choice(skin))
            if far:
                away = BELOW + ((1, 0, 0),)
                p.append(k.open_box((xx, lift + h * 0.24, z), (0.14, h * 0.48, 0.05), legs, drop=away + ABOVE))
                p.append(k.open_box((xx, lift + h * 0.63, z), (0.2, h * 0.3, 0.065), shirt, drop=away))
                p.append(k.open_box((xx, lift + h * 0.88, z), (0.12, h * 0.13, 0.03), face, drop=away))
                continue
            p.append(k.open_box((xx, lift + h * 0.24, z), (0.14, h * 0.48, 0.05), legs, drop=BELOW + ABOVE))
            p.append(k.open_box((xx, lift + h * 0.63, z), (0.2, h * 0.3, 0.065), shirt, drop=BELOW))
            p.append(k.open_box((xx, lift + h * 0.88, z), (0.12, h * 0.13, 0.03), face, drop=BELOW))
            if arm:
                p.append(k.open_box((xx, lift + h * 0.92, z + arm[0] * 0.04), (0.05, h * 0.3, 0.012), arm[1],
                                    drop=BELOW))
    return p


def tyres(m, far=False):
    """A stack of five tyres; far away each with fewer sides round and through its section."""
    segments, minor = (8, 4) if far else (14, 6)
    return [k.torus((0, 0.1 + i * 0.2, 0), 0.35, 0.14, m["black"], segments=segments, minor_segments=minor,
                    squash=0.7) for i in range(5)]


# The props drawn from afar as coarser stand-ins (assets/models/props_far.glb: these nodes
# only, in the same unit boxes and materials): the heavy ones the start gathers by the dozen.
FAR_KINDS = {"crowd": crowd, "grandstand": grandstand, "tyres": tyres}


def lamp(m):
    return [k.cylinder((0, 0.45, 0), 0.12, 0.9, "y", m["metal"], segments=8),
            k.tube([(0, 0.88, 0), (0, 0.97, 0.15), (0, 0.96, 0.35)], 0.06, m["metal"], resolution=1),
            k.box((0, 0.94, 0.4), (0.5, 0.06, 0.3), m["lamp"], smooth=False)]


def gantry(m):
    """Across the road: two trussed towers and a beam with a chequered banner and lights."""
    p = []
    for x in (-0.5, 0.5):
        p.append(k.box((x, 0.5, 0), (0.03, 1.0, 0.06), m["metal"], smooth=False))
        p.append(k.box((x, 0.5, 0.0), (0.045, 0.15, 0.09), m["red"], smooth=False))
    p.append(k.box((0, 0.93, 0), (1.04, 0.12, 0.05), m["metal"], smooth=False))
    for i in range(24):
        for row in range(2):
            c = m["black"] if (i + row) % 2 else m["white"]
            p.append(k.box((-0.48 + i * 0.04 + 0.02, 0.82 + row * 0.035, 0), (0.04, 0.035, 0.03), c, smooth=False))
    for i in range(5):
        p.append(k.box((-0.12 + i * 0.06, 1.0, 0.0), (0.04, 0.03, 0.05), m["red_lamp"], smooth=False))
    return p


def police_car(m):
    """A patrol car 1 wide, 0.75 high, 2.2 long in its unit box before scaling (cars are not scaled)."""
    body = k.material("PoliceBody", (0.95, 0.95, 0.95), metallic=0.3, roughness=0.3)
    dark = k.material("PoliceDark", (0.05, 0.06, 0.1), metallic=0.3, roughness=0.3)
    p = [k.box((0, 0.45, 0), (1.8, 0.5, 4.4), body, bevel=0.08),
         k.box((0, 0.85, -0.2), (1.6, 0.42, 2.2), dark, bevel=0.1),
         k.box((0, 0.44, 0), (1.82, 0.16, 3.2), dark, smooth=False)]
    for x in (-0.8, 0.8):
        for z in (-1.4, 1.4):
            p.append(k.torus((x, 0.34, z), 0.24, 0.1, m["black"], segments=16, minor_segments=6, squash=1.2))
    p += [k.box((x, 0.55, 2.2), (0.3, 0.1, 0.02), m["lamp"], smooth=False) for x in (-0.6, 0.6)]
    return p


def main():
    k.reset()
    m = mats()
    kinds = {
        "tree": tree(m),
        "pine": pine(m),
        "palm": palm(m),
        "bush": [blob((0, 0.45, 0), (1, 0.9, 1), m["foliage"], 11), blob((0.2, 0.35, 0.2), (0.6, 0.6, 0.6),
                                                                          m["foliage2"], 12)],
        "rock": [blob((0, 0.45, 0), (1, 0.95, 1), m["rock"], 21, rough=0.25),
                 blob((0.28, 0.2, -0.2), (0.45, 0.4, 0.45), m["rock2"], 22, rough=0.3)],
        "mesa": [k.prism([(0.5, 0), (0.38, 0.55), (0.3, 1.0), (-0.3, 1.0), (-0.4, 0.6), (-0.5, 0)], 1, m["rock"],
                         bevel=0.0),
                 k.box((0, 0.6, 0), (1.01, 0.06, 0.82), m["rock2"], smooth=False)],
        "cactus": [k.cylinder((0, 0.5, 0), 0.22, 1.0, "y", m["foliage"], segments=8),
                   k.tube([(0.2, 0.4, 0), (0.42, 0.42, 0), (0.44, 0.75, 0)], 0.12, m["foliage"], resolution=1),
                   k.tube([(-0.2, 0.55, 0), (-0.38, 0.57, 0), (-0.4, 0.8, 0)], 0.1, m["foliage"], resolution=1)],
        "house": house(m),
        "chalet": house(m, chalet=True),
        "grandstand": grandstand(m),
        "lamp": lamp(m),
        "haybale": [k.cylinder((0, 0.5, 0), 0.5, 1.0, "x", m["hay"], segments=14)],
        "log": [k.cylinder((0, 0.5, 0), 0.5, 1.0, "x", m["trunk"], segments=10)],
        "tyres": tyres(m),
        "barrel": [k.cylinder((0, 0.5, 0), 0.5, 1.0, "y", m["accent"], segments=14),
                   k.cylinder((0, 0.3, 0), 0.51, 0.06, "y", m["metal"], segments=14),
                   k.cylinder((0, 0.7, 0), 0.51, 0.06, "y", m["metal"], segments=14)],
        "cone": [cone((0, 0, 0), 0.5, 1.0, m["accent"]), k.cylinder((0, 0.55, 0), 0.24, 0.12, "y", m["white"])],
        "crate": [k.box((0, 0.5, 0), (1, 1, 1), m["wood"], bevel=0.04, smooth=False),
                  k.box((0, 0.5, 0), (1.02, 0.12, 1.02), m["trunk"], smooth=False)],
        "billboard": [k.box((x, 0.3, 0), (0.05, 0.6, 0.05), m["metal"], smooth=False) for x in (-0.35, 0.35)] +
                     [k.box((0, 0.72, 0), (1, 0.5, 0.06), m["white"], smooth=False),
                      k.box((0, 0.72, -0.035), (0.9, 0.4, 0.02), m["accent"], smooth=False)],
        "gantry": gantry(m),
        "fence": fence(m),
        "crowd": crowd(m),
    }
    for name, parts in kinds.items():
        k.node(name, parts=parts)
    car = k.node("police_car", parts=police_car(m))
    bar = k.node("LightBar", at=(0, 1.1, -0.2), parent=car,
                 parts=[k.box((0, 1.1, -0.2), (1.1, 0.1, 0.25), m["black"], smooth=False)])
    k.node("RedLight", at=(-0.3, 1.18, -0.2), parent=bar,
           parts=[k.box((-0.3, 1.18, -0.2), (0.42, 0.1, 0.22), m["red_lamp"], smooth=False)])
    k.node("BlueLight", at=(0.3, 1.18, -0.2), parent=bar,
           parts=[k.box((0.3, 1.18, -0.2), (0.42, 0.1, 0.22), m["blue_lamp"], smooth=False)])
    k.node("Siren2", at=(0, 1.1, 0.0), parent=bar)
    k.export(os.path.join(OUT, "props.glb"))

    k.reset()
    m = mats()
    for name, make in FAR_KINDS.items():
        k.node(name, parts=make(m, far=True))
    k.export(os.path.join(OUT, "props_far.glb"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    main()
