# A plugin action: adds a rectangle to the document's first composition in one step.
def grow(window, document, settings):
    comp = document.assets.compositions.values[0]
    with document.macro("Grow"):
        comp.add_shape("Rect")
    print("grown", window)


def fail(window, document, settings):
    raise ValueError("broken on purpose")
