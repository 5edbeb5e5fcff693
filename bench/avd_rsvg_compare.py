#!/usr/bin/env python3
"""
Draws the static vector drawables of the corpus with orvanth and compares each with
rsvg-convert's drawing of the same picture. The SVG comes from the small converter
below, which reads the drawable itself and shares nothing with orvanth's reader, so a
fault of that reader shows as a difference.

Usage: bench/avd_rsvg_compare.py [ORVANTH_BINARY] [CORPUS_AVD_FOLDER]

Prints one row per drawable (difference as mean channel error, 0 to 1) and the totals.
Resources of the drawable's own folder (res/values) are resolved. Drawables the converter
cannot express (theme attributes and tints, gradients, trim paths)
are listed as skipped: they say nothing about the reader.
"""

import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

ANDROID = "{http://schemas.android.com/apk/res/android}"
MATCH_LIMIT = 0.03
# The few framework colours the corpus names.
FRAMEWORK_COLOURS = {
    "@android:color/white": "#ffffffff",
    "@android:color/black": "#ff000000",
    "@android:color/transparent": "#00000000",
}


class Unsupported(Exception):
    pass


def attr(element, name, default=None):
    return element.get(ANDROID + name, element.get(name, default))


def number(text, default=0.0):
    if text is None:
        return default
    text = text.strip()
    if text.startswith("@") or text.startswith("?"):
        raise Unsupported("reference " + text)
    match = re.match(r"^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", text)
    if not match:
        raise Unsupported("number " + text)
    return float(match.group(0))


def colour(text):
    """SVG colour and opacity of an Android colour text; None when nothing is painted."""
    if text is None or text == "":
        return None
    text = FRAMEWORK_COLOURS.get(text, text)
    if not text.startswith("#"):
        raise Unsupported("colour " + text)
    digits = text[1:]
    if len(digits) in (3, 4):
        digits = "".join(c * 2 for c in digits)
    if len(digits) == 6:
        digits = "ff" + digits
    if len(digits) != 8:
        raise Unsupported("colour " + text)
    alpha = int(digits[0:2], 16) / 255
    return "#" + digits[2:], alpha


PATH_TOKEN = re.compile(r"[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def path_data(text):
    """Path data as Android reads it, written out in plain SVG grammar (arc flags as 0 or 1)."""
    out = []
    command = None
    count = 0
    for token in PATH_TOKEN.findall(text or ""):
        if token.isalpha():
            command = token
            count = 0
            out.append(token)
            continue
        value = float(token)
        if command in ("a", "A") and count % 7 in (3, 4):
            value = 1 if value != 0 else 0
        out.append(repr(value) if not isinstance(value, int) else str(value))
        count += 1
    # Android starts a path at the origin; SVG refuses one that does not begin with a move.
    if out and out[0] not in ("M", "m"):
        out = ["M", "0", "0"] + out
    return " ".join(out)


def load_resources(drawable_path):
    """The values of the drawable's resource folder (res/values/*.xml), by reference text
    ("@string/name", "@color/name", ...)."""
    folder = os.path.join(os.path.dirname(os.path.dirname(drawable_path)), "values")
    resources = {}
    if not os.path.isdir(folder):
        return resources
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        try:
            root = ET.parse(os.path.join(folder, name)).getroot()
        except ET.ParseError:
            continue
        for item in root:
            kind = item.get("type") if item.tag == "item" else item.tag
            if kind in ("string", "color", "dimen", "integer") and item.get("name"):
                text = (item.text or "").strip()
                if kind == "string" and len(text) >= 2 and text[0] == text[-1] == '"':
                    text = text[1:-1]
                resources["@%s/%s" % (kind, item.get("name"))] = text
    return resources


def resolve_references(root, resources):
    """Replaces every attribute that names a resource of the drawable's own folder by its value."""
    for element in root.iter():
        for key, value in element.attrib.items():
            seen = 0
            while value in resources and seen < 8:
                value = resources[value]
                seen += 1
            element.set(key, value)


class Converter:
    def __init__(self):
        self.defs = []
        self.clip_count = 0

    def group(self, element):
        px, py = number(attr(element, "pivotX")), number(attr(element, "pivotY"))
        tx, ty = number(attr(element, "translateX")), number(attr(element, "translateY"))
        sx, sy = number(attr(element, "scaleX"), 1), number(attr(element, "scaleY"), 1)
        rotation = number(attr(element, "rotation"))
        transform = "translate(%r %r) rotate(%r) scale(%r %r) translate(%r %r)" % (
            px + tx, py + ty, rotation, sx, sy, -px, -py)
        body = self.children(element)
        return '<g transform="%s">%s</g>' % (transform, body)

    def path(self, element):
        d = path_data(attr(element, "pathData"))
        if attr(element, "trimPathStart") or attr(element, "trimPathEnd") or attr(element, "trimPathOffset"):
            raise Unsupported("trim path")
        parts = ['d="%s"' % d]
        fill = colour(attr(element, "fillColor"))
        if fill:
            parts.append('fill="%s" fill-opacity="%r"' % (fill[0], fill[1] * number(attr(element, "fillAlpha"), 1)))
        else:
            parts.append('fill="none"')
        if attr(element, "fillType") == "evenOdd":
            parts.append('fill-rule="evenodd"')
        stroke = colour(attr(element, "strokeColor"))
        width = number(attr(element, "strokeWidth"), 0)
        if stroke and width > 0:
            parts.append('stroke="%s" stroke-opacity="%r" stroke-width="%r"' % (
                stroke[0], stroke[1] * number(attr(element, "strokeAlpha"), 1), width))
            parts.append('stroke-linecap="%s"' % attr(element, "strokeLineCap", "butt"))
            parts.append('stroke-linejoin="%s"' % attr(element, "strokeLineJoin", "miter"))
            parts.append('stroke-miterlimit="%r"' % number(attr(element, "strokeMiterLimit"), 4))
        return "<path %s/>" % " ".join(parts)

    def children(self, element):
        out = ""
        # A clip-path clips what follows it in its group; further ones clip inside it.
        pending_clips = []
        for child in element:
            tag = child.tag.split("}")[-1]
            if tag == "clip-path":
                self.clip_count += 1
                name = "clip%d" % self.clip_count
                self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (
                    name, path_data(attr(child, "pathData"))))
                pending_clips.append(name)
            elif tag == "group":
                out += self.group(child)
            elif tag == "path":
                out += self.path(child)
            elif tag == "attr":
                raise Unsupported("inline resource")
        for name in reversed(pending_clips):
            out = '<g clip-path="url(#%s)">%s</g>' % (name, out)
        return out

    def svg(self, root):
        width = number(attr(root, "width"))
        height = number(attr(root, "height"))
        vw = number(attr(root, "viewportWidth"), width)
        vh = number(attr(root, "viewportHeight"), height)
        if attr(root, "tint") is not None:
            raise Unsupported("tint")
        body = self.children(root)
        alpha = number(attr(root, "alpha"), 1)
        if alpha != 1:
            body = '<g opacity="%r">%s</g>' % (alpha, body)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %r %r" '
                'preserveAspectRatio="none"><defs>%s</defs>%s</svg>' % (
                    int(width), int(height), vw, vh, "".join(self.defs), body)), int(width), int(height)


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as premultiplied RGBA rows."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    offset = 8
    chunks = []
    width = height = depth = colour_type = interlace = None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        offset += 12 + length
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout")
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    position = 0
    for _ in range(height):
        kind = raw[position]
        line = bytearray(raw[position + 1:position + 1 + stride])
        position += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xff
        rows.append(bytes(line))
        previous = line
    pixels = []
    for line in rows:
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            a = px[3] if channels == 4 else 255
            row.append((px[0] * a // 255, px[1] * a // 255, px[2] * a // 255, a))
        pixels.append(row)
    return width, height, pixels


def difference(first, second):
    w1, h1, p1 = first
    w2, h2, p2 = second
    if (w1, h1) != (w2, h2):
        return 1.0
    total = 0
    for row1, row2 in zip(p1, p2):
        for a, b in zip(row1, row2):
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) + abs(a[3] - b[3])
    return total / (w1 * h1 * 4 * 255)


def static_drawables(folder):
    for base, _, files in sorted(os.walk(folder)):
        for name in sorted(files):
            if not name.endswith(".xml"):
                continue
            path = os.path.join(base, name)
            try:
                root = ET.parse(path).getroot()
            except ET.ParseError:
                continue
            if root.tag == "vector":
                yield path, root


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "release", "src", "editor", "orvanth")
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "..", "shared", "corpus", "avd")
    if not os.path.isdir(corpus):
        corpus = "/work/shared/corpus/avd"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    compared = matched = skipped = failed = 0
    print("%-70s %10s  %s" % ("drawable", "difference", "result"))
    with tempfile.TemporaryDirectory() as temp:
        for path, root in static_drawables(corpus):
            name = os.path.relpath(path, corpus)
            resolve_references(root, load_resources(path))
            try:
                svg, width, height = Converter().svg(root)
            except Unsupported as reason:
                skipped += 1
                print("%-70s %10s  skipped (%s)" % (name, "-", reason))
                continue
            if width <= 0 or height <= 0:
                skipped += 1
                print("%-70s %10s  skipped (no size)" % (name, "-"))
                continue
            svg_path = os.path.join(temp, "reference.svg")
            reference = os.path.join(temp, "reference.png")
            ours = os.path.join(temp, "ours.png")
            with open(svg_path, "w") as handle:
                handle.write(svg)
            subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", reference, svg_path],
                           check=True, capture_output=True)
            run = subprocess.run([binary, path, "-r", ours], env=env, capture_output=True, timeout=120)
            if run.returncode != 0 or not os.path.exists(ours):
                failed += 1
                print("%-70s %10s  not drawn by orvanth" % (name, "-"))
                continue
            diff = difference(read_png(reference), read_png(ours))
            os.remove(ours)
            compared += 1
            good = diff < MATCH_LIMIT
            matched += good
            print("%-70s %10.4f  %s" % (name, diff, "match" if good else "DIFFERS"))
    print()
    print("compared %d, matching %d, differing %d, not drawn %d, skipped %d" % (
        compared, matched, compared - matched, failed, skipped))


if __name__ == "__main__":
    main()
