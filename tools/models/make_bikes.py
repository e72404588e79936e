# The four bikes of the garage and the race, one .glb each under assets/models/ (and each one's
# stand-in from afar, "_far.glb"):
#   blender -b -P tools/models/make_bikes.py
# Each bike: "Model" (the part that leans) with "Frame" (everything fixed), "RearWheel",
# "Handlebar" (turns with the steering; the fork and "FrontWheel" under it) and the empty
# markers "Headlight", "Taillight" and "ExhaustTip". Wheels spin about their own x axis, so
# their pivots sit on the axles with no rotation of their own. Material "Paint" takes each
# bike's livery; the game recolours it for the rivals.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as k  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")
# Each bike's stand-in for rivals far away ("bike_sport_far.glb"): the same nodes with about a
# quarter of the triangles.
LOWER_DETAIL_SUFFIX = "_far.glb"
LOWER_DETAIL_RATIO = 0.25
# The copy the lowest quality levels race with up close: half the triangles.
MIDDLE_DETAIL_SUFFIX = "_mid.glb"
MIDDLE_DETAIL_RATIO = 0.5


def mats():
    return {
        "paint": k.material("Paint", (0.8, 0.05, 0.05), metallic=0.3, roughness=0.25),
        "trim": k.material("Trim", (0.92, 0.92, 0.9), roughness=0.35),
        "black": k.material("Black", (0.03, 0.03, 0.035), roughness=0.7),
        "rubber": k.material("Rubber", (0.025, 0.025, 0.025), roughness=0.95),
        "metal": k.material("Metal", (0.35, 0.35, 0.37), metallic=0.8, roughness=0.45),
        "chrome": k.material("Chrome", (0.8, 0.8, 0.82), metallic=1.0, roughness=0.12),
        "gold": k.material("Gold", (0.85, 0.6, 0.15), metallic=1.0, roughness=0.25),
        "glass": k.material("Glass", (0.08, 0.1, 0.14), metallic=0.2, roughness=0.05),
        "seat": k.material("Seat", (0.06, 0.055, 0.05), roughness=0.8),
        "leather": k.material("Leather", (0.28, 0.14, 0.06), roughness=0.7),
        "lamp": k.material("Lamp", (1, 1, 0.9), emission=(1.0, 0.97, 0.85)),
        "tail": k.material("TailLamp", (1, 0.1, 0.05), emission=(0.9, 0.05, 0.03)),
    }


def wheel(m, at, radius, width, rim="metal", spokes=0, disc=True):
    """A wheel around its axle at `at`: tyre, rim, hub, and a brake disc or spokes."""
    x, y, z = at
    tread = radius * 0.22
    parts = [k.torus(at, radius - tread, tread, m["rubber"], segments=30, minor_segments=8,
                     squash=width / (2 * tread))]
    parts.append(k.cylinder(at, radius - tread * 1.6, width * 0.55, "x", m[rim], segments=24))
    parts.append(k.cylinder(at, radius * 0.22, width * 1.1, "x", m["chrome"], segments=12))
    if disc:
        parts.append(k.cylinder((x - width * 0.45, y, z), radius * 0.55, 0.012, "x", m["chrome"], segments=20))
    for i in range(spokes):
        angle = 180.0 * i / spokes
        parts.append(k.box(at, (0.012, (radius - tread * 1.5) * 2, 0.012), m["chrome"], tilt=(angle, 0, 0),
                           smooth=False))
    return parts


def pair(fn, x):
    return [fn(-x), fn(x)]


def bike(name, paint_colour, spec):
    k.reset()
    k._materials.clear()
    m = mats()
    m["paint"].node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (*paint_colour, 1)
    model = k.node("Model")
    frame_parts = spec["frame"](m)
    k.node("Frame", parent=model, parts=frame_parts)
    rear = spec["rear"]
    k.node("RearWheel", at=rear["at"], parent=model, parts=wheel(m, rear["at"], rear["r"], rear["w"], **rear.get("kw", {})))
    head = spec["head"]
    bars = k.node("Handlebar", at=head, parent=model, parts=spec["bars"](m))
    front = spec["front"]
    k.node("FrontWheel", at=front["at"], parent=bars,
           parts=wheel(m, front["at"], front["r"], front["w"], **front.get("kw", {})))
    for marker, at in spec["markers"].items():
        k.node(marker, at=at, parent=model)
    k.export(os.path.join(OUT, name + ".glb"))
    k.export_lower_detail(os.path.join(OUT, name + MIDDLE_DETAIL_SUFFIX), MIDDLE_DETAIL_RATIO)
    k.export_lower_detail(os.path.join(OUT, name + LOWER_DETAIL_SUFFIX), LOWER_DETAIL_RATIO)


# ---------------------------------------------------------------- sport: full fairing, tail up
def sport_frame(m):
    p = []
    p.append(k.prism([(1.0, 0.78), (0.9, 1.04), (0.6, 1.06), (0.25, 1.02), (0.02, 0.93), (-0.05, 0.86),
                      (0.1, 0.62), (0.35, 0.42), (0.7, 0.45), (0.92, 0.6)], 0.46, m["paint"], bevel=0.05))
    p.append(k.prism([(0.05, 0.9), (-0.45, 0.93), (-0.88, 1.05), (-0.98, 1.02), (-0.8, 0.88), (-0.35, 0.78),
                      (0.0, 0.76)], 0.26, m["paint"], bevel=0.04))
    p.append(k.prism([(0.62, 0.9), (0.3, 0.62), (0.5, 0.5), (0.85, 0.66)], 0.47, m["trim"], bevel=0.02))
    p.append(k.prism([(0.92, 1.04), (0.66, 1.2), (0.58, 1.07)], 0.3, m["glass"], bevel=0.02))
    p.append(k.box((0, 0.93, -0.3), (0.25, 0.06, 0.42), m["seat"], bevel=0.025))
    p.append(k.box((0, 0.45, 0.08), (0.3, 0.3, 0.42), m["black"], bevel=0.04))
    p.append(k.box((0, 0.33, 0.22), (0.26, 0.14, 0.22), m["metal"], bevel=0.03))
    p += pair(lambda x: k.tube([(x, 0.95, 0.55), (x * 1.6, 0.72, 0.15), (x, 0.5, -0.25)], 0.03, m["metal"]), 0.1)
    p += pair(lambda x: k.tube([(x, 0.5, -0.25), (x, 0.31, -0.72)], 0.028, m["metal"]), 0.12)
    p.append(k.tube([(0.1, 0.28, 0.2), (0.16, 0.3, -0.3), (0.17, 0.62, -0.72)], 0.035, m["chrome"]))
    p.append(k.cylinder((0.17, 0.64, -0.82), 0.065, 0.26, "z", m["chrome"], tilt=(-20, 0, 0)))
    p += pair(lambda x: k.box((x, 0.82, 0.95), (0.09, 0.05, 0.04), m["lamp"]), 0.07)
    p.append(k.box((0, 0.99, -0.96), (0.12, 0.04, 0.03), m["tail"]))
    p.append(k.prism([(-0.55, 0.5), (-0.72, 0.56), (-0.9, 0.45), (-0.8, 0.4)], 0.2, m["black"], bevel=0.01))
    return p


def sport_bars(m):
    p = pair(lambda x: k.tube([(x * 0.3, 0.95, 0.55), (x, 0.92, 0.5)], 0.018, m["black"]), 0.3)
    p += pair(lambda x: k.cylinder((x * 0.93, 0.92, 0.5), 0.024, 0.1, "x", m["rubber"]), 0.3)
    p += pair(lambda x: k.tube([(x, 0.97, 0.55), (x, 0.31, 0.72)], 0.03, m["gold"]), 0.09)
    p.append(k.prism([(0.9, 0.58), (0.72, 0.6), (0.55, 0.45), (0.78, 0.5)], 0.14, m["paint"], bevel=0.02))
    p.append(k.box((0, 0.97, 0.52), (0.22, 0.03, 0.08), m["metal"], bevel=0.01))
    return p


# ---------------------------------------------------------------- naked: bare engine, round lamp
def naked_frame(m):
    p = []
    p.append(k.prism([(0.42, 0.98), (0.22, 1.06), (-0.05, 1.02), (-0.12, 0.9), (0.05, 0.8), (0.38, 0.84)], 0.44,
                     m["paint"], bevel=0.06))
    p.append(k.prism([(-0.1, 0.92), (-0.55, 0.95), (-0.82, 1.0), (-0.85, 0.95), (-0.55, 0.86), (-0.1, 0.86)], 0.22,
                     m["paint"], bevel=0.03))
    p.append(k.box((0, 0.95, -0.35), (0.27, 0.07, 0.45), m["seat"], bevel=0.03))
    p.append(k.box((0, 0.42, 0.05), (0.34, 0.24, 0.36), m["metal"], bevel=0.04))
    for i in range(4):
        p.append(k.box((0, 0.58 + i * 0.045, 0.16 - i * 0.015), (0.4 - i * 0.02, 0.025, 0.2), m["metal"], bevel=0.006,
                       tilt=(-18, 0, 0)))
    p.append(k.box((0, 0.74, 0.22), (0.34, 0.08, 0.16), m["chrome"], bevel=0.02, tilt=(-18, 0, 0)))
    p.append(k.box((0, 0.62, 0.42), (0.34, 0.22, 0.04), m["black"], bevel=0.01))
    p += pair(lambda x: k.tube([(x, 1.0, 0.5), (x * 1.4, 0.86, 0.0), (x, 0.6, -0.25), (x, 0.45, -0.3)], 0.028,
                               m["paint"]), 0.1)
    p += pair(lambda x: k.tube([(x, 0.86, -0.1), (x, 0.95, -0.75)], 0.02, m["black"]), 0.1)
    p += pair(lambda x: k.tube([(x, 0.45, -0.25), (x, 0.31, -0.7)], 0.03, m["black"]), 0.13)
    p.append(k.tube([(0.12, 0.32, 0.2), (0.15, 0.22, -0.05), (0.2, 0.3, -0.35)], 0.035, m["chrome"]))
    p.append(k.cylinder((0.2, 0.33, -0.48), 0.07, 0.3, "z", m["black"], tilt=(-12, 0, 0)))
    p.append(k.box((0, 0.9, -0.85), (0.1, 0.04, 0.03), m["tail"]))
    p.append(k.tube([(0, 0.88, -0.82), (0, 0.62, -0.98)], 0.012, m["black"]))
    p.append(k.box((0, 0.6, -1.0), (0.18, 0.12, 0.01), m["trim"]))
    return p


def naked_bars(m):
    p = [k.tube([(-0.32, 1.08, 0.42), (-0.18, 1.06, 0.5), (0.18, 1.06, 0.5), (0.32, 1.08, 0.42)], 0.016, m["chrome"])]
    p += pair(lambda x: k.cylinder((x, 1.08, 0.42), 0.024, 0.1, "x", m["rubber"]), 0.3)
    p += pair(lambda x: k.tube([(x, 1.02, 0.5), (x, 0.31, 0.7)], 0.032, m["chrome"]), 0.1)
    p.append(k.ball((0, 0.92, 0.64), (0.2, 0.2, 0.14), m["chrome"]))
    p.append(k.cylinder((0, 0.92, 0.705), 0.085, 0.015, "z", m["lamp"], segments=20))
    p.append(k.prism([(0.85, 0.56), (0.7, 0.62), (0.52, 0.5), (0.7, 0.54)], 0.13, m["black"], bevel=0.01))
    return p


# ---------------------------------------------------------------- dirt: tall, thin, plates
def dirt_frame(m):
    p = []
    p.append(k.prism([(0.42, 0.98), (0.15, 1.02), (-0.95, 1.02), (-1.02, 0.98), (-0.6, 0.9), (-0.05, 0.84),
                      (0.35, 0.86)], 0.2, m["seat"], bevel=0.03))
    p.append(k.prism([(0.45, 1.0), (0.18, 1.08), (0.0, 1.02), (0.05, 0.8), (0.4, 0.82)], 0.36, m["paint"], bevel=0.05))
    p += pair(lambda x: k.prism([(-0.2, 0.98), (-0.7, 1.0), (-0.68, 0.75), (-0.25, 0.72)], 0.02, m["trim"],
                                x=x, bevel=0.008), 0.12)
    p.append(k.prism([(-0.6, 1.0), (-1.15, 1.02), (-1.05, 0.95), (-0.62, 0.94)], 0.15, m["paint"], bevel=0.015))
    p.append(k.box((0, 0.52, 0.06), (0.24, 0.26, 0.3), m["metal"], bevel=0.03))
    p.append(k.box((0, 0.72, 0.1), (0.2, 0.16, 0.16), m["metal"], bevel=0.02, tilt=(-10, 0, 0)))
    p += pair(lambda x: k.tube([(x, 1.04, 0.46), (x, 0.5, 0.22), (x, 0.4, -0.1), (x, 0.62, -0.3), (x, 0.98, -0.75)],
                               0.022, m["metal"]), 0.07)
    p += pair(lambda x: k.tube([(x, 0.52, -0.22), (x, 0.36, -0.78)], 0.03, m["metal"]), 0.11)
    p.append(k.tube([(0.08, 0.6, 0.22), (0.18, 0.55, 0.0), (0.16, 0.78, -0.5), (0.17, 0.88, -0.78)], 0.03,
                    m["chrome"]))
    p.append(k.cylinder((0.17, 0.9, -0.86), 0.055, 0.24, "z", m["metal"], tilt=(-15, 0, 0)))
    p.append(k.box((0, 0.98, -1.12), (0.07, 0.03, 0.02), m["tail"]))
    return p


def dirt_bars(m):
    p = [k.tube([(-0.34, 1.14, 0.44), (-0.12, 1.1, 0.48), (0.12, 1.1, 0.48), (0.34, 1.14, 0.44)], 0.015,
                m["black"])]
    p += pair(lambda x: k.cylinder((x, 1.14, 0.44), 0.024, 0.1, "x", m["rubber"]), 0.3)
    p += pair(lambda x: k.tube([(x, 1.06, 0.48), (x, 0.36, 0.78)], 0.034, m["gold"]), 0.09)
    p.append(k.prism([(1.02, 0.78), (0.62, 0.86), (0.55, 0.8), (0.8, 0.74)], 0.16, m["paint"], bevel=0.015))
    p.append(k.prism([(0.6, 1.12), (0.5, 1.14), (0.48, 0.86), (0.62, 0.88)], 0.26, m["trim"], bevel=0.02))
    p.append(k.box((0, 1.0, 0.62), (0.08, 0.05, 0.02), m["lamp"]))
    return p


# ---------------------------------------------------------------- cruiser: long, low, chrome
def cruiser_frame(m):
    p = []
    p.append(k.prism([(0.4, 0.95), (0.2, 1.02), (-0.1, 1.0), (-0.2, 0.88), (0.05, 0.84), (0.35, 0.86)], 0.38,
                     m["paint"], bevel=0.07))
    p.append(k.prism([(-0.15, 0.8), (-0.35, 0.74), (-0.62, 0.8), (-0.7, 0.9), (-0.45, 0.86), (-0.2, 0.9)], 0.32,
                     m["leather"], bevel=0.03))
    p.append(k.prism([(-0.6, 0.62), (-0.78, 0.7), (-1.05, 0.62), (-1.15, 0.4), (-1.08, 0.38), (-0.95, 0.55),
                      (-0.7, 0.56)], 0.3, m["paint"], bevel=0.03))
    for s in (-1, 1):
        p.append(k.cylinder((0, 0.62, 0.08 + s * 0.12), 0.085, 0.3, "y", m["chrome"], tilt=(s * 30, 0, 0)))
    p.append(k.box((0, 0.36, 0.05), (0.3, 0.22, 0.42), m["metal"], bevel=0.05))
    p.append(k.cylinder((0.16, 0.42, 0.0), 0.11, 0.05, "x", m["chrome"]))
    p += pair(lambda x: k.tube([(x, 0.98, 0.45), (x * 1.5, 0.6, 0.3), (x * 1.5, 0.22, 0.1), (x, 0.3, -0.35),
                                (x, 0.62, -0.62)], 0.03, m["black"]), 0.09)
    p += pair(lambda x: k.tube([(x, 0.32, -0.25), (x, 0.31, -0.85)], 0.03, m["chrome"]), 0.14)
    for h in (0.0, 0.08):
        p.append(k.tube([(0.12, 0.55 - h, 0.2), (0.2, 0.28 - h, 0.05), (0.22, 0.28 - h, -0.8), (0.22, 0.3 - h, -1.1)],
                        0.032, m["chrome"]))
    p.append(k.box((0, 0.66, -1.12), (0.14, 0.05, 0.03), m["tail"]))
    return p


def cruiser_bars(m):
    p = [k.tube([(-0.3, 1.12, 0.34), (-0.22, 1.2, 0.38), (-0.1, 1.02, 0.44), (0.1, 1.02, 0.44), (0.22, 1.2, 0.38),
                 (0.3, 1.12, 0.34)], 0.017, m["chrome"])]
    p += pair(lambda x: k.cylinder((x, 1.12, 0.34), 0.026, 0.1, "x", m["rubber"]), 0.3)
    p += pair(lambda x: k.tube([(x, 1.02, 0.44), (x, 0.33, 0.9)], 0.034, m["chrome"]), 0.1)
    p.append(k.ball((0, 0.9, 0.66), (0.24, 0.24, 0.18), m["chrome"]))
    p.append(k.cylinder((0, 0.9, 0.745), 0.1, 0.015, "z", m["lamp"], segments=20))
    p.append(k.prism([(1.15, 0.5), (0.95, 0.66), (0.68, 0.6), (0.66, 0.48), (0.9, 0.55)], 0.16, m["paint"],
                     bevel=0.02))
    return p


SPECS = {
    "bike_sport": ((0.78, 0.06, 0.05), {
        "frame": sport_frame, "bars": sport_bars, "head": (0, 0.95, 0.55),
        "rear": {"at": (0, 0.31, -0.72), "r": 0.31, "w": 0.18},
        "front": {"at": (0, 0.31, 0.72), "r": 0.31, "w": 0.13},
        "markers": {"Headlight": (0, 0.82, 0.97), "Taillight": (0, 0.99, -0.98), "ExhaustTip": (0.17, 0.68, -0.95)}}),
    "bike_naked": ((0.08, 0.25, 0.75), {
        "frame": naked_frame, "bars": naked_bars, "head": (0, 1.05, 0.5),
        "rear": {"at": (0, 0.31, -0.7), "r": 0.31, "w": 0.18},
        "front": {"at": (0, 0.31, 0.7), "r": 0.31, "w": 0.13},
        "markers": {"Headlight": (0, 0.92, 0.72), "Taillight": (0, 0.9, -0.87), "ExhaustTip": (0.2, 0.35, -0.64)}}),
    "bike_dirt": ((0.1, 0.62, 0.15), {
        "frame": dirt_frame, "bars": dirt_bars, "head": (0, 1.1, 0.48),
        "rear": {"at": (0, 0.35, -0.78), "r": 0.35, "w": 0.13, "kw": {"spokes": 8, "rim": "chrome"}},
        "front": {"at": (0, 0.37, 0.8), "r": 0.37, "w": 0.1, "kw": {"spokes": 8, "rim": "chrome"}},
        "markers": {"Headlight": (0, 1.0, 0.64), "Taillight": (0, 0.98, -1.14), "ExhaustTip": (0.17, 0.93, -0.98)}}),
    "bike_cruiser": ((0.9, 0.5, 0.04), {
        "frame": cruiser_frame, "bars": cruiser_bars, "head": (0, 1.12, 0.42),
        "rear": {"at": (0, 0.31, -0.85), "r": 0.31, "w": 0.24, "kw": {"spokes": 10, "rim": "chrome", "disc": False}},
        "front": {"at": (0, 0.33, 0.9), "r": 0.33, "w": 0.12, "kw": {"spokes": 10, "rim": "chrome"}},
        "markers": {"Headlight": (0, 0.9, 0.76), "Taillight": (0, 0.66, -1.14), "ExhaustTip": (0.22, 0.26, -1.12)}}),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    wanted = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else list(SPECS)
    for name in wanted:
        colour, spec = SPECS[name]
        bike(name, colour, spec)
