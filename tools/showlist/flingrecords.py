#!/usr/bin/env python3
"""Lays out the fling puzzles of data/shows/showlist.json from short lines.

The first records of the show list (KEEP of them) are kept as they stand; the
records after them are rebuilt from RECORDS below, one line each:

    coins WxH | kind:x,y kind:x,y@rotation ...

W and H are the playfield's size in screens (480 x 320 points each); A is the
animal, G the goal, S a star; every other kind is written as the game names it
(hb, vb, mvb, mvb2, mhb, mhb2, block, stone, shrub, mshrub, ball, item,
spinner, spring, garbage, balloon); a spring carries its turn after "@".
Entries are written top row first, left to right within a row, the animal last.

    python3 tools/showlist/flingrecords.py          # rewrites the show list
"""
import json
import os
import re
import sys

KEEP = 8
IMAGES = {
    "A": ("animal", "currentZooName"), "G": ("goal", "orange.png"), "S": ("star", "starshow.png"),
    "hb": ("hb", "hbar.png"), "vb": ("vb", "vbar.png"), "mvb": ("mvb", "vbar.png"),
    "mvb2": ("mvb2", "vbar.png"), "mhb": ("mhb", "hbar.png"), "mhb2": ("mhb2", "hbar.png"),
    "block": ("block", "block.png"), "stone": ("stone", "stone.png"), "shrub": ("shrub", "shrub.png"),
    "mshrub": ("mshrub", "shrub.png"), "ball": ("ball", "ball.png"), "item": ("item", "crate.png"),
    "spinner": ("spinner", "pivot.png"), "spring": ("spring", "spring.png"),
    "garbage": ("garbage", "trash.png"), "balloon": ("balloon", "balloon.png"),
}

# The animal starts on the first screen (the one shown), where the player
# can press it. Graded from easy to hard: open fields first, then bars in the way, moving
# pieces, springs and spinners, then playfields of several screens.
RECORDS = """
# open fields and one bar
150 1x1 | A:60,280 G:300,160 S:180,200 S:420,80 S:120,80 hb:360,240
150 1x1 | A:420,280 G:180,160 S:300,200 S:60,40 S:240,40 vb:120,240
155 1x1 | A:60,280 G:420,200 S:240,160 S:360,40 S:420,280 hb:300,240
155 1x1 | A:240,280 G:240,80 S:180,200 S:60,120 S:420,120 hb:240,200
160 1x1 | A:60,280 G:360,120 S:180,160 S:420,40 S:60,80 vb:240,200
160 1x1 | A:420,280 G:60,120 S:300,160 S:180,40 S:60,240 vb:240,240
165 1x1 | A:120,280 G:420,80 S:240,160 S:360,240 S:60,40 block:300,200
165 1x1 | A:360,280 G:60,200 S:240,200 S:120,40 S:420,120 stone:180,240
170 1x1 | A:60,280 G:300,40 S:180,160 S:420,160 S:120,40 shrub:240,240
170 1x1 | A:60,280 G:420,160 S:240,120 S:360,280 S:180,40 item:300,240 hb:360,80
175 1x1 | A:420,280 G:120,80 S:300,120 S:60,200 S:240,40 ball:180,200 vb:300,240
175 1x1 | A:60,280 G:240,200 S:180,120 S:360,120 S:420,40 hb:240,160
180 1x1 | A:240,280 G:420,40 S:300,160 S:60,80 S:180,40 vb:360,200 hb:120,200
180 1x1 | A:60,280 G:420,280 S:240,120 S:360,200 S:120,40 vb:300,240
185 1x1 | A:420,280 G:60,40 S:240,120 S:120,200 S:360,40 hb:180,120 stone:300,240
185 1x1 | A:60,280 G:360,240 S:180,120 S:120,40 S:420,160 block:240,240 hb:360,160
190 1x1 | A:120,280 G:300,80 S:240,200 S:420,40 S:60,120 vb:240,120 item:360,240
190 1x1 | A:360,280 G:120,240 S:240,160 S:60,40 S:420,120 vb:240,240 shrub:120,160
195 1x1 | A:60,280 G:420,120 S:180,200 S:300,40 S:360,240 vb:240,240 ball:360,120
195 1x1 | A:420,280 G:180,280 S:300,160 S:60,120 S:240,40 vb:300,240 hb:120,200
# moving bars, garbage and balloons
200 1x1 | A:60,280 G:420,120 S:240,80 S:300,200 S:420,280 mvb:300,40
200 1x1 | A:420,280 G:60,120 S:240,200 S:120,40 S:300,80 mvb:180,80
205 1x1 | A:60,280 G:360,200 S:180,120 S:420,40 S:240,240 mhb:180,200
205 1x1 | A:420,280 G:120,40 S:300,160 S:60,200 S:240,40 mhb:120,120
210 1x1 | A:60,280 G:420,80 S:300,40 S:180,200 S:360,240 mvb2:240,40
210 1x1 | A:240,280 G:240,40 S:120,120 S:360,120 S:240,160 mhb2:60,120
215 1x1 | A:60,280 G:300,120 S:180,80 S:420,200 S:420,40 mshrub:360,40
215 1x1 | A:420,280 G:180,200 S:60,40 S:300,120 S:120,280 mshrub:240,40
220 1x1 | A:60,280 G:420,200 S:240,120 S:360,40 S:120,40 garbage:60,160
220 1x1 | A:420,280 G:60,80 S:240,80 S:120,40 S:300,160 garbage:60,200 vb:180,160
225 1x1 | A:60,280 G:360,80 S:180,200 S:120,40 S:420,240 balloon:240,240 vb:300,200
225 1x1 | A:240,280 G:420,40 S:120,240 S:420,200 S:60,40 balloon:300,200 hb:360,120 vb:180,240
230 1x1 | A:60,280 G:420,240 S:240,80 S:300,240 S:120,120 mvb:360,120 hb:240,200
230 1x1 | A:420,280 G:60,200 S:300,80 S:120,120 S:180,280 mhb:120,240 vb:240,160
235 1x1 | A:60,280 G:300,40 S:120,160 S:420,120 S:240,240 mvb2:180,40 mvb:360,160
235 1x1 | A:120,280 G:420,160 S:240,120 S:60,40 S:420,280 mhb2:120,200 stone:300,240
240 1x1 | A:60,280 G:420,40 S:120,40 S:300,200 S:420,200 mshrub:300,40 garbage:120,120 hb:360,240
240 1x1 | A:420,280 G:120,160 S:240,40 S:60,280 S:300,160 balloon:180,240 mhb:240,80
245 1x1 | A:60,280 G:240,80 S:360,40 S:120,200 S:420,160 mvb:180,120 mvb:300,120
245 1x1 | A:360,280 G:60,40 S:240,40 S:420,80 S:60,280 mhb:120,200 garbage:60,80
# springs, spinners and pieces together
250 1x1 | A:60,280 G:420,80 S:240,120 S:300,240 S:60,40 spring:240,320@0 vb:360,200
250 1x1 | A:420,280 G:60,80 S:240,160 S:120,200 S:300,40 spring:240,320@20 vb:120,240
255 1x1 | A:60,280 G:360,40 S:300,160 S:420,240 S:120,40 spring:300,320@-20 hb:180,120
255 1x1 | A:120,280 G:420,200 S:240,80 S:360,120 S:60,120 spinner:240,200
260 1x1 | A:420,280 G:60,160 S:180,80 S:120,280 S:420,80 spinner:240,160
260 1x1 | A:60,280 G:300,80 S:420,40 S:180,200 S:420,200 spinner:180,120 hb:360,240
265 1x1 | A:240,280 G:60,40 S:420,40 S:120,200 S:360,160 spring:360,320@-30 vb:180,160
265 1x1 | A:60,280 G:420,280 S:300,80 S:180,160 S:60,40 spring:120,320@30 block:300,240 hb:360,200
270 1x1 | A:420,280 G:240,40 S:60,120 S:360,80 S:180,240 spinner:300,160 mvb:120,40
270 1x1 | A:60,280 G:360,160 S:240,40 S:420,240 S:120,120 spring:240,320@0 mhb:240,200 stone:420,120
275 1x1 | A:60,280 G:420,40 S:240,200 S:300,80 S:120,40 ball:360,160 item:240,240 vb:300,120
275 1x1 | A:420,280 G:60,240 S:300,40 S:180,160 S:60,120 shrub:240,200 stone:120,200 mvb2:180,40
280 1x1 | A:60,280 G:300,200 S:180,40 S:420,120 S:420,280 spinner:300,80 vb:240,240 garbage:60,160
280 1x1 | A:240,280 G:420,120 S:60,80 S:300,40 S:420,240 spring:120,320@20 mhb2:60,200 vb:360,200
285 1x1 | A:60,280 G:420,160 S:180,160 S:300,40 S:360,280 block:300,240 block:300,200 mvb:360,40 balloon:180,240
285 1x1 | A:420,280 G:60,40 S:300,80 S:120,240 S:240,160 mshrub:180,40 hb:300,200 spring:60,320@30
290 1x1 | A:60,280 G:240,40 S:120,120 S:420,80 S:420,280 vb:180,120 vb:300,120 hb:240,200 spinner:360,160
290 1x1 | A:120,280 G:420,280 S:240,40 S:360,160 S:60,120 vb:360,240 mhb:180,160 item:300,200 ball:240,240
295 1x1 | A:420,280 G:180,80 S:60,40 S:300,160 S:120,240 spinner:240,240 mvb:120,80 stone:300,80
295 1x1 | A:60,280 G:360,80 S:240,240 S:420,160 S:180,40 mhb2:120,120 vb:300,160 garbage:60,200 spring:420,320@-30
# playfields two screens wide
300 2x1 | A:60,280 G:840,160 S:300,120 S:540,80 S:720,240 vb:480,200
300 2x1 | A:60,280 G:780,80 S:240,200 S:600,40 S:900,200 hb:420,160 vb:660,240
305 2x1 | A:120,280 G:900,240 S:360,80 S:660,160 S:840,40 block:540,240 mvb:720,120
305 2x1 | A:60,280 G:720,40 S:420,160 S:600,240 S:900,80 stone:300,240 mhb:540,120
310 2x1 | A:60,280 G:600,200 S:240,80 S:480,40 S:780,160 vb:360,240 vb:720,240 garbage:60,120
310 2x1 | A:60,280 G:900,120 S:300,200 S:540,120 S:780,40 mvb2:420,40 mvb2:660,80
315 2x1 | A:420,280 G:120,120 S:660,120 S:300,200 S:240,40 vb:540,240 hb:300,160
315 2x1 | A:360,280 G:60,200 S:600,80 S:240,160 S:180,40 mhb2:420,160 spring:480,320@20
320 2x1 | A:60,280 G:840,40 S:360,120 S:540,240 S:720,160 spinner:480,120 balloon:660,240
320 2x1 | A:60,280 G:720,240 S:240,40 S:480,160 S:900,160 mshrub:600,40 spring:360,320@-20 hb:780,160
325 2x1 | A:120,280 G:900,80 S:420,40 S:600,200 S:780,240 item:300,240 ball:540,120 mvb:720,160
325 2x1 | A:60,280 G:660,120 S:300,160 S:480,40 S:840,200 shrub:420,240 stone:540,200 mhb:600,40
330 2x1 | A:420,280 G:900,40 S:120,80 S:720,200 S:300,200 vb:660,160 vb:300,120
330 2x1 | A:60,280 G:840,280 S:360,80 S:600,160 S:900,120 block:780,240 block:780,200 mvb2:540,40 garbage:180,200
335 2x1 | A:60,280 G:540,40 S:240,120 S:720,80 S:480,280 spinner:360,200 spinner:660,200 hb:540,120
335 2x1 | A:420,280 G:300,80 S:720,160 S:540,40 S:120,200 mhb2:360,200 vb:600,240 spring:780,320@-20
340 2x1 | A:60,280 G:900,160 S:180,200 S:660,40 S:780,280 mshrub:300,40 mshrub:600,80 balloon:840,200 vb:720,240
340 2x1 | A:60,280 G:600,280 S:300,40 S:480,200 S:840,120 hb:540,240 vb:660,200 mvb:420,120 garbage:60,80
345 2x1 | A:120,280 G:780,40 S:360,200 S:540,120 S:900,240 spring:240,320@20 spinner:600,200 mhb:660,120
345 2x1 | A:60,280 G:900,200 S:240,120 S:600,40 S:720,280 stone:420,240 item:480,200 ball:660,160 mvb2:780,40 hb:840,120
# playfields two screens high, and two by two
350 1x2 | A:60,600 G:360,80 S:180,400 S:300,240 S:420,480 hb:240,320
355 1x2 | A:60,600 G:420,200 S:240,360 S:120,160 S:360,520 spring:300,640@-20 hb:180,480
360 1x2 | A:60,600 G:300,160 S:420,320 S:180,240 S:360,520 mvb2:240,360 balloon:120,480
360 1x2 | A:420,600 G:60,80 S:240,320 S:120,480 S:360,200 spinner:240,440 vb:120,240
365 1x2 | A:120,600 G:360,320 S:240,120 S:420,520 S:60,280 hb:360,400 vb:240,480 garbage:60,200
370 1x2 | A:420,600 G:180,40 S:300,240 S:60,400 S:240,480 spinner:180,280 mvb:360,360 spring:60,640@30
375 2x2 | A:60,600 G:840,120 S:300,400 S:540,240 S:780,480 vb:420,520 hb:660,320
375 2x2 | A:60,600 G:600,80 S:240,320 S:480,440 S:840,240 spring:360,640@0 mvb2:720,160
380 2x2 | A:420,600 G:120,200 S:660,360 S:420,160 S:240,480 hb:540,400 balloon:300,560
385 2x2 | A:120,600 G:720,40 S:300,280 S:540,400 S:900,200 mshrub:600,160 garbage:60,440 stone:420,560
390 2x2 | A:60,600 G:900,80 S:420,320 S:660,200 S:780,480 mvb2:540,120 mvb:720,280 balloon:360,560 ball:600,440
395 2x2 | A:420,600 G:900,40 S:120,240 S:300,440 S:720,160 spinner:360,280 mhb:600,360 mvb2:780,200 shrub:840,520 spring:600,640@-30
""".strip().splitlines()

ENTRY = re.compile(r"^([A-Za-z0-9]+):(-?\d+),(-?\d+)(?:@(-?\d+))?$")


def parse(line):
    head, body = line.split("|")
    coins, size = head.split()
    w, h = (int(v) for v in size.split("x"))
    record = {"points": 10, "coins": int(coins)}
    if w > 1:
        record["screenswidth"] = w
    if h > 1:
        record["screensheight"] = h
    entries = []
    for token in body.split():
        m = ENTRY.match(token)
        if not m or m.group(1) not in IMAGES:
            sys.exit("bad entry %r in %r" % (token, line))
        name, image = IMAGES[m.group(1)]
        e = {"x": int(m.group(2)), "y": int(m.group(3)), "name": name, "image": image}
        if name == "spring":
            e["rotation"] = int(m.group(4) or 0)
        entries.append(e)
    kinds = [e["name"] for e in entries]
    if kinds.count("animal") != 1 or kinds.count("goal") != 1 or kinds.count("star") != 3:
        sys.exit("a record needs one animal, one goal and three stars: %r" % line)
    entries.sort(key=lambda e: (e["name"] == "animal", e["y"], e["x"]))
    record["layout"] = entries
    return record


def main():
    path = os.path.join(os.path.dirname(__file__), "..", "..", "data", "shows", "showlist.json")
    with open(path) as f:
        records = json.load(f)[:KEEP]
    records += [parse(line) for line in RECORDS if line.strip() and not line.startswith("#")]
    with open(path, "w") as f:
        f.write(json.dumps(records, indent=1))
    print("%d records, %d bytes" % (len(records), os.path.getsize(path)))


if __name__ == "__main__":
    main()
