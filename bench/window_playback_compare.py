#!/usr/bin/env python3
"""Playback in the real window: the frames shown per second against the document's rate.

usage: window_playback_compare.py BUILD_DIR [FILE]

BUILD_DIR is a release build (cmake --preset release) with orvanth built. FILE defaults to a
generated Lottie document of 1,000 shape layers, each a closed bezier path with a solid or
gradient fill and a stroke, its position and rotation animated over 60 frames at 30 fps; with
HELD=1 each shape moves during ten of the 60 frames, a shape after another, and holds still at
the others, as most layers of real animations do.
Needs a display, e.g. `xvfb-run -a -s "-screen 0 1920x1080x24" bench/window_playback_compare.py ...`,
xdotool, and perf with uprobes (root): the frames shown are counted as calls of
Document::set_current_time, which playback makes once for each frame it moves to, and a time
change lasts from that call to the return of the window's last repaint before the next one
(QWidgetRepaintManager::paintAndFlush, in the Qt Widgets library the program loads).
BASELINE, when set, names another build (or a folder holding src/editor/orvanth kept from
before a change): it joins every round, so that before and after come from the same run.

Per program, in rounds alternating which goes first (ROUNDS, default 3): the window opens the
file, waits until it is idle, Space starts playback, and after a second of warming up the frames
shown over SECONDS (default 5) are counted, with the processor time of the main thread and of
the whole process over them; then, still playing, the time changes are timed over as long again
(recording the probes' times, so apart from the count). Space then stops playback and Right steps
one frame at a time (STEPS, default 20, 0.25 s apart): the median and slowest of those time
changes. Medians of the rounds are printed. Nothing here reaches the network. Not run by CI.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_open_compare import TICK, cpu_seconds, scratch_environment, spawn, wait_idle, window_programs  # noqa: E402

PROBE_GROUP = "orvanth_playback"


def static(value):
    return {"a": 0, "k": value}


def moving(start, end, first=0, last=60):
    ease = {"x": [0.5], "y": [0.5]}
    return {"a": 1, "k": [{"t": first, "s": start, "i": ease, "o": ease}, {"t": last, "s": end}]}


def shape_layer(i, held=False):
    r = 12 + i % 17
    span = ((i * 7) % 50, (i * 7) % 50 + 10) if held else (0, 60)
    at = [(i * 37) % 1880 + 20, (i * 53) % 1040 + 20]
    outline = {"c": True,
               "v": [[0, -r], [r, 0], [0, r * 0.8], [-r * 1.2, 0]],
               "i": [[-r / 2, 0], [0, -r / 2], [r / 2, 0], [0, r / 2]],
               "o": [[r / 2, 0], [0, r / 2], [-r / 2, 0], [0, -r / 2]]}
    if i % 2:
        fill = {"ty": "gf", "nm": "Gradient", "t": 1, "s": static([-20, -20]), "e": static([20, 20]),
                "g": {"p": 2, "k": static([0, 1, 1, 0, 1, 0, 0.39, 0])}, "o": static(100), "r": 1}
    else:
        hue = (i * 7 % 360) / 360
        fill = {"ty": "fl", "nm": "Fill", "c": static([hue, 1 - hue, 0.6, 1]), "o": static(100), "r": 1}
    return {"ddd": 0, "ind": i + 1, "ty": 4, "nm": f"Shape {i + 1}", "sr": 1, "ip": 0, "op": 60, "st": 0,
            "ks": {"o": static(100), "a": static([0, 0]), "s": static([100, 100]),
                   "p": moving(at, [at[0] + 40 - i % 80, at[1] + 25 - i % 50], *span),
                   "r": moving([0], [180 if i % 2 else -90], *span)},
            "shapes": [{"ty": "sh", "nm": "Path", "ks": static(outline)}, fill,
                       {"ty": "st", "nm": "Stroke", "c": static([0.1, 0.1, 0.1, 1]), "o": static(100),
                        "w": static(1.5), "lc": 2, "lj": 2}]}


def write_document(path, count=1000, held=False):
    document = {"v": "5.7.0", "fr": 30, "ip": 0, "op": 60, "w": 1920, "h": 1080, "nm": "Playback", "ddd": 0,
                "assets": [], "layers": [shape_layer(i, held) for i in range(count)]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1)


def thread_cpu_seconds(pid):
    with open(f"/proc/{pid}/task/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def window_id(pid, env):
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.1)
    sys.exit("no window found")


def add_probe(program, name):
    symbol = subprocess.run(["nm", "-C", program], capture_output=True, text=True, check=True).stdout
    for line in symbol.splitlines():
        if line.endswith(" orvanth::model::Document::set_current_time(double)"):
            address = "0x" + line.split()[0]
            break
    else:
        sys.exit(f"{program} has no symbol for Document::set_current_time")
    subprocess.run(["perf", "probe", "-q", "-x", program, "-a", f"{PROBE_GROUP}:{name}={address}"], check=True)
    return f"{PROBE_GROUP}:{name}"


def add_repaint_probe(program, name):
    """A probe on the return of QWidgetRepaintManager::paintAndFlush in the Qt the program loads."""
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    library = next((line.split("=>")[1].split()[0] for line in libraries.splitlines() if "libQt6Widgets" in line), None)
    if not library:
        sys.exit(f"{program} does not load Qt Widgets")
    library = os.path.realpath(library)
    symbols = subprocess.run(["nm", "-D", library], capture_output=True, text=True, check=True).stdout
    address = next((line.split()[0] for line in symbols.splitlines()
                    if " _ZN21QWidgetRepaintManager13paintAndFlushEv" in line), None)
    if not address:
        sys.exit(f"{library} has no symbol for QWidgetRepaintManager::paintAndFlush")
    subprocess.run(["perf", "probe", "-q", "-x", library, "-a", f"{PROBE_GROUP}:{name}=0x{address}%return"],
                   check=True)
    return f"{PROBE_GROUP}:{name}__return"


def time_changes(events, pid, seconds, during=None):
    """Milliseconds of each time change the probes saw over @p seconds, while @p during runs if given."""
    change, repainted = events
    record = os.path.join(os.getcwd(), f"probes_{pid}.data")
    # perf takes a while to attach, and the workload's sleep runs meanwhile: only the stamps count.
    recorder = subprocess.Popen(["perf", "record", "-q", "-o", record, "-e", change, "-e", repainted,
                                 "-p", str(pid), "--", "sleep", str(seconds + 2)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    if during:
        during()
    else:
        time.sleep(seconds)
    recorder.wait()
    lines = subprocess.run(["perf", "script", "-i", record, "-F", "time,event"], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    os.remove(record)
    change_name = change + ":"
    started, ended = None, None
    result = []
    for line in lines:
        stamp, name = line.strip().split(":", 1)
        if name.strip() == change_name:
            if started is not None and ended is not None:
                result.append(1000 * (ended - started))
            started, ended = float(stamp), None
        elif started is not None:
            ended = float(stamp)
    # The last change while playing may have been cut off; a step had time to end.
    if during and started is not None and ended is not None:
        result.append(1000 * (ended - started))
    return result


class NotPlaying(Exception):
    """Space started no playback: now and then, under load, the window takes it before it is ready."""


def playback(program, events, path, env, stdio, seconds, idle_seconds, steps):
    """Frames shown per second, processor ms per frame shown (main thread, whole process), the median
    ms of a time change while playing, and the median and slowest ms of a step of one frame."""
    pid = spawn([program, path], env, stdio)
    try:
        wait_idle(pid, time.perf_counter(), idle_seconds, 120, program)
        window = window_id(pid, env)
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "space"], env=env, check=True)
        time.sleep(1)
        event = events[0]
        main_before, all_before = thread_cpu_seconds(pid), cpu_seconds(pid)
        counted = subprocess.run(["perf", "stat", "-x,", "-e", event, "-p", str(pid), "sleep", str(seconds)],
                                 capture_output=True, text=True, check=True).stderr
        main_cpu, all_cpu = thread_cpu_seconds(pid) - main_before, cpu_seconds(pid) - all_before
        frames = int(next(line for line in counted.splitlines() if event in line).split(",")[0])
        if frames == 0:
            raise NotPlaying(program)
        playing = time_changes(events, pid, seconds)
        subprocess.run(["xdotool", "key", "space"], env=env, check=True)
        time.sleep(0.5)

        def step():
            for _ in range(steps):
                subprocess.run(["xdotool", "key", "Right"], env=env, check=True)
                time.sleep(0.25)

        stepped = time_changes(events, pid, steps * 0.25 + 1, step) if steps else []
        if steps and not stepped:
            sys.exit("the Right key changed no time")
        return (frames / seconds, 1000 * main_cpu / frames, 1000 * all_cpu / frames,
                statistics.median(playing) if playing else 0, statistics.median(stepped) if stepped else 0,
                max(stepped, default=0))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    programs = window_programs(sys.argv[1])
    rounds = int(os.environ.get("ROUNDS", "3"))
    seconds = float(os.environ.get("SECONDS", "5"))
    idle_seconds = int(os.environ.get("IDLE_MS", "1500")) / 1000
    steps = int(os.environ.get("STEPS", "20"))
    scratch, env = scratch_environment("orvanth_window_playback_")
    stdio = os.open(os.devnull, os.O_RDWR)
    events = []
    try:
        if len(sys.argv) > 2:
            path = os.path.abspath(sys.argv[2])
        else:
            held = os.environ.get("HELD") == "1"
            path = os.path.join(scratch, "shapes_1000_held.json" if held else "shapes_1000.json")
            write_document(path, held=held)
        for name, program in programs:
            events.append((add_probe(program, f"{name}_{os.getpid()}"),
                           add_repaint_probe(program, f"repainted_{name}_{os.getpid()}")))
        os.chdir(scratch)
        print(f"{os.path.basename(path)} ({os.path.getsize(path) / 1e6:.1f} MB), medians of {rounds} "
              f"alternating rounds of {seconds:g} s")
        runs = list(zip(programs, events))
        results = {name: [] for name, _ in programs}
        for i in range(rounds):
            for (name, program), event in (runs if i % 2 == 0 else list(reversed(runs))):
                for attempt in range(3):
                    try:
                        results[name].append(playback(program, event, path, env, stdio, seconds, idle_seconds,
                                                      steps))
                        break
                    except NotPlaying:
                        if attempt == 2:
                            sys.exit(f"no frame was shown by {program}: playback did not start")
        for name, _ in programs:
            fps = statistics.median(r[0] for r in results[name])
            main_ms = statistics.median(r[1] for r in results[name])
            all_ms = statistics.median(r[2] for r in results[name])
            change_ms = statistics.median(r[3] for r in results[name])
            step_ms = statistics.median(r[4] for r in results[name])
            slowest_ms = statistics.median(r[5] for r in results[name])
            print(f"  {name:<7} {fps:6.1f} frames shown a second   per frame: main thread {main_ms:6.1f} ms, "
                  f"all threads {all_ms:6.1f} ms; time change {change_ms:6.1f} ms   one-frame step "
                  f"{step_ms:6.1f} ms, slowest {slowest_ms:6.1f} ms")
    finally:
        for pair in events:
            for event in pair:
                subprocess.run(["perf", "probe", "-q", "-d", event], stdout=stdio, stderr=stdio)
        os.close(stdio)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
