"""Finds things on a screenshot (a binary PPM), for the real-window scripts.

red-box: the bounding box of the pure red square, as "x0 y0 x1 y1".
pixel X Y: the colour at (X, Y), as "r g b".
frame-box: the current frame's black box in the timeline header, as "x_left y_top y_bottom";
  its left edge is where the frame's keyframe marks are drawn.
highlight-row X Y0 Y1: the centre y of the selected row's band crossing column X between Y0 and Y1.
darkest X0 Y0 X1 Y1: the lowest channel value of any pixel in that box (edges included).
bands X0 Y0 X1 Y1 BX: how many bands of rows in that box hold something that stands out from
  the row's own background, as column BX shows it (a menu's entries, a column of buttons).
"""
import sys


def load(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


# Pure red as the test documents paint it; antialiased edges fall outside.
def pure_red(r, g, b):
    return r > 220 and g < 40 and b < 40


class Screen:
    def __init__(self, path):
        self.width, self.height, self.pixels = load(path)

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]


def red_box(screen):
    def red(x, y):
        return pure_red(*screen.rgb(x, y))

    found = [(x, y) for y in range(screen.height) for x in range(screen.width) if red(x, y)]
    if not found:
        return None
    # Other widgets may show some red too: the square is the red run through the median
    # red pixel, which lies inside it as it holds most of them.
    mx = sorted(p[0] for p in found)[len(found) // 2]
    my = sorted(p[1] for p in found)[len(found) // 2]
    if not red(mx, my):
        return None
    x0 = mx
    while x0 > 0 and red(x0 - 1, my):
        x0 -= 1
    x1 = mx
    while x1 + 1 < screen.width and red(x1 + 1, my):
        x1 += 1
    y0 = my
    while y0 > 0 and red(mx, y0 - 1):
        y0 -= 1
    y1 = my
    while y1 + 1 < screen.height and red(mx, y1 + 1):
        y1 += 1
    return x0, y0, x1, y1


def frame_box(screen):
    # The topmost run of black pixels at least 8 pixels wide and 12 high in the left
    # three quarters of the screen, below the tool bars: the header's box, whose label
    # is drawn inside it. The docks on the right show black colour swatches.
    rgb, width, height = screen.rgb, screen.width, screen.height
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
    return best


def highlight_row(screen, x, y0, y1):
    y1 = min(y1, screen.height)
    # The selection band: a saturated blue the rows around it do not have.
    rows = [y for y in range(y0, y1) if (lambda c: c[2] > 150 and c[2] - c[0] > 80)(screen.rgb(x, y))]
    if not rows:
        return None
    return ((rows[0] + rows[-1]) // 2,)


def darkest(screen, x0, y0, x1, y1):
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, screen.width - 1), min(y1, screen.height - 1)
    return (min(min(screen.rgb(x, y)) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)),)


def bands(screen, x0, y0, x1, y1, bx):
    # The background is taken per row, so a highlighted entry counts like the others;
    # runs of one or two rows are lines (separators, frames), not entries.
    def luma(x, y):
        r, g, b = screen.rgb(x, y)
        return (3 * r + 6 * g + b) // 10

    def marked(y):
        ground = luma(bx, y)
        return any(abs(luma(x, y) - ground) > 50 for x in range(x0, x1 + 1))

    count, run = 0, 0
    for y in range(max(y0, 0), min(y1, screen.height - 1) + 1):
        if marked(y):
            run += 1
            continue
        count += run > 2
        run = 0
    return (count + (run > 2),)


def main():
    screen = Screen(sys.argv[1])
    command, args = sys.argv[2], sys.argv[3:]
    if command == "red-box":
        found = red_box(screen)
    elif command == "pixel":
        found = screen.rgb(int(args[0]), int(args[1]))
    elif command == "frame-box":
        found = frame_box(screen)
    elif command == "highlight-row":
        found = highlight_row(screen, *(int(v) for v in args[:3]))
    elif command == "darkest":
        found = darkest(screen, *(int(v) for v in args[:4]))
    elif command == "bands":
        found = bands(screen, *(int(v) for v in args[:5]))
    else:
        sys.exit("unknown command " + command)
    if found is None:
        sys.exit(1)
    print(*found)


main()
