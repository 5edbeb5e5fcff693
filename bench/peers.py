#!/usr/bin/env python3
"""The programs side by side with the peers users would pick instead, in one command.

usage: peers.py BUILD_DIR [CORPUS_DIR]

BUILD_DIR is a release build configured with -DORVANTH_BUILD_BENCH=ON, with the targets
orvanth, trackpull, orvanth_render_loop and rlottie_loop built. CORPUS_DIR defaults to the
shared corpus next to the checkout (ORVANTH_CORPUS_DIR overrides it).

Every figure is ours / peer from paired runs (ours, then the peer, REPEAT times, default
3; the fastest of each is kept); lower is better. Peak memory is the largest resident
size of the program, measured in one more run of each under GNU time: the kernel's
figure for a child of this script also counts this script's own pages, shared until
the child runs the program (about 15 MiB, more than trackpull ever uses).

  lottie     render, frames and video against rlottie and ffmpeg (lottie_peers.py);
  startup    `orvanth --version` and a small Lottie -> native conversion against
             `rsvg-convert --version` and a small SVG -> PNG conversion;
  svg        generated drawings (SVG_SIZES in MB, default "1,10"; "1,10,50" for the large
             row, which takes about 12 GB): import and render to PNG against
             rsvg-convert (time and memory), and SVG -> Lottie against a Python
             ElementTree parse of the same file (the floor of reading it at all);
  trackpull  the corpus recordings, and a generated recording of three 2 GB chapters
             (sparse files, trackpull/sparse_recording.py), against `exiftool -ee`.

Set MEASURES (comma separated, default "startup,svg,trackpull,lottie") to run fewer.
Nothing here reaches the network. Not run by CI."""
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import startup_compare

HERE = os.path.dirname(os.path.abspath(__file__))


GNU_TIME = "/usr/bin/time"


def run(command, env=None, stdin=None, measure_peak=False):
    """(wall seconds, peak resident MiB or None) of a command, or (None, None) when it failed.

    The peak is only measured when asked, by running the command under GNU time, whose
    own start-up then counts in the wall time."""
    report = None
    if measure_peak:
        report = tempfile.NamedTemporaryFile(prefix="orvanth_peak_", delete=False)
        report.close()
        command = [GNU_TIME, "-f", "%M", "-o", report.name] + list(command)
    try:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                                   stdin=stdin)
        _, status, _ = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            return None, None
        if report is None:
            return seconds, None
        with open(report.name, encoding="utf-8") as f:
            lines = f.read().split()
        return seconds, int(lines[-1]) / 1024.0
    finally:
        if report is not None:
            os.unlink(report.name)


def side(command, env=None):
    """One side of a pair: the command, run with or without measuring its peak."""
    return lambda measure_peak: run(command, env, measure_peak=measure_peak)


def paired(ours, peer, repeat):
    """Fastest time of each over paired runs, then the peak of each from one more run.

    `ours` and `peer` are made by `side`."""
    times = ([], [])
    for _ in range(repeat):
        for side, command in enumerate((ours, peer)):
            seconds, _ = command(False)
            if seconds is None:
                return None
            times[side].append(seconds)
    peaks = []
    for command in (ours, peer):
        _, peak = command(True)
        if peak is None:
            return None
        peaks.append(peak)
    return min(times[0]), min(times[1]), peaks[0], peaks[1]


def row(label, measured, with_memory=True):
    if measured is None:
        print(f"  {label:<40} failed")
        return None
    ours, peer, ours_peak, peer_peak = measured
    line = f"  {label:<40} {ours * 1000:9.1f} / {peer * 1000:9.1f} ms {ours / peer:6.3g}x"
    if with_memory:
        line += f"   {ours_peak:7.1f} / {peer_peak:7.1f} MiB {ours_peak / peer_peak:6.3g}x"
    print(line)
    return ours / peer


def ratio_summary(label, ratios):
    if ratios:
        print(f"  {label:<40} median {statistics.median(ratios):.3g}x, {min(ratios):.3g}x-{max(ratios):.3g}x")


def measure_startup(orvanth, scratch, env, repeat):
    print("startup (ours / rsvg-convert)")
    # Start-up is short: more rounds, alternating, so the medians are steady.
    startup_compare.measure_orvanth(orvanth, None, env, scratch, max(repeat, 15))


def generated_svg(path, megabytes, seed=1):
    """A drawing of many filled and stroked shapes, paths and gradients, of about that size."""
    rng = random.Random(seed)
    target = int(megabytes * 1024 * 1024)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024" viewBox="0 0 1024 1024">\n'
                '<defs><linearGradient id="g"><stop offset="0" stop-color="#08f"/>'
                '<stop offset="1" stop-color="#f80"/></linearGradient></defs>\n')
        written = 0
        while written < target:
            x, y = rng.uniform(0, 1000), rng.uniform(0, 1000)
            kind = rng.randrange(4)
            if kind == 0:
                text = (f'<rect x="{x:.2f}" y="{y:.2f}" width="{rng.uniform(2, 40):.2f}" '
                        f'height="{rng.uniform(2, 40):.2f}" fill="#{rng.randrange(1 << 24):06x}"/>\n')
            elif kind == 1:
                text = (f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{rng.uniform(1, 20):.2f}" fill="url(#g)" '
                        f'stroke="#{rng.randrange(1 << 24):06x}" stroke-width="1.5"/>\n')
            elif kind == 2:
                points = " ".join(f"L{x + rng.uniform(-30, 30):.2f} {y + rng.uniform(-30, 30):.2f}" for _ in range(6))
                text = f'<path d="M{x:.2f} {y:.2f} {points} Z" fill="#{rng.randrange(1 << 24):06x}" opacity="0.7"/>\n'
            else:
                text = (f'<g transform="translate({x:.2f} {y:.2f}) rotate({rng.uniform(0, 360):.1f})">'
                        f'<ellipse rx="{rng.uniform(2, 30):.2f}" ry="{rng.uniform(2, 30):.2f}" '
                        f'fill="#{rng.randrange(1 << 24):06x}"/></g>\n')
            f.write(text)
            written += len(text)
        f.write("</svg>\n")


def measure_svg(orvanth, scratch, env, repeat):
    sizes = [float(s) for s in os.environ.get("SVG_SIZES", "1,10").split(",")]
    print("svg import + render to PNG (ours / rsvg-convert), then SVG -> Lottie (ours / ElementTree parse)")
    render_ratios, memory_ratios, lottie_ratios = [], [], []
    for megabytes in sizes:
        svg = os.path.join(scratch, f"drawing_{megabytes:g}mb.svg")
        generated_svg(svg, megabytes)
        png = os.path.join(scratch, "out.png")
        measured = paired(side([orvanth, svg, "-r", png], env), side(["rsvg-convert", svg, "-o", png]),
                          repeat)
        ratio = row(f"{megabytes:g} MB render", measured)
        if ratio is not None:
            render_ratios.append(ratio)
            memory_ratios.append(measured[2] / measured[3])
        parse = [sys.executable, "-c", "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])", svg]
        ratio = row(f"{megabytes:g} MB to Lottie",
                    paired(side([orvanth, svg, "-o", os.path.join(scratch, "out.json")], env),
                           side(parse), repeat))
        if ratio is not None:
            lottie_ratios.append(ratio)
    ratio_summary("render time", render_ratios)
    ratio_summary("render peak memory", memory_ratios)
    ratio_summary("to Lottie", lottie_ratios)


def measure_trackpull(trackpull, corpus, scratch, repeat):
    print("trackpull (ours / exiftool -ee)")
    folder = os.path.join(corpus, "gopro")
    recordings = sorted(n for n in os.listdir(folder) if n.lower().endswith(".mp4")) if os.path.isdir(folder) else []
    if not recordings:
        print("  skipped: no recordings in the corpus")
        return
    ratios = []
    for name in recordings:
        # trackpull writes the track beside the recording: point it at a link in the scratch folder.
        link = os.path.join(scratch, name)
        if not os.path.exists(link):
            os.symlink(os.path.join(folder, name), link)
        ratio = row(name, paired(side([trackpull, link]), side(["exiftool", "-ee", "-q", link]), repeat))
        if ratio is not None:
            ratios.append(ratio)

    # Three chapters of 2 GB each, of which only the holes' few payloads are on disk.
    folder = os.path.join(scratch, "chapters")
    made = subprocess.run([sys.executable, os.path.join(HERE, "trackpull", "sparse_recording.py"), folder],
                          capture_output=True, text=True, check=False)
    if made.returncode != 0:
        print(f"  3 chapters of 2 GB                       failed: {made.stderr.strip()}")
    else:
        first = made.stdout.strip()
        chapters = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.upper().endswith(".MP4"))
        ratio = row("3 chapters of 2 GB", paired(side([trackpull, first]), side(["exiftool", "-ee", "-q"] + chapters),
                                                  repeat))
        if ratio is not None:
            ratios.append(ratio)
        shutil.rmtree(folder, ignore_errors=True)
    ratio_summary("trackpull", ratios)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    corpus = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(HERE, "..", "..", "shared", "corpus")))
    orvanth = os.path.join(build, "src", "editor", "orvanth")
    trackpull = os.path.join(build, "src", "trackpull", "trackpull")
    measures = os.environ.get("MEASURES", "startup,svg,trackpull,lottie").split(",")
    repeat = int(os.environ.get("REPEAT", "3"))
    needed = {"startup": [orvanth, "rsvg-convert", GNU_TIME], "svg": [orvanth, "rsvg-convert", GNU_TIME],
              "trackpull": [trackpull, "exiftool", GNU_TIME], "lottie": []}
    for measure in measures:
        for tool in needed.get(measure, []):
            if not (os.access(tool, os.X_OK) if os.path.isabs(tool) else shutil.which(tool)):
                sys.exit(f"{measure} needs {tool} (a release build with -DORVANTH_BUILD_BENCH=ON, and "
                         "Debian's librsvg2-bin, libimage-exiftool-perl and time)")
    # Headless, with no display and settings kept out of the user's folders.
    scratch = tempfile.mkdtemp(prefix="orvanth_peers_")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=scratch, XDG_CONFIG_HOME=scratch,
               XDG_DATA_HOME=scratch, XDG_RUNTIME_DIR=scratch)
    os.chmod(scratch, 0o700)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    try:
        if "startup" in measures:
            measure_startup(orvanth, scratch, env, repeat)
        if "svg" in measures:
            measure_svg(orvanth, scratch, env, repeat)
        if "trackpull" in measures:
            measure_trackpull(trackpull, corpus, scratch, repeat)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if "lottie" in measures:
        print("lottie (ours / rlottie, rlottie + ffmpeg for video)", flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, "lottie_peers", "lottie_peers.py"), build, corpus],
                       check=False)


if __name__ == "__main__":
    main()
