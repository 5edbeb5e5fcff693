#!/usr/bin/env python3
"""Writes large animated Lottie files to time the drawable writer on.

  make_large_lottie.py shapes OUT.json [--shapes 1000] [--keys 8]
      many groups, each a rectangle and a path with a fill, a stroke and a transform,
      keyed KEYS times; a morph in one group of four (one in eight cannot morph), a
      curved motion in every other.
  make_large_lottie.py keys OUT.json [--keys 100000]
      one group whose position has KEYS keyframes, most of them holds, and whose colour
      has a tenth as many.
  make_large_lottie.py sampled OUT.json [--shapes 200] [--frames 2000]
      groups of many-pointed paths under a turning transform, which the writer samples
      on every frame.

Export with: orvanth OUT.json -o OUT.xml. The Lottie reader refuses files of more than
500,000 objects and arrays; the count is printed.
"""

import argparse
import json
import math
import random


def eased(t, value, hold=False):
    key = {"t": t, "s": value if isinstance(value, list) else [value]}
    if hold:
        key["h"] = 1
    else:
        key["o"] = {"x": [0.33], "y": [0]}
        key["i"] = {"x": [0.67], "y": [1]}
    return key


def animated(times, values, holds=None):
    keys = [eased(t, v, bool(holds and holds[i])) for i, (t, v) in enumerate(zip(times, values))]
    keys[-1].pop("o", None)
    keys[-1].pop("i", None)
    return {"a": 1, "k": keys}


def static(value):
    return {"a": 0, "k": value}


def star(points, radius, wobble, rng):
    vertices = []
    for i in range(points * 2):
        r = radius * (1 if i % 2 == 0 else 0.5) * (1 + wobble * rng.random())
        a = math.pi * i / points
        vertices.append([round(r * math.cos(a), 3), round(r * math.sin(a), 3)])
    zero = [[0, 0]] * len(vertices)
    return {"c": True, "v": vertices, "i": zero, "o": zero}


def transform(position, rotation=None, anchor=None):
    return {
        "ty": "tr",
        "p": position,
        "a": anchor or static([0, 0]),
        "s": static([100, 100]),
        "r": rotation or static(0),
        "o": static(100),
    }


def document(frames, layers, size=512):
    return {"v": "5.7.0", "fr": 30, "ip": 0, "op": frames, "w": size, "h": size, "layers": layers}


def shape_layer(index, frames, shapes):
    return {
        "ty": 4, "ind": index, "ip": 0, "op": frames, "st": 0, "nm": "layer %d" % index,
        "ks": {"p": static([0, 0]), "a": static([0, 0]), "s": static([100, 100]), "r": static(0), "o": static(100)},
        "shapes": shapes,
    }


def many_shapes(count, keys, rng):
    frames = keys * 10
    times = [i * 10 for i in range(keys)]
    groups = []
    for n in range(count):
        x, y = n % 60 * 8 + 16, n // 60 * 8 % 480 + 16
        rect = {"ty": "rc", "nm": "box %d" % n, "p": static([0, 0]), "r": static(1),
                "s": animated(times, [[4 + rng.random() * 6, 4 + rng.random() * 6] for _ in times])}
        # Morphs are the largest animators: one group in four has one, and one in eight
        # changes its number of points, which Android cannot morph.
        points = [4 + (i % 2 if n % 8 == 0 else 0) for i in range(keys)]
        outline = animated(times, [star(p, 6, 0.3, rng) for p in points]) if n % 4 == 0 else static(star(4, 6, 0.3, rng))
        path = {"ty": "sh", "nm": "star %d" % n, "ks": outline}
        fill = {"ty": "fl", "nm": "fill %d" % n, "o": static(100), "r": 1,
                "c": animated(times, [[rng.random(), rng.random(), rng.random(), 1] for _ in times],
                              [i % 3 == 2 for i in range(keys)])}
        stroke = {"ty": "st", "nm": "stroke %d" % n, "o": static(100), "lc": 2, "lj": 2, "ml": 4,
                  "c": static([0, 0, 0, 1]), "w": animated(times, [1 + rng.random() for _ in times])}
        position = animated(times, [[x + rng.random() * 20, y + rng.random() * 20] for _ in times])
        if n % 2:
            for key in position["k"][:-1]:
                key["to"] = [10, 0]
                key["ti"] = [0, 10]
        tr = transform(position, animated(times, [rng.random() * 360 for _ in times]))
        groups.append({"ty": "gr", "nm": "group %d" % n, "it": [rect, path, fill, stroke, tr]})
    return document(frames, [shape_layer(1, frames, groups)])


def many_keys(keys, rng):
    times = list(range(keys))
    colour_times = times[::10]
    rect = {"ty": "rc", "nm": "box", "p": static([0, 0]), "r": static(0), "s": static([20, 20])}
    fill = {"ty": "fl", "nm": "fill", "o": static(100), "r": 1,
            "c": animated(colour_times, [[rng.random(), rng.random(), rng.random(), 1] for _ in colour_times])}
    tr = transform(animated(times, [[round(rng.random() * 512, 2), round(rng.random() * 512, 2)] for _ in times],
                            [i % 4 != 0 for i in times]))
    group = {"ty": "gr", "nm": "mover", "it": [rect, fill, tr]}
    return document(keys, [shape_layer(1, keys, [group])])


def sampled(count, frames, rng):
    groups = []
    for n in range(count):
        path = {"ty": "sh", "nm": "star %d" % n, "ks": static(star(40, 30, 0.2, rng))}
        fill = {"ty": "fl", "nm": "fill %d" % n, "o": static(100), "r": 1, "c": static([0.2, 0.4, 0.8, 1])}
        inner = {"ty": "gr", "nm": "inner %d" % n, "it": [path, transform(static([0, 0]),
                 animated([0, frames], [0, 720]))]}
        clip_holder = {"ty": "gr", "nm": "turning %d" % n, "it": [inner, fill, transform(static([256, 256]))]}
        groups.append(clip_holder)
    return document(frames, [shape_layer(1, frames, groups)])


def containers(value):
    if isinstance(value, dict):
        return 1 + sum(containers(v) for v in value.values())
    if isinstance(value, list):
        return 1 + sum(containers(v) for v in value)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["shapes", "keys", "sampled"])
    parser.add_argument("out")
    parser.add_argument("--shapes", type=int)
    parser.add_argument("--keys", type=int)
    parser.add_argument("--frames", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    if args.kind == "shapes":
        doc = many_shapes(args.shapes or 1000, args.keys or 8, rng)
    elif args.kind == "keys":
        doc = many_keys(args.keys or 100000, rng)
    else:
        doc = sampled(args.shapes or 200, args.frames, rng)
    with open(args.out, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
    print("%s: %d objects and arrays" % (args.out, containers(doc)))


if __name__ == "__main__":
    main()
