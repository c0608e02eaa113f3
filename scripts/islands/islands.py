"""The four islands, described compactly: palette, ground, vegetation, water,
platform configuration and rewards. generate.py turns each into a scene.

Every island shares one layout (the ship's anchors live in the game scene, so
the jetty and the bay stand in the same place everywhere): the 6 x 6 shaft at
the origin, the factory north of it at the top of a cutting that climbs out of
the first layers, the drill car parked on the path south of the shaft, the
stick figure starting on the beach path behind it, the buildings of the story
round the shaft (buildings.py) and the pier at the jetty where the ship ties
up. What differs: the palette, the ground and vegetation, the water (or
dunes), the dig's layers and their looks, the tiers by depth and the rewards.

Rewards, and why these numbers (island 0 earns 15 coins a minute at the start
and about 250 a minute fully upgraded; see content/config/game-config.json):
  - the first sale pays 25 coins (times island + 1; x3 with the multiplied
    claim): half a tier-1 upgrade, so the first trip already buys something;
  - depth rewards every 5 to 25 layers, growing about as fast as the income,
    each worth roughly one to two minutes of digging at that depth;
  - level rewards: a coin bonus early, gems further down, and on island 0 the
    statue (the map and the ship) at layer 20, which a player reaches after
    about ten minutes; later islands have the map from the start. Layer 20
    also pays a depth reward: its window waits until the pier's camera tour
    has shown what the statue opened, so the milestone plays as two beats.
"""

# Depth money rewards shared by every island: (layer, coins). multiplyByLevel
# scales them with the island, so later islands pay more for the same depth.
DEPTH_REWARDS = [
    (5, 30),
    (10, 60),
    (15, 100),
    (20, 150),
    (30, 250),
    (40, 350),
    (50, 500),
    (75, 800),
    (100, 1200),
]

ISLANDS = [
    {
        "index": 0,
        "name": "Clover Cove",
        "about": "a green first island: meadow turf, pines and round bushes, a blue bay",
        "sky": {"top": "#3E9BF0", "horizon": "#CFEFFF", "ground": "#8C7A5E", "ambient": 0.6,
                "fogStart": 45, "fogEnd": 140},
        "sun": {"rotation": [50, 35, 0], "color": "#FFF3DC", "intensity": 1.0},
        "colors": {
            "turf": "#7FD35A", "cliff": "#C98F5A", "dirt": "#A8764A", "path": "#D9B98A",
            "sand": "#E6CD94", "water": "#2FA7E0", "seabed": "#E3C98F", "trunk": "#8A5A3B",
            "leaves": "#3FAE52", "leavesLight": "#6CCB5F", "rock": "#9BA3A8", "accent": "#F5F0E1",
        },
        "vegetation": "pines",
        "water": True,
        "platforms": "level-platforms-island-0",
        "layers": [("Grass", 2), ("Dirt", 6), ("DirtDark", 4), ("Rock", 8), ("Gold", 6), ("Crystal", 1)],
        "tiers": [(0, 0), (8, 1), (16, 2), (24, 3), (40, 4), (70, 5)],
        "dropItem": "world-item-ore",
        "dig": {},  # the shared meadow layers
        "levelRewards": [("Coins", 100, 3), ("Gems", 5, 12), ("UnlockStatue", 0, 20)],
        "seed": 11,
    },
    {
        "index": 1,
        "name": "Palm Atoll",
        "about": "a tropical atoll: bright grass, warm pale sand, leaning palms, turquoise shallows",
        "sky": {"top": "#2F8FE8", "horizon": "#D8F6FF", "ground": "#9C8A62", "ambient": 0.55,
                "fogStart": 50, "fogEnd": 150},
        "sun": {"rotation": [58, 20, 0], "color": "#FFF8E6", "intensity": 0.92},
        "colors": {
            "turf": "#93D24A", "cliff": "#D9A66A", "dirt": "#B98550", "path": "#DDBB85",
            "sand": "#E2C48C", "water": "#22C7D6", "seabed": "#E8D3A0", "trunk": "#9C7048",
            "leaves": "#2FA65A", "leavesLight": "#58C96B", "rock": "#BFB6A5", "accent": "#FF8A5B",
        },
        "vegetation": "palms",
        "water": True,
        "platforms": "level-platforms-island-1",
        "layers": [("Dirt", 6), ("DirtDark", 5), ("Rock", 9), ("Gold", 8), ("Crystal", 1)],
        "tiers": [(0, 0), (5, 1), (12, 2), (22, 3), (36, 4), (60, 5), (90, 6)],
        "dropItem": "world-item-ore",
        # straight into beach sand under the turf, then wet sand and pale coral limestone
        "dig": {"Dirt": "#EBCF8F", "DirtDark": "#C9A066", "Rock": "#D8C8AE"},
        "levelRewards": [("Coins", 250, 3), ("Gems", 8, 15)],
        "seed": 23,
    },
    {
        "index": 2,
        "name": "Frost Fjord",
        "about": "a snowy island: white turf, grey cliffs, frosted firs, a cold dark sea",
        "sky": {"top": "#6E9CC9", "horizon": "#E6F0F7", "ground": "#8E98A3", "ambient": 0.7,
                "fogStart": 35, "fogEnd": 120},
        "sun": {"rotation": [35, 50, 0], "color": "#EAF2FF", "intensity": 0.95},
        "colors": {
            "turf": "#EEF4F7", "cliff": "#8F98A3", "dirt": "#7A7268", "path": "#C9D2DA",
            "sand": "#D3DAE0", "water": "#2F6E99", "seabed": "#A9B4BE", "trunk": "#5E4A3C",
            "leaves": "#2E6B55", "leavesLight": "#DDE9EE", "rock": "#6E7680", "accent": "#7FC8F8",
        },
        "vegetation": "firs",
        "water": True,
        "platforms": "level-platforms-island-2",
        "layers": [("Grass", 1), ("Dirt", 4), ("DirtDark", 6), ("Rock", 10), ("Gold", 9), ("Crystal", 1)],
        "tiers": [(0, 0), (4, 1), (10, 2), (18, 3), (30, 4), (50, 5), (80, 6), (120, 7)],
        "dropItem": "world-item-ore-dark",
        # packed snow over frozen earth, permafrost, then blue-grey granite
        "dig": {"Grass": "#F4F8FB", "Dirt": "#9C8F82", "DirtDark": "#615A56", "Rock": "#7D93A8"},
        "levelRewards": [("Coins", 500, 3), ("Gems", 12, 18)],
        "seed": 37,
    },
    {
        "index": 3,
        "name": "Ember Mesa",
        "about": "a desert mesa in a sea of dunes (no water): red rock, cacti, boulders",
        "sky": {"top": "#E08A4A", "horizon": "#FCE3B8", "ground": "#B5703E", "ambient": 0.62,
                "fogStart": 45, "fogEnd": 140},
        "sun": {"rotation": [42, 300, 0], "color": "#FFE2B8", "intensity": 1.1},
        "colors": {
            "turf": "#D98B4E", "cliff": "#B5533A", "dirt": "#9E5A34", "path": "#EBC48E",
            "sand": "#F0C27A", "water": "#E9B46A", "seabed": "#E9B46A", "trunk": "#6E8F3A",
            "leaves": "#5E8F3A", "leavesLight": "#8DB34E", "rock": "#A8573E", "accent": "#FFD23F",
            "post": "#8A6440",  # sun-bleached timber: the cacti take the trunk colour
        },
        "vegetation": "cacti",
        "water": False,
        "platforms": "level-platforms-island-3",
        "layers": [("Grass", 1), ("Dirt", 3), ("DirtDark", 6), ("Rock", 11), ("Gold", 10), ("Crystal", 1)],
        "tiers": [(0, 0), (3, 1), (8, 2), (15, 3), (25, 4), (40, 5), (65, 6), (100, 7), (150, 8)],
        "dropItem": "world-item-ore-dark",
        # red desert sand over ochre clay, baked dark clay, then rust-red sandstone
        "dig": {"Grass": "#E8A263", "Dirt": "#CC7A45", "DirtDark": "#8E4A2C", "Rock": "#B0563F"},
        "levelRewards": [("Coins", 800, 3), ("Gems", 15, 20)],
        "seed": 53,
    },
]

FIRST_SALE = {"currencyType": "Coin", "payValue": 25, "multiplyByLevel": True, "adsMultiplier": 3}
