#!/usr/bin/env python3
"""Lottie frames side by side with rlottie (and ffmpeg for video), on the corpus.

usage: lottie_peers.py BUILD_DIR [CORPUS_DIR]

BUILD_DIR is a release build configured with -DORVANTH_BUILD_BENCH=ON, with the targets
orvanth_render_loop, rlottie_loop (which needs Debian's librlottie-dev, which
scripts/setup.sh installs) and, for the frames and video measures, orvanth built.
CORPUS_DIR defaults to the shared corpus next to the checkout (ORVANTH_CORPUS_DIR
overrides it).

Each file is wrapped into a 512x512 composition (the original as a precomposition,
scaled to fit and centred), so every renderer draws the same number of pixels. For each
file and measure, ours and the peer's run one after the other, REPEAT times (default 3),
and the fastest of each is kept; the ratio is ours / peer, lower is better.

  render  orvanth_render_loop (Composition::render_image of every frame, in memory)
          against rlottie_loop (rlottie's renderSync of every frame, in memory);
  frames  `orvanth FILE -r out/f.png --frame all` (whole run, PNG files written)
          against rlottie_loop's in-memory render of the same frames; "frames cpu" is
          the same in processor time (user and system, every thread), ours for the
          whole run, the peer's for its render loop;
  video   `orvanth FILE -o out.mp4` against rlottie_loop --raw piped into ffmpeg with the
          same x264 settings as our exporter's (crf 23, profile high, preset veryslow, tune
          animation, a keyframe every 12 frames) and the same frame rate; the options x264
          writes into both files are compared, and a run whose differ counts as failed.

Set MEASURES (comma separated, default "render,frames,video") to run fewer, FILES to a
comma-separated list of paths under CORPUS_DIR to change the set. BASELINE, when set, names
another build (or a folder holding src/editor/orvanth kept from before a change): its
orvanth joins every round of the frames measure, and "frames before" and "frames cpu
before" give its ratios against the same peer runs, so that before and after come from
the same run. Not run by CI."""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIDE = 512

# Seven feature sheets (shapes, fills, strokes, transforms, interpolation, masks) and
# fourteen real animations with text, masks, gradients, repeaters, trims, mattes and
# precompositions, among them the heaviest text files of the corpus.
DEFAULT_FILES = [
    "rlottie/UXSample_1920x1080/A Shapes_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/B Fills_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/C Strokes_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/D Transforms_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/E Interpolation_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/F Masks_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/F Masks_All_02_1920x1080.json",
    "thorvg/examples/train.json",
    "thorvg/examples/calculator.json",
    "thorvg/examples/textblock.json",
    "thorvg/examples/text_anim.json",
    "thorvg/examples/masking.json",
    "thorvg/examples/gradient_smoke.json",
    "thorvg/examples/starburst.json",
    "thorvg/examples/dancing_book.json",
    "thorvg/examples/seawalk.json",
    "thorvg/examples/skullboy.json",
    "thorvg/examples/la_communaute.json",
    "thorvg/examples/merging_shapes.json",
    "thorvg/examples/stroke_dash.json",
    "thorvg/examples/polystar_anim.json",
]

# Our exporter's settings: a keyframe every 12 frames (x264 then looks ahead 12 frames
# too) where ffmpeg's command line would leave x264's 250.
X264 = ["-c:v", "libx264", "-crf", "23", "-profile:v", "high", "-preset", "veryslow", "-tune", "animation",
        "-g", "12"]


def x264_options(path):
    """The settings string x264 writes into the stream it encodes ("cabac=1 ref=16 ...")."""
    with open(path, "rb") as f:
        match = re.search(rb"x264 - core [^\0]*? - options: ([^\0]*)", f.read())
    return match.group(1).decode("latin-1") if match else None


def video_rate(fps):
    """The frame rate as our exporter keeps it: to a thousandth of a frame per second."""
    return f"{round(float(fps) * 1000) / 1000:g}"


def whole_layer_sizes(data):
    """Precomposition layers sized in whole pixels: rlottie reads a layer's "w" and "h" as
    integers and refuses the whole file when one has a fraction (text_anim.json's 1885.55).
    Both renderers get the rounded file, so they still draw the same thing."""
    for layers in [data.get("layers", [])] + [a.get("layers", []) for a in data.get("assets", [])]:
        for layer in layers:
            for key in ("w", "h"):
                if isinstance(layer.get(key), float):
                    layer[key] = int(round(layer[key]))


def wrap(source, target):
    """The file as the only precomposition of a 512x512 composition, scaled to fit."""
    with open(source, encoding="utf-8") as f:
        data = json.load(f)
    whole_layer_sizes(data)
    w, h = float(data.get("w", SIDE)), float(data.get("h", SIDE))
    scale = 100.0 * SIDE / max(w, h, 1.0)
    ip, op = data.get("ip", 0), data.get("op", 0)
    inner = {"id": "__wrapped_original", "layers": data.get("layers", [])}
    wrapped = dict(data)
    wrapped.update({
        "w": SIDE, "h": SIDE,
        "assets": list(data.get("assets", [])) + [inner],
        "layers": [{
            "ddd": 0, "ind": 1, "ty": 0, "nm": "original", "refId": inner["id"],
            "w": int(round(w)), "h": int(round(h)), "ip": ip, "op": op, "st": 0, "sr": 1,
            "ks": {"o": {"a": 0, "k": 100}, "r": {"a": 0, "k": 0},
                   "p": {"a": 0, "k": [SIDE / 2, SIDE / 2, 0]}, "a": {"a": 0, "k": [w / 2, h / 2, 0]},
                   "s": {"a": 0, "k": [scale, scale, 100]}},
        }],
    })
    with open(target, "w", encoding="utf-8") as f:
        json.dump(wrapped, f)


def timed(command, **kw):
    """Wall seconds of a command, or None when it failed."""
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, **kw)
    seconds = time.perf_counter() - start
    return (seconds, result.stdout) if result.returncode == 0 else (None, result.stderr)


def timed_cpu(command, **kw):
    """Wall and processor seconds (user and system, all threads) of a command, or None when it failed."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return (seconds, usage.ru_utime + usage.ru_stime) if process.returncode == 0 else None


def loop_cpu_seconds(output):
    """The processor time a render loop prints after its wall time: "... S s cpu"."""
    match = re.search(rb"ms/frame ([0-9.]+) s cpu", output or b"")
    return float(match.group(1)) if match else None


def loop_seconds(output):
    """The wall time a render loop prints: "N frames WxH S s X ms/frame"."""
    match = re.search(rb"frames \d+x\d+ ([0-9.]+) s", output or b"")
    return float(match.group(1)) if match else None


def best_pair(ours, peer, repeat):
    """Fastest of each over paired runs (ours, then the peer, REPEAT times)."""
    a, b = [], []
    for _ in range(repeat):
        x, y = ours(), peer()
        if x is None or y is None:
            return None, None
        a.append(x)
        b.append(y)
    return min(a), min(b)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(here, "..", "..", "..", "shared", "corpus")))
    orvanth = os.path.join(build, "src", "editor", "orvanth")
    render_loop = os.path.join(build, "bench", "lottie_peers", "orvanth_render_loop")
    rlottie_loop = os.path.join(build, "bench", "lottie_peers", "rlottie_loop")
    measures = os.environ.get("MEASURES", "render,frames,video").split(",")
    baseline = os.environ.get("BASELINE")
    baseline_orvanth = os.path.join(os.path.abspath(baseline), "src", "editor", "orvanth") if baseline else None
    frame_columns = ["frames", "frames cpu"] + (["frames before", "frames cpu before"] if baseline else [])
    columns = [c for m in measures for c in (frame_columns if m == "frames" else [m])]
    # The render measure needs only the two loops, not the whole editor.
    needed = [rlottie_loop] + ([render_loop] if "render" in measures else []) + \
        ([orvanth] if "frames" in measures or "video" in measures else []) + \
        ([baseline_orvanth] if baseline and "frames" in measures else [])
    for tool in needed:
        if not os.access(tool, os.X_OK):
            sys.exit(f"missing {tool}: build it in a release build with -DORVANTH_BUILD_BENCH=ON")
    if "video" in measures and not shutil.which("ffmpeg"):
        sys.exit("ffmpeg is needed for the video measure (Debian package ffmpeg)")
    files = os.environ.get("FILES", "").split(",") if os.environ.get("FILES") else DEFAULT_FILES
    repeat = int(os.environ.get("REPEAT", "3"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    scratch = tempfile.mkdtemp(prefix="lottie_peers_")
    rows = []
    try:
        for index, name in enumerate(files):
            source = os.path.join(corpus, "lottie", name)
            if not os.path.exists(source):
                print(f"skipped (missing): {name}", file=sys.stderr)
                continue
            wrapped = os.path.join(scratch, f"w{index}.json")
            wrap(source, wrapped)
            row = {"file": os.path.basename(name)}

            def rlottie_mem():
                seconds, out = timed([rlottie_loop, wrapped])
                return loop_seconds(out) if seconds is not None else None

            if "render" in measures:
                def ours_mem():
                    seconds, out = timed([render_loop, wrapped], env=env)
                    return loop_seconds(out) if seconds is not None else None
                row["render"] = best_pair(ours_mem, rlottie_mem, repeat)

            if "frames" in measures:
                frames_dir = os.path.join(scratch, "frames")

                def frames_of(program):
                    shutil.rmtree(frames_dir, ignore_errors=True)
                    return timed_cpu([program, wrapped, "-r", os.path.join(frames_dir, "f.png"), "--frame", "all"],
                                     env=env)

                def rlottie_mem_cpu():
                    seconds, out = timed([rlottie_loop, wrapped])
                    return (loop_seconds(out), loop_cpu_seconds(out)) if seconds is not None else None
                programs = [orvanth] + ([baseline_orvanth] if baseline else [])
                rounds = []
                for round_index in range(repeat):
                    # Which of ours and the baseline goes first alternates between rounds.
                    order = list(range(len(programs)))[::-1 if round_index % 2 else 1]
                    runs = [None] * len(programs)
                    for i in order:
                        runs[i] = frames_of(programs[i])
                    rounds.append((runs, rlottie_mem_cpu()))
                peer_ok = all(b and None not in b for _, b in rounds)
                peer_wall = min(b[0] for _, b in rounds) if peer_ok else None
                peer_cpu = min(b[1] for _, b in rounds) if peer_ok else None
                for index, (wall_column, cpu_column) in enumerate([("frames", "frames cpu"),
                                                                   ("frames before", "frames cpu before")][:len(programs)]):
                    ours = [runs[index] for runs, _ in rounds]
                    if peer_ok and all(ours):
                        row[wall_column] = (min(a[0] for a in ours), peer_wall)
                        row[cpu_column] = (min(a[1] for a in ours), peer_cpu)
                    else:
                        row[wall_column] = row[cpu_column] = (None, None)
                shutil.rmtree(frames_dir, ignore_errors=True)

            if "video" in measures:
                video = os.path.join(scratch, "out.mp4")
                peer_file = os.path.join(scratch, "peer.mp4")
                with open(wrapped, encoding="utf-8") as f:
                    fps = json.load(f).get("fr", 60)

                def ours_video():
                    seconds, _ = timed([orvanth, wrapped, "-o", video], env=env)
                    return seconds

                def peer_video():
                    start = time.perf_counter()
                    producer = subprocess.Popen([rlottie_loop, wrapped, "--raw"], stdout=subprocess.PIPE,
                                                stderr=subprocess.DEVNULL)
                    encoder = subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
                                              "-s", f"{SIDE}x{SIDE}", "-r", video_rate(fps), "-i", "-", *X264,
                                              "-pix_fmt", "yuv420p", peer_file],
                                             stdin=producer.stdout, capture_output=True)
                    producer.stdout.close()
                    ok = producer.wait() == 0 and encoder.returncode == 0
                    return time.perf_counter() - start if ok else None
                row["video"] = best_pair(ours_video, peer_video, max(1, repeat - 1))
                if row["video"][0] is not None and x264_options(video) != x264_options(peer_file):
                    print(f"{row['file']}: the encoders' settings differ:\n  ours {x264_options(video)}\n"
                          f"  peer {x264_options(peer_file)}", file=sys.stderr)
                    row["video"] = (None, None)
            rows.append(row)
            print(f"measured {row['file']}", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    header = f"{'file':<44}" + "".join(f"{m + ' ours/peer':>24}" for m in columns)
    print(header)
    ratios = {m: [] for m in columns}
    for row in rows:
        line = f"{row['file'][:43]:<44}"
        for m in columns:
            ours, peer = row.get(m, (None, None))
            if ours is None or not peer:
                line += f"{'failed':>24}"
                continue
            ratio = ours / peer
            ratios[m].append(ratio)
            line += f"{f'{ours:.3f}/{peer:.3f} s {ratio:.2f}x':>24}"
        print(line)
    line = f"{'median ratio':<44}"
    for m in columns:
        line += f"{(f'{statistics.median(ratios[m]):.2f}x' if ratios[m] else '-'):>24}"
    print(line)
    line = f"{'range':<44}"
    for m in columns:
        line += f"{(f'{min(ratios[m]):.2f}x-{max(ratios[m]):.2f}x' if ratios[m] else '-'):>24}"
    print(line)


if __name__ == "__main__":
    main()
