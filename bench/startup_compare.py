#!/usr/bin/env python3
"""Start-up of the programs against the floor users compare them with, in one command.

usage: startup_compare.py BUILD_DIR [CORPUS_DIR]

BUILD_DIR is a release build (cmake --preset release) with orvanth and trackpull built.
CORPUS_DIR defaults to the shared corpus next to the checkout (ORVANTH_CORPUS_DIR overrides it).

Rows, ours against the peer:
  orvanth --version           against `rsvg-convert --version`, a program of the same kind
                              (a Glib/Cairo converter) that prints its version;
  orvanth tiny conversion     a small Lottie to the native format against rsvg-convert
                              turning a small SVG into a PNG;
  trackpull RECORDING         each corpus recording against `true` (the cost of starting any
                              process at all) and against `exiftool -ee` when it is installed.
                              "reading" is that run less trackpull's start-up alone (its usage
                              text, printed when no file is given), so the goal reads
                              trackpull <= 2 x true + reading.

Each row runs ours and the peer in pairs, alternating which goes first (PAIRS, default 41),
and prints the median of each and the median of the pairs' ratios (lower is better).
Processes are started with posix_spawn so the launcher's own cost is small and the same for
both. Nothing here reaches the network. Not run by CI."""
import os
import resource
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

TINY_LOTTIE = ('{"v":"5.7.0","fr":30,"ip":0,"op":30,"w":64,"h":64,"layers":[{"ty":4,"ind":1,"ip":0,"op":30,'
               '"st":0,"ks":{},"shapes":[{"ty":"rc","p":{"a":0,"k":[32,32]},"s":{"a":0,"k":[20,20]},'
               '"r":{"a":0,"k":0}},{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}}]}]}')
TINY_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">'
            '<rect x="22" y="22" width="20" height="20" fill="red"/></svg>')


def spawn(command, env, cwd, allowed=(0,)):
    """Wall seconds of one run; exits the script when the command ends with another status than `allowed`."""
    devnull = os.open(os.devnull, os.O_RDWR)
    previous = os.getcwd()
    os.chdir(cwd)
    try:
        program = command[0] if os.path.isabs(command[0]) else shutil.which(command[0])
        start = time.perf_counter()
        pid = os.posix_spawn(program, command, env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 0), (os.POSIX_SPAWN_DUP2, devnull, 1),
                                           (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status, _ = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.chdir(previous)
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) not in allowed:
        sys.exit(f"failed: {' '.join(command)}")
    return seconds


def paired(ours, peer, env, cwd, pairs, ours_allowed=(0,)):
    """Median wall times of ours and of the peer, and the median of the pairs' ratios."""
    times = ([], [])
    for i in range(pairs):
        order = (0, 1) if i % 2 == 0 else (1, 0)
        for side in order:
            if side == 0:
                times[0].append(spawn(ours, env, cwd, ours_allowed))
            else:
                times[1].append(spawn(peer, env, cwd))
    ratios = [a / b for a, b in zip(*times)]
    return statistics.median(times[0]), statistics.median(times[1]), statistics.median(ratios)


def row(label, peer_label, measured, extra=""):
    ours, peer, ratio = measured
    print(f"  {label:<34} {ours * 1000:7.2f} ms   {peer_label:<22} {peer * 1000:7.2f} ms   {ratio:6.3g}x{extra}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    corpus = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(HERE, "..", "..", "shared", "corpus")))
    orvanth = os.path.join(build, "src", "editor", "orvanth")
    trackpull = os.path.join(build, "src", "trackpull", "trackpull")
    for program in (orvanth, trackpull):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the release preset first")
    pairs = int(os.environ.get("PAIRS", "41"))
    have_rsvg = shutil.which("rsvg-convert") is not None
    have_exiftool = shutil.which("exiftool") is not None

    scratch = tempfile.mkdtemp(prefix="orvanth_startup_")
    os.chmod(scratch, 0o700)
    # Headless, with settings kept out of the user's folders.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=scratch, XDG_CONFIG_HOME=scratch,
               XDG_DATA_HOME=scratch, XDG_CACHE_HOME=scratch, XDG_RUNTIME_DIR=scratch)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    try:
        print(f"start-up, medians of {pairs} alternating pairs (ours / peer)")
        lottie = os.path.join(scratch, "tiny.json")
        svg = os.path.join(scratch, "tiny.svg")
        with open(lottie, "w", encoding="utf-8") as f:
            f.write(TINY_LOTTIE)
        with open(svg, "w", encoding="utf-8") as f:
            f.write(TINY_SVG)
        if have_rsvg:
            row("orvanth --version", "rsvg-convert --version",
                paired([orvanth, "--version"], ["rsvg-convert", "--version"], env, scratch, pairs))
            row("orvanth tiny conversion", "rsvg-convert tiny",
                paired([orvanth, lottie, "-o", os.path.join(scratch, "tiny.rawr")],
                       ["rsvg-convert", svg, "-o", os.path.join(scratch, "tiny.png")], env, scratch, pairs))
        else:
            print("  orvanth rows skipped: rsvg-convert is not installed (Debian's librsvg2-bin)")

        folder = os.path.join(corpus, "gopro")
        recordings = sorted(n for n in os.listdir(folder) if n.lower().endswith(".mp4")) \
            if os.path.isdir(folder) else []
        if not recordings:
            print("  trackpull rows skipped: no recordings in the corpus")
        if recordings:
            # Without a file trackpull prints its usage and ends with 255: its start-up alone.
            alone = paired([trackpull], ["true"], env, scratch, pairs, ours_allowed=(255,))
            row("trackpull (usage: start-up)", "true", alone)
        for name in recordings:
            # trackpull writes the track beside the recording: run it on a link in the scratch folder.
            link = os.path.join(scratch, name)
            os.symlink(os.path.join(folder, name), link)
            measured = paired([trackpull, link], ["true"], env, scratch, pairs)
            reading = max(0.0, measured[0] - alone[0])
            goal = 2 * measured[1] + reading
            row(f"trackpull {name}", "true", measured,
                f"   reading {reading * 1000:.2f} ms, 2 x true + reading {goal * 1000:.2f} ms")
            if have_exiftool:
                row(f"trackpull {name}", "exiftool -ee",
                    paired([trackpull, link], ["exiftool", "-ee", "-q", link], env, scratch, max(5, pairs // 8)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
