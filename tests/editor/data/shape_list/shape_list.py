# A test plugin: a file of lines "rect X Y WIDTH HEIGHT", one rectangle a line.
import json

import orvanth
from orvanth.utils import Point, Size


def add_square(window, document, settings):
    comp = window.current_composition
    with document.macro("Add Square"):
        rect = comp.add_shape("Rect")
        rect.size.value = Size(50, 50)
        rect.position.value = Point(100, 100)


def _rect_layer(index, x, y, width, height):
    static = lambda value: {"a": 0, "k": value}
    return {
        "ty": 4, "ind": index, "ip": 0, "op": 60, "st": 0, "nm": "Rect %d" % index,
        "ks": {"a": static([0, 0]), "p": static([0, 0]), "s": static([100, 100]), "r": static(0), "o": static(100)},
        "shapes": [
            {"ty": "rc", "p": static([x, y]), "s": static([width, height]), "r": static(0)},
            {"ty": "fl", "c": static([1, 0, 0, 1]), "o": static(100)},
        ],
    }


def open_shapes(window, document, file, filename, format, settings):
    layers = []
    for line in file.readall().decode("utf-8").splitlines():
        parts = line.split()
        if len(parts) == 5 and parts[0] == "rect":
            # Lottie lists the top layer first: the file's last line ends up on top.
            layers.insert(0, _rect_layer(len(layers) + 1, *(float(p) for p in parts[1:])))
    lottie = {"v": "5.7.0", "fr": 60, "ip": 0, "op": 60, "w": 512, "h": 512, "layers": layers}
    format.progress_max_changed(len(layers))
    format.progress(len(layers))
    data = json.dumps(lottie).encode("utf-8")
    return orvanth.io.registry["lottie"].load(document, data, {}, filename)


def _rects(node):
    if type(node).__name__ == "Rect":
        yield node
    for child in getattr(node, "shapes", []) or []:
        yield from _rects(child)


def save_shapes(window, document, composition, file, filename, format, settings):
    lines = []
    for rect in _rects(composition):
        pos = rect.position.value
        size = rect.size.value
        lines.append("rect %g %g %g %g" % (pos.x, pos.y, size.width, size.height))
    file.write(("\n".join(lines) + "\n").encode("utf-8"))
