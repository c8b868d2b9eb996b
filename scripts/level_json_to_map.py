#!/usr/bin/env python3
"""Writes a level file of objects (assets/levels/NAME.json) as a level-editor map (NAME.tmj):
the placed objects only; what the layout rules fix is made again by the game when it reads the map.
Usage: scripts/level_json_to_map.py LEVEL.json MAP.tmj"""
import json
import sys

TILE = 16
COLUMNS, ROWS, LEFT_X, BOTTOM_Z = 44, 540, -16.0, -30.0


def px(x):
    return round((x - LEFT_X) * TILE, 3)


def py(z):
    return round((BOTTOM_Z + ROWS - z) * TILE, 3)


def main(src, dst):
    level = json.load(open(src))["objects"][0]
    objects = []

    def add(cls, x, z, w=0.0, d=0.0, props=None, name=""):
        o = {"id": len(objects) + 1, "name": name, "type": cls, "rotation": 0, "visible": True}
        if w <= 0:
            o.update(point=True, x=px(x), y=py(z), width=0, height=0)
        else:
            o.update(x=px(x - w / 2), y=py(z + d / 2), width=round(w * TILE, 3), height=round(d * TILE, 3))
        if props:
            o["properties"] = props
        objects.append(o)

    def size(o):
        for c in o.get("components", []):
            if c["type"] == "BoxCollider":
                return c["fields"]["size"]
        return [0, 0, 0]

    def fields(o, t):
        for c in o.get("components", []):
            if c["type"] == t:
                return c.get("fields", {})
        return None

    hands = {}
    for o in level["children"]:
        n, tag, p = o.get("name", ""), o.get("tag", ""), o.get("position", [0, 0, 0])
        if o.get("template") == "@templates/perfume" and n != "Perfume_First":
            tilted = any(v["field"] == "is_rotated" and v["value"] for v in o.get("overrides", []))
            add("Bottle", p[0], p[2], props=[{"name": "tilted", "type": "bool", "value": True}] if tilted else None)
        elif n.startswith("Station") and "children" in o:
            s = size(o["children"][0])
            add("Station", p[0], p[2], s[0], 2)
        elif tag == "Obstacle":
            s = size(o)
            add("Obstacle", p[0], p[2], s[0], s[2])
        elif tag == "Hand":
            hands.setdefault(p[2], set()).add("left" if p[0] < 5 else "right")
        elif tag == "BadWoman":
            s = size(o)
            add("Customer", p[0], p[2], s[0], s[2])
        elif fields(o, "LevelUpScript") is not None:
            add("LevelUpGate", p[0], p[2], size(o)[0], 2)
        elif fields(o, "DepositScript") is not None:
            add("DepositGate", p[0], p[2], size(o)[0], 2)
        elif tag in ("falser", "slower", "faster"):
            add(tag.capitalize(), p[0], p[2], size(o)[0], 1)
        elif fields(o, "MuslukScript") is not None:
            timer = fields(o, "MuslukScript").get("Timer", 7)
            add("Faucet", p[0], p[2], props=None if timer == 7 else [{"name": "timer", "type": "float", "value": timer}])
    for z, sides in sorted(hands.items()):
        side = "both" if len(sides) == 2 else sides.pop()
        add("ThiefHands", 5, z, props=None if side == "both" else [{"name": "side", "type": "string", "value": side}])

    tmj = {
        "compressionlevel": -1, "editorsettings": {"export": {"format": "json", "target": dst.split("/")[-1]}},
        "height": ROWS, "infinite": False,
        "layers": [
            {"id": 1, "name": "Track", "type": "imagelayer", "image": "track.png", "opacity": 1, "visible": True,
             "x": 0, "y": 0, "offsetx": 0, "offsety": 0, "repeatx": False, "repeaty": False},
            {"id": 2, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "objects": objects,
             "opacity": 1, "visible": True, "x": 0, "y": 0},
        ],
        "nextlayerid": 3, "nextobjectid": len(objects) + 1, "orientation": "orthogonal", "renderorder": "right-down",
        "tiledversion": "1.8.2", "tileheight": TILE, "tilesets": [], "tilewidth": TILE, "type": "map",
        "version": "1.8", "width": COLUMNS,
    }
    with open(dst, "w") as f:
        json.dump(tmj, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
