#!/usr/bin/env python3
"""One large frame of a heavy drawing, ours against rlottie, in one command.

usage: big_frame.py BUILD_DIR

BUILD_DIR is a release build configured with -DORVANTH_BUILD_BENCH=ON (cmake --preset bench)
with the targets orvanth_render_loop and rlottie_loop built (the latter needs Debian's
librlottie-dev). BASELINE, when set, names another such build (kept from before a change):
its render loop joins every round, so that before and after come from the same run.

The drawing is generated: SHAPES (default 1000) closed four-segment bezier blobs, each in a
group of its own with a solid or (every other one) a linear gradient fill and a stroke, the
group's position and rotation animated over 60 frames at 30 fps, on a 512x512 composition.
Every renderer draws all 60 frames at SIDE x SIDE (default 512) into memory; a row gives
the time per frame, the median over ROUNDS (default 7) rounds that alternate which
renderer goes first, and ours / rlottie (lower is better). A second row renders the same
drawing at 64x64, a small frame, where banding must cost nothing. Not run by CI."""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

COMPOSITION = 512
FRAMES = 60


def animated(start, end):
    """A linear animation from `start` at frame 0 to `end` at the last frame."""
    return {"a": 1, "k": [
        {"t": 0, "s": start, "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
        {"t": FRAMES, "s": end},
    ]}


def blob(r):
    """A closed four-point bezier of radius about `r` around the origin."""
    return {"c": True,
            "v": [[0, -r], [r, 0], [0, r * 0.8], [-r * 1.2, 0]],
            "i": [[-r / 2, 0], [0, -r / 2], [r / 2, 0], [0, r / 2]],
            "o": [[r / 2, 0], [0, r / 2], [-r / 2, 0], [0, -r / 2]]}


def hsv(h, s, v):
    """An RGB triple in 0..1 from hue in degrees, saturation and value in 0..1."""
    c = v * s
    x = c * (1 - abs((h / 60) % 2 - 1))
    m = v - c
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h // 60) % 6]
    return [r + m, g + m, b + m]


def drawing(shapes):
    """The Lottie document: one shape layer of `shapes` animated groups."""
    groups = []
    span = COMPOSITION - 20
    for i in range(shapes):
        r = 12 + i % 17
        at = [(i * 37) % span + 10, (i * 53) % span + 10]
        to = [at[0] + 40 - i % 80, at[1] + 25 - i % 50]
        if i % 2:
            fill = {"ty": "gf", "t": 1, "o": {"a": 0, "k": 100}, "r": 1,
                    "s": {"a": 0, "k": [-20, -20]}, "e": {"a": 0, "k": [20, 20]},
                    "g": {"p": 2, "k": {"a": 0, "k": [0, 1, 1, 0, 1, 0, 0.39, 0]}}}
        else:
            fill = {"ty": "fl", "c": {"a": 0, "k": hsv(i * 7 % 360, 0.7, 0.9) + [1]}, "o": {"a": 0, "k": 100},
                    "r": 1}
        groups.append({"ty": "gr", "it": [
            {"ty": "sh", "ks": {"a": 0, "k": blob(r)}},
            {"ty": "st", "c": {"a": 0, "k": [0, 0, 0, 1]}, "o": {"a": 0, "k": 100}, "w": {"a": 0, "k": 1.5},
             "lc": 2, "lj": 2},
            fill,
            {"ty": "tr", "p": animated(at, to), "a": {"a": 0, "k": [0, 0]}, "s": {"a": 0, "k": [100, 100]},
             "r": animated([0], [180 if i % 2 else -90]), "o": {"a": 0, "k": 100}},
        ]})
    return {"v": "5.7.0", "fr": 30, "ip": 0, "op": FRAMES, "w": COMPOSITION, "h": COMPOSITION, "layers": [{
        "ddd": 0, "ind": 1, "ty": 4, "nm": "shapes", "ip": 0, "op": FRAMES, "st": 0, "sr": 1,
        "ks": {"o": {"a": 0, "k": 100}, "r": {"a": 0, "k": 0}, "p": {"a": 0, "k": [0, 0, 0]},
               "a": {"a": 0, "k": [0, 0, 0]}, "s": {"a": 0, "k": [100, 100, 100]}},
        "shapes": groups,
    }]}


def per_frame_ms(command, env):
    """Milliseconds per frame that a render loop prints ("N frames WxH S s X ms/frame")."""
    result = subprocess.run(command, capture_output=True, env=env)
    match = re.search(rb"([0-9.]+) ms/frame", result.stdout)
    if result.returncode != 0 or not match:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
    return float(match.group(1))


def loops(build):
    paths = [os.path.join(build, "bench", "lottie_peers", name) for name in ("orvanth_render_loop", "rlottie_loop")]
    for path in paths:
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build it in a release build with -DORVANTH_BUILD_BENCH=ON")
    return paths


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ours, rlottie = loops(os.path.abspath(sys.argv[1]))
    contenders = [("after" if os.environ.get("BASELINE") else "ours", ours)]
    if os.environ.get("BASELINE"):
        contenders.insert(0, ("before", loops(os.path.abspath(os.environ["BASELINE"]))[0]))
    contenders.append(("rlottie", rlottie))
    side = int(os.environ.get("SIDE", "512"))
    shapes = int(os.environ.get("SHAPES", "1000"))
    rounds = int(os.environ.get("ROUNDS", "7"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    with tempfile.TemporaryDirectory(prefix="big_frame_") as scratch:
        path = os.path.join(scratch, "shapes.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(drawing(shapes), f)
        print(f"{shapes} animated shapes, {FRAMES} frames, ms per frame (median of {rounds} rounds)")
        for size in (side, 64):
            times = {name: [] for name, _ in contenders}
            for round_index in range(rounds):
                order = contenders if round_index % 2 == 0 else contenders[::-1]
                for name, program in order:
                    times[name].append(per_frame_ms([program, path, str(size), str(size)], env))
            peer = statistics.median(times["rlottie"])
            cells = [f"{name} {statistics.median(times[name]):8.2f}" for name, _ in contenders]
            ratios = [f"{name}/rlottie {statistics.median(times[name]) / peer:5.2f}x"
                      for name, _ in contenders if name != "rlottie"]
            print(f"  {size}x{size}: " + "  ".join(cells) + "  " + "  ".join(ratios))


if __name__ == "__main__":
    main()
