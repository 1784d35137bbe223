#!/usr/bin/env python3
"""Draws the program's pictures and packs them with the window layouts into res.zip.

    make_resources.py OUTPUT.zip LAYOUT.xrc...

Every picture is drawn here from simple shapes (lines, discs, rings, boxes) on a
transparent canvas and written as a PNG with the standard library's zlib, so the
build needs nothing but Python. The archive holds the layouts at its top level,
the pictures under images/ and the cursors under cursors/. Entries carry a fixed
date, so the same sources always give the same archive.
"""

import math
import os
import struct
import sys
import zipfile
import zlib

INK = (40, 40, 48, 255)
BLUE = (30, 90, 200, 255)
RED = (200, 40, 40, 255)
GREEN = (30, 150, 60, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 240, 255)
CHOSEN = (200, 220, 250, 255)


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(background) for _ in range(width * height)]

    def put(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if width <= 1.0:
                self.put(x, y, colour)
            else:
                self.disc(x, y, width / 2.0, colour)

    def arc(self, cx, cy, r, start, end, colour, width=1.0):
        steps = max(8, int(abs(end - start) * r))
        points = [(cx + r * math.cos(start + (end - start) * i / steps),
                   cy - r * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            self.line(xa, ya, xb, yb, colour, width)

    def box(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x1, y0, x1, y1, colour)
        self.line(x1, y1, x0, y1, colour)
        self.line(x0, y1, x0, y0, colour)

    def png(self):
        rows = b"".join(b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width]
                                          for v in p)
                        for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tool(draw, background=None):
    canvas = Canvas(24, 24, background or (0, 0, 0, 0))
    draw(canvas)
    return canvas


def select_arrow(c):
    outline = [(6, 3), (6, 19), (10, 15), (13, 21), (15, 20), (12, 14), (18, 14), (6, 3)]
    for y in range(3, 21):
        for x in range(6, 19):
            inside = False
            for (xa, ya), (xb, yb) in zip(outline, outline[1:]):
                if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    inside = not inside
            if inside:
                c.put(x, y, WHITE)
    for (xa, ya), (xb, yb) in zip(outline, outline[1:]):
        c.line(xa, ya, xb, yb, INK)


def point(c):
    c.disc(12, 12, 4, BLUE)


def segment(c):
    c.line(5, 19, 19, 5, INK, 1.6)
    c.disc(5, 19, 2.5, BLUE)
    c.disc(19, 5, 2.5, BLUE)


def infinite_line(c):
    c.line(1, 20, 23, 4, INK, 1.6)
    c.disc(8, 15, 2.5, BLUE)


def circle(c):
    c.arc(12, 12, 8, 0, 2 * math.pi, INK, 1.6)
    c.disc(12, 12, 2, BLUE)


def arc(c):
    c.arc(12, 14, 9, 0.2, 2.9, INK, 1.6)
    c.disc(12, 14, 2, BLUE)


def curve_approximation(c):
    # A faint arc with a chain of straight pieces whose corners lie on it.
    c.arc(12, 16, 9, 0, math.pi, BLUE, 1.0)
    corners = [(12 + 9 * math.cos(math.pi + math.pi * k / 4), 16 + 9 * math.sin(math.pi + math.pi * k / 4))
               for k in range(5)]
    for (xa, ya), (xb, yb) in zip(corners, corners[1:]):
        c.line(xa, ya, xb, yb, INK, 1.4)
    for x, y in corners:
        c.disc(x, y, 1.6, BLUE)


def polygon(c):
    corners = [(4, 18), (11, 4), (20, 9), (18, 20), (4, 18)]
    for (xa, ya), (xb, yb) in zip(corners, corners[1:]):
        c.line(xa, ya, xb, yb, INK, 1.4)
    for x, y in corners[:-1]:
        c.disc(x, y, 2, BLUE)


def vector(c):
    c.line(5, 19, 18, 6, INK, 1.6)
    c.line(18, 6, 12, 7, INK, 1.6)
    c.line(18, 6, 17, 12, INK, 1.6)
    c.disc(5, 19, 2.5, BLUE)


def annotation(c):
    shape_sigma(c, 4, 6, BLUE)
    c.line(15, 9, 21, 9, INK)
    c.line(15, 13, 21, 13, INK)


def expression_tool(c):
    # "f =" with a value box: a formula that computes.
    shape_sigma(c, 3, 7, INK)
    c.line(14, 10, 19, 10, INK)
    c.line(14, 14, 19, 14, INK)
    c.frame(16, 3, 21, 7, BLUE)


def ellipse(c):
    for i in range(64):
        a0, a1 = 2 * math.pi * i / 64, 2 * math.pi * (i + 1) / 64
        c.line(12 + 10 * math.cos(a0), 12 + 6 * math.sin(a0),
               12 + 10 * math.cos(a1), 12 + 6 * math.sin(a1), INK, 1.4)


def hyperbola(c):
    for sign in (-1, 1):
        for i in range(32):
            t0, t1 = -1.3 + 2.6 * i / 32, -1.3 + 2.6 * (i + 1) / 32
            c.line(12 + sign * 4 * math.cosh(t0), 12 + 5 * math.sinh(t0),
                   12 + sign * 4 * math.cosh(t1), 12 + 5 * math.sinh(t1), INK, 1.4)


def parabola(c):
    for i in range(32):
        x0, x1 = -9 + 18 * i / 32, -9 + 18 * (i + 1) / 32
        c.line(12 + x0, 20 - x0 * x0 / 5, 12 + x1, 20 - x1 * x1 / 5, INK, 1.4)
    c.disc(12, 18.75, 2, BLUE)


def function_graph(c):
    # Axes and the graph of sin(x)/x across them.
    c.line(3, 17, 21, 17, INK, 0.8)
    c.line(12, 4, 12, 21, INK, 0.8)
    for i in range(40):
        x0, x1 = -9 + 18 * i / 40, -9 + 18 * (i + 1) / 40
        y0 = 1 if abs(x0) < 1e-9 else math.sin(x0 * 1.2) / (x0 * 1.2)
        y1 = 1 if abs(x1) < 1e-9 else math.sin(x1 * 1.2) / (x1 * 1.2)
        c.line(12 + x0, 17 - 11 * y0, 12 + x1, 17 - 11 * y1, BLUE, 1.4)


def ngon(c):
    corners = [(12 + 9 * math.sin(2 * math.pi * k / 5), 13 - 9 * math.cos(2 * math.pi * k / 5))
               for k in range(6)]
    for (xa, ya), (xb, yb) in zip(corners, corners[1:]):
        c.line(xa, ya, xb, yb, INK, 1.4)
    c.disc(12, 13, 2, BLUE)


def text_tool(c):
    c.line(5, 5, 19, 5, INK, 2.2)
    c.line(12, 5, 12, 19, INK, 2.2)
    c.line(9, 19, 15, 19, INK, 1.4)
    c.line(20, 12, 20, 20, BLUE, 1.2)


def picture_tool(c):
    c.box(3, 5, 20, 18, PAPER)
    c.frame(3, 5, 20, 18, INK)
    c.line(4, 17, 10, 10, BLUE, 1.4)
    c.line(10, 10, 14, 14, BLUE, 1.4)
    c.line(14, 14, 16, 12, BLUE, 1.4)
    c.line(16, 12, 19, 16, BLUE, 1.4)
    c.disc(16, 8, 1.8, RED)


def plot_tool(c):
    c.line(4, 3, 4, 20, INK, 1.2)
    c.line(4, 20, 21, 20, INK, 1.2)
    points = [(x, 12 - 6 * math.sin((x - 5) * math.pi / 8)) for x in range(5, 22)]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        c.line(xa, ya, xb, yb, RED, 1.4)


def table_tool(c):
    c.box(3, 5, 20, 18, PAPER)
    c.box(3, 5, 20, 8, CHOSEN)
    c.frame(3, 5, 20, 18, INK)
    for y in (9, 14):
        c.line(3, y, 20, y, INK)
    c.line(11, 5, 11, 18, INK)


def magnifier(c, plus):
    c.arc(10, 10, 6, 0, 2 * math.pi, INK, 1.6)
    c.line(14.5, 14.5, 20, 20, INK, 2.6)
    c.line(7, 10, 13, 10, BLUE, 1.6)
    if plus:
        c.line(10, 7, 10, 13, BLUE, 1.6)


def zoom_in(c):
    magnifier(c, True)


def zoom_out(c):
    magnifier(c, False)


def zoom_fit(c):
    # The magnifier over the corners of a frame that it fills.
    for x, y, dx, dy in ((2, 2, 1, 1), (21, 2, -1, 1), (2, 21, 1, -1), (21, 21, -1, -1)):
        c.line(x, y, x + 4 * dx, y, BLUE, 1.4)
        c.line(x, y, x, y + 4 * dy, BLUE, 1.4)
    magnifier(c, False)


def zoom_page(c):
    # The magnifier over a sheet of paper with a folded corner.
    c.box(4, 2, 17, 21, PAPER)
    c.frame(4, 2, 17, 21, INK)
    c.line(13, 2, 17, 6, INK)
    magnifier(c, False)


def zoom_selection(c):
    # The magnifier over a dashed marquee.
    for x in range(2, 22, 4):
        c.line(x, 3, x + 2, 3, BLUE, 1.2)
        c.line(x, 20, x + 2, 20, BLUE, 1.2)
    for y in range(3, 21, 4):
        c.line(2, y, 2, y + 2, BLUE, 1.2)
        c.line(21, y, 21, y + 2, BLUE, 1.2)
    magnifier(c, True)


def move_figure(c):
    c.line(12, 3, 12, 21, INK, 1.4)
    c.line(3, 12, 21, 12, INK, 1.4)
    for (tip_x, tip_y), (dx, dy) in (((12, 3), (0, 1)), ((12, 21), (0, -1)),
                                     ((3, 12), (1, 0)), ((21, 12), (-1, 0))):
        # The two barbs of each arrow head, back along the shaft and to its sides.
        c.line(tip_x, tip_y, tip_x + 3 * dx + 3 * dy, tip_y + 3 * dy + 3 * dx, INK, 1.4)
        c.line(tip_x, tip_y, tip_x + 3 * dx - 3 * dy, tip_y + 3 * dy - 3 * dx, INK, 1.4)
    c.disc(12, 12, 2, BLUE)


def close_cross(c):
    c.line(7, 7, 17, 17, INK, 2)
    c.line(17, 7, 7, 17, INK, 2)


def play(c):
    for y in range(6, 19):
        half = (y - 6) if y <= 12 else (18 - y)
        c.line(8, y, 8 + half * 1.4, y, GREEN)


def pause(c):
    c.box(7, 6, 10, 18, INK)
    c.box(14, 6, 17, 18, INK)


def stop(c):
    c.box(7, 7, 17, 17, RED)


def triangle(c, tip_x, base_x, colour):
    # A solid triangle pointing left or right, 13 pixels high, centred on row 12.
    for t in range(0, 7):
        x = tip_x + (t if base_x > tip_x else -t) * abs(base_x - tip_x) / 6.0
        c.line(x, 12 - t, x, 12 + t, colour)


def to_beginning(c):
    c.box(6, 6, 8, 18, INK)
    triangle(c, 10, 17, BLUE)


def to_end(c):
    triangle(c, 14, 7, BLUE)
    c.box(16, 6, 18, 18, INK)


def padlock(c, closed):
    # The shackle stands on the body when locked and swings open when not.
    if closed:
        c.arc(12, 10, 4, 0, math.pi, INK, 2)
        c.line(8, 10, 8, 12, INK, 2)
        c.line(16, 10, 16, 12, INK, 2)
    else:
        c.arc(16, 8, 4, 0, math.pi, INK, 2)
        c.line(12, 8, 12, 12, INK, 2)
        c.line(20, 8, 20, 10, INK, 2)
    c.box(6, 12, 18, 20, (200, 160, 40, 255))
    c.frame(6, 12, 18, 20, INK)
    c.box(11, 15, 13, 17, INK)


def animation_mode(repeat, back):
    # 32 x 16: an arrow from the left end to the right one; back again below it for the
    # there-and-back modes; a loop over it for the modes that repeat.
    c = Canvas(32, 16)
    c.line(3, 6, 27, 6, BLUE, 2)
    c.line(27, 6, 23, 3, BLUE, 2)
    c.line(27, 6, 23, 9, BLUE, 2)
    if back:
        c.line(27, 12, 5, 12, RED, 2)
        c.line(5, 12, 9, 9, RED, 2)
        c.line(5, 12, 9, 15, RED, 2)
    if repeat:
        c.arc(29, 9, 2.5, -math.pi / 2, math.pi / 2, GREEN, 1.5)
        c.arc(3, 9, 2.5, math.pi / 2, 3 * math.pi / 2, GREEN, 1.5)
    return c


def duration_dial():
    # 22 x 26 on white (the panel masks white out): a clock face around (11, 13) with its
    # top at (11, 5), which the panel fills as a pie up to the duration.
    c = Canvas(22, 26, WHITE)
    c.arc(11, 13, 9, 0, 2 * math.pi, INK, 1)
    for k in range(12):
        a = k * math.pi / 6
        c.put(11 + 8 * math.sin(a), 13 - 8 * math.cos(a), INK)
    return c


ANIMATION_MODES = {
    "TB32x16_anim_once": (False, False), "TB32x16_anim_cont": (True, False),
    "TB32x16_anim_once_pp": (False, True), "TB32x16_anim_cont_pp": (True, True),
}


def arrow(c, direction, colour=BLUE):
    # A thick arrow pointing left, right, up or down through the middle of the picture.
    for t in range(0, 7):
        if direction in ("left", "right"):
            x = 6 + t if direction == "left" else 18 - t
            c.line(x, 12 - t, x, 12 + t, colour)
        else:
            y = 6 + t if direction == "up" else 18 - t
            c.line(12 - t, y, 12 + t, y, colour)
    if direction in ("left", "right"):
        c.box(12 if direction == "left" else 6, 10, 18 if direction == "left" else 12, 14, colour)
    else:
        c.box(10, 12 if direction == "up" else 6, 14, 18 if direction == "up" else 12, colour)


def bookmark(c, add):
    c.box(7, 4, 16, 19, PAPER)
    c.frame(7, 4, 16, 19, INK)
    c.line(8, 5, 8, 18, BLUE, 2)
    if add:
        c.line(12, 12, 20, 12, GREEN, 2)
        c.line(16, 8, 16, 16, GREEN, 2)
    else:
        c.line(12, 12, 20, 12, RED, 2)


def to_parent(c):
    c.box(5, 15, 19, 19, PAPER)
    c.frame(5, 15, 19, 19, INK)
    arrow(c, "up")


def help_settings(c):
    c.frame(5, 5, 19, 19, INK)
    for y in (9, 12, 15):
        c.line(7, y, 17, y, INK)
    c.box(10, 8, 12, 10, BLUE)
    c.box(14, 14, 16, 16, BLUE)


def side_panel(c):
    c.box(4, 5, 20, 19, PAPER)
    c.frame(4, 5, 20, 19, INK)
    c.box(5, 6, 9, 18, CHOSEN)
    c.line(10, 6, 10, 18, INK)


def printer(c):
    c.box(8, 4, 16, 9, PAPER)
    c.frame(8, 4, 16, 9, INK)
    c.box(4, 10, 20, 16, INK)
    c.box(8, 14, 16, 20, PAPER)
    c.frame(8, 14, 16, 20, INK)
    c.put(18, 12, GREEN)


# The stock pictures the art provider answers for the toolkit's own windows.
ART = {
    "art_add_bookmark": lambda c: bookmark(c, True),
    "art_del_bookmark": lambda c: bookmark(c, False),
    "art_go_back": lambda c: arrow(c, "left"),
    "art_go_down": lambda c: arrow(c, "down"),
    "art_go_forward": lambda c: arrow(c, "right"),
    "art_go_to_parent": to_parent,
    "art_go_up": lambda c: arrow(c, "up"),
    "art_help_settings": help_settings,
    "art_help_side_panel": side_panel,
    "art_print": printer,
}


def new_file(c):
    c.box(6, 3, 17, 20, PAPER)
    c.frame(6, 3, 17, 20, INK)
    c.line(14, 3, 17, 6, INK)


def open_file(c):
    c.box(3, 8, 20, 19, (230, 190, 90, 255))
    c.frame(3, 8, 20, 19, INK)
    c.line(3, 8, 8, 5, INK)
    c.line(8, 5, 12, 8, INK)


def save_file(c):
    c.box(4, 4, 19, 19, BLUE)
    c.box(7, 4, 16, 10, WHITE)
    c.box(7, 14, 16, 19, (200, 200, 210, 255))


def undo(c):
    c.arc(12, 13, 6, 0.0, math.pi, INK, 1.6)
    c.line(6, 13, 3, 9, INK, 1.6)
    c.line(6, 13, 9, 9, INK, 1.6)


def redo(c):
    # The undo arrow mirrored: the head on the right.
    c.arc(12, 13, 6, 0.0, math.pi, INK, 1.6)
    c.line(18, 13, 15, 9, INK, 1.6)
    c.line(18, 13, 21, 9, INK, 1.6)


def pen_cursor():
    c = Canvas(32, 32)
    c.line(3, 28, 20, 11, INK, 3)
    c.line(20, 11, 26, 5, (210, 160, 60, 255), 3)
    c.put(2, 29, INK)
    return c


def cross_cursor():
    c = Canvas(32, 32)
    c.line(15, 2, 15, 13, INK)
    c.line(15, 17, 15, 29, INK)
    c.line(2, 15, 13, 15, INK)
    c.line(17, 15, 29, 15, INK)
    return c


def mode_cursor(hot_x, hot_y, glyph):
    """A mode's cursor: a cross-hair whose centre is the hot spot, with the mode's own
    small sign below and to the right of it."""
    c = Canvas(32, 32)
    c.line(hot_x - 6, hot_y, hot_x - 2, hot_y, INK)
    c.line(hot_x + 2, hot_y, hot_x + 6, hot_y, INK)
    c.line(hot_x, hot_y - 6, hot_x, hot_y - 2, INK)
    c.line(hot_x, hot_y + 2, hot_x, hot_y + 6, INK)
    glyph(c, hot_x + 7, hot_y + 7)
    return c


def glyph_marquee(c, x, y):
    for i in range(0, 12, 3):
        c.put(x + i, y, INK)
        c.put(x + i, y + 9, INK)
        c.put(x, y + i * 3 // 4, INK)
        c.put(x + 11, y + i * 3 // 4, INK)
    c.line(x + 4, y + 4, x + 8, y + 4, BLUE)
    c.line(x + 6, y + 2, x + 6, y + 6, BLUE)


def glyph_drag(c, x, y):
    c.line(x, y + 5, x + 10, y + 5, INK)
    c.line(x + 5, y, x + 5, y + 10, INK)
    for dx, dy in ((0, 5), (10, 5), (5, 0), (5, 10)):
        c.disc(x + dx, y + dy, 1.2, INK)


def glyph_grid(c, x, y):
    for i in range(0, 12, 4):
        c.line(x, y + i, x + 10, y + i, BLUE)
        c.line(x + i, y, x + i, y + 10, BLUE)


def glyph_pencil(colour):
    def draw(c, x, y):
        c.line(x, y + 10, x + 9, y + 1, colour, 2.5)
        c.put(x - 1, y + 11, INK)
    return draw


def glyph_letters(text_colour, shape):
    def draw(c, x, y):
        shape(c, x, y, text_colour)
    return draw


def shape_sigma(c, x, y, colour):
    c.line(x + 9, y, x, y, colour)
    c.line(x, y, x + 5, y + 5, colour)
    c.line(x + 5, y + 5, x, y + 10, colour)
    c.line(x, y + 10, x + 9, y + 10, colour)


def shape_eye(c, x, y, colour):
    c.arc(x + 6, y + 8, 6, 0.3, math.pi - 0.3, colour)
    c.arc(x + 6, y + 2, 6, math.pi + 0.3, 2 * math.pi - 0.3, colour)
    c.disc(x + 6, y + 5, 1.6, colour)


def shape_picture(c, x, y, colour):
    c.frame(x, y, x + 11, y + 9, colour)
    c.line(x + 1, y + 8, x + 5, y + 4, colour)
    c.line(x + 5, y + 4, x + 10, y + 8, colour)


def shape_plot(c, x, y, colour):
    c.line(x, y, x, y + 10, INK)
    c.line(x, y + 10, x + 11, y + 10, INK)
    c.arc(x + 6, y + 10, 5, 0.2, math.pi - 0.2, colour)


def shape_scale(c, x, y, colour):
    c.frame(x, y, x + 10, y + 10, INK)
    c.line(x + 2, y + 8, x + 8, y + 2, colour)
    c.line(x + 8, y + 2, x + 5, y + 2, colour)
    c.line(x + 8, y + 2, x + 8, y + 5, colour)


def shape_table(c, x, y, colour):
    c.frame(x, y, x + 11, y + 9, INK)
    c.line(x, y + 3, x + 11, y + 3, colour)
    c.line(x, y + 6, x + 11, y + 6, colour)
    c.line(x + 5, y, x + 5, y + 9, colour)


def shape_text(c, x, y, colour):
    c.line(x, y, x + 10, y, colour)
    c.line(x + 5, y, x + 5, y + 10, colour)


def shape_zoom(c, x, y, colour):
    c.arc(x + 4, y + 4, 4, 0, 2 * math.pi, colour)
    c.line(x + 7, y + 7, x + 11, y + 11, INK, 1.6)


# The hot spots of the draw view's mode cursors, which the cursor table also holds.
MODE_CURSORS = {
    "CUR_copy_marquee": (9, 9, glyph_marquee),
    "CUR_drag_geometry": (16, 16, glyph_drag),
    "CUR_drag_grid": (16, 16, glyph_grid),
    "CUR_edit": (4, 13, glyph_pencil(INK)),
    "CUR_edit_symbolic": (4, 13, glyph_pencil(BLUE)),
    "CUR_expression": (9, 9, glyph_letters(BLUE, shape_sigma)),
    "CUR_hide_show": (4, 7, glyph_letters(INK, shape_eye)),
    "CUR_picture": (9, 9, glyph_letters(BLUE, shape_picture)),
    "CUR_plot": (9, 9, glyph_letters(RED, shape_plot)),
    "CUR_scale_select": (9, 9, glyph_letters(BLUE, shape_scale)),
    "CUR_table": (9, 9, glyph_letters(BLUE, shape_table)),
    "CUR_text": (9, 9, glyph_letters(INK, shape_text)),
    "CUR_zoom_select": (9, 9, glyph_letters(BLUE, shape_zoom)),
}


def about_picture():
    c = Canvas(64, 64, (255, 255, 255, 255))
    c.arc(32, 34, 22, 0, 2 * math.pi, BLUE, 2.5)
    corners = [(14, 46), (32, 12), (50, 46), (14, 46)]
    for (xa, ya), (xb, yb) in zip(corners, corners[1:]):
        c.line(xa, ya, xb, yb, INK, 2)
    for x, y in corners[:-1]:
        c.disc(x, y, 3.5, RED)
    return c


# --- The text editor's tool bars (16 by 16) ------------------------------------------------

def small_tool(draw):
    canvas = Canvas(16, 16)
    draw(canvas)
    return canvas


def te_undo(c):
    c.arc(8, 9, 4, 0.0, math.pi, INK, 1.4)
    c.line(4, 9, 2, 6, INK, 1.4)
    c.line(4, 9, 6, 6, INK, 1.4)


def te_redo(c):
    c.arc(8, 9, 4, 0.0, math.pi, INK, 1.4)
    c.line(12, 9, 10, 6, INK, 1.4)
    c.line(12, 9, 14, 6, INK, 1.4)


def te_cut(c):
    c.line(4, 1, 10, 10, INK, 1.2)
    c.line(12, 1, 6, 10, INK, 1.2)
    c.arc(5, 12, 2.5, 0, 2 * math.pi, INK)
    c.arc(11, 12, 2.5, 0, 2 * math.pi, INK)


def te_copy(c):
    c.frame(2, 2, 9, 11, INK)
    c.box(6, 5, 13, 14, WHITE)
    c.frame(6, 5, 13, 14, INK)


def te_paste(c):
    c.box(2, 3, 12, 14, (210, 170, 90, 255))
    c.frame(2, 3, 12, 14, INK)
    c.box(5, 1, 9, 4, INK)
    c.box(7, 7, 14, 15, WHITE)
    c.frame(7, 7, 14, 15, INK)


def te_text_color(c):
    c.line(3, 11, 8, 1, INK, 1.4)
    c.line(8, 1, 13, 11, INK, 1.4)
    c.line(5, 7, 11, 7, INK, 1.2)
    c.box(1, 13, 14, 15, RED)


def te_bold(c):
    c.line(4, 2, 4, 13, INK, 2.4)
    c.line(4, 2, 9, 2, INK, 2.4)
    c.arc(9, 5, 3, -math.pi / 2, math.pi / 2, INK, 2.4)
    c.line(4, 8, 10, 8, INK, 2.4)
    c.arc(10, 10.5, 2.5, -math.pi / 2, math.pi / 2, INK, 2.4)
    c.line(4, 13, 10, 13, INK, 2.4)


def te_italic(c):
    c.line(10, 2, 6, 13, INK, 1.4)
    c.line(7, 2, 13, 2, INK)
    c.line(3, 13, 9, 13, INK)


def te_underline(c):
    c.line(4, 1, 4, 9, INK, 1.4)
    c.line(12, 1, 12, 9, INK, 1.4)
    c.arc(8, 9, 4, math.pi, 2 * math.pi, INK, 1.4)
    c.line(2, 15, 14, 15, INK)


def text_lines(c, spans):
    for row, (x0, x1) in enumerate(spans):
        c.line(x0, 2 + row * 4, x1, 2 + row * 4, INK, 1.2)


def te_align_left(c):
    text_lines(c, [(1, 14), (1, 9), (1, 12), (1, 7)])


def te_align_center(c):
    text_lines(c, [(1, 14), (4, 11), (2, 13), (5, 10)])


def te_align_right(c):
    text_lines(c, [(1, 14), (6, 14), (3, 14), (8, 14)])


def te_align_full(c):
    text_lines(c, [(1, 14), (1, 14), (1, 14), (1, 9)])


def te_bullets(c):
    for row in range(3):
        c.disc(2.5, 3 + row * 5, 1.5, INK)
        c.line(6, 3 + row * 5, 14, 3 + row * 5, INK, 1.2)


TEXT_EDITOR_TOOLS = {
    "te_undo": te_undo, "te_redo": te_redo, "te_cut": te_cut, "te_copy": te_copy,
    "te_paste": te_paste, "te_text_color": te_text_color, "te_bold": te_bold,
    "te_italic": te_italic, "te_underline": te_underline, "te_align_left": te_align_left,
    "te_align_center": te_align_center, "te_align_right": te_align_right,
    "te_align_full": te_align_full, "te_bullets": te_bullets,
}


# --- The plot and table edit windows' tool bars (16 by 16) -----------------------------------

def pe_trace(c):
    c.arc(8, 8, 6, 0, 2 * math.pi, BLUE, 1.2)
    c.line(8, 1, 8, 15, INK)
    c.line(1, 8, 15, 8, INK)


def pe_pan(c):
    c.line(8, 1, 8, 15, INK, 1.4)
    c.line(1, 8, 15, 8, INK, 1.4)
    for (xa, ya, xb, yb) in [(8, 1, 5, 4), (8, 1, 11, 4), (8, 15, 5, 12), (8, 15, 11, 12),
                             (1, 8, 4, 5), (1, 8, 4, 11), (15, 8, 12, 5), (15, 8, 12, 11)]:
        c.line(xa, ya, xb, yb, INK, 1.2)


def pe_zoom_box(c):
    for x in range(1, 15, 3):
        c.line(x, 1, x + 1, 1, INK)
        c.line(x, 14, x + 1, 14, INK)
    for y in range(1, 15, 3):
        c.line(1, y, 1, y + 1, INK)
        c.line(14, y, 14, y + 1, INK)
    shape_zoom(c, 3, 3, BLUE)


def pe_zoom(plus):
    def draw(c):
        c.arc(6, 6, 5, 0, 2 * math.pi, INK, 1.2)
        c.line(3, 6, 9, 6, INK, 1.2)
        if plus:
            c.line(6, 3, 6, 9, INK, 1.2)
        c.line(10, 10, 15, 15, INK, 2)
    return draw


def pe_edit_plot(c):
    c.line(1, 15, 1, 1, INK)
    c.line(1, 15, 15, 15, INK)
    c.arc(8, 14, 6, math.pi, 2 * math.pi, RED, 1.2)
    c.line(12, 2, 7, 9, BLUE, 1.6)


def pe_properties(c):
    c.frame(1, 1, 14, 14, INK)
    for y in (4, 8, 12):
        c.line(3, y, 6, y, BLUE, 1.2)
        c.line(8, y, 12, y, INK)


def te_edit_rows(c):
    shape_table(c, 1, 2, BLUE)
    c.line(14, 6, 14, 14, RED, 1.4)
    c.line(10, 10, 15, 10, RED, 1.4)


def te_copy_html(c):
    te_copy(c)
    c.line(7, 9, 9, 7, BLUE)
    c.line(7, 9, 9, 11, BLUE)
    c.line(12, 7, 14, 9, BLUE)
    c.line(12, 11, 14, 9, BLUE)


def te_print(c):
    c.box(4, 1, 12, 6, WHITE)
    c.frame(4, 1, 12, 6, INK)
    c.box(1, 6, 15, 12, (190, 190, 190, 255))
    c.frame(1, 6, 15, 12, INK)
    c.box(4, 10, 12, 15, WHITE)
    c.frame(4, 10, 12, 15, INK)


def te_print_preview(c):
    c.box(2, 1, 11, 14, WHITE)
    c.frame(2, 1, 11, 14, INK)
    c.arc(9, 9, 3.5, 0, 2 * math.pi, BLUE, 1.2)
    c.line(11.5, 11.5, 15, 15, INK, 1.6)


OUTPUT_WINDOW_TOOLS = {
    "pe_trace": pe_trace, "pe_pan": pe_pan, "pe_zoom_box": pe_zoom_box,
    "pe_zoom_in": pe_zoom(True), "pe_zoom_out": pe_zoom(False), "pe_edit_plot": pe_edit_plot,
    "pe_properties": pe_properties, "te_edit_rows": te_edit_rows, "te_copy_html": te_copy_html,
    "te_print": te_print, "te_print_preview": te_print_preview,
}


def pin_button(pinned):
    # A push-pin: leaning over and free while the item floats on the screen, standing
    # with its point in the paper once the item is pinned to the figure.
    c = Canvas(14, 14)
    if pinned:
        c.line(7, 8, 7, 13, INK, 1.2)
        c.box(3, 6, 11, 7, INK)
        c.disc(7, 3.5, 3, RED)
    else:
        c.line(6, 8, 1, 13, INK, 1.2)
        c.line(4, 4, 10, 10, INK, 1.6)
        c.disc(9, 5, 3, BLUE)
    return c


# --- The settings dialog's page selector (48 by 48) ------------------------------------------

def dashed_frame(c, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        if (x - x0) % 6 < 3:
            c.put(x, y0, colour)
            c.put(x, y1, colour)
    for y in range(y0, y1 + 1):
        if (y - y0) % 6 < 3:
            c.put(x0, y, colour)
            c.put(x1, y, colour)


def page_selection(c):
    # A triangle inside a dashed selection frame with its handles.
    c.line(12, 36, 24, 12, INK, 2)
    c.line(24, 12, 36, 36, INK, 2)
    c.line(36, 36, 12, 36, INK, 2)
    dashed_frame(c, 6, 6, 42, 42, BLUE)
    for x, y in ((6, 6), (42, 6), (6, 42), (42, 42), (24, 6), (24, 42), (6, 24), (42, 24)):
        c.box(x - 2, y - 2, x + 2, y + 2, BLUE)


def page_geometry(c):
    # A circle through a triangle's corners, the corners marked.
    c.arc(24, 26, 17, 0, 2 * math.pi, BLUE, 2)
    corners = [(9, 34), (24, 9), (39, 34), (9, 34)]
    for (xa, ya), (xb, yb) in zip(corners, corners[1:]):
        c.line(xa, ya, xb, yb, INK, 2)
    for x, y in corners[:-1]:
        c.disc(x, y, 3, RED)


def page_text_pictures(c):
    # A framed picture (a hill under a sun) behind a capital A.
    c.box(14, 4, 44, 30, PAPER)
    c.frame(14, 4, 44, 30, INK)
    c.disc(36, 11, 4, RED)
    c.line(15, 28, 26, 16, GREEN, 2)
    c.line(26, 16, 34, 24, GREEN, 2)
    c.line(34, 24, 43, 18, GREEN, 2)
    c.line(4, 44, 14, 18, INK, 3)
    c.line(14, 18, 24, 44, INK, 3)
    c.line(8, 35, 20, 35, INK, 2.5)


def page_math(c):
    # A square root over x, with an equals sign and a measured arc.
    c.line(4, 26, 9, 23, INK, 2)
    c.line(9, 23, 14, 38, INK, 2)
    c.line(14, 38, 20, 8, INK, 2)
    c.line(20, 8, 44, 8, INK, 2)
    c.line(26, 15, 38, 31, BLUE, 2.5)
    c.line(38, 15, 26, 31, BLUE, 2.5)
    c.line(24, 38, 44, 38, RED, 2)
    c.line(24, 44, 44, 44, RED, 2)


def page_grid_axis_page(c):
    # A page corner over a grid with its two axes.
    c.box(4, 4, 44, 44, PAPER)
    for k in range(4, 45, 8):
        c.line(k, 4, k, 44, (170, 180, 200, 255))
        c.line(4, k, 44, k, (170, 180, 200, 255))
    c.line(20, 4, 20, 44, INK, 2)
    c.line(4, 28, 44, 28, INK, 2)
    c.line(44, 28, 40, 25, INK, 1.5)
    c.line(44, 28, 40, 31, INK, 1.5)
    c.line(20, 4, 17, 8, INK, 1.5)
    c.line(20, 4, 23, 8, INK, 1.5)
    c.frame(4, 4, 44, 44, BLUE)


SETTINGS_PAGES = {
    "DB48_selection": page_selection, "DB48_geometry": page_geometry,
    "DB48_properties": page_text_pictures, "DB48_constraint": page_math,
    "DB48_grid": page_grid_axis_page,
}


# --- The figure browser's pictures ---------------------------------------------------------

FOLDER = (230, 190, 90, 255)
FOLDER_DARK = (180, 135, 40, 255)


def folder_picture():
    """The category icon of the figure browser: a large closed folder."""
    c = Canvas(64, 52)
    c.box(4, 6, 26, 12, FOLDER_DARK)
    c.box(4, 12, 59, 47, FOLDER)
    c.frame(4, 12, 59, 47, FOLDER_DARK)
    c.line(4, 6, 26, 6, FOLDER_DARK)
    c.line(26, 6, 30, 12, FOLDER_DARK)
    return c


def folder_up(c):
    c.box(3, 8, 20, 20, FOLDER)
    c.frame(3, 8, 20, 20, FOLDER_DARK)
    c.line(3, 6, 10, 6, FOLDER_DARK)
    c.line(11.5, 18, 11.5, 11, INK, 2)
    c.line(11.5, 10, 8, 14, INK, 1.5)
    c.line(11.5, 10, 15, 14, INK, 1.5)


def home(c):
    c.line(3, 12, 12, 3, INK, 2)
    c.line(12, 3, 21, 12, INK, 2)
    c.box(6, 12, 18, 20, BLUE)
    c.box(10, 15, 13, 20, WHITE)


def refresh(c):
    c.arc(12, 12, 7, 0.6, 5.6, GREEN, 2)
    c.line(19, 9, 19, 4, GREEN, 1.5)
    c.line(19, 9, 14.5, 9, GREEN, 1.5)


def scissors(c):
    c.line(6, 3, 16, 16, INK, 1.5)
    c.line(18, 3, 8, 16, INK, 1.5)
    c.disc(7, 19, 3, RED)
    c.disc(17, 19, 3, RED)


BROWSER_PICTURES = {"folder_up": folder_up, "home": home, "refresh": refresh, "cut": scissors}


def pictures():
    tools = {
        "edit_select": select_arrow, "draw_point": point, "draw_segment": segment,
        "draw_line": infinite_line, "draw_circle": circle, "draw_arc": arc,
        "draw_curve_approximation": curve_approximation,
        "draw_polygon": polygon, "draw_vector": vector, "draw_annotation": annotation,
        "draw_ellipse": ellipse, "draw_hyperbola": hyperbola, "draw_parabola": parabola,
        "draw_ngon": ngon, "draw_text": text_tool, "draw_picture": picture_tool,
        "draw_plot": plot_tool, "draw_table": table_tool,
        "draw_function": function_graph,
        "draw_expression": expression_tool,
    }
    out = {}
    for name, draw in tools.items():
        out["images/%s.png" % name] = tool(draw)
        out["images/%s_on.png" % name] = tool(draw, CHOSEN)
    for name, draw in {"button_close": close_cross, "pvd_play": play, "pvd_pause": pause,
                       "pvd_stop": stop, "pvd_beginning": to_beginning, "pvd_end": to_end,
                       "pvd_locked": lambda c: padlock(c, True)}.items():
        out["images/%s.png" % name] = tool(draw)
        out["images/%s_on.png" % name] = tool(draw, CHOSEN)
    out["images/pvd_unlocked.png"] = tool(lambda c: padlock(c, False))
    for name, (repeat, back) in ANIMATION_MODES.items():
        out["images/%s.png" % name] = animation_mode(repeat, back)
    out["images/pvd_duration.png"] = duration_dial()
    for name, draw in {"file_new": new_file, "file_open": open_file, "file_save": save_file,
                       "edit_undo": undo, "edit_redo": redo}.items():
        out["images/%s.png" % name] = tool(draw)
    for name, draw in {"view_zoom_in": zoom_in, "view_zoom_out": zoom_out,
                       "view_move": move_figure}.items():
        out["images/%s.png" % name] = tool(draw)
    for name, draw in {"view_zoom_fit": zoom_fit, "view_zoom_page": zoom_page,
                       "view_zoom_selection": zoom_selection}.items():
        out["images/%s.png" % name] = tool(draw)
    for name, draw in TEXT_EDITOR_TOOLS.items():
        out["images/%s.png" % name] = small_tool(draw)
    for name, draw in OUTPUT_WINDOW_TOOLS.items():
        out["images/%s.png" % name] = small_tool(draw)
    out["images/detach.png"] = pin_button(False)
    out["images/detach_floating.png"] = pin_button(True)
    for name, draw in SETTINGS_PAGES.items():
        canvas = Canvas(48, 48)
        draw(canvas)
        out["images/%s.png" % name] = canvas
    for name, draw in ART.items():
        out["images/%s.png" % name] = tool(draw)
    out["images/folder.png"] = folder_picture()
    for name, draw in BROWSER_PICTURES.items():
        out["images/%s.png" % name] = tool(draw)
    out["images/about.png"] = about_picture()
    out["images/app_icon.png"] = about_picture()
    out["cursors/pen.png"] = pen_cursor()
    out["cursors/cross.png"] = cross_cursor()
    for name, (hot_x, hot_y, glyph) in MODE_CURSORS.items():
        out["cursors/%s.png" % name] = mode_cursor(hot_x, hot_y, glyph)
    return out


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    output, layouts = argv[1], argv[2:]
    fixed_date = (2020, 1, 1, 0, 0, 0)
    temporary = output + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        for layout in sorted(layouts):
            with open(layout, "rb") as f:
                archive.writestr(zipfile.ZipInfo(os.path.basename(layout), fixed_date), f.read(),
                                 zipfile.ZIP_DEFLATED)
        for name, canvas in sorted(pictures().items()):
            archive.writestr(zipfile.ZipInfo(name, fixed_date), canvas.png(), zipfile.ZIP_DEFLATED)
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
