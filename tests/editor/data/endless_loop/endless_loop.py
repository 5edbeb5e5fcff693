# A test plugin whose action changes the document, then loops until it is stopped.
from orvanth.utils import Size


def loop_forever(window, document, settings):
    rect = window.current_composition.add_shape("Rect")
    rect.size.value = Size(50, 50)
    while True:
        pass
