# A test plugin: its action adds a square as large as its helper module says.
import helper_size
from orvanth.utils import Point, Size


def add_square(window, document, settings):
    comp = window.current_composition
    with document.macro("Add Helper Square"):
        rect = comp.add_shape("Rect")
        rect.size.value = Size(helper_size.SIZE, helper_size.SIZE)
        rect.position.value = Point(100, 100)
    print("helper size", helper_size.SIZE)
