#!/usr/bin/env python3
"""Opening a file in the real window against opening it headless, in one command.

usage: window_open_compare.py BUILD_DIR FILE [FILE...]

BUILD_DIR is a release build (cmake --preset release) with orvanth built. Needs a display:
run it under Xvfb, e.g. `xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_open_compare.py ...`.
BASELINE, when set, names another build (or a folder holding src/editor/orvanth kept from
before a change): it joins every round, so that before and after come from the same run.

Per file, in rounds alternating which program goes first (ROUNDS, default 3):
  headless    `orvanth FILE --export OUT.rawr`: wall time and peak resident memory;
  window      `orvanth FILE` in a window: the time from the start until the process goes
              idle (its CPU time stops growing: under 5% of a core for IDLE_MS, default
              1500 ms, measured back to the end of its last busy moment) and the peak
              resident memory by then; the window is then closed with SIGTERM.
Medians of the rounds are printed, with the window's ratio to the headless open (lower is
better). Settings are kept out of the user's folders. Nothing here reaches the network.
Not run by CI."""
import os
import resource
import signal
import statistics
import sys
import tempfile
import time
import shutil

TICK = os.sysconf("SC_CLK_TCK")
POLL = 0.02


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def spawn(command, env, stdio):
    return os.posix_spawn(command[0], command, env,
                          file_actions=[(os.POSIX_SPAWN_DUP2, stdio, 0), (os.POSIX_SPAWN_DUP2, stdio, 1),
                                        (os.POSIX_SPAWN_DUP2, stdio, 2)])


def headless(program, path, scratch, env, stdio):
    """Seconds and peak KiB of an export of `path`."""
    start = time.perf_counter()
    pid = spawn([program, path, "--export", os.path.join(scratch, "out.rawr")], env, stdio)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {program} {path} --export")
    return seconds, usage.ru_maxrss


def wait_idle(pid, start, idle_seconds, limit, name):
    """The time the process last used more than 5% of a core, once it has been idle for idle_seconds."""
    last_busy = start
    previous_cpu, previous_time = 0.0, start
    while True:
        time.sleep(POLL)
        now = time.perf_counter()
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            sys.exit(f"the window of {name} ended by itself ({status})")
        cpu = cpu_seconds(pid)
        # Clock ticks are coarse: a sample counts as busy when it used more than 5% of a core.
        if cpu - previous_cpu > 0.05 * (now - previous_time) + 1.0 / TICK:
            last_busy = now
            previous_cpu, previous_time = cpu, now
        elif now - previous_time > 0.2:
            previous_cpu, previous_time = cpu, now
        if now - last_busy > idle_seconds:
            return last_busy
        if now - start > limit:
            sys.exit(f"the window of {name} never went idle")


def window(program, path, env, stdio, idle_seconds):
    """Seconds until the window's process went idle, and its peak KiB by then."""
    start = time.perf_counter()
    pid = spawn([program, path], env, stdio)
    try:
        last_busy = wait_idle(pid, start, idle_seconds, 300, program)
        return last_busy - start, peak_kib(pid)
    finally:
        try:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
        except (ChildProcessError, ProcessLookupError):
            pass


def window_programs(build):
    """("after", orvanth of BUILD) and, when BASELINE is set, ("before", its orvanth); needs a display."""
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run this under xvfb-run")
    builds = [("after", os.path.abspath(build))]
    if os.environ.get("BASELINE"):
        builds.append(("before", os.path.abspath(os.environ["BASELINE"])))
    programs = [(name, os.path.join(folder, "src", "editor", "orvanth")) for name, folder in builds]
    for _, program in programs:
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the release preset first")
    return programs


def scratch_environment(prefix):
    """A private scratch folder and an environment whose settings stay in it, for a real window."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    scratch = tempfile.mkdtemp(prefix=prefix)
    os.chmod(scratch, 0o700)
    env = {key: value for key, value in os.environ.items() if key != "QT_QPA_PLATFORM"}
    env.update(HOME=scratch, XDG_CONFIG_HOME=scratch, XDG_DATA_HOME=scratch, XDG_CACHE_HOME=scratch,
               XDG_RUNTIME_DIR=scratch)
    return scratch, env


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = window_programs(sys.argv[1])
    rounds = int(os.environ.get("ROUNDS", "3"))
    idle_seconds = int(os.environ.get("IDLE_MS", "1500")) / 1000
    scratch, env = scratch_environment("orvanth_window_open_")
    headless_env = dict(env, QT_QPA_PLATFORM="offscreen")
    stdio = os.open(os.devnull, os.O_RDWR)
    os.chdir(scratch)
    try:
        for path in map(os.path.abspath, sys.argv[2:]):
            print(f"{os.path.basename(path)}, medians of {rounds} alternating rounds")
            runs = []
            for name, program in programs:
                runs.append((name, "headless", lambda p=program: headless(p, path, scratch, headless_env, stdio)))
                runs.append((name, "window", lambda p=program: window(p, path, env, stdio, idle_seconds)))
            results = {(name, kind): [] for name, kind, _ in runs}
            for i in range(rounds):
                for name, kind, run in (runs if i % 2 == 0 else list(reversed(runs))):
                    results[(name, kind)].append(run())
            for name, _ in programs:
                head = results[(name, "headless")]
                win = results[(name, "window")]
                head_s = statistics.median(s for s, _ in head)
                head_kib = statistics.median(k for _, k in head)
                win_s = statistics.median(s for s, _ in win)
                win_kib = statistics.median(k for _, k in win)
                print(f"  {name:<7} headless {head_s * 1000:8.0f} ms {head_kib / 1024:7.0f} MiB   "
                      f"window idle {win_s * 1000:8.0f} ms {win_kib / 1024:7.0f} MiB   "
                      f"{win_s / head_s:5.2f}x time {win_kib / head_kib:5.2f}x memory")
    finally:
        os.close(stdio)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
