#!/usr/bin/env python3
"""Writes the game maps Day01 ... Day25 and Infinity into assets/scenes/.

Every map is a street grid inside the minimap window (x -137..-13, z 81..213): city
blocks with buildings (static boxes), streets with parked cars (some of them on an
alarm), ammunition boxes at crossings, zombies placed by model name, boundary walls,
a Start at one corner crossing and (story days) an Exit at the far one. Streets stay
open from end to end, so the exit can always be reached along them.

The five stages have their own look (town, police district, hospital, beach, airport)
and every map grows larger and busier by day. Run it again after changing it:

    python3 assets/scenes/tools/make_maps.py          # writes the 26 files
    python3 assets/scenes/tools/make_maps.py --check  # fails if a file is out of date
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.dirname(HERE)

WINDOW_X = (-137.0, -13.0)
WINDOW_Z = (81.0, 213.0)
ORIGIN_X = -133.0
ORIGIN_Z = 84.0

MODELS = ["SimpleZombies_01", "SimpleZombies_02", "SimpleZombies_03", "SimpleZombies_Punk",
          "SimpleZombies_BusinessMan", "SimpleZombies_Sherif", "SimpleZombies_Police"]
COLOURS = ["_Blue", "_Green", "_Grey"]
ORDINARY = ["Monster/" + m + c for m in MODELS for c in COLOURS]

# name, street width, block size, building height range, colours, ground, cars
STAGES = [
    dict(name="town", street=8.0, block=14.0, height=(3.0, 7.0), ground="0.32 0.42 0.25",
         walls=["0.62 0.48 0.36", "0.7 0.62 0.5", "0.55 0.35 0.3", "0.75 0.72 0.65"],
         cars=["Map/Car_Sedan_Red", "Map/Car_Sedan_White", "Map/Car_Van_Blue", "Map/Car_Taxi"], open_blocks=0.15),
    dict(name="police district", street=8.0, block=18.0, height=(6.0, 14.0), ground="0.35 0.35 0.35",
         walls=["0.5 0.5 0.55", "0.6 0.6 0.62", "0.42 0.45 0.5", "0.3 0.32 0.4"],
         cars=["Map/Car_Police", "Map/Car_Police", "Map/Car_Sedan_White", "Map/Car_Van_Blue"], open_blocks=0.1),
    dict(name="hospital", street=9.0, block=22.0, height=(8.0, 18.0), ground="0.4 0.42 0.4",
         walls=["0.88 0.88 0.86", "0.8 0.84 0.86", "0.7 0.75 0.78", "0.9 0.85 0.8"],
         cars=["Map/Car_Ambulance", "Map/Car_Ambulance", "Map/Car_Sedan_White", "Map/Car_Taxi"], open_blocks=0.12),
    dict(name="beach", street=9.0, block=16.0, height=(2.5, 5.0), ground="0.85 0.78 0.55",
         walls=["0.9 0.7 0.5", "0.5 0.75 0.8", "0.95 0.9 0.8", "0.8 0.5 0.4"],
         cars=["Map/Car_Sedan_Red", "Map/Car_Van_Blue", "Map/Car_Taxi", "Map/Car_Sedan_White"], open_blocks=0.35),
    dict(name="airport", street=12.0, block=26.0, height=(6.0, 12.0), ground="0.3 0.3 0.32",
         walls=["0.7 0.72 0.75", "0.55 0.6 0.65", "0.8 0.8 0.78", "0.45 0.5 0.55"],
         cars=["Map/Car_Van_Blue", "Map/Car_Sedan_White", "Map/Car_Police", "Map/Car_Ambulance"], open_blocks=0.2),
]

CAR_SIZE = {"Map/Car_Sedan_Red": (1.9, 4.4), "Map/Car_Sedan_White": (1.9, 4.4), "Map/Car_Van_Blue": (2.1, 5.0),
            "Map/Car_Police": (1.9, 4.6), "Map/Car_Taxi": (1.9, 4.4), "Map/Car_Ambulance": (2.2, 5.5)}


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def vec(*v):
    return " ".join(f(x) for x in v)


def split(total, street, block):
    """Street and block intervals along one axis: street, block, street, ..., street."""
    n = max(1, int((total - street) // (block + street)))
    size = (total - street - n * street) / n
    spans, pos = [], 0.0
    for _ in range(n):
        spans.append(("street", pos, pos + street))
        pos += street
        spans.append(("block", pos, pos + size))
        pos += size
    spans.append(("street", pos, pos + street))
    return spans


class Map:
    def __init__(self, name, stage, level, story):
        self.name = name
        self.stage = STAGES[stage]
        self.level = level  # 0 (first day) .. 24 (last day)
        self.story = story
        self.rng = random.Random(1000 + level * 17 + (0 if story else 999))
        self.lines = []
        in_stage = level % 5
        self.width = min(118.0, 70.0 + 11.0 * in_stage + 3.0 * stage)
        self.depth = min(128.0, 76.0 + 11.0 * in_stage + 3.0 * stage)
        if not story:
            self.width, self.depth = 118.0, 128.0
        self.xs = split(self.width, self.stage["street"], self.stage["block"])
        self.zs = split(self.depth, self.stage["street"], self.stage["block"])

    def wx(self, x):
        return ORIGIN_X + x

    def wz(self, z):
        return ORIGIN_Z + z

    def add(self, text):
        self.lines.append("  " + text)

    def box(self, name, cx, cz, sx, sy, sz, colour, collider=True, y0=0.0, tag=None):
        tag_attr = ' tag="%s"' % tag if tag else ""
        self.add('<object name="%s"%s position="%s">' % (name, tag_attr, vec(self.wx(cx), y0, self.wz(cz))))
        if collider:
            self.add('  <component type="BoxCollider" size="%s" center="%s"/>' % (vec(sx, sy, sz), vec(0, sy / 2, 0)))
        self.add('  <component type="MeshRenderer" size="%s" center="%s" color="%s"/>'
                 % (vec(sx, sy, sz), vec(0, sy / 2, 0), colour))
        self.add("</object>")

    def street_centres(self, spans):
        return [(a + b) / 2 for kind, a, b in spans if kind == "street"]

    def build(self):
        st = self.stage
        W = st["street"]
        self.lines = []
        head = '<scene name="%s">' % self.name
        out = ['<?xml version="1.0" encoding="utf-8"?>',
               "<!-- Generated by assets/scenes/tools/make_maps.py: %s, %s. Edit the generator, not this file. -->"
               % (self.name, st["name"]),
               head]
        self.add('<controller class="GameControl" object="Main Camera"/>')
        sx_c = self.street_centres(self.xs)
        sz_c = self.street_centres(self.zs)
        start = (sx_c[0], sz_c[0])
        exit_ = (sx_c[-1], sz_c[-1])
        self.add('<object name="Main Camera" tag="MainCamera" position="%s" rotation="45 270 0">'
                 % vec(self.wx(start[0]) + 9, 10, self.wz(start[1])))
        self.add('  <component type="Camera" fov="40" far="200"/>')
        self.add("</object>")

        # Ground and roads.
        self.add('<object name="Ground" position="%s">' % vec(self.wx(self.width / 2), -1, self.wz(self.depth / 2)))
        self.add('  <component type="BoxCollider" size="%s" center="0 0.5 0"/>' % vec(self.width + 2, 1, self.depth + 2))
        self.add('  <component type="MeshRenderer" size="%s" center="0 0.5 0" color="%s"/>'
                 % (vec(self.width + 2, 1, self.depth + 2), st["ground"]))
        self.add("</object>")
        road = "0.2 0.2 0.22" if st["name"] != "beach" else "0.6 0.58 0.5"
        for i, x in enumerate(sx_c):
            self.box("Road_X%02d" % i, x, self.depth / 2, W, 0.02, self.depth, road, collider=False)
        for i, z in enumerate(sz_c):
            self.box("Road_Z%02d" % i, self.width / 2, z, self.width, 0.02, W, road, collider=False)

        # Boundary walls just outside the outer streets.
        t = 1.0
        h = 4.0
        wall = "0.45 0.42 0.4"
        self.box("Wall_South", self.width / 2, -t / 2, self.width + 2 * t, h, t, wall)
        self.box("Wall_North", self.width / 2, self.depth + t / 2, self.width + 2 * t, h, t, wall)
        self.box("Wall_West", -t / 2, self.depth / 2, t, h, self.depth, wall)
        self.box("Wall_East", self.width + t / 2, self.depth / 2, t, h, self.depth, wall)

        # Blocks: buildings, or an open plaza with a low fence segment.
        n = 0
        plazas = []
        for kx, x0, x1 in self.xs:
            if kx != "block":
                continue
            for kz, z0, z1 in self.zs:
                if kz != "block":
                    continue
                if self.rng.random() < st["open_blocks"]:
                    plazas.append((x0, x1, z0, z1))
                    fx = (x0 + x1) / 2
                    self.box("Fence_%02d" % n, fx, z0 + 1.5, (x1 - x0) * 0.6, 1.2, 0.3, "0.5 0.4 0.3")
                    n += 1
                    continue
                n = self.buildings(n, x0 + 1, x1 - 1, z0 + 1, z1 - 1)

        self.vehicles(sx_c, sz_c, start, exit_)
        self.ammo(sx_c, sz_c, start)
        self.zombies(sx_c, sz_c, plazas, start)

        self.add('<object name="Start" tag="Start" position="%s"/>' % vec(self.wx(start[0]), 0, self.wz(start[1])))
        if self.story:
            self.add('<object name="Exit" tag="Exit" position="%s">' % vec(self.wx(exit_[0]), 0, self.wz(exit_[1])))
            self.add('  <component type="BoxCollider" size="%s" center="0 1.5 0" trigger="true"/>' % vec(W - 2, 3, W - 2))
            self.add('  <component type="MeshRenderer" size="%s" center="0 0.05 0" color="0.2 0.85 0.3 0.6"/>'
                     % vec(W - 2, 0.1, W - 2))
            self.add("</object>")
        out.extend(self.lines)
        out.append("</scene>")
        return "\n".join(out) + "\n"

    def buildings(self, n, x0, x1, z0, z1):
        st = self.stage
        lo, hi = st["height"]
        grow = 1.0 + 0.02 * self.level
        # Split big blocks into two or four lots.
        cols = 2 if x1 - x0 > 16 and self.rng.random() < 0.6 else 1
        rows = 2 if z1 - z0 > 16 and self.rng.random() < 0.6 else 1
        lw = (x1 - x0) / cols
        ld = (z1 - z0) / rows
        for i in range(cols):
            for j in range(rows):
                inset = self.rng.uniform(0.3, 1.5)
                bx0 = x0 + i * lw + inset
                bx1 = x0 + (i + 1) * lw - inset
                bz0 = z0 + j * ld + inset
                bz1 = z0 + (j + 1) * ld - inset
                height = self.rng.uniform(lo, hi) * grow
                colour = self.rng.choice(st["walls"])
                self.box("Building_%02d" % n, (bx0 + bx1) / 2, (bz0 + bz1) / 2, bx1 - bx0, height, bz1 - bz0, colour)
                n += 1
        return n

    def vehicles(self, sx_c, sz_c, start, exit_):
        st = self.stage
        W = st["street"]
        count = 4 + self.level // 2 + (4 if not self.story else 0)
        alarm_every = 3
        placed = 0
        attempts = 0
        used = []
        while placed < count and attempts < 400:
            attempts += 1
            along_x = self.rng.random() < 0.5
            key = self.rng.choice(st["cars"])
            cw, cl = CAR_SIZE[key]
            side = self.rng.choice((-1, 1))
            off = W / 2 - cw / 2 - 0.3  # kerbside, the middle of the street stays open
            if along_x:  # a street running along x (fixed z), car turned to face x
                zc = self.rng.choice(sz_c)
                span = [b for b in self.xs if b[0] == "block"]
                k, a, b = self.rng.choice(span)
                if b - a < cl + 2:
                    continue
                xc = self.rng.uniform(a + cl / 2 + 1, b - cl / 2 - 1)
                pos = (xc, zc + side * off)
                rot = 90
            else:
                xc = self.rng.choice(sx_c)
                span = [b for b in self.zs if b[0] == "block"]
                k, a, b = self.rng.choice(span)
                if b - a < cl + 2:
                    continue
                zc = self.rng.uniform(a + cl / 2 + 1, b - cl / 2 - 1)
                pos = (xc + side * off, zc)
                rot = 0
            if any(abs(pos[0] - u[0]) < 6 and abs(pos[1] - u[1]) < 6 for u in used):
                continue
            if abs(pos[0] - start[0]) < 8 and abs(pos[1] - start[1]) < 8:
                continue
            used.append(pos)
            tag = ' tag="AlarmVehicles"' if placed % alarm_every == 0 else ""
            self.add('<object prefab="%s"%s position="%s" rotation="%s"/>'
                     % (key, tag, vec(self.wx(pos[0]), 0, self.wz(pos[1])), vec(0, rot, 0)))
            placed += 1

    def ammo(self, sx_c, sz_c, start):
        crossings = [(x, z) for x in sx_c for z in sz_c if (x, z) != start]
        self.rng.shuffle(crossings)
        W = self.stage["street"]
        for x, z in crossings[: 2 + self.level // 8]:
            self.add('<object prefab="Item/Items_AmmoBox" position="%s"/>'
                     % vec(self.wx(x + W / 2 - 1), 0, self.wz(z + W / 2 - 1)))

    def zombies(self, sx_c, sz_c, plazas, start):
        day = self.level + 1
        count = 10 + 2 * day if self.story else 24
        boomers = max(0, (day - 6) // 4) if self.story else 1
        tanks = max(0, (day - 12) // 5) if self.story else 0
        W = self.stage["street"]
        spots = []
        tries = 0
        while len(spots) < count + boomers + tanks and tries < 2000:
            tries += 1
            if plazas and self.rng.random() < 0.25:
                x0, x1, z0, z1 = self.rng.choice(plazas)
                p = (self.rng.uniform(x0 + 2, x1 - 2), self.rng.uniform(z0 + 3, z1 - 2))
            elif self.rng.random() < 0.5:
                p = (self.rng.choice(sx_c) + self.rng.uniform(-W / 4, W / 4), self.rng.uniform(2, self.depth - 2))
            else:
                p = (self.rng.uniform(2, self.width - 2), self.rng.choice(sz_c) + self.rng.uniform(-W / 4, W / 4))
            if (p[0] - start[0]) ** 2 + (p[1] - start[1]) ** 2 < 18 ** 2:
                continue
            if any((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 < 2.0 for q in spots):
                continue
            spots.append(p)
        keys = [ORDINARY[i % len(ORDINARY)] for i in range(count)]
        self.rng.shuffle(keys)
        keys += ["Monster/SimpleZombies_Boomer"] * boomers + ["Monster/SimpleZombies_Tank"] * tanks
        for key, p in zip(keys, spots):
            self.add('<object prefab="%s" position="%s" rotation="%s"/>'
                     % (key, vec(self.wx(p[0]), 0, self.wz(p[1])), vec(0, self.rng.randrange(0, 360, 15), 0)))


def scene_name(day):
    return ("Day0%d" % day) if day < 10 else ("Day%d" % day)


def all_maps():
    for day in range(1, 26):
        yield scene_name(day), Map(scene_name(day), (day - 1) // 5, day - 1, True).build()
    yield "Infinity", Map("Infinity", 0, 7, False).build()


def main(argv):
    check = "--check" in argv
    stale = []
    for name, text in all_maps():
        path = os.path.join(SCENES, name + ".xml")
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
    if stale:
        print("out of date (run assets/scenes/tools/make_maps.py):\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
