# The rider, seated, as assets/models/rider.glb (and rider_far.glb, its stand-in from afar):
#   blender -b -P tools/models/make_rider.py
# The nodes are the parts the game moves: "Body", "Head", "LeftArm", "RightArm",
# "LeftHand", "RightHand", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot", all roots (the
# game puts them under the rider's animated object). Hands and feet are pulled to the grips
# and pegs; the boots keep the scale the kick triggers are sized by. Material "Suit" takes
# the rider's colours.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as k  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")


def limb(points, radius, mat, end_radius=None):
    parts = [k.tube(points, radius, mat, resolution=2)]
    for p in points[1:-1]:
        parts.append(k.ball(p, (radius * 2.1,) * 3, mat, segments=10, rings=6))
    return parts


def main():
    k.reset()
    suit = k.material("Suit", (0.1, 0.1, 0.1), roughness=0.55)
    trim = k.material("Trim", (0.9, 0.9, 0.88), roughness=0.4)
    dark = k.material("Leather", (0.04, 0.04, 0.045), roughness=0.6)
    glass = k.material("Visor", (0.05, 0.06, 0.08), metallic=0.5, roughness=0.05)
    gloves = k.material("Gloves", (0.08, 0.08, 0.08), roughness=0.7)
    boots = k.material("Boots", (0.06, 0.05, 0.05), roughness=0.5)

    # Torso leaning forward from the hips to the shoulders, with a hump and a stripe.
    body = [k.ball((0, 1.16, -0.1), (0.4, 0.56, 0.3), suit, tilt=(50, 0, 0), segments=18, rings=12),
            k.ball((0, 0.95, -0.25), (0.36, 0.22, 0.3), dark, segments=14, rings=8),
            k.ball((0, 1.3, -0.08), (0.2, 0.3, 0.12), trim, tilt=(50, 0, 0), segments=12, rings=8),
            k.ball((0, 1.36, 0.02), (0.44, 0.16, 0.2), suit, segments=14, rings=8)]
    k.node("Body", at=(0, 1.15, -0.1), parts=body)
    head = [k.ball((0, 1.58, 0.14), (0.3, 0.3, 0.33), suit, segments=20, rings=14),
            k.ball((0, 1.62, 0.1), (0.31, 0.12, 0.3), trim, segments=16, rings=6),
            k.ball((0, 1.57, 0.22), (0.24, 0.12, 0.22), glass, segments=14, rings=8),
            k.box((0, 1.46, 0.25), (0.14, 0.07, 0.08), dark, bevel=0.02)]
    k.node("Head", at=(0, 1.58, 0.14), parts=head)
    for side, name in ((-1, "Left"), (1, "Right")):
        x = 0.2 * side
        arm = limb([(x, 1.36, 0.04), (side * 0.29, 1.18, 0.24), (side * 0.3, 1.04, 0.44)], 0.055, suit)
        arm.append(k.ball((side * 0.3, 1.04, 0.44), (0.1, 0.1, 0.12), trim, segments=10, rings=6))
        k.node(name + "Arm", at=(x, 1.36, 0.04), parts=arm)
        k.node(name + "Hand", at=(side * 0.3, 1.02, 0.5),
               parts=[k.ball((side * 0.3, 1.02, 0.5), (0.09, 0.08, 0.12), gloves, segments=10, rings=6)])
        leg = limb([(side * 0.12, 0.93, -0.22), (side * 0.23, 0.8, 0.16), (side * 0.22, 0.5, 0.15)], 0.075, dark)
        leg.append(k.ball((side * 0.23, 0.8, 0.16), (0.14, 0.14, 0.14), suit, segments=10, rings=6))
        k.node(name + "Leg", at=(side * 0.12, 0.93, -0.22), parts=leg)
        boot = [k.box((side * 0.22, 0.43, 0.2), (0.1, 0.09, 0.22), boots, bevel=0.025),
                k.box((side * 0.22, 0.5, 0.16), (0.09, 0.12, 0.1), boots, bevel=0.02)]
        k.node(name + "Foot", at=(side * 0.22, 0.42, 0.2), parts=boot, scale=(0.1, 0.08, 0.22))
    k.export(os.path.join(OUT, "rider.glb"))
    # The copy the lowest quality levels race with up close (half the triangles), and the
    # stand-in for riders far away: the same nodes with about a quarter of the triangles.
    k.export_lower_detail(os.path.join(OUT, "rider_mid.glb"), 0.5)
    k.export_lower_detail(os.path.join(OUT, "rider_far.glb"), 0.25)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    main()
