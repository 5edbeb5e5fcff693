"""Finds parts of the timeline dock on a screenshot (a binary PPM), for the real-window scripts.

frame-box: the current frame's black box in the timeline header, as "x_left y_top y_bottom";
  its left edge is where the frame's keyframe marks are drawn.
highlight-row X Y0 Y1: the centre y of the selected row's band crossing column X between Y0 and Y1.
"""
import sys


def load(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


def main():
    width, height, pixels = load(sys.argv[1])

    def rgb(x, y):
        i = 3 * (y * width + x)
        return pixels[i], pixels[i + 1], pixels[i + 2]

    if sys.argv[2] == "frame-box":
        # The topmost run of black pixels at least 8 pixels wide and 12 high in the left
        # three quarters of the screen, below the tool bars: the header's box, whose label
        # is drawn inside it. The docks on the right show black colour swatches.
        best = None
        for y in range(100, height):
            x = 0
            while x < width * 3 // 4:
                if rgb(x, y) != (0, 0, 0):
                    x += 1
                    continue
                start = x
                while x < width and rgb(x, y) == (0, 0, 0):
                    x += 1
                # Runs from the left edge are the screen below a smaller window.
                if x - start >= 8 and start > 0:
                    top = y
                    while top > 0 and rgb(start, top - 1) == (0, 0, 0):
                        top -= 1
                    bottom = y
                    while bottom + 1 < height and rgb(start, bottom + 1) == (0, 0, 0):
                        bottom += 1
                    if bottom - top >= 12 and (best is None or best[1] > top):
                        best = (start, top, bottom)
        if best is None:
            sys.exit(1)
        print(best[0], best[1], best[2])
    elif sys.argv[2] == "highlight-row":
        x, y0, y1 = (int(v) for v in sys.argv[3:6])
        y1 = min(y1, height)
        # The selection band: a saturated blue the rows around it do not have.
        rows = [y for y in range(y0, y1) if (lambda c: c[2] > 150 and c[2] - c[0] > 80)(rgb(x, y))]
        if not rows:
            sys.exit(1)
        print((rows[0] + rows[-1]) // 2)


main()
