"""The scenery that follows the digging, shared by every island: the lift in its
shaft east of the dig, the strata lining the pit's walls (earth, rock, deep
rock by depth), the see-through ground in front of the pit while the car is
down, the mine arches with the depth sign, and the sea that steps aside while
the car is underground. generate.py places it and lists its layer listeners
(LISTENERS) for the island's environment manager.

Layers are one unit high: layer L's floor is at y = -(L + 1).
"""

# The lift's shaft: a hole in the east ground beside the dig, open towards it.
SHAFT_X = (3.0, 6.2)
SHAFT_Z = (-1.35, 1.35)
ELEVATOR_POS = [4.6, 0, 0]
# The see-through ground south of the pit, between it and the shore: the car
# cameras stand above it (and, deep down, inside it) looking north into the pit.
# It reaches east past the lift's shaft, whose own south ground (between the
# shaft and the pit's south edge) goes see-through with it: the cameras look at
# a car riding the lift through both.
FRONT_X = (-4.6, SHAFT_X[1])

# The pit's south wall (the front wall's cliff) goes down past the pit's
# deepest floor (the platform bound models eight layers and the next waits one
# row under them, down to y = -9) and as deep as the island's outer sides go
# (generate.py: OUTER_CLIFF_FOOT), for its side faces the beach.
PIT_FOOT = -12.0
# The lift's shaft is open down to the island's foot (its rails run on down).
FOOT = -40.0

# Depth ranges of the strata, and of the arches' metal.
EARTH, ROCK, DEEP = [0, 9], [10, 29], [30, 100000]
BAND = 10.0        # the strata band's height, from the layer being dug upwards
BASE = "Island/Layers"


def _node(name, position=None, rotation=None, components=None, children=None, active=None):
    n = {"name": name}
    if position is not None:
        n["position"] = [round(float(v), 3) for v in position]
    if rotation is not None:
        n["rotation"] = [round(float(v), 3) for v in rotation]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    if active is not None:
        n["active"] = active
    return n


def _mesh(shape, size, material, shadows=True):
    m = {"type": "MeshRenderer", "mesh": {"shape": shape, "size": [round(float(v), 3) for v in size]},
         "materials": [material]}
    if not shadows:
        m["castShadows"] = False
    return m


def _ranges(pairs):
    return [{"IntVecVal": r, "Materials": [m]} for r, m in pairs]


def _strata():
    """Panels lining the ten layers of the pit's walls above the floor being dug,
    just inside the cliffs, in earth, then rock, then deep rock: they cover the
    top ten layers until the dig is ten deep, then go down with it."""
    top, h = 0.0, BAND
    y = top - h / 2
    t = 0.06
    panels = [
        ("West", [-3.05, y, 0], [t, h, 6.2]),
        ("NorthW", [-2.35, y, 3.05], [1.5, h, t]),   # the cutting leaves the north wall in the middle
        ("NorthE", [2.35, y, 3.05], [1.5, h, t]),
        ("EastN", [3.05, y, 2.2], [t, h, 1.7]),      # the lift's opening between them
        ("EastS", [3.05, y, -2.2], [t, h, 1.7]),
    ]
    kids = [_node(n, p, components=[_mesh("Box", s, "scenery-wall-earth")]) for n, p, s in panels]
    # Seams of darker stone across the band, a layer apart, so the walls read as strata.
    for i in range(1, int(h)):
        kids.append(_node("SeamW%d" % i, [-3.0, top - i, 0],
                          components=[_mesh("Box", [0.03, 0.05, 6.1], "scenery-wall-deeprock", shadows=False)]))
    path = BASE + "/ShaftWalls"
    return _node("ShaftWalls", components=[
        {"type": "BaseVisualLayerListener", "useLayerRange": False,
         "renderers": ["%s/%s:MeshRenderer" % (path, n) for n, _, _ in panels],
         "materials": _ranges([(EARTH, "scenery-wall-earth"), (ROCK, "scenery-wall-rock"),
                               (DEEP, "scenery-wall-deeprock")])},
        {"type": "ObjectByLayerMover", "useLayerRange": True, "enableLayerRange": [int(BAND), 100000],
         "additiveMove": True, "moveRoots": [path]},
    ], children=kids)


def front_wall(m):
    """The ground south of the pit with the path on it, the piece that stands
    between the camera and a car down the shaft: solid to drive on (the south
    ground block's collider), see-through while the car is underground. Its cliff
    shows the strata of the depth being dug; it is the pit's south wall, down
    past the deepest floor (below that only its top shows, see-through, and
    its other sides face solid ground or the beach). The lift's south ground
    faces the shaft, so its cliff goes on down to the island's foot."""
    path = BASE + "/FrontWall"
    (x0, x1), z0, z1 = FRONT_X, -13.0, -3.1
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    # The lift's south ground: x from the shaft's west side, z from the wall's
    # back edge (closing the 0.1 the wall stops short of the pit, east of the
    # pit's rim) to the shaft. Its cliff keeps a ground block's 0.1 inset.
    (lx0, lx1), lz1 = SHAFT_X, SHAFT_Z[0]
    seam = (3.15, x1, z1, -3.0)
    lift_turf = (lx0, lx1, -3.0, lz1)
    lift_cliff = (lx0 + 0.1, lx1 - 0.1, -2.9, lz1 - 0.1)

    def piece(name, box, y, height, material, origin):
        bx0, bx1, bz0, bz1 = box
        return _node(name, [(bx0 + bx1) / 2 - origin[0], y, (bz0 + bz1) / 2 - origin[1]],
                     components=[_mesh("Box", [bx1 - bx0, height, bz1 - bz0], material)])

    return _node("FrontWall", children=[
        _node("Turf", [cx, -0.3, cz], components=[
            _mesh("Box", [sx, 0.6, sz], m["turfFade"]),
            {"type": "TransparentWallVisualLayerListener", "useLayerRange": False,
             "transitionHeight": -0.6, "minAlpha": 0.18, "maxAlpha": 1.0,
             "renderers": [path + "/Turf:MeshRenderer", path + "/Turf/Seam:MeshRenderer",
                           path + "/Turf/Lift:MeshRenderer"]}],
              children=[piece("Seam", seam, 0, 0.6, m["turfFade"], (cx, cz)),
                        piece("Lift", lift_turf, 0, 0.6, m["turfFade"], (cx, cz))]),
        _node("Path", [0, 0.02, -8.0], components=[
            _mesh("BevelledBox", [2.4, 0.04, 9.5], m["pathFade"], shadows=False),
            {"type": "TransparentWallVisualLayerListener", "useLayerRange": False,
             "transitionHeight": -0.6, "minAlpha": 0.18, "maxAlpha": 1.0,
             "renderers": [path + "/Path:MeshRenderer"]}]),
        _node("Cliff", [cx, (-0.6 + PIT_FOOT) / 2, cz + 0.05], components=[
            _mesh("Box", [sx, -0.6 - PIT_FOOT, sz - 0.1], "scenery-wall-earth"),
            {"type": "TransparentWallVisualLayerListener", "useLayerRange": False,
             "transitionHeight": -0.6, "minAlpha": 0.12, "maxAlpha": 1.0,
             "renderers": [path + "/Cliff:MeshRenderer", path + "/Cliff/Lift:MeshRenderer"],
             "materials": _ranges([(EARTH, "scenery-wall-earth"), (ROCK, "scenery-wall-rock"),
                                   (DEEP, "scenery-wall-deeprock")])}],
              children=[piece("Lift", lift_cliff, (FOOT - PIT_FOOT) / 2, -0.6 - FOOT, "scenery-wall-earth",
                              (cx, cz + 0.05))]),
    ])


def _arches():
    """Pit-props standing on the floor being dug against the west wall, going down
    with the digging: timber near the surface, iron from layer 10, dark steel
    from layer 30; the depth sign hangs from the southern one."""
    path = BASE + "/Arches"
    kids, renderers = [], []
    for i, z in enumerate((-2.3, 2.3)):
        name = "Arch%d" % i
        parts = [("PostN", [0, 0.55, 0.42], [0.14, 1.1, 0.14]),
                 ("PostS", [0, 0.55, -0.42], [0.14, 1.1, 0.14]),
                 ("Cap", [0.02, 1.12, 0], [0.2, 0.14, 1.1])]
        kids.append(_node(name, [-2.95, 0.0, z], children=[
            _node(p, pos, components=[_mesh("BevelledBox", s, "arch-timber")]) for p, pos, s in parts]))
        renderers += ["%s/Visual/%s/%s:MeshRenderer" % (path, name, p) for p, _, _ in parts]
    # The sign juts out from the wall on the arch nearest the camera, facing it.
    sign = _node("DepthSign", [-2.2, 1.45, -2.3], [0, 180, 0], children=[
        _node("Board", [0, 0, 0.03], components=[_mesh("BevelledBox", [1.4, 0.46, 0.05], "sign-board-earth")]),
        _node("Text", [0, 0, -0.01], components=[
            {"type": "WorldText", "text": "", "size": 0.2, "color": "#FFFFFF"},
            {"type": "ArchDepthText", "text": path + "/Visual/DepthSign/Text:WorldText", "rockFromLayer": 100}]),
    ], components=[{"type": "BaseVisualLayerListener", "useLayerRange": False,
                    "renderers": [path + "/Visual/DepthSign/Board:MeshRenderer"],
                    "materials": _ranges([([0, 99], "sign-board-earth"), ([100, 100000], "sign-board-rock")])}])
    kids.append(sign)
    return _node("Arches", components=[
        {"type": "MovedArchs", "useLayerRange": False, "visualRoot": path + "/Visual",
         "mover": path + ":ObjectByLayerMover", "renderers": renderers,
         "materials": _ranges([(EARTH, "arch-timber"), (ROCK, "arch-iron"), (DEEP, "arch-darksteel")])},
        {"type": "ObjectByLayerMover", "useLayerRange": False, "moveRoots": [path + "/Visual"]},
    ], children=[_node("Visual", children=kids)])


# The island's environment manager tells these of every layer.
LISTENERS = [
    BASE + "/Elevator:Elevator",
    BASE + "/ShaftWalls:BaseVisualLayerListener",
    BASE + "/ShaftWalls:ObjectByLayerMover",
    BASE + "/FrontWall/Turf:TransparentWallVisualLayerListener",
    BASE + "/FrontWall/Path:TransparentWallVisualLayerListener",
    BASE + "/FrontWall/Cliff:TransparentWallVisualLayerListener",
    BASE + "/Arches:MovedArchs",
    BASE + "/Arches/Visual/DepthSign:BaseVisualLayerListener",
]


def layers(m):
    """The node under Island that holds the scenery following the digging."""
    return _node("Layers", children=[
        {"prefab": "elevator", "name": "Elevator", "position": ELEVATOR_POS},
        _strata(),
        front_wall(m),
        _arches(),
    ])


def sea_arch(m):
    """A rock arch standing in the bay west of the pier: the span, with its legs."""
    return _node("SeaArch", [-9.5, 1.8, -24.0], [0, 18, 0],
                 components=[_mesh("BevelledBox", [4.6, 1.0, 1.5], "sea-arch-rock")],
                 children=[
                     _node("LegW", [-1.6, -1.9, 0], components=[_mesh("BevelledBox", [1.2, 3.4, 1.4], "sea-arch-rock")]),
                     _node("LegE", [1.6, -2.0, 0.1], components=[_mesh("BevelledBox", [1.1, 3.2, 1.3], "sea-arch-rock")]),
                 ])
