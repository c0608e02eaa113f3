"""The buildings every island is bought and finished through, placed by
generate.py: the garage (car upgrades) east of the cutting, the office (worker
bots) west of it, the monument south-east of the shaft, each with its buy zone
in front, the pier at the jetty with its map sign, the guide arrows, and the
environment manager that runs the story (first sale -> garage -> office ->
monument).

Every building faces south (-Z), towards the car's camera. The prices grow
with the island like the car's upgrades do: times (island + 1).

  island   garage   office   monument (coins)   monument (resources fed)
     0        25      150       300                 500
     1        50      300       600                 625
     2        75      450       900                 750
     3       100      600      1200                 875

The first sale pays 25 x (island + 1) coins, so the first trip buys the garage;
the office is a few trips later, the monument's plot once bots are hired.
"""
import copy
import os

import cjson

# Building sites (x, z) on the island's top; generate.py keeps its rocks off them (the trees grow on the beach).
UPGRADES_SITE = (8.0, 11.0)
OFFICE_SITE = (-8.0, 11.0)
MONUMENT_SITE = (8.5, -6.5)

# Where each buy zone stands, from its building's centre (the building's front is -Z).
UPGRADES_ZONE = (0.0, -6.1)
OFFICE_ZONE = (0.6, -6.8)     # before the office's door, clear of its mat (which opens the hire window)
MONUMENT_ZONE = (0.0, -3.9)

BASE_PRICES = {"upgrades": 25, "office": 150, "monument": 300}
MONUMENT_PREFAB = "monument-island"
ZONE_PREFABS = {"upgrades": "buy-zone-upgrades", "office": "buy-zone-office", "monument": "buy-zone-monument"}

# The jetty's foot (the island's south edge) and where the car stops on it.
JETTY_FOOT_Z = -13.0
PIER_TRIGGER = {"center": [0, 0.75, -3.3], "size": [2.4, 1.5, 3.0]}   # from the jetty's foot
# The pier's sign stands on the beach beside the jetty's foot, east of it, its
# posts planted half a metre into the sand (the beach's top is 0.4 below the
# island's): that low and that near the sea it reads below the garage's sign,
# which stands higher up the island straight behind it as the ship's camera
# sees them while the ship comes and goes.
PIER_SIGN = [2.9, -0.9, -1.4]

MIN_PRIORITY = -2147483648
ROOT = "Island/Buildings"

# Boxes (x0, x1, z0, z1) kept clear of rocks: each building with its zone
# and the view of it from the zone's guide camera (8.5 m south of the pad), the pier's sign.
KEEP_OUT = [
    (UPGRADES_SITE[0] - 3.4, UPGRADES_SITE[0] + 3.4, UPGRADES_SITE[1] - 16.0, UPGRADES_SITE[1] + 3.3),
    (OFFICE_SITE[0] - 3.2, OFFICE_SITE[0] + 3.2, OFFICE_SITE[1] - 15.6, OFFICE_SITE[1] + 2.6),
    (MONUMENT_SITE[0] - 2.6, MONUMENT_SITE[0] + 2.6, MONUMENT_SITE[1] - 5.8, MONUMENT_SITE[1] + 2.6),
    (PIER_SIGN[0] - 1.4, PIER_SIGN[0] + 1.4, JETTY_FOOT_Z + PIER_SIGN[2] - 0.8, JETTY_FOOT_Z + PIER_SIGN[2] + 1.2),
]


# The monument's map shot, once it is complete: from over the bay, on the pier's
# sign (which turns from the padlock to the map as the statue fills) with the
# ship and the jetty below it. A world position, turned into the monument's own.
MAP_SHOT_CAMERA = [8.0, 6.5, -24.0]


def monument_variant(content):
    """The monument for the islands: the shared one, with its map camera on the pier's sign."""
    prefab = cjson.load(os.path.join(content, "economy", "prefabs", "monument.json"))
    bought = next(c for c in prefab["root"]["children"] if c["name"] == "Bought")
    camera = next(c for c in bought["children"] if c["name"] == "MapCamera")
    mx, mz = MONUMENT_SITE
    sign = [PIER_SIGN[0], PIER_SIGN[1] + 1.8, JETTY_FOOT_Z + PIER_SIGN[2]]
    camera["position"] = [round(MAP_SHOT_CAMERA[0] - mx, 3), MAP_SHOT_CAMERA[1], round(MAP_SHOT_CAMERA[2] - mz, 3)]
    camera["components"][0]["lookAt"] = "Bought/MapFocus"
    camera["components"][0]["fieldOfView"] = 50
    bought["children"].append({"name": "MapFocus", "position": [round(sign[0] - mx, 3), sign[1], round(sign[2] - mz, 3)]})
    return {os.path.join("level", "buildings", MONUMENT_PREFAB + ".json"): prefab}


def price(kind, island):
    return BASE_PRICES[kind] * (island["index"] + 1)


def zone_prefab_key(kind, island):
    """The buy zone's prefab for this island: the shared one on the first island,
    a copy with the island's price on the others."""
    if price(kind, island) == BASE_PRICES[kind]:
        return ZONE_PREFABS[kind]
    return "%s-island-%d" % (ZONE_PREFABS[kind], island["index"])


def zone_variants(content, islands):
    """{relative path: prefab} for every buy zone copy with an island's own price."""
    out = {}
    for kind, key in ZONE_PREFABS.items():
        base = cjson.load(os.path.join(content, "economy", "prefabs", key + ".json"))
        for island in islands:
            variant_key = zone_prefab_key(kind, island)
            if variant_key == key:
                continue
            p = price(kind, island)
            prefab = copy.deepcopy(base)
            zone = next(c for c in prefab["root"]["components"] if c["type"] == "BuyZone")
            zone["price"] = p
            _set_price_label(prefab["root"], BASE_PRICES[kind], p)
            out[os.path.join("level", "buildings", variant_key + ".json")] = (kind, island, prefab)
    return out


def _set_price_label(n, old, new):
    """The badge's text shows the price before play starts: keep it true."""
    for c in n.get("components", []):
        if c.get("type") == "Text" and c.get("text") == str(old):
            c["text"] = str(new)
    for child in n.get("children", []):
        _set_price_label(child, old, new)


def _at(site, offset=(0.0, 0.0), y=0.0):
    return [site[0] + offset[0], y, site[1] + offset[1]]


def _objects(building, zone):
    return [
        {"state": "LOCKED", "obj": "%s/%s/Locked" % (ROOT, building)},
        {"state": "UNLOCKED", "obj": "%s/%s/Unlocked" % (ROOT, building)},
        {"state": "UNLOCKED", "obj": "%s/%s" % (ROOT, zone)},
        {"state": "BOUGHT", "obj": "%s/%s/Bought" % (ROOT, building)},
    ]


def _camera(name, position, look_at, fov=45):
    return {"name": name, "position": [round(v, 3) for v in position], "components": [{
        "type": "VirtualCamera", "priority": MIN_PRIORITY, "lookAt": look_at, "fieldOfView": fov,
        "positionDamping": [0.6, 0.6, 0.6], "rotationDamping": 0.3}]}


def _pier(content):
    """The pier at the jetty: the trigger where the car stops on the jetty opens
    the map; the sign (the pier prefab's own) shows the map or the padlock."""
    pier = cjson.load(os.path.join(content, "economy", "prefabs", "pier.json"))["root"]
    sign = copy.deepcopy(next(c for c in pier["children"] if c["name"] == "Sign"))
    sign["position"] = PIER_SIGN
    base = ROOT + "/Pier"
    mx, mz = MONUMENT_SITE
    return {
        "name": "Pier", "position": [0, 0, JETTY_FOOT_Z],
        "components": [
            {"type": "ShipDepartureBuilding", "cooldown": 2,
             "guideCameraMap": base + "/PierCamera:VirtualCamera",
             "guideCameraMonument": base + "/MonumentCamera:VirtualCamera",
             "mapTextObject": base + "/Sign/Map", "lockIconObject": base + "/Sign/Lock", "isMapEnabled": False},
            {"type": "BoxCollider", "center": PIER_TRIGGER["center"], "size": PIER_TRIGGER["size"], "isTrigger": True},
        ],
        "children": [
            sign,
            {"name": "Focus", "position": [0, 0.5, -3.0]},
            # Off the shore to the south-east: the jetty, the sign and the bay the ship comes into.
            _camera("PierCamera", [7.5, 5.5, -10.5], base + "/Focus"),
            # From the south-west of the monument's plot, over the car's path.
            _camera("MonumentCamera", [mx - 5.5, 6.5, mz - 8.5 - JETTY_FOOT_Z], base + "/MonumentFocus"),
            {"name": "MonumentFocus", "position": [mx, 2.2, mz - JETTY_FOOT_Z]},
        ],
    }


def buildings(island, content):
    """The island's Buildings node (child of Island) and the level data's fields for it."""
    ux, uz = UPGRADES_SITE
    ox, oz = OFFICE_SITE
    mx, mz = MONUMENT_SITE
    door = (ox + OFFICE_ZONE[0], oz - 3.7)
    manager = {
        "type": "EnvironmentManager",
        "layerChangedListeners": [],
        "factoryBuilding": "Island/Factory:FactoryBuilding",
        "factoryBuildingArrows": ROOT + "/Arrows/Factory",
        "upgradeBuyZone": ROOT + "/GarageZone:BuyZone",
        "upgradeObjects": _objects("Garage", "GarageZone"),
        "officeBuyZone": ROOT + "/OfficeZone:BuyZone",
        "officeObjects": _objects("Office", "OfficeZone"),
        "officeBuildingArrows": ROOT + "/Arrows/Office",
        "monumentBuyZone": ROOT + "/MonumentZone:BuyZone",
        "monumentObjects": _objects("Monument", "MonumentZone"),
        "monumentBuildingArrows": ROOT + "/Arrows/Monument",
    }
    children = [
        {"prefab": "upgrades-building", "name": "Garage", "position": _at(UPGRADES_SITE)},
        {"prefab": zone_prefab_key("upgrades", island), "name": "GarageZone", "position": _at(UPGRADES_SITE, UPGRADES_ZONE)},
        {"prefab": "office-building", "name": "Office", "position": _at(OFFICE_SITE)},
        {"prefab": zone_prefab_key("office", island), "name": "OfficeZone", "position": _at(OFFICE_SITE, OFFICE_ZONE)},
        {"prefab": MONUMENT_PREFAB, "name": "Monument", "position": _at(MONUMENT_SITE)},
        {"prefab": zone_prefab_key("monument", island), "name": "MonumentZone",
         "position": _at(MONUMENT_SITE, MONUMENT_ZONE)},
        _pier(content),
        {"name": "Arrows", "children": [
            {"prefab": "building-guide-arrow", "name": "Factory", "position": [0, 7.6, 19]},
            {"prefab": "building-guide-arrow", "name": "Office", "position": [door[0], 4.6, door[1]]},
            {"prefab": "building-guide-arrow", "name": "Monument", "position": [mx, 8.6, mz]},
        ]},
    ]
    fields = {"environmentManager": ROOT + ":EnvironmentManager",
              "shipDepartureBuilding": ROOT + "/Pier:ShipDepartureBuilding"}
    return {"name": "Buildings", "components": [manager], "children": children}, fields
