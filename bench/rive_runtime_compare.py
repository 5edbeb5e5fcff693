#!/usr/bin/env python3
"""
Draws Rive files with orvanth and with the Rive web runtime (the npm packages under build/npm,
in headless Chromium, through tests/io/rive/rive_runtime_frames.js) and compares the pictures.

  bench/rive_runtime_compare.py [--export] [--orvanth BIN] [--corpus DIR] [--out DIR] [--jobs N]

Import (default): every .riv file of the corpus's rive folder. orvanth opens the file and draws
its main composition; the runtime draws the first artboard with its first animation. Frames:
0 and the middle of the runtime's first animation. Files with one artboard are compared; files
that use object types outside the reader's table are counted apart, with the type names (from
the corpus's Rive definitions); of the files within it, those using none of the table's types
whose drawing the import leaves out (bones, skins, constraints, meshes, text) get a line too.

--export: every Lottie file of the corpus's lottie folder (schemas and invalid tests left out).
orvanth draws the Lottie file and saves it as .riv; the runtime draws that export. Frames: the
first and the middle one of the file's range. Files whose Lottie JSON uses what the export does
not write, or writes in part only, are counted apart: trim paths, track mattes and layer masks
first, then the rest (other shape modifiers, text, effects, dashes, blend modes, ...), with
the features named per file.

A picture is drawn when a pixel is not transparent; two match when under 5% of their pixels,
laid on white, differ by more than 32 in a channel. Prints the table; writes one row per file
to OUT/files.tsv and the pictures to OUT/png (named after the row's "pictures" column).
"""

import argparse
import concurrent.futures
import glob
import json
import math
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MATCH_LIMIT = 0.05
# Type ids of the reader's table; every other id is a type it does not know.
KNOWN_TYPES = set(range(1, 127)) - {9, 32, 33, 94, 101}
# Of those, the ones whose drawing the import leaves out: meshes (108, 109, 111, 112) and
# text (110, 113). Files using them are counted on a line of their own too.
NOT_BUILT_TYPES = {108, 109, 110, 111, 112, 113}


def load_definitions(defs_dir):
    """Type names by id and value kinds by property key, from the Rive definition files."""
    names, kinds = {}, {}
    for path in glob.glob(os.path.join(defs_dir, "**", "*.json"), recursive=True):
        with open(path) as f:
            definition = json.load(f)
        key = definition.get("key", {}).get("int")
        if key is not None:
            names[key] = definition["name"]
        for prop in (definition.get("properties") or {}).values():
            key = prop.get("key", {})
            kind = {"double": "float", "Color": "color", "String": "bytes", "Bytes": "bytes",
                    "List<Id>": "bytes"}.get(prop.get("type"), "uint")
            # Some properties are also written under older keys (an artboard's x and y under 9 and 10):
            # a walk that misses them stops at the first such value and sees none of the types after it.
            for pkey in [key.get("int")] + [alt.get("int") for alt in key.get("alternates") or []]:
                if pkey is not None:
                    kinds[pkey] = kind
    return names, kinds


def read_uint(data, at):
    value, shift = 0, 0
    while at < len(data):
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at
    raise ValueError("data ends inside a number")


def type_ids(path, kinds):
    """The object type ids a Rive file holds, or None when it cannot be walked."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        if data[:4] != b"RIVE":
            return None
        at = 4
        for _ in range(3):
            _, at = read_uint(data, at)
        keys = []
        while True:
            key, at = read_uint(data, at)
            if key == 0:
                break
            keys.append(key)
        table = {}
        for i, key in enumerate(keys):
            if i % 4 == 0:
                word = struct.unpack_from("<I", data, at)[0]
                at += 4
            table[key] = ["uint", "bytes", "float", "color"][(word >> (2 * (i % 4))) & 3]
        found = set()
        while at < len(data):
            type_id, at = read_uint(data, at)
            found.add(type_id)
            while True:
                key, at = read_uint(data, at)
                if key == 0:
                    break
                kind = table.get(key, kinds.get(key))
                if kind is None:
                    return found
                if kind == "uint":
                    _, at = read_uint(data, at)
                elif kind == "bytes":
                    length, at = read_uint(data, at)
                    at += length
                else:
                    at += 4
        return found
    except (ValueError, struct.error, IndexError):
        return None


# Lottie shape types the export does not write, by their "ty".
UNWRITTEN_SHAPES = {"tm": "trim", "rp": "repeater", "rd": "round corners", "pb": "pucker/bloat", "tw": "twist",
                    "zz": "zig zag", "op": "offset path", "mm": "merge", "ms": "merge"}
# Counted apart for the figure "apart from trims and mattes".
TRIM_MATTE = {"trim", "matte", "mask"}


def lottie_features(lottie):
    """What a Lottie document uses that the Rive export writes in part or not at all, as sorted names."""
    found = set()

    def shapes(items):
        for item in items or []:
            if not isinstance(item, dict):
                continue
            kind = item.get("ty")
            if kind in UNWRITTEN_SHAPES:
                found.add(UNWRITTEN_SHAPES[kind])
            if kind in ("st", "gs") and item.get("d"):
                found.add("dash")
            if kind in ("fl", "gf") and item.get("r") == 2:
                found.add("even-odd")
            if item.get("bm"):
                found.add("blend mode")
            shapes(item.get("it"))

    def layers(items):
        for layer in items or []:
            if not isinstance(layer, dict):
                continue
            if layer.get("tt") or layer.get("td") or layer.get("tp") is not None:
                found.add("matte")
            if layer.get("masksProperties") or layer.get("hasMask"):
                found.add("mask")
            if layer.get("ty") == 5:
                found.add("text")
            if layer.get("ef"):
                found.add("effect")
            if layer.get("bm"):
                found.add("blend mode")
            if layer.get("ddd"):
                found.add("3d")
            shapes(layer.get("shapes"))

    layers(lottie.get("layers"))
    for asset in lottie.get("assets") or []:
        if isinstance(asset, dict):
            layers(asset.get("layers"))
    return sorted(found)


def run_runtime(jobs, out, env):
    """Runs the runtime script over (input, width, height, seconds, prefix) jobs; one result per job."""
    results = [None] * len(jobs)
    chunks = 3
    procs = []
    for c in range(chunks):
        part = [(i, job) for i, job in enumerate(jobs) if i % chunks == c]
        if not part:
            continue
        listing = os.path.join(out, f"runtime-{c}.tsv")
        with open(listing, "w") as f:
            for _, (file, w, h, seconds, prefix) in part:
                times = ",".join(repr(s) for s in seconds) if seconds else "-"
                f.write(f"{file}\t{w}\t{h}\t{times}\t{prefix or '-'}\n")
        penv = dict(env, PROFILE=os.path.join(out, f"profile-{c}"))
        procs.append((part, subprocess.Popen(
            ["node", os.path.join(ROOT, "tests/io/rive/rive_runtime_frames.js"), listing],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=penv, text=True)))
    for part, proc in procs:
        stdout, stderr = proc.communicate()
        lines = stdout.splitlines()
        for k, (i, _) in enumerate(part):
            try:
                results[i] = json.loads(lines[k])
            except (IndexError, ValueError):
                results[i] = {"ok": False, "error": "runtime script: " + stderr.strip()[-300:]}
    return results


def orvanth(binary, args, timeout=120):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run([binary] + args, capture_output=True, text=True, timeout=timeout, env=env)
        return done.returncode, done.stderr
    except subprocess.TimeoutExpired:
        return -1, "timed out"


def diff(pairs, out):
    listing = os.path.join(out, "pairs.tsv")
    with open(listing, "w") as f:
        for ours, theirs in pairs:
            f.write(f"{ours}\t{theirs}\n")
    done = subprocess.run(["node", os.path.join(HERE, "rive_png_diff.js"), listing], capture_output=True, text=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def matches(result):
    return result is not None and result["share"] is not None and result["share"] < MATCH_LIMIT


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--export", action="store_true", help="Lottie files saved as .riv, against our own drawing")
    parser.add_argument("--orvanth", default=os.path.join(ROOT, "build/release/src/editor/orvanth"))
    parser.add_argument("--corpus", default=os.path.join(os.path.dirname(ROOT), "shared", "corpus"))
    parser.add_argument("--out", default="/tmp/rive_runtime_compare" + ("_export" if "--export" in sys.argv else ""))
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    if not os.path.isdir(args.corpus) and os.environ.get("ORVANTH_CORPUS_DIR"):
        args.corpus = os.environ["ORVANTH_CORPUS_DIR"]
    if not os.path.isdir(args.corpus):
        sys.exit(f"{args.corpus} is missing: the corpus sits beside the checkout (or give --corpus)")

    npm = os.path.join(ROOT, "build/npm/node_modules")
    env = dict(os.environ, NODE_PATH=npm, CHROMIUM=shutil.which("chromium") or "chromium",
               RIVE_CANVAS=os.path.join(npm, "@rive-app/canvas"), RIVE_ADVANCED=os.path.join(npm, "@rive-app/canvas-advanced"))
    shutil.rmtree(args.out, ignore_errors=True)
    png = os.path.join(args.out, "png")
    os.makedirs(png)
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)

    rows = []
    if args.export:
        rows = export_rows(args, env, png, pool)
    else:
        rows = import_rows(args, env, png, pool)

    pairs = []
    for row in rows:
        for k in range(len(row["frames"])):
            pairs.append((os.path.join(png, f"{row['stem']}-ours{k}.png"), os.path.join(png, f"{row['stem']}-rive{k}.png")))
    results = iter(diff(pairs, args.out))
    for row in rows:
        row["diffs"] = [next(results) for _ in row["frames"]]
    report(rows, args)


def import_rows(args, env, png, pool):
    names, kinds = load_definitions(os.path.join(args.corpus, "rive/defs"))
    files = sorted(glob.glob(os.path.join(args.corpus, "rive", "**", "*.riv"), recursive=True))
    rows = []
    for i, path in enumerate(files):
        ids = type_ids(path, kinds)
        unknown = sorted(names.get(t, str(t)) for t in (ids or set()) if t not in KNOWN_TYPES)
        rows.append({"file": os.path.relpath(path, os.path.join(args.corpus, "rive")), "path": path,
                     "stem": f"{i:03d}", "outside": unknown,
                     "not_built": sorted(names.get(t, str(t)) for t in (ids or set()) if t in NOT_BUILT_TYPES)})
    info = run_runtime([(row["path"], 1, 1, [], None) for row in rows], args.out, env)
    jobs = []
    for row, result in zip(rows, info):
        row["runtime"] = result
        first = result.get("first") or {}
        row["artboards"] = len(result.get("artboards") or [])
        duration, fps = int(first.get("duration") or 0), first.get("fps") or 60
        # An animation with a work area plays from its start: the runtime's time 0 is that frame.
        start, end = int(first.get("workStart") or 0), int(first.get("workEnd") or 0)
        if end > start:
            duration = end - start
        row["start"] = start if end > start else 0
        row["frames"] = [0] + ([duration // 2] if duration >= 2 else [])
        w = max(1, int(round(first.get("width") or 1)))
        h = max(1, int(round(first.get("height") or 1)))
        jobs.append((row["path"], w, h, [f / fps for f in row["frames"]], os.path.join(png, row["stem"] + "-rive")))
    run_runtime(jobs, args.out, env)

    def ours(row):
        row["warnings"] = []
        for k, frame in enumerate(row["frames"]):
            code, err = orvanth(args.orvanth, [row["path"], "-r", os.path.join(png, f"{row['stem']}-ours{k}.png"),
                                               "--frame", str(row["start"] + frame)])
            if k == 0:
                row["warnings"] = [line for line in err.splitlines() if "XDG_RUNTIME" not in line]
                row["opened"] = code == 0
    list(pool.map(ours, rows))
    return rows


def export_rows(args, env, png, pool):
    base = os.path.join(args.corpus, "lottie")
    files = []
    for path in sorted(glob.glob(os.path.join(base, "**", "*"), recursive=True)):
        rel = os.path.relpath(path, base)
        if os.path.splitext(path)[1] not in (".json", ".lot") or rel.startswith(("spec/schema", "spec/bundled")) \
                or "/invalid/" in rel:
            continue
        files.append(path)
    rows = []

    def export(item):
        i, path = item
        row = {"file": os.path.relpath(path, base), "path": path, "stem": f"{i:03d}", "outside": [], "frames": []}
        try:
            with open(path, encoding="utf-8") as f:
                lottie = json.load(f)
            ip, op, fr = float(lottie.get("ip", 0)), float(lottie.get("op", 0)), float(lottie.get("fr", 60)) or 60
            w, h = int(lottie["w"]), int(lottie["h"])
            row["outside"] = lottie_features(lottie)
        except (ValueError, KeyError, TypeError, UnicodeDecodeError, AttributeError):
            return None
        riv = os.path.join(args.out, row["stem"] + ".riv")
        code, err = orvanth(args.orvanth, [path, "-o", riv])
        if code != 0 or not os.path.exists(riv):
            return None
        row["frames"] = [int(ip)] + ([int(ip + (op - ip) // 2)] if op - ip > 10 else [])
        for k, frame in enumerate(row["frames"]):
            orvanth(args.orvanth, [path, "-r", os.path.join(png, f"{row['stem']}-ours{k}.png"), "--frame", str(frame)])
        row.update(riv=riv, w=w, h=h, fr=fr, ip=int(ip), opened=True, warnings=err.splitlines(), artboards=1)
        return row

    rows = [row for row in pool.map(export, enumerate(files)) if row]
    # The export's animation starts at the file's first frame: that is the runtime's time 0.
    info = run_runtime([(row["riv"], row["w"], row["h"], [(f - row["ip"]) / row["fr"] for f in row["frames"]],
                         os.path.join(png, row["stem"] + "-rive")) for row in rows], args.out, env)
    for row, result in zip(rows, info):
        row["runtime"] = result
    return rows


def report(rows, args):
    with open(os.path.join(args.out, "files.tsv"), "w") as f:
        f.write("file\tartboards\topened\truntime_ok\tframes\tours_drawn\trive_drawn\tshares\toutside\tnot_built\tpictures\n")
        for row in rows:
            shares = ",".join("-" if d["share"] is None else f"{d['share']:.3f}" for d in row["diffs"])
            f.write("\t".join([row["file"], str(row.get("artboards", 0)), str(row.get("opened", False)),
                               str(row["runtime"].get("ok", False)), ",".join(map(str, row["frames"])),
                               str(bool(row["diffs"] and row["diffs"][0]["ours"])),
                               str(bool(row["diffs"] and row["diffs"][0]["theirs"])), shares,
                               ",".join(row["outside"]), " ".join(row.get("not_built", [])), row["stem"]]) + "\n")

    def line(label, group):
        drawn_ours = sum(1 for r in group if r["diffs"] and r["diffs"][0]["ours"])
        drawn_rive = sum(1 for r in group if r["diffs"] and r["diffs"][0]["theirs"])
        loads = sum(1 for r in group if r["runtime"].get("ok"))
        both = [r for r in group if r.get("artboards") == 1 and r["diffs"] and r["diffs"][0]["ours"] and r["diffs"][0]["theirs"]]
        f0 = sum(1 for r in both if matches(r["diffs"][0]))
        mids = [r for r in both if len(r["diffs"]) > 1]
        fm = sum(1 for r in mids if matches(r["diffs"][1]))
        print(f"{label:<34}{len(group):>6}{loads:>8}{drawn_ours:>7}{drawn_rive:>7}{len(both):>7}{f0:>6}{len(mids):>6}{fm:>6}")

    print(f"{'':<34}{'files':>6}{'loads':>8}{'drawn':>14}{'1 art.':>7}{'match':>6}{'mid':>6}{'match':>6}")
    print(f"{'':<34}{'':>6}{'in rive':>8}{'ours':>7}{'rive':>7}{'both':>7}{'f0':>6}{'':>6}{'mid':>6}")
    def counted_apart(title, group):
        counts = {}
        for r in group:
            for name in r["outside"]:
                counts[name] = counts.get(name, 0) + 1
        print(f"\n{title} (files using it):")
        print("  " + ", ".join(f"{name} {n}" for name, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))))

    line("all", rows)
    if args.export:
        line("no trims, mattes or masks", [r for r in rows if not TRIM_MATTE & set(r["outside"])])
        line("trims, mattes or masks", [r for r in rows if TRIM_MATTE & set(r["outside"])])
        line("nothing left unwritten", [r for r in rows if not r["outside"]])
        counted_apart("files using what the export writes in part or not at all", rows)
    else:
        inside = [r for r in rows if not r["outside"]]
        line("types within the table", inside)
        line("  and all built by the import", [r for r in inside if not r.get("not_built")])
        line("types outside the table", [r for r in rows if r["outside"]])
        counted_apart("files counted apart, by type outside the table", [r for r in rows if r["outside"]])
    print(f"\nmatch: under {MATCH_LIMIT:.0%} of pixels off by more than 32; 'mid' counts files with a middle frame."
          f"\nper file: {os.path.join(args.out, 'files.tsv')}")


if __name__ == "__main__":
    main()
