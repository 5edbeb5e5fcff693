#!/usr/bin/env python3
"""Start-up of the programs against the floor users compare them with, in one command.

usage: startup_compare.py BUILD_DIR [CORPUS_DIR]

BUILD_DIR is a release build (cmake --preset release) with orvanth and trackpull built.
CORPUS_DIR defaults to the shared corpus next to the checkout (ORVANTH_CORPUS_DIR overrides it).
BASELINE, when set, names another build (or a folder holding src/editor/orvanth and
src/trackpull/trackpull kept from before a change): its programs join every round, so
that before and after come from the same run.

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

Each row runs ours and the peer in rounds, alternating which goes first (PAIRS, default 41),
and prints the median of each and the median of the rounds' ratios (lower is better); with
a baseline, a "before" line gives the baseline's figures from the same rounds.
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


def paired(commands, env, cwd, pairs, allowed):
    """Per command but the last, its median wall time and the median of its ratios to the
    last one (the peer); and the peer's median.

    Each round runs every command once, in an order reversed every other round; `allowed`
    gives each command's accepted exit statuses."""
    times = [[] for _ in commands]
    for i in range(pairs):
        order = list(range(len(commands)))
        if i % 2:
            order.reverse()
        for index in order:
            times[index].append(spawn(commands[index], env, cwd, allowed[index]))
    peer = times[-1]
    return [(statistics.median(own), statistics.median(a / b for a, b in zip(own, peer)))
            for own in times[:-1]], statistics.median(peer)


def compare(label, peer_label, ours, peer, baseline, env, cwd, pairs, ours_allowed=(0,), extra=None):
    """Prints the row of ours (and the baseline's) against the peer; gives ours' median."""
    commands = [ours] + ([baseline] if baseline else []) + [peer]
    allowed = [ours_allowed] * (len(commands) - 1) + [(0,)]
    sides, peer_median = paired(commands, env, cwd, pairs, allowed)
    for index, (name, (median, ratio)) in enumerate(zip([label, "  before"], sides)):
        # The note (trackpull's reading) is worked out from our own start-up: ours alone.
        note = extra(median, peer_median) if extra and index == 0 else ""
        print(f"  {name:<34} {median * 1000:7.2f} ms   {peer_label:<22} {peer_median * 1000:7.2f} ms   "
              f"{ratio:6.3g}x{note}")
    return sides[0][0]


def measure_orvanth(orvanth, baseline, env, scratch, pairs):
    """The two orvanth rows: `--version`, and a tiny Lottie -> native conversion against
    rsvg-convert turning a tiny SVG into a PNG. `baseline` is another orvanth or None."""
    lottie = os.path.join(scratch, "tiny.json")
    svg = os.path.join(scratch, "tiny.svg")
    with open(lottie, "w", encoding="utf-8") as f:
        f.write(TINY_LOTTIE)
    with open(svg, "w", encoding="utf-8") as f:
        f.write(TINY_SVG)
    compare("orvanth --version", "rsvg-convert --version", [orvanth, "--version"],
            ["rsvg-convert", "--version"], baseline and [baseline, "--version"], env, scratch, pairs)
    conversion = [lottie, "-o", os.path.join(scratch, "tiny.rawr")]
    compare("orvanth tiny conversion", "rsvg-convert tiny", [orvanth] + conversion,
            ["rsvg-convert", svg, "-o", os.path.join(scratch, "tiny.png")],
            baseline and [baseline] + conversion, env, scratch, pairs)


def programs(build):
    return os.path.join(build, "src", "editor", "orvanth"), os.path.join(build, "src", "trackpull", "trackpull")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    corpus = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(HERE, "..", "..", "shared", "corpus")))
    orvanth, trackpull = programs(build)
    baseline = programs(os.path.abspath(os.environ["BASELINE"])) if os.environ.get("BASELINE") else None
    for program in [orvanth, trackpull] + list(baseline or []):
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
        print(f"start-up, medians of {pairs} alternating rounds (ours / peer)")
        if have_rsvg:
            measure_orvanth(orvanth, baseline and baseline[0], env, scratch, pairs)
        else:
            print("  orvanth rows skipped: rsvg-convert is not installed (Debian's librsvg2-bin)")

        folder = os.path.join(corpus, "gopro")
        recordings = sorted(n for n in os.listdir(folder) if n.lower().endswith(".mp4")) \
            if os.path.isdir(folder) else []
        if not recordings:
            print("  trackpull rows skipped: no recordings in the corpus")
            return
        # Without a file trackpull prints its usage and ends with 255: its start-up alone.
        alone = compare("trackpull (usage: start-up)", "true", [trackpull], ["true"],
                        baseline and [baseline[1]], env, scratch, pairs, ours_allowed=(255,))

        def goal(median, true_median):
            reading = max(0.0, median - alone)
            return f"   reading {reading * 1000:.2f} ms, 2 x true + reading {(2 * true_median + reading) * 1000:.2f} ms"

        for name in recordings:
            # trackpull writes the track beside the recording: run it on a link in the scratch folder.
            link = os.path.join(scratch, name)
            os.symlink(os.path.join(folder, name), link)
            compare(f"trackpull {name}", "true", [trackpull, link], ["true"], baseline and [baseline[1], link],
                    env, scratch, pairs, extra=goal)
            if have_exiftool:
                compare(f"trackpull {name}", "exiftool -ee", [trackpull, link], ["exiftool", "-ee", "-q", link],
                        baseline and [baseline[1], link], env, scratch, max(5, pairs // 8))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
