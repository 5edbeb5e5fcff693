#!/usr/bin/env python3
"""Rive import speed and memory on every corpus file, in one command.

usage: [BASELINE=DIR] [LARGEST=N] rive_import_table.py BUILD_DIR [BASELINE_PROBE] [CORPUS_DIR]

BUILD_DIR is a build with -DORVANTH_BUILD_BENCH=ON (cmake --preset bench) and the target
orvanth_rive_import_probe built. BASELINE_PROBE, when given, is another build's probe
program (a copy kept from before a change): both are run on each file, alternating, and
shown side by side. BASELINE, when set, names that other build instead: a build folder
holding bench/io_rive/orvanth_rive_import_probe, or a folder holding the probe itself (a
copy kept from before a change). LARGEST=N keeps the N largest files only. CORPUS_DIR defaults to the shared corpus next to the checkout
(ORVANTH_CORPUS_DIR overrides it); every .riv below its "rive" folder is imported.

Per file: the median processor time of an import inside the process (REPEAT imports,
default 5; start-up and saving do not count; processor time, as on a shared machine the
wall clock mostly measures the other processes), the speed in MB/s, and how much the first import raised the
process's resident peak, in MiB and as a multiple of the file's size. The summary gives
the largest file, the slowest speed and the largest multiple over files of at least
MIN_KB (default 100) KiB, where the figures are more than fixed costs.
Nothing here reaches the network. Not run by CI."""
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def probe(program, path, repeat):
    """(bytes, import ms, peak growth KiB) or None when the probe failed."""
    done = subprocess.run([program, path, str(repeat)], capture_output=True, text=True, check=False,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        return None
    size, ms, kib = done.stdout.split()
    return int(size), float(ms), int(kib)


def figures(measured):
    size, ms, kib = measured
    speed = size / 1e6 / (ms / 1000) if ms > 0 else float("inf")
    return ms, speed, kib / 1024, kib * 1024 / size if size else 0


def baseline_probe(folder):
    """The probe program of the build or folder named by BASELINE."""
    for candidate in (os.path.join(folder, "bench", "io_rive", "orvanth_rive_import_probe"),
                      os.path.join(folder, "orvanth_rive_import_probe")):
        if os.access(candidate, os.X_OK):
            return candidate
    sys.exit(f"no orvanth_rive_import_probe in {folder} or its bench/io_rive")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    baseline = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    if not baseline and os.environ.get("BASELINE"):
        baseline = baseline_probe(os.path.abspath(os.environ["BASELINE"]))
    corpus = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(HERE, "..", "..", "..", "shared", "corpus")))
    program = os.path.join(build, "bench", "io_rive", "orvanth_rive_import_probe")
    for tool in [program] + ([baseline] if baseline else []):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is missing: build orvanth_rive_import_probe in a bench build")
    repeat = int(os.environ.get("REPEAT", "5"))
    min_bytes = int(os.environ.get("MIN_KB", "100")) * 1024
    files = []
    for root, _, names in os.walk(os.path.join(corpus, "rive")):
        files += [os.path.join(root, n) for n in names if n.endswith(".riv")]
    files.sort(key=lambda p: (os.path.getsize(p), p))
    if not files:
        sys.exit(f"no .riv files below {corpus}/rive")
    if os.environ.get("LARGEST"):
        files = files[-int(os.environ["LARGEST"]):]

    sides = [("ours", program)] + ([("baseline", baseline)] if baseline else [])
    header = f"{'file':<44} {'KiB':>7}"
    for label, _ in sides:
        header += f" | {label + ' ms':>11} {'MB/s':>7} {'peak MiB':>8} {'x size':>7}"
    print(header)
    results = {label: [] for label, _ in sides}
    for index, path in enumerate(files):
        order = sides if index % 2 == 0 else list(reversed(sides))
        measured = {label: probe(tool, path, repeat) for label, tool in order}
        line = f"{os.path.relpath(path, os.path.join(corpus, 'rive')):<44.44} {os.path.getsize(path) / 1024:7.0f}"
        for label, _ in sides:
            if measured[label] is None:
                line += f" | {'failed':>11} {'':>7} {'':>8} {'':>7}"
                continue
            ms, speed, mib, times = figures(measured[label])
            results[label].append((measured[label][0], ms, speed, mib, times, path))
            line += f" | {ms:11.2f} {speed:7.1f} {mib:8.1f} {times:7.1f}"
        print(line, flush=True)

    for label, _ in sides:
        rows = results[label]
        if not rows:
            continue
        largest = max(rows, key=lambda r: r[0])
        sized = [r for r in rows if r[0] >= min_bytes] or rows
        slowest = min(sized, key=lambda r: r[2])
        heaviest = max(sized, key=lambda r: r[4])
        total_bytes = sum(r[0] for r in rows)
        total_ms = sum(r[1] for r in rows)
        print(f"{label}: largest {os.path.basename(largest[5])} {largest[2]:.1f} MB/s, peak {largest[4]:.1f}x its size; "
              f"over files >= {min_bytes // 1024} KiB: slowest {os.path.basename(slowest[5])} {slowest[2]:.1f} MB/s, "
              f"largest peak {os.path.basename(heaviest[5])} {heaviest[4]:.1f}x, median "
              f"{statistics.median(r[2] for r in sized):.1f} MB/s; all files {total_bytes / 1e6 / (total_ms / 1000):.1f} MB/s")


if __name__ == "__main__":
    main()
