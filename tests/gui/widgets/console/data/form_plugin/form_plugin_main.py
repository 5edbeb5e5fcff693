# Plugin actions that ask the user through a form of this folder.
import sys
from orvanth.utils import Size


def square(window, document, settings):
    dialog = window.create_dialog("square_form.ui")
    dialog.set_value("side", "value", 40)
    if dialog.exec() != 1:
        print("cancelled")
        return
    side = dialog.get_value("side", "value")
    comp = document.assets.compositions.values[0]
    with document.macro("Add Square"):
        rect = comp.add_shape("Rect")
        rect.size.value = Size(side, side)
    print("side", side)


def keep(window, document, settings):
    # Outlives every context, and the window that made the dialog.
    sys.kept_dialog = window.create_dialog("square_form.ui")


def drop(window, document, settings):
    window.create_dialog("square_form.ui").set_value("side", "value", 1)
