#!/usr/bin/env python3
"""Writes the islands' content from their compact description (islands.py):

  content/scenes/island-N.json        one scene per island
  content/scenes/GameScene.json       the game scene: level controller, ship, its camera and anchors
  content/level/dummy-car.json        the deck car model (the drill car's looks, tier objects kept)
  content/level/coins-fx.json         the burst of coins shown when a money reward is claimed
  content/level/materials/*.json      the islands' and the ship's materials
  content/world/level-platforms-island-N.json   each island's layers by depth, their tiers and looks

Run it after changing islands.py (or the drill car's looks); --check only
reports whether the written files are up to date (a test runs it that way).

    scripts/islands/generate.py            # write
    scripts/islands/generate.py --check    # exit 1 when a file would change
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import buildings  # noqa: E402
import cjson  # noqa: E402
import layer_scenery  # noqa: E402
from islands import DEPTH_REWARDS, FIRST_SALE, ISLANDS  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---- Shared layout -------------------------------------------------------------

WATER_Y = -1.35
SHIP_LANE_Z = -20.4       # the ship ties up along this line, off the end of the jetty
SHIP_ARRIVE_X = -72.0
SHIP_DEPART_X = 78.0
SHIP_SPEED = 10.0
CAR_SPAWN = [0, 0.05, -7]
JETTY_WIDTH = 2.6
JETTY_END_Z = -18.2       # the ship lies just beyond
PLAYER_SPAWN = [-1.6, 0, -11.2]
OFFICE_NODE = [-7.0, 0.5, 9.0]   # bots are hired at the office and start there
BOT_SPAWN = OFFICE_NODE
FACTORY = [0, 0, 19]
# Kept clear of rocks (the trees grow on the beach): the shaft and its paths, the factory, the building
# sites on both sides of the factory, the path down to the pier, and the lift's
# shaft with the ground south of it down to the shore, where the cameras look
# down at a car riding the lift (a tree there would fill the picture, a rock
# would sit in the shaft) and the ground turns see-through while the car is down.
KEEP_OUT_BOXES = [(-4.8, 4.8, -13.5, 24.5), (-2.2, 2.2, -16, -9), (-8.5, -1.5, 2.0, 16.5),
                  (2.4, 7.2, -13.5, 3.0)]
# The office west of the cutting (where the bots' paths start), the upgrades
# building east of it, the monument south-east of the shaft.
OFFICE_SITE = buildings.OFFICE_SITE
UPGRADES_SITE = buildings.UPGRADES_SITE
MONUMENT_SITE = buildings.MONUMENT_SITE
BUILDING_SITES = [OFFICE_SITE, UPGRADES_SITE, MONUMENT_SITE]


def r3(v):
    return [round(float(x), 3) for x in v]


def node(name, position=None, rotation=None, components=None, children=None, layer=None, scale=None, active=None):
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = r3(position)
    if rotation is not None:
        n["rotation"] = r3(rotation)
    if scale is not None:
        n["scale"] = r3(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(shape, size, material, segments=None, shadows=True):
    m = {"shape": shape, "size": r3(size)}
    if segments is not None:
        m["segments"] = segments
    c = {"type": "MeshRenderer", "mesh": m, "materials": [material]}
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def vcam(priority=0, follow_offset=None, look_offset=None, damping=0.35, rotation_damping=0.2, fov=56,
         follow=None, look_at=None):
    c = {"type": "VirtualCamera", "priority": priority, "fieldOfView": fov}
    if follow:
        c["follow"] = follow
    if look_at:
        c["lookAt"] = look_at
    if follow_offset is not None:
        c["followOffset"] = r3(follow_offset)
    if look_offset is not None:
        c["lookAtOffset"] = r3(look_offset)
    c["positionDamping"] = [damping, damping, damping]
    c["rotationDamping"] = rotation_damping
    return c


# ---- Materials ------------------------------------------------------------------

class Materials:
    """Collects the materials a scene uses; each is written as its own asset."""

    def __init__(self):
        self.files = {}

    def lit(self, key, color, bevel=None, emission=None):
        m = {"type": "Material", "shader": "Lit", "baseColor": color}
        if bevel is not None:
            m["bevel"] = bevel
        if emission is not None:
            m["emission"] = emission
        self.files[key] = m
        return key

    def fading(self, key, color, bevel=None):
        """A lit material that can be faded: see-through ground in front of the pit."""
        m = {"type": "Material", "shader": "Lit", "baseColor": color, "transparent": True, "alpha": 1.0}
        if bevel is not None:
            m["bevel"] = bevel
        self.files[key] = m
        return key

    def water(self, key, color, alpha):
        self.files[key] = {"type": "Material", "shader": "Water", "baseColor": color, "transparent": True,
                           "alpha": alpha}
        return key


def island_materials(mats, island):
    c = island["colors"]
    p = "island-%d-" % island["index"]
    m = {
        "turf": mats.lit(p + "turf", c["turf"]),
        "cliff": mats.lit(p + "cliff", c["cliff"], bevel=0.15),
        "dirt": mats.lit(p + "dirt", c["dirt"], bevel=0.1),
        "path": mats.lit(p + "path", c["path"], bevel=0.1),
        "sand": mats.lit(p + "sand", c["sand"], bevel=0.2),
        "trunk": mats.lit(p + "trunk", c["trunk"], bevel=0.1),
        # Posts and the jetty's piles are timber; an island whose "trunks" are
        # not wood (cacti) names a wood of its own.
        "post": mats.lit(p + "post", c["post"], bevel=0.1) if "post" in c else None,
        "leaves": mats.lit(p + "leaves", c["leaves"], bevel=0.1),
        "leavesLight": mats.lit(p + "leaves-light", c["leavesLight"], bevel=0.1),
        "rock": mats.lit(p + "rock", c["rock"], bevel=0.25),
        "accent": mats.lit(p + "accent", c["accent"], bevel=0.1),
        "wood": mats.lit(p + "wood", "#A0703F", bevel=0.12),
        "turfFade": mats.fading(p + "turf-fade", c["turf"]),
        "pathFade": mats.fading(p + "path-fade", c["path"], bevel=0.1),
    }
    if m["post"] is None:
        m["post"] = m["trunk"]
    if island["water"]:
        m["water"] = mats.water(p + "water", c["water"], 0.82)
        m["seabed"] = mats.lit(p + "seabed", c["seabed"])
    else:
        m["water"] = mats.lit(p + "dunes", c["water"])
    return m


# ---- The dig: layers by depth, their tiers and looks ------------------------------------

DIG_KINDS = ["Grass", "Dirt", "Rock", "Gold", "Crystal", "DirtDark"]


def shade(color, factor):
    """The colour darkened by `factor` (a layer not yet reached is drawn darker)."""
    v = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x * factor)))) for x in v)


def platform_config(island, mats):
    """The island's platform configuration. Kinds the island gives a colour of its
    own (its ground: snow, sand, clay) get island materials; the rest keep the
    shared ones (gold and crystal look alike everywhere)."""
    entries = []
    for kind in DIG_KINDS:
        low = kind.lower()
        active, inactive = "world-platform-%s-active" % low, "world-platform-%s-inactive" % low
        color = island["dig"].get(kind)
        if color:
            p = "island-%d-platform-%s-" % (island["index"], low)
            active = mats.lit(p + "active", color, bevel=0.08)
            inactive = mats.lit(p + "inactive", shade(color, 0.58), bevel=0.08)
        entries.append({"MaterialType": kind, "ActiveMaterial": active, "InactiveMaterial": inactive,
                        "ActiveDropMaterial": "world-drop-sleep-%s-active" % low,
                        "InactiveDropMaterial": "world-drop-sleep-%s-inactive" % low})
    layers = [kind for kind, count in island["layers"] for _ in range(count)]
    return {"type": "LevelPlatformsConfig", "dropTypeMaterial": entries,
            "defaultDropItemNormalMat": island["dropItem"], "layerMaterials": layers,
            "tiersData": [{"StartLayerIdx": start, "Tier": tier} for start, tier in island["tiers"]]}


# ---- Island pieces ------------------------------------------------------------------

# The island's top, x by z; the ground blocks tile it round the openings.
ISLAND_RECT = (-13.0, 13.0, -13.0, 24.0)
CLIFF_TOP = -0.6          # the turf's underside
CLIFF_FOOT = -40.0        # the island's foot
SEA_FLOOR_Y = -3.5
# The island's outer sides: the sea floor stops at the beach's outer edge, so
# a look through the water that passes under the beach meets the cliff below
# the sea floor. From the ship's low view that is no deeper than this; only a
# pixel's sliver of the steep views from the island goes deeper (round the
# dunes island the opaque dunes hide all of it).
OUTER_CLIFF_FOOT = -12.0


def open_rects():
    """The parts of the island's top that are open or turn see-through, x0, x1,
    z0, z1: the pit, the cutting, the lift's shaft, and the ground in front of
    them that goes see-through while the car is down (the front wall with the
    lift's south ground). A camera can look down through them as far as the
    island's foot, so the cliffs beside them go all the way down."""
    (sx0, sx1), (sz0, _) = layer_scenery.SHAFT_X, layer_scenery.SHAFT_Z
    fx0, fx1 = layer_scenery.FRONT_X
    return [tuple(round(v, 3) for v in r) for r in
            [(-3.0, 3.0, -3.0, 3.0), (-1.6, 1.6, 3.0, 13.0), (sx0, sx1, sz0, -sz0),
             (fx0, fx1, -13.0, -3.0), (sx0, sx1, -3.0, sz0)]]


def _inside(x, z, r):
    return r[0] < x < r[1] and r[2] < z < r[3]


def cliff_looks(turf, cliff, solids, m, name="Cliff"):
    """The cliff under a block of turf (x0, x1, z0, z1, in island coordinates;
    the cliff inside it by its inset) as the walls a camera can see, placed
    relative to the block's centre. A side facing the sea goes down past the
    sea floor (OUTER_CLIFF_FOOT); a side facing an opening (open_rects) goes
    all the way to the island's foot; a side facing the next block's ground is
    hidden under that turf and needs no wall. `solids` are the turf rectangles
    of every block."""
    opens = open_rects()
    cx, cz = (turf[0] + turf[1]) / 2, (turf[2] + turf[3]) / 2
    x0, x1, z0, z1 = cliff
    foot = {"outer": OUTER_CLIFF_FOOT, "open": CLIFF_FOOT}

    def what(x, z):
        if not _inside(x, z, ISLAND_RECT):
            return "outer"
        if any(_inside(x, z, r) for r in opens):
            return "open"
        return "solid" if any(_inside(x, z, r) for r in solids) else "open"

    edges = sorted({v for r in opens + solids for v in r})
    t = 0.1   # a wall's thickness, inwards from the cliff's face
    looks = []
    # side: the face's fixed coordinate, its outward sign, whether it runs along x.
    for at, out, along_x in ((x0, -1, False), (x1, 1, False), (z0, -1, True), (z1, 1, True)):
        a0, a1 = (x0, x1) if along_x else (z0, z1)
        cuts = [a0] + [e for e in edges if a0 < e < a1] + [a1]

        def probe(a, depth):
            # A point `depth` beyond the face (outwards) at `a` along it.
            return (a, at + out * depth) if along_x else (at + out * depth, a)

        runs = []
        for lo, hi in zip(cuts, cuts[1:]):
            kind = what(*probe((lo + hi) / 2, 0.25))
            if runs and runs[-1][2] == kind:
                runs[-1][1] = hi
            else:
                runs.append([lo, hi, kind])
        for lo, hi, kind in runs:
            if kind == "solid":
                continue
            # Where the run stops inside the face, go on a little under the
            # neighbour's turf to close the slit its inset cliff leaves; at the
            # face's corner likewise across the crack to the next block's cliff.
            ends = []
            for end, sign, limit in ((lo, -1, a0), (hi, 1, a1)):
                if end != limit:
                    ends.append(end + sign * 0.1)
                else:
                    beyond = probe(end + sign * 0.15, -0.05)
                    ends.append(end + sign * 0.2 if what(*beyond) == "solid" else end)
            lo, hi = ends
            across = at - out * t / 2
            h = CLIFF_TOP - foot[kind]
            pos = [(lo + hi) / 2 - cx, across - cz] if along_x else [across - cx, (lo + hi) / 2 - cz]
            size = [hi - lo, h, t] if along_x else [t, h, hi - lo]
            looks.append(node("%s%d" % (name, len(looks)), [pos[0], CLIFF_TOP - h / 2, pos[1]],
                              components=[mesh("Box", size, m["cliff"])]))
    return looks


def inset(turf, by=0.1):
    x0, x1, z0, z1 = turf
    return tuple(round(v, 3) for v in (x0 + by, x1 - by, z0 + by, z1 - by))


def block_rect(x, z, sx, sz):
    return tuple(round(v, 3) for v in (x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2))


def ground_block(name, x, z, sx, sz, m, solids):
    """A block of ground: turf on top, the cliff under it as far as anyone sees it."""
    turf = block_rect(x, z, sx, sz)
    return node(name, [x, 0, z], layer=8,
                components=[box_collider([sx, 40.0, sz], center=[0, -20.0, 0])],
                children=[node("Turf", [0, -0.3, 0], components=[mesh("Box", [sx, 0.6, sz], m["turf"])]),
                          *cliff_looks(turf, inset(turf), solids, m)])


SOUTH_Z = (-13.0, -3.0)


def south_rects():
    """The south ground's two looks, west and east of the front wall, as turf rectangles."""
    fx0, fx1 = layer_scenery.FRONT_X
    return {"": (-13.0, fx0, *SOUTH_Z), "E": (fx1, 13.0, *SOUTH_Z)}


def south_block(m, solids):
    """The ground south of the pit, solid all through; its look leaves out the
    piece in front of the pit, which the layer scenery's front wall shows."""
    fx0, fx1 = layer_scenery.FRONT_X   # the front wall: x fx0..fx1, z -13..-3.1
    looks = []
    # The front wall stops 0.1 short of the pit (the rim stands there); west of
    # the rim a strip of turf closes that gap, else it shows as a dark seam (east
    # of it the front wall closes it, see-through with the lift's south ground).
    looks.append(node("TurfSeamW", [(fx0 - 3.15) / 2, -0.3, -3.05],
                      components=[mesh("Box", [-3.15 - fx0, 0.6, 0.1], m["turf"], shadows=False)]))
    for name, turf in south_rects().items():
        x0, x1, z0, z1 = turf
        cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        looks.append(node("Turf" + name, [cx, -0.3, cz], components=[mesh("Box", [sx, 0.6, sz], m["turf"])]))
        # The cliff keeps the block's 0.1 inset on the island's outer sides and
        # along the pit's side only: it meets the front wall's cliff.
        cliff = tuple(round(v, 3) for v in (x0 + (0.1 if x0 <= -13 else 0), x1 - (0.1 if x1 >= 13 else 0),
                                            z0 + (0.1 if z0 <= -13 else 0), z1 - (0.1 if z1 >= -3.0 else 0)))
        for n in cliff_looks(turf, cliff, solids, m, "Cliff" + name):
            n["position"] = r3([n["position"][0] + cx, n["position"][1], n["position"][2] + cz])
            looks.append(n)
    return node("South", [0.0, 0, -8.0], layer=8, components=[box_collider([26, 40.0, 10], center=[0, -20.0, 0])],
                children=[dict(n, position=r3([n["position"][0], n["position"][1], n["position"][2] + 8.0]))
                          for n in looks])


def east_rects():
    (sx0, sx1), (sz0, sz1) = layer_scenery.SHAFT_X, layer_scenery.SHAFT_Z
    far = 13.0 - sx1
    side = 3.0 - sz1
    return {"East": ((sx1 + 13.0) / 2, 0.0, far, 6),
            "EastN": ((sx0 + sx1) / 2, (sz1 + 3.0) / 2, sx1 - sx0, side),
            "EastS": ((sx0 + sx1) / 2, -(sz1 + 3.0) / 2, sx1 - sx0, side)}


def east_blocks(m, solids):
    """The ground east of the pit round the lift's shaft (open towards the pit).
    The block south of the shaft is solid only: its look is the layer scenery's
    front wall, see-through while the car is down."""
    blocks = {name: ground_block(name, *b, m, solids) for name, b in east_rects().items()}
    del blocks["EastS"]["children"]
    return list(blocks.values())


# The blocks whose turf is solid to look at (x, z, size x, size z); the south
# ground's two looks and the east blocks come on top.
BLOCKS = {"North": (0.0, 18.5, 26, 11), "West": (-8.0, 0.0, 10, 6),
          "RampWest": (-7.3, 8.0, 11.4, 10), "RampEast": (7.3, 8.0, 11.4, 10)}


def solid_rects():
    rects = [block_rect(*b) for b in BLOCKS.values()] + list(south_rects().values())
    rects += [block_rect(*b) for name, b in east_rects().items() if name != "EastS"]
    return rects


def ground(m):
    # The cutting climbs from the shaft's north edge (layer 3's floor) to the
    # landing in front of the factory: 21.8 degrees, as the car can climb it.
    slope = 21.801
    solids = solid_rects()
    return node("Ground", children=[
        south_block(m, solids),
        ground_block("North", *BLOCKS["North"], m, solids),
        ground_block("West", *BLOCKS["West"], m, solids),
        *east_blocks(m, solids),
        ground_block("RampWest", *BLOCKS["RampWest"], m, solids),
        ground_block("RampEast", *BLOCKS["RampEast"], m, solids),
        node("Cutting", children=[
            node("Surface", [0.0, -1.739, 7.056], [-slope, 0, 0], layer=8,
                 components=[box_collider([3.2, 0.3, 8.616], trigger=True),
                             mesh("BevelledBox", [3.2, 0.3, 8.616], m["dirt"])]),
            node("Landing", [0.0, -0.15, 12.0], layer=8,
                 components=[box_collider([3.2, 0.3, 2.0], trigger=True),
                             mesh("BevelledBox", [3.2, 0.3, 2.0], m["path"])]),
            node("Support", [0.0, -3.393, 8.557], [-slope, 0, 0], layer=8,
                 components=[box_collider([3.2, 3.0, 10.77])]),
        ]),
        node("RimNW", [-2.3, -0.35, 3.05], components=[mesh("BevelledBox", [1.4, 0.7, 0.12], m["dirt"])]),
        node("RimNE", [2.3, -0.35, 3.05], components=[mesh("BevelledBox", [1.4, 0.7, 0.12], m["dirt"])]),
        node("RimS", [0, -0.35, -3.05], components=[mesh("BevelledBox", [6.3, 0.7, 0.12], m["dirt"])]),
        node("RimW", [-3.05, -0.35, 0], components=[mesh("BevelledBox", [0.12, 0.7, 6.3], m["dirt"])]),
        # The lift's shaft opens the east rim in the middle.
        node("RimEN", [3.05, -0.35, 2.25], components=[mesh("BevelledBox", [0.12, 0.7, 1.8], m["dirt"])]),
        node("RimES", [3.05, -0.35, -2.25], components=[mesh("BevelledBox", [0.12, 0.7, 1.8], m["dirt"])]),
        edges(),
    ])


def edges():
    """Invisible walls round the island's top, open where the jetty leaves the
    south shore; the jetty has walls of its own."""
    gap = JETTY_WIDTH / 2 + 0.1
    side = (27.5 / 2 - gap)
    return node("Edge", children=[
        node("EdgeSW", [-(gap + side / 2), 1, -13.25], components=[box_collider([side, 6, 0.5])]),
        node("EdgeSE", [gap + side / 2, 1, -13.25], components=[box_collider([side, 6, 0.5])]),
        node("EdgeN", [0, 1, 24.25], components=[box_collider([27.5, 6, 0.5])]),
        node("EdgeW", [-13.25, 1, 5.5], components=[box_collider([0.5, 6, 38])]),
        node("EdgeE", [13.25, 1, 5.5], components=[box_collider([0.5, 6, 38])]),
    ])


def platforms(island):
    return node("Platforms",
                components=[{
                    "type": "PlatformsController",
                    "container": "Island/Platforms/Container",
                    "pregenerateLayerCount": 2,
                    "platformTemplate": "platform",
                    "platformBounds": ["Island/Platforms/Bound:PlatformBound"],
                    "levelPlatformsConfig": island["platforms"],
                    "groundBelow": "Island/Platforms/GroundBelow",
                }],
                children=[node("Container"),
                          node("Bound", [0, -4, 0], components=[{"type": "PlatformBound", "size": [6, 8, 6]}]),
                          # Solid ground under the deepest generated layer, moved down with the dig.
                          node("GroundBelow", [0, -3, 0], layer=8,
                               components=[box_collider([6, 1, 6], center=[0, -0.5, 0])])])


def hole_cup(m):
    """Planks over the shaft while the stick figure walks to the car, so it
    cannot fall in; the level controller takes them away when play starts."""
    planks = [node("Plank%d" % i, [-2.5 + i, -0.06, 0], [0, (i % 2) * 2.0 - 1.0, 0],
                   components=[mesh("BevelledBox", [0.92, 0.12, 6.1], m["wood"])]) for i in range(6)]
    beams = [node("Beam%d" % i, [0, 0.02, z], components=[mesh("BevelledBox", [6.2, 0.1, 0.3], m["wood"])])
             for i, z in enumerate((-2.2, 2.2))]
    return node("HoleCup", [0, 0, 0], layer=8, components=[box_collider([6.0, 0.4, 6.0], center=[0, -0.2, 0])],
                children=planks + beams)


# The sea reaches 200 units out every way; the shore's beach rings the island
# (x and z within WATER_HOLE), the water starting at the beach's outer edge.
SEA_REACH = 200.0
WATER_HOLE = (-15.5, 15.5, -15.5, 26.5)
# Tile widths going out from the hole: small next to the island, where shadows
# fall, then larger; far out one tile to the edge.
SEA_STEPS = (10.0, 20.0, 40.0)


def sea_tiles(hole):
    """The sea round `hole` (x0, x1, z0, z1) in tiles that abut exactly, as two
    lists of (x0, x1, z0, z1): the tiles south of the hole (in front of the
    island) and the rest. Tiles let the renderer tell the water a shadow can
    fall on from the open sea."""
    def outwards(edge, sign):
        cuts, at = [], edge
        for step in SEA_STEPS:
            at += sign * step
            cuts.append(at)
        return cuts + [sign * SEA_REACH]
    hx0, hx1, hz0, hz1 = hole
    xs = sorted(outwards(hx0, -1) + [hx0, hx1] + outwards(hx1, 1))
    # Beside the hole, in the island's length, two tiles of half its length.
    zs = sorted(outwards(hz0, -1) + [hz0, (hz0 + hz1) / 2, hz1] + outwards(hz1, 1))
    front, rest = [], []
    for z0, z1 in zip(zs, zs[1:]):
        for x0, x1 in zip(xs, xs[1:]):
            if hx0 <= x0 and x1 <= hx1 and hz0 <= z0 and z1 <= hz1:
                continue
            (front if z1 <= hz0 else rest).append((x0, x1, z0, z1))
    return front, rest


def tiled(name, tiles, y, material):
    """One node of flat tiles at height y: the node carries the first of the
    smallest tiles itself, the others hang under it. Every other tile is the
    one unit plane scaled to its size, so all of them draw as one batch."""
    def centre(t):
        return (t[0] + t[1]) / 2, (t[2] + t[3]) / 2
    own = min(tiles, key=lambda t: ((t[1] - t[0]) * (t[3] - t[2]), abs(centre(t)[0]) + abs(centre(t)[1])))
    ox, oz = centre(own)
    kids = []
    for i, t in enumerate(tiles):
        if t == own:
            continue
        x, z = centre(t)
        kids.append(node("%s%d" % (name, i), [x - ox, 0, z - oz], scale=[t[1] - t[0], 1, t[3] - t[2]],
                         components=[mesh("Plane", [1, 0, 1], material, segments=1, shadows=False)]))
    return node(name, [ox, y, oz], children=kids, components=[
        mesh("Plane", [own[1] - own[0], 0, own[3] - own[2]], material, segments=1, shadows=False)])


def shore(island, m):
    sand, water, seabed = m["sand"], m["water"], m.get("seabed")
    kids = [
        node("BeachS", [0.0, -1.0, -14.25], components=[mesh("BevelledBox", [31.0, 1.2, 2.5], sand)]),
        node("BeachN", [0.0, -1.0, 25.25], components=[mesh("BevelledBox", [31.0, 1.2, 2.5], sand)]),
        node("BeachW", [-14.25, -1.0, 5.5], components=[mesh("BevelledBox", [2.5, 1.2, 37], sand)]),
        node("BeachE", [14.25, -1.0, 5.5], components=[mesh("BevelledBox", [2.5, 1.2, 37], sand)]),
    ]
    # The sea in front of the island (south, towards the camera) and a rock arch
    # standing in it step aside while the car is underground; the rest of the
    # sea hangs under the north water as one piece.
    front, rest = sea_tiles(WATER_HOLE)
    kids += [tiled("WaterS", front, WATER_Y, water), tiled("WaterN", rest, WATER_Y, water)]
    if island["water"]:
        kids.append(tiled("Seabed", front + rest, SEA_FLOOR_Y, seabed))
    if island["water"]:
        kids.append(layer_scenery.sea_arch(m))
        kids.append(node("Sea", components=[{
            "type": "WaterController", "waterGlobalMesh": "Island/Shore/WaterN:MeshRenderer",
            "waterFrontMesh": "Island/Shore/WaterS:MeshRenderer", "archMesh": "Island/Shore/SeaArch:MeshRenderer"}]))
    else:
        # The dunes are no water: the controller keeps this island dry.
        kids.append(node("Sea", components=[{"type": "WaterController"}]))
    if not island["water"]:
        # A sea of dunes instead of water: humps the ship's lane keeps clear of.
        rnd = random.Random(island["seed"] + 7)
        for i in range(26):
            while True:
                x, z = rnd.uniform(-70, 70), rnd.uniform(-60, 70)
                if abs(z - SHIP_LANE_Z) > 7 and not (-18 < x < 18 and -17 < z < 29):
                    break
            w = rnd.uniform(6, 14)
            kids.append(node("Dune%d" % i, [x, WATER_Y - 0.2, z], [0, rnd.uniform(0, 180), 0],
                             components=[mesh("Sphere", [w, rnd.uniform(1.2, 2.6), w * rnd.uniform(0.45, 0.8)],
                                              m["sand"], segments=10, shadows=False)]))
    return node("Shore", children=kids)


def jetty(m):
    """The landing stage from the south shore out to where the ship ties up,
    level with the island's top so the car drives straight onto it."""
    length = JETTY_END_Z - -13.0
    mid = (-13.0 + JETTY_END_Z) / 2
    kids = [node("Deck", [0, -0.08, mid], layer=8,
                 components=[box_collider([JETTY_WIDTH, 0.16, -length]),
                             mesh("BevelledBox", [JETTY_WIDTH, 0.16, -length], m["wood"])]),
            node("WallL", [-(JETTY_WIDTH / 2 + 0.25), 1, mid], components=[box_collider([0.5, 2.2, -length])]),
            node("WallR", [JETTY_WIDTH / 2 + 0.25, 1, mid], components=[box_collider([0.5, 2.2, -length])]),
            node("WallEnd", [0, 1, JETTY_END_Z - 0.25], components=[box_collider([JETTY_WIDTH + 1, 2.2, 0.5])])]
    for i, z in enumerate((-14.2, -16.2, JETTY_END_Z + 0.3)):
        for side in (-1, 1):
            kids.append(node("Post%d%s" % (i, "L" if side < 0 else "R"), [side * (JETTY_WIDTH / 2 - 0.1), -0.7, z],
                             components=[mesh("Cylinder", [0.24, 1.5, 0.24], m["post"], segments=6)]))
            kids.append(node("Rail%d%s" % (i, "L" if side < 0 else "R"), [side * (JETTY_WIDTH / 2 - 0.1), 0.45, z],
                             components=[mesh("Cylinder", [0.14, 0.9, 0.14], m["post"], segments=6)]))
    return node("Jetty", children=kids)


def pine(name, pos, scale, m, snow=False):
    h = 0.6 + 0.25 * scale
    kids = [node("Trunk", [0, h, 0], components=[mesh("Cylinder", [0.35, 2 * h, 0.35], m["trunk"], segments=6)]),
            node("Leaves", [0, 1.6 + h, 0], components=[mesh("Cone", [1.9 * scale, 2.2 * scale, 1.9 * scale],
                                                              m["leaves"], segments=7)]),
            node("Top", [0, 1.6 + h + 1.0 * scale, 0], components=[
                mesh("Cone", [1.3 * scale, 1.5 * scale, 1.3 * scale],
                     m["leavesLight"] if snow else m["leaves"], segments=7)])]
    if snow:
        kids.append(node("Snow", [0, 1.6 + h + 0.15 * scale, 0],
                         components=[mesh("Cone", [1.5 * scale, 0.7 * scale, 1.5 * scale], m["leavesLight"],
                                          segments=7)]))
    return node(name, pos, [0, (pos[0] * 37 + pos[2] * 11) % 360, 0], children=kids)


def bush(name, pos, scale, m):
    return node(name, pos, children=[
        node("Trunk", [0, 0.5, 0], components=[mesh("Cylinder", [0.3, 1.0, 0.3], m["trunk"], segments=6)]),
        node("Crown", [0, 1.5 * scale, 0], components=[mesh("Sphere", [1.8 * scale, 1.6 * scale, 1.8 * scale],
                                                             m["leavesLight"], segments=7)]),
    ])


def palm(name, pos, scale, lean, m):
    kids = []
    y = 0.0
    for i in range(3):  # a leaning, slightly curved trunk in three pieces
        kids.append(node("Trunk%d" % i, [lean * 0.35 * i, y + 0.6 * scale, 0], [0, 0, -lean * (8 + 6 * i)],
                         components=[mesh("Cylinder", [0.32 - 0.04 * i, 1.3 * scale, 0.32 - 0.04 * i],
                                          m["trunk"], segments=6)]))
        y += 1.2 * scale
    top = [lean * 1.1, y + 0.2, 0]
    for k in range(6):
        a = k * 60
        kids.append(node("Frond%d" % k, [top[0] + 0.7 * math.cos(math.radians(a)), top[1],
                                         top[2] + 0.7 * math.sin(math.radians(a))],
                         [0, -a, -24], components=[mesh("BevelledBox", [1.9 * scale, 0.08, 0.5], m["leaves"])]))
    kids.append(node("Nuts", [top[0], top[1] - 0.2, top[2]],
                     components=[mesh("Sphere", [0.45, 0.35, 0.45], m["trunk"], segments=6)]))
    return node(name, pos, [0, (pos[0] * 53 + pos[2] * 17) % 360, 0], children=kids)


def cactus(name, pos, scale, m):
    h = 2.2 * scale
    kids = [node("Stem", [0, h / 2, 0], components=[mesh("Capsule", [0.55, h, 0.55], m["leaves"], segments=8)]),
            node("ArmL", [-0.45, h * 0.55, 0], components=[mesh("Capsule", [0.32, 1.0 * scale, 0.32],
                                                                 m["leaves"], segments=6)]),
            node("ArmR", [0.42, h * 0.7, 0], components=[mesh("Capsule", [0.3, 0.8 * scale, 0.3],
                                                               m["leaves"], segments=6)]),
            node("Flower", [0, h + 0.05, 0], components=[mesh("Sphere", [0.28, 0.2, 0.28], m["accent"],
                                                                segments=6)])]
    return node(name, pos, [0, (pos[0] * 29 + pos[2] * 13) % 360, 0], children=kids)


def barrel_cactus(name, pos, scale, m):
    return node(name, pos, children=[
        node("Body", [0, 0.35 * scale, 0], components=[mesh("Sphere", [0.8 * scale, 0.75 * scale, 0.8 * scale],
                                                             m["leavesLight"], segments=8)]),
        node("Flower", [0, 0.72 * scale, 0], components=[mesh("Sphere", [0.22, 0.16, 0.22], m["accent"], segments=6)]),
    ])


def tuft(name, pos, rnd, m):
    """Two blades of grass beside a flower, knee high; no shadows (a few small
    pieces each, cheap to draw)."""
    kids = []
    for k in range(2):
        a = math.radians(k * 180 + rnd.uniform(-40, 40))
        h = rnd.uniform(0.4, 0.6)
        kids.append(node("Blade%d" % k, [0.2 * math.cos(a), h / 2, 0.2 * math.sin(a)],
                         [rnd.uniform(-15, 15), 0, rnd.uniform(-15, 15)],
                         components=[mesh("Cone", [0.26, h, 0.26], m["leaves"], segments=5, shadows=False)]))
    kids.append(node("Flower", [0, 0.45, 0], components=[mesh("Sphere", [0.26, 0.22, 0.26], m["accent"], segments=6,
                                                                shadows=False)]))
    return node(name, pos, [0, rnd.uniform(0, 360), 0], children=kids)


def rock(name, pos, scale, rnd, m):
    # A low faceted boulder: a squashed sphere of few segments. (A bevelled box
    # lying on the turf read as a paving slab from the car's camera.)
    s = [scale * rnd.uniform(0.9, 1.5), scale * rnd.uniform(0.5, 0.9), scale * rnd.uniform(0.8, 1.3)]
    pose = [rnd.uniform(-8, 8), rnd.uniform(0, 180), rnd.uniform(-8, 8)]
    rnd.random()  # the draw that once chose a box; kept so the islands' later choices stay as they were
    return node(name, [pos[0], s[1] * 0.35, pos[2]], pose, components=[mesh("Sphere", s, m["rock"], segments=7)])


def clear_spot(x, z):
    for (x0, x1, z0, z1) in KEEP_OUT_BOXES + buildings.KEEP_OUT:
        if x0 <= x <= x1 and z0 <= z <= z1:
            return False
    for (bx, bz) in BUILDING_SITES:
        if (x - bx) ** 2 + (z - bz) ** 2 < 3.6 ** 2:
            return False
    return True


# Where the trees grow: the beach round the island's west, east and north sides,
# outside the invisible walls, so the car never drives under a crown. The car's
# camera stands south of the car, high up: a tree on the island's top hides the
# car whenever the car is a few metres north of it, which it can be anywhere up
# there. Beside the walls the camera's perspective throws a tree's crown away
# from the car, and north of the north wall every tree stands behind the car.
# The south beach, towards the cameras and the jetty, stays open.
# (x0, x1, z0, z1), and the direction a tree there leans out to sea.
TREE_BELTS = [((-15.1, -13.8, -11.5, 23.6), (-1, 0)),
              ((13.8, 15.1, -11.5, 23.6), (1, 0)),
              ((-14.6, 14.6, 24.4, 26.0), (0, 1))]
BEACH_TOP = -0.4


def tree_spot(rnd):
    """A spot on the tree belts, each belt as likely as its length, and its lean."""
    lengths = [max(x1 - x0, z1 - z0) for (x0, x1, z0, z1), _ in TREE_BELTS]
    pick = rnd.uniform(0, sum(lengths))
    for ((x0, x1, z0, z1), out), length in zip(TREE_BELTS, lengths):
        if pick <= length:
            return rnd.uniform(x0, x1), rnd.uniform(z0, z1), out
        pick -= length
    (x0, x1, z0, z1), out = TREE_BELTS[-1]
    return rnd.uniform(x0, x1), rnd.uniform(z0, z1), out


def scenery(island, m):
    rnd = random.Random(island["seed"])
    kids = []
    placed = []
    kind = island["vegetation"]
    count = {"pines": 26, "palms": 18, "firs": 26, "cacti": 20}[kind]
    tries = 0
    while len(placed) < count and tries < 5000:
        tries += 1
        x, z, out = tree_spot(rnd)
        if any((x - px) ** 2 + (z - pz) ** 2 < 2.2 ** 2 for px, pz in placed):
            continue
        placed.append((x, z))
        i = len(placed)
        scale = rnd.uniform(0.8, 1.25)
        pos = [x, BEACH_TOP, z]
        if kind == "pines":
            kids.append(pine("Pine%d" % i, pos, scale, m) if rnd.random() < 0.65 else bush("Bush%d" % i, pos, scale, m))
        elif kind == "firs":
            kids.append(pine("Fir%d" % i, pos, scale * 1.1, m, snow=True))
        elif kind == "palms":
            if rnd.random() < 0.7:
                # Beach palms lean out to sea: the palm leans along its own +x,
                # turned to face `out` (a turn about y by a takes +x to (cos a, -sin a)).
                tree = palm("Palm%d" % i, pos, scale, rnd.uniform(0.4, 1.0), m)
                yaw = math.degrees(math.atan2(-out[1], out[0])) + rnd.uniform(-25, 25)
                tree["rotation"] = r3([0, yaw, 0])
                kids.append(tree)
            else:
                kids.append(bush("Bush%d" % i, pos, scale * 0.8, m))
        else:
            kids.append(cactus("Cactus%d" % i, pos, scale, m) if rnd.random() < 0.6
                        else barrel_cactus("Barrel%d" % i, pos, scale, m))
    for i in range(8 if kind == "cacti" else 6):
        while True:
            x, z = rnd.uniform(-12, 12), rnd.uniform(-12, 23)
            if clear_spot(x, z):
                break
        kids.append(rock("Rock%d" % i, [x, 0, z], rnd.uniform(0.6, 1.2) * (1.4 if kind == "cacti" else 1.0), rnd, m))
    # Tufts of grass with a flower dot the top: lower than the car, they
    # keep the ground between the buildings from lying bare now that the trees
    # grow on the beach. Their own random stream leaves the rest as it was.
    tufts = random.Random(island["seed"] + 11)
    for i in range(14):
        while True:
            x, z = tufts.uniform(-12, 12), tufts.uniform(-12, 23)
            if clear_spot(x, z):
                break
        kids.append(tuft("Tuft%d" % i, [x, 0, z], tufts, m))
    kids += [
        # The path to the pit lies on the see-through front wall (layer_scenery).
        node("PathToPier", [0, 0.02, -14.0], components=[mesh("BevelledBox", [2.0, 0.04, 2.4], m["path"],
                                                                shadows=False)]),
        node("PathToFactory", [0, 0.02, 13.8], components=[mesh("BevelledBox", [2.4, 0.04, 1.6], m["path"],
                                                                  shadows=False)]),
    ]
    for i, (x, z) in enumerate([(-3.5, -3.5), (3.5, -3.5), (-3.5, 3.5), (3.5, 3.5), (-2.0, 13.4), (2.0, 13.4)]):
        kids.append(node("Post%d" % i, [x, 0.45, z], components=[mesh("BevelledBox", [0.22, 0.9, 0.22], m["post"])]))
    return node("Scenery", children=kids)


def path_graph():
    """The bots' walks: from the office to the shaft's north-west ladder and
    down it, and from the office to the factory. Ids are the node order; the
    ladder's top and bottom stand next to each other in the list."""
    nodes = [  # name, position, links (to, via points), extra fields
        ("N1", OFFICE_NODE, {"visibleId": "Office"}),
        ("N2", [-3.9, 0.5, 5.6], {}),
        ("N3", [-2.4, 0.5, 2.75], {"ladderId": 1}),
        ("N4", [-2.4, -4.3, 2.75], {"ladderId": 1}),
        ("N5", [-2.4, -8.3, 2.75], {"ladderId": 1}),
        ("N6", [-2.7, 0.5, 11.6], {}),
        ("N7", [1.3, 0.5, 15.0], {"visibleId": "Fabric"}),
    ]
    curves = [("N1", "N2", [-5.7, 0.5, 6.9]), ("N2", "N3", [-3.0, 0.5, 3.9]), ("N3", "N4", None),
              ("N4", "N5", None), ("N2", "N6", [-4.5, 0.5, 8.6]), ("N6", "N7", [-1.0, 0.5, 13.7])]
    pos = {n: p for n, p, _ in nodes}
    base = "Island/Paths"
    curve_nodes = []
    links = {n: [] for n, _, _ in nodes}
    for a, b, mid in curves:
        name = "C%s-%s" % (a[1:], b[1:])
        points = [pos[a]] + ([mid] if mid else []) + [pos[b]]
        curve_nodes.append(node(name, components=[{"type": "PathCurve", "mode": "CatmullRom",
                                                   "points": [r3(p) for p in points]}]))
        ref = "%s/Curves/%s:PathCurve" % (base, name)
        links[a].append({"node": "%s/%s:PathNode" % (base, b), "path": ref, "inversed": False})
        links[b].append({"node": "%s/%s:PathNode" % (base, a), "path": ref, "inversed": True})
    path_nodes = []
    for i, (n, p, extra) in enumerate(nodes):
        c = {"type": "PathNode", "id": i + 1, "connections": links[n]}
        c.update(extra)
        path_nodes.append(node(n, p, components=[c]))
    # The ladder's rails and rungs follow the dig (the workers' ladder visual).
    x, z = -2.4, 2.93
    rungs = [node("Rung%d" % i, [x, 0.75 - 0.35 * i, z], components=[mesh("Box", [0.64, 0.06, 0.07], "bot-ladder-wood")])
             for i in range(28)]
    ladder = node("Ladder", components=[{
        "type": "LadderVisual", "bottom": base + "/N5:PathNode",
        "rails": ["Island/Ladder/Rails/RailL", "Island/Ladder/Rails/RailR"],
        "rungs": ["Island/Ladder/Rungs/Rung%d" % i for i in range(28)],
        "railTopY": 0.95, "surfaceY": 0.0, "bottomOffset": -0.5}],
        children=[node("Rails", children=[
            node("RailL", [x - 0.32, -3.5, z], components=[mesh("Box", [0.08, 1, 0.08], "bot-ladder-wood")]),
            node("RailR", [x + 0.32, -3.5, z], components=[mesh("Box", [0.08, 1, 0.08], "bot-ladder-wood")])]),
            node("Rungs", children=rungs)])
    paths = node("Paths", components=[{"type": "LevelPathData",
                                       "nodes": ["%s/%s:PathNode" % (base, n) for n, _, _ in nodes]}],
                 children=path_nodes + [node("Curves", children=curve_nodes)])
    return paths, ladder


def cameras():
    return node("Cameras", children=[
        # Close behind the stick figure while it walks to the car.
        node("PlayerCamera", [0, 8, -18], [40, 0, 0],
             components=[vcam(follow_offset=[0, 7.5, -7.0], look_offset=[0, 0.6, 2.5], damping=0.3)]),
        # Above and behind the car on the surface; steeper once it is down the shaft.
        node("CarCameraSurface", [0, 12, -18], [36, 0, 0],
             components=[vcam(follow_offset=[0, 13, -9.5], look_offset=[0, -1, 8.5])]),
        node("CarCameraUnderground", [0, 15, -12], [70, 0, 0],
             components=[vcam(follow_offset=[0, 14, -4.5], look_offset=[0, -1, 1.5], damping=0.45,
                              rotation_damping=0.3)]),
        # The upgrades building's site, east of the cutting.
        node("UpgradesCamera", [3.5, 5.5, 4.0], [28.4, 32.7, 0], components=[vcam(fov=50)]),
        # The opening shot: down into the shaft from behind the car, which
        # stands whole at the bottom of the picture, the dig filling the middle.
        node("HoleCamera", [0, 10, -13], [42.5, 0, 0], components=[vcam(fov=52)]),
    ])


def level_data(island):
    return {
        "type": "LevelData",
        "levelRoot": "Island/Figures",
        "pathData": "Island/Paths:LevelPathData",
        "firstExchangeReward": FIRST_SALE,
        "rewardDatas": [{"Reward": r, "Amount": a, "UnlockLayer": l} for r, a, l in island["levelRewards"]],
        "heightRewardsData": [{"layer": l, "payoutData": {"currencyType": "Coin", "payValue": v,
                                                          "multiplyByLevel": True, "adsMultiplier": 3}}
                              for l, v in DEPTH_REWARDS],
        "playerSpawnPoint": "Island/Spawns/Player",
        "botSpawnPoint": "Island/Spawns/Bot",
        "playerCamera": "Cameras/PlayerCamera:VirtualCamera",
        "carTemplate": "drill-car",
        "drillCarSpawnPoint": "Island/Spawns/Car",
        "carCameraSurface": "Cameras/CarCameraSurface:VirtualCamera",
        "carCameraUnderground": "Cameras/CarCameraUnderground:VirtualCamera",
        "upgradesCamera": "Cameras/UpgradesCamera:VirtualCamera",
        "holeCamera": "Cameras/HoleCamera:VirtualCamera",
        "coinsFXTemplate": "coins-fx",
        "platformsController": "Island/Platforms:PlatformsController",
        "levelPlatformsConfig": island["platforms"],
        "holeCupCollider": "Island/HoleCup:BoxCollider",
        # The island's top is at 0: the car is under it once the first layer is gone.
        "underSurfaceBelowY": -0.5,
        **buildings.buildings(island, CONTENT)[1],
    }


def buildings_node(island):
    """The buildings' node, its environment manager also telling the layer scenery of every layer."""
    node_, _ = buildings.buildings(island, CONTENT)
    manager = next(c for c in node_["components"] if c["type"] == "EnvironmentManager")
    manager["layerChangedListeners"] = list(layer_scenery.LISTENERS)
    return node_


def island_scene(island, mats):
    m = island_materials(mats, island)
    sky, sun = island["sky"], island["sun"]
    return {
        "type": "Scene",
        "roots": [
            node("Island", components=[level_data(island)], children=[
                ground(m),
                platforms(island),
                hole_cup(m),
                layer_scenery.layers(m),
                shore(island, m),
                jetty(m),
                scenery(island, m),
                *path_graph(),
                # Keeps the car within reach; the level controller hands it the car it creates.
                node("CarKeeper", active=False, components=[{
                    "type": "DrillCarRespawn", "platformsController": "Island/Platforms:PlatformsController",
                    "spawnPoint": "Island/Spawns/Car", "areaCenter": [0, 0, 3.0], "areaSize": [27, 0, 44]}]),
                node("Spawns", children=[
                    node("Player", PLAYER_SPAWN, [0, 20, 0]),
                    node("Car", CAR_SPAWN, [0, 0, 0]),
                    node("Bot", BOT_SPAWN, [0, 180, 0]),
                ]),
                {"prefab": "factory", "name": "Factory", "position": FACTORY},
                buildings_node(island),
                node("Figures"),
            ]),
            node("Environment", components=[{
                "type": "RenderEnvironment", "skyTop": sky["top"], "skyHorizon": sky["horizon"],
                "ground": sky["ground"], "ambient": sky["ambient"], "fogStart": sky["fogStart"],
                "fogEnd": sky["fogEnd"]}]),
            node("Sun", rotation=sun["rotation"], components=[{
                "type": "DirectionalLight", "color": sun["color"], "intensity": sun["intensity"],
                "shadowStrength": 0.6}]),
            cameras(),
        ],
    }


# ---- The deck car, the coins effect and the ship ------------------------------------------

def keep_looks(n):
    """The drill car's node tree with only its renderers: a model, not a car."""
    out = {k: v for k, v in n.items() if k not in ("components", "children")}
    comps = [c for c in n.get("components", []) if c.get("type") == "MeshRenderer"]
    if comps:
        out["components"] = comps
    kids = [keep_looks(c) for c in n.get("children", []) if c.get("name") not in ("Trunk", "Seat", "FullFX")]
    if kids:
        out["children"] = kids
    return out


def dummy_car():
    car = cjson.load(os.path.join(CONTENT, "vehicle", "drill-car.json"))["root"]
    visual = next(c for c in car["children"] if c["name"] == "Visual")
    corpus = next(c for c in visual["children"] if c["name"] == "Corpus")
    heads = next(c for c in corpus["children"] if c["name"] == "Heads")
    wheels = next(c for c in visual["children"] if c["name"] == "Wheels")
    model = keep_looks(visual)
    model.pop("position", None)
    return {
        "type": "Prefab",
        "root": {
            "name": "DummyCar",
            "components": [{
                "type": "DummyCarController",
                "drills": ["Visual/Corpus/Heads/" + h["name"] for h in heads["children"]],
                "wheels": ["Visual/Wheels/" + w["name"] for w in wheels["children"]],
            }],
            "children": [model],
        },
    }


def coins_fx(mats):
    gold = mats.lit("coins-fx-gold", "#FFD23F", bevel=0.2, emission="#5A4500")
    rnd = random.Random(5)
    kids = []
    for i in range(14):
        a = i * 2.4
        r = 0.25 + 0.09 * i
        kids.append(node("Coin%d" % i, [r * math.cos(a), 0.15 * (i % 5), r * math.sin(a)],
                         [rnd.uniform(40, 90), rnd.uniform(0, 360), 0],
                         components=[mesh("Cylinder", [0.42, 0.07, 0.42], gold, segments=12, shadows=False)]))
    return {"type": "Prefab", "root": {"name": "CoinsFX", "children": kids}}


def ship(mats):
    hull = mats.lit("ship-hull", "#B5452F", bevel=0.2)
    hull_dark = mats.lit("ship-hull-dark", "#5A2A22", bevel=0.15)
    deck = mats.lit("ship-deck", "#D8B07A", bevel=0.1)
    cabin = mats.lit("ship-cabin", "#F4EFE4", bevel=0.15)
    roof = mats.lit("ship-roof", "#2F6FA8", bevel=0.15)
    sail = mats.lit("ship-sail", "#FFF8EC", bevel=0.05)
    mast = mats.lit("ship-mast", "#7A5232", bevel=0.1)
    flag = mats.lit("ship-flag", "#FFD23F", bevel=0.05)
    cars = []
    for i in range(4):  # one per island, bows towards the island
        cars.append({"prefab": "dummy-car", "name": "Car%d" % i, "position": [-3.3 + 2.2 * i, 0.55, 0.1],
                     "rotation": [0, 0, 0], "scale": [0.8, 0.8, 0.8]})
    deck_kids = [
        node("Planks", [0, 0.45, 0], components=[mesh("BevelledBox", [11.4, 0.16, 3.6], deck)]),
        node("Cabin", [-4.9, 1.3, 0], components=[mesh("BevelledBox", [1.9, 1.6, 2.8], cabin)], children=[
            node("Roof", [0, 0.9, 0], components=[mesh("BevelledBox", [2.2, 0.22, 3.1], roof)]),
            node("Window", [0.96, 0.25, 0], components=[mesh("BevelledBox", [0.05, 0.5, 1.6], roof)]),
        ]),
        node("Mast", [-4.9, 4.0, 0], components=[mesh("Cylinder", [0.2, 4.0, 0.2], mast, segments=8)], children=[
            node("Sail", [0.9, 0.3, 0], components=[mesh("BevelledBox", [1.6, 2.6, 0.06], sail)]),
            node("Flag", [0.3, 2.2, 0], components=[mesh("BevelledBox", [0.7, 0.4, 0.04], flag)]),
        ]),
        node("RailL", [0.6, 0.8, 1.75], components=[mesh("BevelledBox", [10.0, 0.12, 0.1], hull_dark)]),
        node("RailR", [0.6, 0.8, -1.75], components=[mesh("BevelledBox", [10.0, 0.12, 0.1], hull_dark)]),
    ] + cars
    return node("Ship", [SHIP_ARRIVE_X, WATER_Y, SHIP_LANE_Z],
                components=[{
                    "type": "ShipController",
                    "shipSpeed": SHIP_SPEED,
                    "shipMesh": "Ship/Hull:MeshRenderer",
                    "carsParent": "Ship/Deck",
                    "virtualCamera": "ShipCamera:VirtualCamera",
                    "arriveAnchor": "ShipAnchors/Arrive",
                    "islandAnchor": "ShipAnchors/Island",
                    "departAnchor": "ShipAnchors/Depart",
                    "cars": ["Ship/Deck/Car%d:DummyCarController" % i for i in range(4)],
                }],
                children=[
                    # The hull carries the waterline; the bow is a wedge turned on its edge.
                    node("Hull", [0, -0.15, 0], components=[mesh("BevelledBox", [11.6, 1.3, 3.7], hull)], children=[
                        node("Bow", [6.3, 0.1, 0], [0, 45, 0],
                             components=[mesh("BevelledBox", [2.6, 1.1, 2.6], hull)]),
                        node("Keel", [0, -0.55, 0], components=[mesh("BevelledBox", [11.0, 0.3, 2.6], hull_dark)]),
                    ]),
                    node("Deck", children=deck_kids),
                ])


def game_scene(mats):
    return {
        "type": "Scene",
        "roots": [
            node("Main Camera", [0, 11, -14], [40, 0, 0],
                 components=[{"type": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 300}]),
            node("Level", components=[
                {"type": "LevelController"},
                {"type": "LevelLoaderLinker", "root": "Level/Islands", "ship": "Ship:ShipController"},
            ], children=[node("Islands")]),
            ship(mats),
            # Alongside and behind the ship, looking past its bow at the island.
            node("ShipCamera", [SHIP_ARRIVE_X - 8, 6, SHIP_LANE_Z - 12], [20, 30, 0],
                 components=[vcam(follow="Ship", look_at="Ship", follow_offset=[-5, 8.5, -18],
                                  look_offset=[4, 0.5, 9], damping=0.6, rotation_damping=0.5, fov=52)]),
            node("ShipAnchors", children=[
                node("Arrive", [SHIP_ARRIVE_X, WATER_Y, SHIP_LANE_Z]),
                node("Island", [0, WATER_Y, SHIP_LANE_Z]),
                node("Depart", [SHIP_DEPART_X, WATER_Y, SHIP_LANE_Z]),
            ]),
        ],
    }


# ---- Writing -------------------------------------------------------------------------------

HEADERS = {
    "GameScene": ["The persistent island machinery (written by scripts/islands/generate.py): the level",
                  "controller, the level loader linker, the ship with a deck car per island, the ship's",
                  "camera and its three anchors. Islands are loaded into this scene one at a time (as",
                  "their own scenes) and unloaded when the next one comes."],
    "dummy-car": ["A deck car on the ship (written by scripts/islands/generate.py from the drill car's",
                  "looks): one drill head per power tier and one wheel set per speed tier, shown by tier."],
    "coins-fx": ["The burst of coins over the car when a money reward is claimed (written by",
                 "scripts/islands/generate.py)."],
}


def render(key, data):
    lines = HEADERS.get(key)
    if lines is None and key.startswith("level-platforms-island-"):
        island = ISLANDS[int(key.split("-")[-1])]
        order = []
        for kind, _ in island["layers"]:
            order.append({"DirtDark": "dark dirt"}.get(kind, kind.lower()))
        lines = ["Island %d, %s: the layers go %s for ever." % (island["index"], island["name"],
                                                                " -> ".join(order[:-1]) + ", then " + order[-1]),
                 "Tiers climb with depth; later islands ramp up faster (every island's car starts at tier 0).",
                 "Written by scripts/islands/generate.py from scripts/islands/islands.py; edit those."]
    if lines is None and key.startswith("island-"):
        island = ISLANDS[int(key.split("-")[1])]
        lines = ["Island %d, %s: %s." % (island["index"], island["name"], island["about"]),
                 "Written by scripts/islands/generate.py from scripts/islands/islands.py; edit those."]
    head = "".join("// %s\n" % l for l in lines) if lines else ""
    return head + json.dumps(data, indent=1) + "\n"


def outputs():
    mats = Materials()
    files = {}
    for island in ISLANDS:
        files[os.path.join("scenes", "island-%d.json" % island["index"])] = render(
            "island-%d" % island["index"], island_scene(island, mats))
    for island in ISLANDS:
        key = "level-platforms-island-%d" % island["index"]
        files[os.path.join("world", key + ".json")] = render(key, platform_config(island, mats))
    files[os.path.join("scenes", "GameScene.json")] = render("GameScene", game_scene(mats))
    files[os.path.join("level", "dummy-car.json")] = render("dummy-car", dummy_car())
    files[os.path.join("level", "coins-fx.json")] = render("coins-fx", coins_fx(mats))
    for rel, (kind, island, prefab) in buildings.zone_variants(CONTENT, ISLANDS).items():
        files[rel] = ("// The %s's buy zone on island %d, %s (written by scripts/islands/generate.py from\n"
                      "// content/economy/prefabs/%s.json with this island's price).\n"
                      % (kind if kind != "upgrades" else "garage", island["index"], island["name"],
                         buildings.ZONE_PREFABS[kind])) + json.dumps(prefab, indent=1) + "\n"
    for rel, prefab in buildings.monument_variant(CONTENT).items():
        files[rel] = ("// The islands' monument (written by scripts/islands/generate.py from\n"
                      "// content/economy/prefabs/monument.json): its map camera shows the pier's sign.\n"
                      + json.dumps(prefab, indent=1) + "\n")
    for key, m in sorted(mats.files.items()):
        files[os.path.join("level", "materials", key + ".json")] = json.dumps(m, indent=2) + "\n"
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="report stale files instead of writing them")
    parser.add_argument("--content", default=CONTENT, help="content folder (default: the repository's)")
    args = parser.parse_args()
    stale = []
    for rel, text in outputs().items():
        path = os.path.join(args.content, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and stale:
        print("generate.py: out of date (run scripts/islands/generate.py): " + ", ".join(sorted(stale)))
        return 1
    if not args.check:
        print("generate.py: wrote %d file(s)" % len(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
