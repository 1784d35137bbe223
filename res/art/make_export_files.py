#!/usr/bin/env python3
"""Makes the files the page and applet exports copy from the program's data.

    make_export_files.py OUTPUT_FOLDER JAVA_SUPPORT_FOLDER

OUTPUT_FOLDER/html/ receives the icons of a web page's form cells (one colour and mark
per algebra system, drawn with make_resources.Canvas); OUTPUT_FOLDER/java/ receives the
Java support sources appended to every applet.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_resources import Canvas, INK, WHITE  # noqa: E402

# Icon file -> (badge colour, mark drawn on it).
ICONS = {
    "mathML.png": ((200, 120, 30, 255), "angle"),
    "maple.png": ((190, 40, 40, 255), "leaf"),
    "mathematica.png": ((170, 20, 60, 255), "star"),
    "derive.png": ((40, 120, 190, 255), "d"),
    "mupad.png": ((60, 150, 90, 255), "m"),
    "nspire.png": ((70, 70, 90, 255), "bars"),
    "maxima.png": ((120, 60, 170, 255), "x"),
    "text.png": ((110, 110, 110, 255), "lines"),
    "image.png": ((30, 140, 160, 255), "picture"),
}


def mark(c, shape):
    if shape == "angle":
        c.line(8, 7, 4, 12, WHITE, 2)
        c.line(4, 12, 8, 17, WHITE, 2)
        c.line(16, 7, 20, 12, WHITE, 2)
        c.line(20, 12, 16, 17, WHITE, 2)
    elif shape == "leaf":
        c.disc(12, 10, 5, WHITE)
        c.line(12, 10, 12, 19, WHITE, 2)
    elif shape == "star":
        for (x0, y0, x1, y1) in ((12, 4, 12, 20), (4, 12, 20, 12), (6, 6, 18, 18), (18, 6, 6, 18)):
            c.line(x0, y0, x1, y1, WHITE, 2)
    elif shape == "d":
        c.line(8, 6, 8, 18, WHITE, 2)
        c.arc(8, 12, 6, -1.57, 1.57, WHITE, 2)
    elif shape == "m":
        c.line(6, 18, 6, 6, WHITE, 2)
        c.line(6, 6, 12, 13, WHITE, 2)
        c.line(12, 13, 18, 6, WHITE, 2)
        c.line(18, 6, 18, 18, WHITE, 2)
    elif shape == "bars":
        for i, h in enumerate((6, 10, 14)):
            c.box(6 + 5 * i, 18 - h, 8 + 5 * i, 18, WHITE)
    elif shape == "x":
        c.line(6, 6, 18, 18, WHITE, 2)
        c.line(18, 6, 6, 18, WHITE, 2)
    elif shape == "lines":
        for y in (7, 11, 15, 19):
            c.line(5, y, 19 if y != 19 else 13, y, WHITE, 1.5)
    elif shape == "picture":
        c.frame(4, 5, 20, 19, WHITE)
        c.line(5, 18, 10, 11, WHITE, 1.5)
        c.line(10, 11, 14, 15, WHITE, 1.5)
        c.line(14, 15, 19, 9, WHITE, 1.5)


def icon(colour, shape):
    c = Canvas(24, 24)
    c.disc(12, 12, 11, colour)
    c.arc(12, 12, 11, 0, 6.3, INK, 1)
    mark(c, shape)
    return c.png()


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    output, java = argv[1], argv[2]
    os.makedirs(os.path.join(output, "html"), exist_ok=True)
    os.makedirs(os.path.join(output, "java"), exist_ok=True)
    for name, (colour, shape) in ICONS.items():
        with open(os.path.join(output, "html", name), "wb") as f:
            f.write(icon(colour, shape))
    for name in ("Utility.j", "RealCanv.j"):
        shutil.copyfile(os.path.join(java, name), os.path.join(output, "java", name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
