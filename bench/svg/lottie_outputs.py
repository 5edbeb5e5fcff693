#!/usr/bin/env python3
"""Converts every corpus SVG and two generated drawings to Lottie with one orvanth binary.

usage: lottie_outputs.py ORVANTH OUT_DIR [CORPUS_DIR]

Each output is written under OUT_DIR with the parts that change from run to run masked
(node and asset identifiers, the program's version), so the outputs of two builds can be
compared with `diff -r`: a change that only makes the conversion faster leaves no difference.
A conversion that fails or runs out of time is written as a one-line note instead.
CORPUS_DIR defaults to the shared corpus next to the checkout (ORVANTH_CORPUS_DIR overrides it).
Set JOBS (default 3) for the conversions run at once. Not run by CI."""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import peers  # noqa: E402  (the generated drawings of the peer comparison)

UUID = re.compile(rb"\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}")
GENERATOR = re.compile(rb'"g":"[^"]*"')


def convert(orvanth, source, target, env):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    scratch = target + ".raw.json"
    try:
        done = subprocess.run([orvanth, source, "-o", scratch], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=120, check=False)
        code = done.returncode
    except subprocess.TimeoutExpired:
        code = "timeout"
    if code != 0 or not os.path.exists(scratch):
        with open(target, "w", encoding="utf-8") as f:
            f.write(f"failed: {code}\n")
    else:
        with open(scratch, "rb") as f:
            text = f.read()
        with open(target, "wb") as f:
            f.write(GENERATOR.sub(b'"g":""', UUID.sub(b"{}", text)))
    if os.path.exists(scratch):
        os.unlink(scratch)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    orvanth = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2])
    corpus = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.environ.get(
        "ORVANTH_CORPUS_DIR", os.path.join(HERE, "..", "..", "..", "shared", "corpus")))
    scratch = tempfile.mkdtemp(prefix="orvanth_lottie_outputs_")
    os.chmod(scratch, 0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=scratch, XDG_CONFIG_HOME=scratch,
               XDG_DATA_HOME=scratch, XDG_RUNTIME_DIR=scratch)

    jobs = []
    for megabytes in (1, 10):
        drawing = os.path.join(scratch, f"drawing_{megabytes}mb.svg")
        peers.generated_svg(drawing, megabytes)
        jobs.append((drawing, os.path.join(out, "generated", f"drawing_{megabytes}mb.json")))
    svg_folder = os.path.join(corpus, "svg")
    for folder, _, names in os.walk(svg_folder):
        for name in sorted(names):
            if name.lower().endswith(".svg"):
                source = os.path.join(folder, name)
                jobs.append((source, os.path.join(out, "corpus", os.path.relpath(source, svg_folder) + ".json")))
    if len(jobs) == 2:
        print(f"no corpus SVGs under {svg_folder}: only the generated drawings are converted")

    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("JOBS", "3"))) as pool:
        for future in [pool.submit(convert, orvanth, source, target, env) for source, target in jobs]:
            future.result()
    failed = 0
    for _, target in jobs:
        with open(target, "rb") as f:
            failed += f.read(7) == b"failed:"
    print(f"{len(jobs)} conversions in {out}, {failed} failed")


if __name__ == "__main__":
    main()
