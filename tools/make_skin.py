#!/usr/bin/env python3
"""Draws the skins of Cadenza2 (skin.xml and its two PNG images) and the program's icon.

    python3 tools/make_skin.py skins/default               the 480 x 272 skin (the default)
    python3 tools/make_skin.py --size 800x480 skins/800x480
    python3 tools/make_skin.py --icons desktop/icons       cadenza2-48.png, -128, -256

Each size has a layout of its own below (not a scaled copy): text sizes that stay legible
on that screen and touch targets to match it. The pictures are our own, drawn here from
shapes; only the standard library is used (zlib and struct write the PNG files). The layout
table of a size is the single source of every position: the XML and the pictures are
written from it, so they always agree.
"""
import math
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)
FONT = "WenQuanYi Zen Hei Sharp"


# ---------------------------------------------------------------- canvas and PNG

class Canvas:
    def __init__(self, w, h, color=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[list(color) for _ in range(w)] for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def put(self, x, y, c, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            p = self.px[y][x]
            if a >= 1.0:
                p[0], p[1], p[2] = c[0], c[1], c[2]
            else:
                for i in range(3):
                    p[i] = p[i] + (c[i] - p[i]) * a

    def fill(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = list(c)

    def shape(self, x0, y0, x1, y1, inside, c, hard=False, ss=4, alpha=1.0):
        """Paints the pixels of the box whose area lies inside the shape; coverage is
        sampled ss x ss times. hard: full colour where coverage >= 1/2 (for pictures
        that sit on the transparent key, where a blended edge would show pink)."""
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                n = 0
                for j in range(ss):
                    for i in range(ss):
                        if inside(x + (i + 0.5) / ss, y + (j + 0.5) / ss):
                            n += 1
                cov = n / (ss * ss)
                if hard:
                    if cov >= 0.5:
                        self.put(x, y, c, alpha)
                elif cov > 0:
                    self.put(x, y, c, cov * alpha)

    def blit(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(dx + x, dy + y, other.px[y][x])

    def png(self, path, alpha=None):
        """alpha: a function (x, y) -> 0..255 that makes an RGBA file (the icons)."""
        raw = bytearray()
        for y, row in enumerate(self.px):
            raw.append(0)
            for x, p in enumerate(row):
                raw.extend(max(0, min(255, int(round(v)))) for v in p)
                if alpha:
                    raw.append(alpha(x, y))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n"
        data += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if alpha else 2, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        data += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- shape predicates

def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, gap_from=None, gap_to=None):
    """An annulus; with a gap (angles in degrees, counter-clockwise from +x, y up)."""
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        if gap_from is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return not (gap_from <= a <= gap_to)
    return inside


def polygon(pts):
    def inside(x, y):
        n, c = len(pts), False
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                c = not c
        return c
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vgradient(cv, x0, y0, x1, y1, top, bottom, inside=None, hard=False):
    for y in range(y0, y1):
        c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
        if inside is None:
            cv.fill(x0, y, x1, y + 1, c)
        else:
            cv.shape(x0, y, x1, y + 1, inside, c, hard=hard)


# ---------------------------------------------------------------- pixel font (captions)

GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "C": "01111 10000 10000 10000 10000 10000 01111",
    "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "N": "10001 11001 10101 10011 10001 10001 10001",
    "Z": "11111 00001 00010 00100 01000 10000 11111",
    "2": "01110 10001 00001 00110 01000 10000 11111",
}


def caption(cv, x, y, text, color, scale=1, shadow=None):
    for ch in text:
        rows = GLYPHS[ch].split()
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    if shadow:
                        cv.fill(x + i * scale + 1, y + j * scale + 1,
                                x + (i + 1) * scale + 1, y + (j + 1) * scale + 1, shadow)
                    cv.fill(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, color)
        x += 6 * scale


# ---------------------------------------------------------------- layout

PANEL = (28, 36, 50)
PANEL_EDGE = (62, 80, 104)
LCD = (10, 26, 30)
DIM_SEGMENT = (22, 50, 58)
ACCENT = (96, 224, 255)
TEXT = (200, 212, 224)

# One layout per screen. Rects are left, top, right, bottom; "k" scales the small pictures
# (icons, thumbs, digits) of the designs that need bigger ones.
DESIGNS = {
    # small handhelds (3.5 inch): the 12-pixel bitmap strike, two rows of controls below
    "320x240": {
        "W": 320, "H": 240, "k": 1.0, "font": 9, "indent": 8, "title": 20, "caption": (6, 7, 1),
        "L": {
            "Minimize": (270, 1, 292, 19), "Exit": (296, 1, 318, 19), "Battery": (242, 4, 266, 16),
            "Ticker": (60, 3, 236, 17),
            "DigitalLed": (9, 26, 74, 46), "Stereo": (80, 24, 156, 37), "Status": (80, 37, 156, 50),
            "Info": (8, 51, 156, 127), "FreqSpec": (8, 129, 152, 145),
            "Directory": (165, 25, 313, 72), "File": (165, 78, 313, 146),
            "Progress": (4, 150, 316, 168),
            "Prev": (6, 174, 40, 208), "Play": (44, 171, 84, 211), "Pause": (44, 171, 84, 211),
            "Stop": (88, 174, 122, 208), "Next": (126, 174, 160, 208),
            "PlayMode": (166, 176, 316, 206),
            "Mute": (8, 213, 32, 237), "Volume": (36, 213, 314, 237),
        },
        "left": (3, 22, 159, 148), "right": (161, 22, 317, 148), "divider": 75,
        "deck": (3, 170, 317, 239), "bands": (16, 9, 7), "glyph": (13, 20),
        "bars": (304, 270), "track": 6, "thumb": 14, "scroll": (6, 14), "sheet": (512, 220),
    },
    # today's default: 480 x 272 (4.3 inch)
    "480x272": {
        "W": 480, "H": 272, "k": 1.0, "font": 9, "indent": 10, "title": 24, "caption": (10, 5, 2),
        "L": {
            "Minimize": (428, 2, 450, 22), "Exit": (454, 2, 476, 22), "Battery": (396, 7, 420, 19),
            "Ticker": (118, 4, 388, 22),
            "DigitalLed": (14, 34, 110, 58), "Stereo": (118, 32, 234, 46), "Status": (118, 46, 234, 60),
            "Info": (14, 60, 234, 141), "FreqSpec": (14, 143, 230, 183),
            "Directory": (248, 30, 472, 92), "File": (248, 98, 472, 182),
            "Progress": (8, 190, 472, 208),
            "Prev": (14, 218, 54, 258), "Play": (60, 214, 108, 262), "Pause": (60, 214, 108, 262),
            "Stop": (114, 218, 154, 258), "Next": (160, 218, 200, 258),
            "Mute": (210, 226, 234, 250), "Volume": (236, 226, 346, 250),
            "PlayMode": (350, 224, 470, 252),
        },
        "left": (6, 26, 238, 186), "right": (242, 26, 476, 186), "divider": 95,
        "deck": (6, 212, 474, 266), "bands": (24, 9, 7), "glyph": (14, 24),
        "bars": (450, 96), "track": 6, "thumb": 14, "scroll": (6, 18), "sheet": (512, 200),
    },
    # 5 to 7 inch panels: the 16-pixel strike, every touch target at least 40 pixels
    "800x480": {
        "W": 800, "H": 480, "k": 2.0, "font": 12, "indent": 16, "title": 46, "caption": (16, 13, 3),
        "L": {
            "Minimize": (692, 3, 742, 43), "Exit": (746, 3, 796, 43), "Battery": (630, 13, 678, 33),
            "Ticker": (180, 13, 612, 33),
            "DigitalLed": (22, 62, 142, 102), "Stereo": (160, 60, 388, 80), "Status": (160, 82, 388, 102),
            "Info": (22, 110, 388, 232), "FreqSpec": (22, 240, 374, 318),
            "Directory": (416, 58, 780, 174), "File": (416, 184, 780, 320),
            "Progress": (14, 334, 786, 374),
            "Prev": (24, 394, 88, 458), "Play": (100, 386, 180, 466), "Pause": (100, 386, 180, 466),
            "Stop": (192, 394, 256, 458), "Next": (268, 394, 332, 458),
            "Mute": (350, 402, 398, 450), "Volume": (404, 402, 556, 450),
            "PlayMode": (568, 398, 788, 454),
        },
        "left": (8, 50, 396, 328), "right": (404, 50, 792, 328), "divider": 179,
        "deck": (8, 380, 792, 474), "bands": (32, 11, 9), "glyph": (24, 40),
        "bars": (760, 140), "track": 10, "thumb": 28, "scroll": (10, 30), "sheet": (1024, 400),
    },
}
DEFAULT_DESIGN = "480x272"


def use(name):
    """Makes the design of that name the one the drawing functions below read."""
    global D, W, H, K, L, LEFT_PANEL, RIGHT_PANEL, BANDS, BAND_PITCH, BAND_COLUMN, GLYPH_W, GLYPH_H
    global PROGRESS_BAR, VOLUME_BAR, TRACK_H
    D = DESIGNS[name]
    W, H, K, L = D["W"], D["H"], D["k"], D["L"]
    LEFT_PANEL, RIGHT_PANEL = D["left"], D["right"]
    BANDS, BAND_PITCH, BAND_COLUMN = D["bands"]
    GLYPH_W, GLYPH_H = D["glyph"]
    PROGRESS_BAR, VOLUME_BAR = D["bars"]
    TRACK_H = D["track"]


use(DEFAULT_DESIGN)


def size(name):
    x0, y0, x1, y1 = L[name]
    return x1 - x0, y1 - y0


# ---------------------------------------------------------------- background

def draw_background():
    cv = Canvas(W, H)
    vgradient(cv, 0, 0, W, H, (24, 30, 44), (8, 10, 16))
    # title bar
    t = D["title"]
    vgradient(cv, 0, 0, W, t, (44, 56, 78), (26, 32, 46))
    cv.fill(0, t, W, t + 1, (70, 92, 120))
    cx, cy, cs = D["caption"]
    caption(cv, cx, cy, "CADENZA2", ACCENT, scale=cs, shadow=(10, 20, 30))
    # panels
    r = 6 * K
    for (x0, y0, x1, y1) in (LEFT_PANEL, RIGHT_PANEL):
        cv.shape(x0, y0, x1, y1, rrect(x0, y0, x1, y1, r), PANEL_EDGE)
        cv.shape(x0 + 1, y0 + 1, x1 - 1, y1 - 1, rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1), PANEL)
    # the time display sits in a dark LCD window
    x0, y0, x1, y1 = L["DigitalLed"]
    m = 4 if K < 2 else 6
    cv.shape(x0 - m, y0 - 3, x1 + 2, y1 + 3, rrect(x0 - m, y0 - 3, x1 + 2, y1 + 3, 4 * K), LCD)
    # unlit segments of "88:88", so that the display looks like one before the first time
    lx, ly = L["DigitalLed"][0], L["DigitalLed"][1]
    for i, ch in enumerate("88:88"):
        ox = lx + i * GLYPH_W
        if ch == ":":
            continue
        for shape in segment_shapes(ox, ly).values():
            cv.shape(ox, ly, ox + GLYPH_W, ly + GLYPH_H, shape, DIM_SEGMENT)
    # spectrum well and a faint scale
    x0, y0, x1, y1 = L["FreqSpec"]
    cv.shape(x0 - 2, y0 - 2, x1 + 2, y1 + 2, rrect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 3), (14, 18, 26))
    for k in range(1, 4):
        y = y1 - (y1 - y0) * k // 4
        for x in range(x0, x1, 3):
            cv.put(x, y, (36, 46, 60))
    # divider between tree and file list
    y = D["divider"]
    cv.fill(RIGHT_PANEL[0] + 8, y, RIGHT_PANEL[2] - 8, y + 1, PANEL_EDGE)
    # control deck
    x0, y0, x1, y1 = D["deck"]
    cv.shape(x0, y0, x1, y1, rrect(x0, y0, x1, y1, 8 * K), (30, 38, 52), alpha=0.6)
    return cv


# ---------------------------------------------------------------- sheet of pictures

class Sheet:
    """Packs pictures into one image, row by row; returns image references."""

    def __init__(self, w, h):
        self.cv = Canvas(w, h, MAGENTA)
        self.x = self.y = self.row_h = 0

    def place(self, pic):
        if self.x + pic.w > self.cv.w:
            self.x, self.y, self.row_h = 0, self.y + self.row_h + 1, 0
        x, y = self.x, self.y
        self.cv.blit(pic, x, y)
        self.x += pic.w + 1
        self.row_h = max(self.row_h, pic.h)
        return f"1,{x},{y},{x + pic.w},{y + pic.h}"


def icon_play(cx, cy, s):
    return polygon([(cx - s * 0.55, cy - s), (cx - s * 0.55, cy + s), (cx + s * 0.95, cy)])


def icon_pause(cx, cy, s):
    return union(box(cx - s * 0.75, cy - s, cx - s * 0.2, cy + s), box(cx + s * 0.2, cy - s, cx + s * 0.75, cy + s))


def icon_stop(cx, cy, s):
    return rrect(cx - s * 0.8, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8, 1.5)


def icon_next(cx, cy, s):
    return union(polygon([(cx - s, cy - s * 0.8), (cx - s, cy + s * 0.8), (cx + s * 0.4, cy)]),
                 box(cx + s * 0.45, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8))


def icon_prev(cx, cy, s):
    return union(polygon([(cx + s, cy - s * 0.8), (cx + s, cy + s * 0.8), (cx - s * 0.4, cy)]),
                 box(cx - s * 0.8, cy - s * 0.8, cx - s * 0.45, cy + s * 0.8))


def round_button(w, h, look, icon, face_top, face_bottom, icon_color, round_face):
    """A rounded button on the transparent key: normal, down (pressed in) or disabled."""
    cv = Canvas(w, h, MAGENTA)
    corner = 8 * K
    r = min(w, h) / 2 - 0.5 if w == h and round_face else corner
    shape = rrect(0, 0, w, h, r) if r == corner else circle(w / 2, h / 2, w / 2)
    if look == "disabled":
        face_top, face_bottom, icon_color = (50, 54, 60), (40, 42, 48), (90, 94, 100)
    if look == "down":
        face_top, face_bottom = face_bottom, mix(face_bottom, (0, 0, 0), 0.2)
    vgradient(cv, 0, 0, w, h, (120, 140, 170) if look != "disabled" else (70, 74, 80),
              (30, 36, 48), inside=shape, hard=True)
    inner = rrect(1.5, 1.5, w - 1.5, h - 1.5, r - 1.5) if r == corner else circle(w / 2, h / 2, w / 2 - 1.5)
    vgradient(cv, 0, 0, w, h, face_top, face_bottom, inside=inner)
    off = K if look == "down" else 0
    cv.shape(0, 0, w, h, icon(w / 2 + off, h / 2 + off), icon_color)
    return cv


def window_button(kind, look):
    w, h = size("Exit")
    base = (150, 40, 48) if kind == "x" else (60, 74, 96)
    top = mix(base, (255, 255, 255), 0.25)
    if look == "down":
        top, base = base, mix(base, (0, 0, 0), 0.3)
    cv = Canvas(w, h, MAGENTA)
    shape = rrect(0, 0, w, h, 5 * K)
    vgradient(cv, 0, 0, w, h, top, base, inside=shape, hard=True)
    cx, cy = w / 2, h / 2
    a = 5 * K
    if kind == "x":
        t = 1.3 * K
        icon = union(polygon([(cx - a - t, cy - a + t), (cx - a + t, cy - a - t), (cx + a + t, cy + a - t), (cx + a - t, cy + a + t)]),
                     polygon([(cx + a + t, cy - a + t), (cx + a - t, cy - a - t), (cx - a - t, cy + a - t), (cx - a + t, cy + a + t)]))
    else:
        icon = box(cx - a, cy + 2 * K, cx + a, cy + 4.5 * K)
    cv.shape(0, 0, w, h, icon, (240, 244, 250))
    return cv


def speaker(cx, cy, color, cv, waves=True, k=1):
    cv.shape(0, 0, cv.w, cv.h, union(box(cx - 8 * k, cy - 3 * k, cx - 4 * k, cy + 3 * k),
                                     polygon([(cx - 5 * k, cy - 3 * k), (cx + 1 * k, cy - 8 * k), (cx + 1 * k, cy + 8 * k),
                                              (cx - 5 * k, cy + 3 * k)])), color)
    if waves:
        cv.shape(0, 0, cv.w, cv.h, ring(cx + 1 * k, cy, 4.5 * k, 6 * k, 60, 300), color)
        cv.shape(0, 0, cv.w, cv.h, ring(cx + 1 * k, cy, 8 * k, 9.5 * k, 55, 305), color)


def mute_button(look):
    w, h = size("Mute")
    cv = Canvas(w, h, MAGENTA)
    color = ACCENT if look == "normal" else (255, 255, 255)
    if look == "disabled":
        color = (90, 94, 100)
    speaker(w / 2 - 1, h / 2, color, cv, k=K)
    # the speaker shape sits on the key colour: make its blended edges solid
    for y in range(h):
        for x in range(w):
            p = cv.get(x, y)
            if tuple(p) != MAGENTA and abs(p[0] - 255) + p[1] + abs(p[2] - 255) > 0:
                d = abs(p[1] - MAGENTA[1])
                if d < 60:
                    cv.put(x, y, MAGENTA)
                else:
                    cv.put(x, y, color)
    return cv


def track(w, h, colors, glow=None):
    """The groove of a slider: a rounded bar of height TRACK_H, centred in h rows."""
    cv = Canvas(w, h, MAGENTA)
    y0 = (h - TRACK_H) // 2
    vgradient(cv, 0, y0, w, y0 + TRACK_H, colors[0], colors[1], inside=rrect(0, y0, w, y0 + TRACK_H, TRACK_H / 2), hard=True)
    if glow:
        cv.fill(2, y0 + 1, w - 2, y0 + 2, glow)
    return cv


def thumb(d, held):
    cv = Canvas(d, d, MAGENTA)
    rim = (255, 255, 255) if held else (180, 200, 220)
    cv.shape(0, 0, d, d, circle(d / 2, d / 2, d / 2), rim, hard=True)
    vgradient(cv, 0, 0, d, d, (250, 252, 255) if not held else ACCENT, (140, 160, 185) if not held else (40, 150, 200),
              inside=circle(d / 2, d / 2, d / 2 - 1.2 * K))
    cv.shape(0, 0, d, d, circle(d / 2, d / 2, d / 6), (60, 80, 100) if not held else (255, 255, 255))
    return cv


# seven-segment digits: a b c d e f g over a 14 x 24 cell
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
    "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg", ":": "", "-": "g",
}


def segment_shapes(ox, oy=0):
    sx, sy = GLYPH_W / 14, GLYPH_H / 24
    t, x0, x1 = 2.2 * min(sx, sy), ox + 2.5 * sx, ox + 11.5 * sx
    ym, yt, yb = oy + 12 * sy, oy + 2 * sy, oy + 22 * sy

    def hseg(y):
        return polygon([(x0 + 1, y), (x0 + t, y - t), (x1 - t, y - t), (x1 - 1, y), (x1 - t, y + t), (x0 + t, y + t)])

    def vseg(x, ya, yb_):
        return polygon([(x, ya + 1), (x + t, ya + t), (x + t, yb_ - t), (x, yb_ - 1), (x - t, yb_ - t), (x - t, ya + t)])

    slant = 0
    return {
        "a": hseg(yt + 0.5), "g": hseg(ym), "d": hseg(yb - 0.5),
        "f": vseg(x0 - 0.3 + slant, yt, ym), "e": vseg(x0 - 0.3, ym, yb),
        "b": vseg(x1 + 0.3, yt, ym), "c": vseg(x1 + 0.3, ym, yb),
    }


def digit_strip():
    cv = Canvas(GLYPH_W * 12, GLYPH_H, LCD)
    lit, dim = (120, 240, 255), DIM_SEGMENT
    for i, ch in enumerate("0123456789:-"):
        ox = i * GLYPH_W
        if ch == ":":
            sy = GLYPH_H / 24
            for cy in (8, 17):
                cv.shape(ox, 0, ox + GLYPH_W, GLYPH_H, circle(ox + GLYPH_W / 2, cy * sy, 1.9 * K), lit)
            continue
        segs = segment_shapes(ox)
        for name, shape in segs.items():
            cv.shape(ox, 0, ox + GLYPH_W, GLYPH_H, shape, lit if name in SEGMENTS[ch] else dim)
    return cv


def mode_icon(cv, mode, ox, oy, color, cw=24, ch=28):
    """Five distinct play-mode pictures, drawn for a 24 x 28 cell and scaled to cw x ch."""
    k = min(cw / 24, ch / 28)
    cx, cy = ox + cw / 2, oy + ch / 2

    def put(f):
        g = f if k == 1 else (lambda x, y: f(cx + (x - cx) / k, cy + (y - cy) / k))
        cv.shape(ox, oy, ox + cw, oy + ch, g, color)

    def arrow_head(x, y, d):  # d: +1 right, -1 left
        put(polygon([(x, y - 3.5), (x, y + 3.5), (x + 4 * d, y)]))

    if mode == 0:  # play this one, then stop: triangle and a bar
        put(polygon([(cx - 6, cy - 6), (cx - 6, cy + 6), (cx + 3, cy)]))
        put(box(cx + 4, cy - 6, cx + 7, cy + 6))
    elif mode == 1:  # repeat this track: loop with a "1"
        put(ring(cx, cy, 6, 8, 20, 70))
        arrow_head(cx + 4, cy - 7, 1)
        put(box(cx - 1, cy - 3.5, cx + 1.5, cy + 4))
        put(polygon([(cx - 3, cy - 1.5), (cx - 0.5, cy - 4), (cx - 0.5, cy - 1.5)]))
    elif mode == 2:  # in order: a list with an arrow down through it
        for y in (cy - 6, cy - 1, cy + 4):
            put(box(cx - 8, y, cx + 1, y + 2))
        put(box(cx + 4, cy - 7, cx + 6, cy + 3))
        put(polygon([(cx + 1.5, cy + 2), (cx + 8.5, cy + 2), (cx + 5, cy + 7)]))
    elif mode == 3:  # repeat all: a closed loop with two arrows
        put(ring(cx, cy, 6, 8, 160, 200))
        put(box(cx - 1, cy - 8, cx + 1, cy - 8))
        arrow_head(cx - 2, cy - 7, 1)
        arrow_head(cx + 2, cy + 7, -1)
        put(box(cx - 2, cy - 1, cx + 2, cy + 1))
    else:  # hold this track: a loop closed by a lock bar
        put(ring(cx, cy - 2, 4, 6, 200, 340))
        put(rrect(cx - 6, cy - 1, cx + 6, cy + 8, 1.5))
        hole = box(cx - 1, cy + 2, cx + 1, cy + 5)
        cv.shape(ox, oy, ox + cw, oy + ch, hole if k == 1 else (lambda x, y: hole(cx + (x - cx) / k, cy + (y - cy) / k)),
                 (40, 46, 58) if color != ACCENT else (20, 70, 90))


def toolbar_row(hot):
    w, h = size("PlayMode")
    cv = Canvas(w, h, MAGENTA)
    cw = w // 5
    for i in range(5):
        ox = i * cw
        shape = rrect(ox + 1, 1, ox + cw - 1, h - 1, 4 * K)
        if hot:
            vgradient(cv, ox, 0, ox + cw, h, (40, 110, 140), (16, 50, 70), inside=shape, hard=True)
            cv.fill(ox + cw // 2 - 7 * K, h - 3 * K, ox + cw // 2 + 7 * K, h - 2 * K, ACCENT)
            mode_icon(cv, i, ox, 0, (255, 255, 255), cw, h)
        else:
            vgradient(cv, ox, 0, ox + cw, h, (52, 62, 80), (30, 36, 48), inside=shape, hard=True)
            mode_icon(cv, i, ox, 0, (150, 160, 176), cw, h)
    return cv


def battery(level):
    w, h = size("Battery")
    k = K
    cv = Canvas(w, h, MAGENTA)
    body = (200, 210, 220) if level >= 0 else (240, 70, 70)
    cv.fill(0, 0, w - 3 * k, h, body)
    cv.fill(k, k, w - 4 * k, h - k, (20, 24, 32))
    cv.fill(w - 3 * k, 3 * k, w, h - 3 * k, body)
    colors = [(240, 80, 60), (240, 180, 60), (200, 220, 70), (120, 220, 90), (90, 220, 120)]
    if level >= 0:
        for n in range(level + 1):
            cv.fill(2 * k + n * 4 * k, 2 * k, 2 * k + n * 4 * k + 3 * k, h - 2 * k, colors[level])
    else:  # an exclamation mark
        cv.fill(9 * k, 3 * k, 12 * k, 7 * k, body)
        cv.fill(9 * k, 8 * k, 12 * k, 10 * k, body)
    return cv


def scroll_thumb():
    w, h = D["scroll"]
    cv = Canvas(w, h, MAGENTA)
    vgradient(cv, 0, 0, w, h, (120, 200, 230), (60, 120, 160), inside=rrect(0, 0, w, h, w / 2), hard=True)
    return cv


# ---------------------------------------------------------------- skin.xml

def ref(x0, y0, x1, y1):
    return f"{x0},{y0},{x1},{y1}"


def write_skin(out, design):
    use(design)
    sheet = Sheet(*D["sheet"])
    refs = {}
    transport = {
        "Prev": icon_prev, "Play": icon_play, "Pause": icon_pause, "Stop": icon_stop, "Next": icon_next,
    }
    for name, icon in transport.items():
        w, h = size(name)
        big = name in ("Play", "Pause")  # the main button: round and coloured
        s = 10 * w / 48 if big else 7 * w / 40
        face = ((60, 150, 190), (20, 70, 100)) if big else ((70, 86, 110), (36, 44, 58))
        for look in ("normal", "down", "disabled"):
            refs[name, look] = sheet.place(round_button(w, h, look, lambda cx, cy, f=icon, s=s: f(cx, cy, s),
                                                       face[0], face[1], (236, 244, 250), big))
    for name, kind in (("Minimize", "-"), ("Exit", "x")):
        for look in ("normal", "down"):
            refs[name, look] = sheet.place(window_button(kind, look))
        refs[name, "disabled"] = refs[name, "normal"]
    for look in ("normal", "down", "disabled"):
        refs["Mute", look] = sheet.place(mute_button(look))
    refs["digits"] = sheet.place(digit_strip())
    for name, bar in (("Progress", PROGRESS_BAR), ("Volume", VOLUME_BAR)):
        refs[name, "bar"] = sheet.place(track(bar, TRACK_H + 2, ((14, 18, 26), (44, 54, 70))))
        refs[name, "fill"] = sheet.place(track(bar, TRACK_H + 2, ((120, 230, 255), (30, 140, 200)),
                                               glow=(200, 245, 255)))
    refs["thumb"] = sheet.place(thumb(D["thumb"], False))
    refs["thumb2"] = sheet.place(thumb(D["thumb"], True))
    refs["mode", 0] = sheet.place(toolbar_row(False))
    refs["mode", 1] = sheet.place(toolbar_row(True))
    for k in range(5):
        refs["battery", k] = sheet.place(battery(k))
    refs["battery", -1] = sheet.place(battery(-1))
    refs["scroll"] = sheet.place(scroll_thumb())

    draw_background().png(os.path.join(out, "background.png"))
    sheet.cv.png(os.path.join(out, "controls.png"))

    def rect(name):
        return ref(*L[name])

    def button(name):
        return (f'    <Button Name="{name}" Rect="{rect(name)}" NormalImage="{refs[name, "normal"]}"'
                f' DownImage="{refs[name, "down"]}" DisableImage="{refs[name, "disabled"]}"/>')

    def label(name, size_pt, color, align=""):
        a = f' Align="{align}"' if align else ""
        return (f'    <Label Name="{name}" Rect="{rect(name)}" Font="{FONT}" FontSize="{size_pt}"'
                f' Color="{color}"{a}/>')

    def slider(name):
        return (f'    <HSlider Name="{name}" Rect="{rect(name)}" BarImage="{refs[name, "bar"]}"'
                f' FillImage="{refs[name, "fill"]}" ThumbImage="{refs["thumb"]}" ThumbImage2="{refs["thumb2"]}"/>')

    fs = D["font"]
    lists = f'ScrollThumb="{refs["scroll"]}" ColorText="#C8D2DC" ColorHilight="#60E0FF" Font="{FONT}" FontSize="{fs}"'
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        (f"<!-- The default skin of Cadenza2: {W} x {H}, landscape." if design == DEFAULT_DESIGN
         else f"<!-- A skin of Cadenza2 for {W} x {H} screens, landscape."),
        "     Made by tools/make_skin.py; edit the script and run it again rather than this file. -->",
        "<LatticeUI>",
        f'  <Application Width="{W}" Height="{H}" FPSInterval="40">',
        "    <Images>",
        '      <Image Index="0" Filename="background.png" TransparentColor="#FF00FF"/>',
        '      <Image Index="1" Filename="controls.png" TransparentColor="#FF00FF"/>',
        "    </Images>",
        f'    <Window Rect="0,0,{W},{H}" Background="0,0,0,{W},{H}">',
        "    <!-- title bar -->",
        button("Minimize"),
        button("Exit"),
        (f'    <Battery Name="Battery" Rect="{rect("Battery")}" '
         + " ".join(f'Level{k}="{refs["battery", k]}"' for k in range(5))
         + f' Critical="{refs["battery", -1]}" Interval="250" FlashInterval="12"/>'),
        (f'    <ScrollLabel Name="Ticker" Rect="{rect("Ticker")}" Font="{FONT}" FontSize="{fs}" Color="#8FA8C0"'
         ' Interval="100" Speed="1"/>'),
        "    <!-- now playing -->",
        (f'    <DigitalLed Name="DigitalLed" Rect="{rect("DigitalLed")}" DigitalImage="{refs["digits"]}"'
         ' VAlign="Middle"/>'),
        label("Stereo", fs, "#60E0FF"),
        label("Status", fs, "#C8D2DC"),
        label("Info", fs, "#E8EEF4"),
        (f'    <Spectrum Name="FreqSpec" Rect="{rect("FreqSpec")}" BandCount="{BANDS}" BandWidth="{BAND_PITCH}"'
         f' ColumnWidth="{BAND_COLUMN}" PeakHeight="2" TopColor="#FF4868" MiddleColor="#FFD040"'
         ' BottomColor="#30E0A0" PeakColor="#F0F8FF"/>'),
        "    <!-- the card -->",
        f'    <Tree Name="Directory" Rect="{rect("Directory")}" {lists} Indent="{D["indent"]}"/>',
        f'    <List Name="File" Rect="{rect("File")}" {lists}/>',
        "    <!-- transport -->",
        slider("Progress"),
        button("Prev"),
        button("Play"),
        button("Pause"),
        button("Stop"),
        button("Next"),
        button("Mute"),
        slider("Volume"),
        (f'    <Toolbar Name="PlayMode" Rect="{rect("PlayMode")}" NormalImage="{refs["mode", 0]}"'
         f' HotImage="{refs["mode", 1]}" ButtonCount="5"/>'),
        "    </Window>",
        "  </Application>",
        "</LatticeUI>",
        "",
    ]
    with open(os.path.join(out, "skin.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def draw_icon(n):
    """The program's icon at n x n pixels: a dark tile with a spectrum and the play button."""
    u = n / 48  # drawn on a 48-unit grid
    cv = Canvas(n, n, (0, 0, 0))
    tile = rrect(1 * u, 1 * u, 47 * u, 47 * u, 9 * u)
    vgradient(cv, 0, 0, n, n, (52, 66, 92), (10, 12, 20), inside=tile)
    bars = [(30, 220, 160), (48, 224, 160), (255, 208, 64), (255, 120, 90), (255, 72, 104)]
    for i, top in enumerate((30, 22, 26, 16, 24)):
        x0 = (7 + i * 7) * u
        cv.shape(x0, top * u, x0 + 5 * u, 41 * u, box(x0, top * u, x0 + 5 * u, 41 * u), bars[i])
    cv.shape(0, 0, n, n, circle(31 * u, 18 * u, 11 * u), (236, 244, 250))
    cv.shape(0, 0, n, n, circle(31 * u, 18 * u, 9.5 * u), (40, 130, 180))
    cv.shape(0, 0, n, n, icon_play(32 * u, 18 * u, 5 * u), (255, 255, 255))

    def alpha(x, y):
        hits = sum(tile(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for j in range(4) for i in range(4))
        return hits * 255 // 16
    return cv, alpha


def write_icons(out):
    for n in (48, 128, 256):
        cv, alpha = draw_icon(n)
        cv.png(os.path.join(out, f"cadenza2-{n}.png"), alpha=alpha)


def main():
    args = sys.argv[1:]
    usage = "usage: make_skin.py [--size WxH] OUTPUT_FOLDER | --icons OUTPUT_FOLDER\n"
    if len(args) == 2 and args[0] == "--icons":
        os.makedirs(args[1], exist_ok=True)
        write_icons(args[1])
        return 0
    name = DEFAULT_DESIGN
    if len(args) == 3 and args[0] == "--size":
        name = args[1]
        args = args[2:]
        if name not in DESIGNS:
            sys.stderr.write(f"make_skin.py: no design for {name}; there are {', '.join(sorted(DESIGNS))}\n")
            return 2
    if len(args) != 1:
        sys.stderr.write(usage)
        return 2
    os.makedirs(args[0], exist_ok=True)
    write_skin(args[0], name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
