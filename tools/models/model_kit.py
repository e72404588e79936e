# Helpers the model scripts share: the engine's axes, materials, primitive parts, tubes and
# export. Run through Blender's Python only (blender -b -P ...); Blender's glTF exporter needs
# numpy (Debian: python3-numpy).
#
# Everything is written in the engine's coordinates (y up, +z forward, +x right, metres) and
# turned into Blender's here, so the numbers in the model scripts are the ones the game uses.
# Blender's exporter writes +y up and a front of +z; the game's loader mirrors x back.
import math

import bmesh
import bpy
from mathutils import Matrix, Vector


def E(x, y, z):
    """An engine point as a Blender point."""
    return Vector((-x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()  # the factory settings removed them


_materials = {}


def material(name, colour, metallic=0.0, roughness=0.6, emission=None):
    """A Principled material; the exporter keeps colour, metal, roughness and emission."""
    if name in _materials and _materials[name].name in bpy.data.materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    # Every part is a closed solid, or an open box whose missing faces face where no view
    # goes: the exporter marks the material one-sided and the game leaves out back faces.
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    _materials[name] = m
    return m


def _finish(obj, mat, smooth=True, bevel=0.0, bevel_segments=2, subdivide=0):
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    bpy.context.view_layer.objects.active = obj
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = bevel_segments
        mod.limit_method = "ANGLE"
        bpy.ops.object.modifier_apply(modifier=mod.name)
    if subdivide:
        mod = obj.modifiers.new("subsurf", "SUBSURF")
        mod.levels = subdivide
        bpy.ops.object.modifier_apply(modifier=mod.name)
    if smooth:
        for p in obj.data.polygons:
            p.use_smooth = True
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(50)
    return obj


_M = Matrix(((-1, 0, 0), (0, 0, -1), (0, 1, 0)))  # engine axes -> Blender axes (a mirror)


def engine_rotation(pitch, yaw, roll):
    """The engine's Euler angles (degrees; roll, then pitch, then yaw) as a Blender matrix."""
    r = (Matrix.Rotation(math.radians(yaw), 3, "Y") @ Matrix.Rotation(math.radians(pitch), 3, "X")
         @ Matrix.Rotation(math.radians(roll), 3, "Z"))
    return (_M @ r @ _M.inverted()).to_4x4()


def _place(obj, at, size, tilt):
    """size is along the engine's x, y, z; tilt is (pitch, yaw, roll) in engine degrees."""
    sx, sy, sz = size
    obj.matrix_world = Matrix.Translation(E(*at)) @ engine_rotation(*tilt) @ Matrix.Diagonal((sx, sz, sy, 1))


def box(at, size, mat, tilt=(0, 0, 0), bevel=0.0, subdivide=0, smooth=True):
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    _place(obj, at, size, tilt)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return _finish(obj, mat, smooth=smooth or subdivide > 0, bevel=bevel, subdivide=subdivide)


def open_box(at, size, mat, drop=()):
    """A box without its faces turned towards the engine directions in `drop`: faces nobody
    sees, such as the bottom of a thing standing on the ground or the back of spectators
    facing the road, cost triangles in a stand-in for nothing."""
    obj = box(at, size, mat, smooth=False)
    away = [E(*d).normalized() for d in drop]
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    gone = [f for f in bm.faces if any(f.normal.dot(d) > 0.9 for d in away)]
    bmesh.ops.delete(bm, geom=gone, context="FACES_ONLY")
    bm.to_mesh(obj.data)
    bm.free()
    return obj


def ball(at, size, mat, tilt=(0, 0, 0), segments=16, rings=10):
    bpy.ops.mesh.primitive_uv_sphere_add(radius=0.5, segments=segments, ring_count=rings)
    obj = bpy.context.active_object
    _place(obj, at, size, tilt)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return _finish(obj, mat)


def cylinder(at, radius, length, axis, mat, segments=16, tilt=(0, 0, 0), bevel=0.0, depth_scale=None):
    """A cylinder of `length` along the engine axis 'x', 'y' or 'z' (before the tilt)."""
    bpy.ops.mesh.primitive_cylinder_add(radius=radius, depth=length, vertices=segments)
    obj = bpy.context.active_object
    if axis == "x":
        obj.rotation_euler = (0, math.radians(90), 0)
    elif axis == "z":
        obj.rotation_euler = (math.radians(90), 0, 0)
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
    _place(obj, at, (1, 1, 1), tilt)
    return _finish(obj, mat, bevel=bevel)


def torus(at, major, minor, mat, segments=28, minor_segments=8, squash=1.0):
    """A ring around the engine's x axis (a tyre); squash < 1 flattens its section sideways."""
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=segments,
                                     minor_segments=minor_segments)
    obj = bpy.context.active_object
    obj.scale = (1, 1, squash)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    obj.rotation_euler = (0, math.radians(90), 0)
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
    obj.location = E(*at)
    return _finish(obj, mat)


def tube(points, radius, mat, resolution=2, closed=False):
    """A bent tube through engine points (frames, pipes, bars)."""
    curve = bpy.data.curves.new("tube", "CURVE")
    curve.dimensions = "3D"
    curve.bevel_depth = radius
    curve.bevel_resolution = resolution
    curve.use_fill_caps = True
    spline = curve.splines.new("POLY")
    spline.points.add(len(points) - 1)
    for i, p in enumerate(points):
        spline.points[i].co = (*E(*p), 1)
    spline.use_cyclic_u = closed
    obj = bpy.data.objects.new("tube", curve)
    bpy.context.collection.objects.link(obj)
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.convert(target="MESH")
    obj = bpy.context.active_object
    return _finish(obj, mat)


def prism(outline, width, mat, x=0.0, bevel=0.01, smooth=False):
    """A flat side profile (engine (z, y) points, in order) given thickness `width` across x:
    fairings, tanks, fenders, number plates."""
    bm = bmesh.new()
    half = width / 2
    left = [bm.verts.new(E(x - half, y, z)) for z, y in outline]
    right = [bm.verts.new(E(x + half, y, z)) for z, y in outline]
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([left[i], left[j], right[j], right[i]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    mesh = bpy.data.meshes.new("prism")
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("prism", mesh)
    bpy.context.collection.objects.link(obj)
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    return _finish(obj, mat, smooth=smooth, bevel=bevel)


def node(name, at=(0, 0, 0), parent=None, parts=(), scale=None):
    """A named node of the model with its pivot at `at` (engine, world), made of `parts`
    (joined into one mesh) or empty. `scale` gives the node a scale of its own (engine axes)
    with the mesh shrunk to match, for parts the game sizes things by."""
    at_b = E(*at)
    if parts:
        bpy.ops.object.select_all(action="DESELECT")
        for p in parts:
            p.select_set(True)
        bpy.context.view_layer.objects.active = parts[0]
        if len(parts) > 1:
            bpy.ops.object.join()
        obj = bpy.context.active_object
        obj.name = name
        obj.data.name = name
        # Move the pivot: geometry stays where it is in the world.
        obj.data.transform(Matrix.Translation(-at_b) @ obj.matrix_world)
        obj.matrix_world = Matrix.Translation(at_b)
    else:
        obj = bpy.data.objects.new(name, None)
        bpy.context.collection.objects.link(obj)
        obj.matrix_world = Matrix.Translation(at_b)
    if scale:
        sx, sy, sz = scale
        s = Vector((sx, sz, sy))
        if obj.data:
            obj.data.transform(Matrix.Diagonal((1 / s.x, 1 / s.y, 1 / s.z, 1)))
        obj.scale = s
    if parent is not None:
        world = obj.matrix_world.copy()
        obj.parent = parent
        obj.matrix_world = world
    return obj


def export(path):
    bpy.ops.object.select_all(action="DESELECT")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_texcoords=False,
                              export_normals=True, export_materials="EXPORT", export_colors=False,
                              export_cameras=False, export_lights=False, export_extras=False, export_yup=True)


def export_lower_detail(path, ratio):
    """The scene again with every mesh thinned to about `ratio` of its triangles (Blender's
    collapse decimation), node names, pivots and materials unchanged: the stand-in the game
    draws for a model seen from afar. Call after export(): the modifiers stay on, and a later
    call sets their ratio again (each copy is thinned from the full model)."""
    for obj in bpy.data.objects:
        if obj.type == "MESH":
            mod = obj.modifiers.get("lower_detail") or obj.modifiers.new("lower_detail", "DECIMATE")
            mod.decimate_type = "COLLAPSE"
            mod.ratio = ratio
            mod.use_collapse_triangulate = True
    export(path)
