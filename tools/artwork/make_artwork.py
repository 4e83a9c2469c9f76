#!/usr/bin/env python3
"""Writes the program's artwork as SVG into assets/artwork/ and lists every
file in assets/artwork.qrc.

The SVG files are the committed sources; this script is how they were drawn.
Run it again after changing a shape, a colour or a place here:

    python3 tools/artwork/make_artwork.py

One visual language for everything:
  * palette: royal blue ground, navy ink, gold accent, white panels, red for
    the menu's first letters and for stop and delete; greys only for faces
    that are not available;
  * one stroke weight: 4 units on the 60-unit grid of the mark and of every
    button face (3.1 px at 47 px, 3.9 px at 59 px), round caps and joins;
  * the mark: a dancer in white and gold inside a gold ring on navy, always
    beside the words "Tarvello Kestrova" set in Liberation Sans bold.

Places on the backgrounds come from the windows' layout tables (twips, 15 to
a pixel) so that every drawn entry lies under its hot spot.
"""
from __future__ import annotations

import math
import os
from dataclasses import dataclass
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "assets", "artwork")
QRC = os.path.join(ROOT, "assets", "artwork.qrc")

# ----------------------------------------------------------------- palette --
BLUE_TOP = "#2A5CC4"
BLUE_BOTTOM = "#15367E"
NAVY = "#0B1E4A"
GOLD = "#F5C02C"
GOLD_LIGHT = "#FFE27A"
GOLD_DARK = "#B9860F"
WHITE = "#FFFFFF"
PALE = "#DCE6F8"
RED = "#D7191C"
BLACK = "#000000"
GREY_FACE = "#C9CCD2"
GREY_FACE_DARK = "#A7ABB3"
GREY_INK = "#8A8F98"
GREY_SLASH = "#5E636B"

STROKE = 4          # the one stroke weight, in units of the 60-unit grid
FONT = "Liberation Sans"


def px(twips: int) -> float:
    return twips / 15


@dataclass(frozen=True)
class Rect:
    x: float
    y: float
    w: float
    h: float

    @property
    def right(self) -> float:
        return self.x + self.w

    @property
    def bottom(self) -> float:
        return self.y + self.h

    @staticmethod
    def twips(left: int, top: int, width: int, height: int) -> "Rect":
        return Rect(px(left), px(top), px(width), px(height))

    def union(self, other: "Rect") -> "Rect":
        x = min(self.x, other.x)
        y = min(self.y, other.y)
        return Rect(x, y, max(self.right, other.right) - x, max(self.bottom, other.bottom) - y)

    def grown(self, d: float) -> "Rect":
        return Rect(self.x - d, self.y - d, self.w + 2 * d, self.h + 2 * d)


def svg(width: float, height: float, body: str, view: str | None = None) -> str:
    view = view or f"0 0 {width:g} {height:g}"
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'version="1.2" baseProfile="tiny" width="{width:g}" height="{height:g}" viewBox="{view}">\n'
        f"{body}</svg>\n"
    )


def text(x: float, y: float, content: str, size: float, fill: str, *, bold: bool = True,
         anchor: str = "start", extra: str = "") -> str:
    weight = ' font-weight="bold"' if bold else ""
    return (f'<text x="{x:g}" y="{y:g}" font-family="{FONT}" font-size="{size:g}"{weight} '
            f'fill="{fill}" text-anchor="{anchor}"{extra}>{content}</text>\n')


def rect(r: Rect, fill: str, *, rx: float = 0, stroke: str | None = None, width: float = 0) -> str:
    s = f' stroke="{stroke}" stroke-width="{width:g}"' if stroke else ""
    return (f'<rect x="{r.x:g}" y="{r.y:g}" width="{r.w:g}" height="{r.h:g}" rx="{rx:g}" ry="{rx:g}" '
            f'fill="{fill}"{s}/>\n')


# -------------------------------------------------------------------- mark --
# The mark on a 60-unit grid: gold ring on navy, a dancer in white strokes with
# a gold skirt, arms raised in a turn.
def mark_body(disc: str = NAVY, ring: str = GOLD, figure: str = WHITE, skirt: str = GOLD) -> str:
    return f"""<circle cx="30" cy="30" r="27" fill="{disc}" stroke="{ring}" stroke-width="{STROKE}"/>
<g fill="none" stroke="{figure}" stroke-width="{STROKE}" stroke-linecap="round" stroke-linejoin="round">
<path d="M15 19 Q22 27 30 23 Q38 19 43 11"/>
<path d="M31 21 Q33 29 29 35"/>
<path d="M26 46 L22 52"/>
<path d="M34 46 Q39 48 42 51"/>
</g>
<circle cx="33.5" cy="14.5" r="4.2" fill="{figure}"/>
<path d="M29 32 Q25 39 16 44 Q21 47 25 45 Q29 48 33 45 Q38 47 44 42 Q35 38 29 32 Z" fill="{skirt}" stroke="{skirt}" stroke-width="2" stroke-linejoin="round"/>
"""


def mark(x: float, y: float, size: float, **colours: str) -> str:
    """The mark scaled into the square of side size at x, y."""
    s = size / 60
    return f'<g transform="translate({x:g},{y:g}) scale({s:g})">\n{mark_body(**colours)}</g>\n'


# The mark as a pale watermark on white panels.
WATERMARK = dict(disc="#F1F4FA", ring="#FAF1D9", figure="#FFFFFF", skirt="#FBF3DE")


def wordmark(x: float, baseline: float, size: float, fill: str = WHITE, anchor: str = "start") -> str:
    return text(x, baseline, "Tarvello Kestrova", size, fill, anchor=anchor)


# Average advance of Liberation Sans bold, in ems, for centring the mark and
# the words together. Checked against rendered widths by the artwork test's
# pictures; small errors only move the group by a few pixels.
BOLD_EM = {
    " ": 0.278, "T": 0.611, "a": 0.556, "r": 0.389, "v": 0.556, "e": 0.556, "l": 0.278, "o": 0.611,
    "K": 0.722, "s": 0.556, "t": 0.333, "V": 0.667, "i": 0.278, "w": 0.778, "L": 0.611, "n": 0.611,
    "G": 0.778, "Q": 0.778, "u": 0.611, "D": 0.722, "c": 0.556, "d": 0.611, "h": 0.611, "g": 0.611,
    "p": 0.611, "f": 0.333, "k": 0.556, "m": 0.889, "y": 0.556, "P": 0.667, "E": 0.667, "C": 0.722,
    "x": 0.556, "1": 0.556, "A": 0.722, "I": 0.278, "!": 0.333,
}


def bold_width(s: str, size: float) -> float:
    return sum(BOLD_EM.get(ch, 0.6) for ch in s) * size


def lockup(cx: float, top: float, mark_size: float, words: float, fill: str = WHITE) -> str:
    """The mark with the words to its right, the pair centred on cx."""
    gap = mark_size * 0.22
    total = mark_size + gap + bold_width("Tarvello Kestrova", words)
    left = cx - total / 2
    baseline = top + mark_size / 2 + words * 0.36
    return mark(left, top, mark_size) + wordmark(left + mark_size + gap, baseline, words, fill)


def blue_ground(w: float, h: float, ident: str) -> str:
    return (f'<defs><linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{BLUE_TOP}"/><stop offset="1" stop-color="{BLUE_BOTTOM}"/>'
            f'</linearGradient></defs>\n'
            f'<rect x="0" y="0" width="{w:g}" height="{h:g}" fill="url(#{ident})"/>\n')


def spotlight(w: float, h: float, centre_x: float) -> str:
    """A soft light from above centre_x, as on a stage."""
    return (f'<defs><radialGradient id="spot" gradientUnits="userSpaceOnUse" cx="{centre_x:g}" cy="0" '
            f'r="{0.6 * w:g}">'
            f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.18"/>'
            f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
            f'</radialGradient></defs>\n'
            f'<rect x="0" y="0" width="{w:g}" height="{h:g}" fill="url(#spot)"/>\n')


def stage_floor(w: float, client_h: float, scale: float) -> str:
    """The floor of the stage along the bottom of the window, edged in gold."""
    top = client_h - 72 * scale
    return (f'<rect x="0" y="{top:g}" width="{w:g}" height="{client_h * 2 - top:g}" fill="{NAVY}" opacity="0.45"/>\n'
            f'<path d="M0 {top:g} H{w:g}" stroke="{GOLD}" stroke-width="{STROKE * scale * 0.5:g}" opacity="0.8"/>\n')


# ------------------------------------------------------------------ builds --
@dataclass(frozen=True)
class Build:
    name: str
    picture: tuple[int, int]     # background picture, pixels
    client: tuple[int, int]      # the window's client area, pixels
    scale: float                 # 1 for kelvo; sizes of type and marks grow with it
    # main menu hot spots
    lbl_spell: Rect
    lbl_help: Rect
    lbl_quit: Rect
    menu_font: float
    # lesson window
    video: Rect                  # MediaPlayer1
    image1: Rect
    panel: Rect                  # Image2 to the bottom of the list and the notes box
    row_top: float
    face: float                  # button face size, pixels
    # help page
    help_headings: Rect          # Label5 and Label7
    help_note: Rect              # Label3
    help_links: Rect             # Label4 .. freeDown
    help_lower: Rect             # the two picture buttons and Membership


BUILDS = [
    Build(
        name="kelvo", picture=(800, 600), client=(793, 577), scale=1.0,
        lbl_spell=Rect.twips(3480, 3240, 4455, 735),
        lbl_help=Rect.twips(3360, 4080, 4935, 615),
        lbl_quit=Rect.twips(3600, 4800, 4335, 615),
        menu_font=32,
        video=Rect.twips(120, 1320, 7905, 6435),
        image1=Rect.twips(120, 1320, 7800, 6495),
        panel=Rect.twips(8040, 1320, 3735, 6495),
        row_top=px(7920), face=47,
        help_headings=Rect.twips(1800, 1440, 7935, 855),
        help_note=Rect.twips(2280, 5280, 4695, 255),
        help_links=Rect.twips(2280, 5520, 4695, 495),
        help_lower=Rect.twips(2280, 6240, 4575, 735),
    ),
    Build(
        name="kelvo1", picture=(1024, 768), client=(1019, 739), scale=1.28,
        lbl_spell=Rect.twips(4440, 4320, 5775, 735),
        lbl_help=Rect.twips(4440, 5280, 5295, 735),
        lbl_quit=Rect.twips(4440, 6240, 2535, 735),
        menu_font=40,
        video=Rect.twips(240, 1560, 10575, 8475),
        image1=Rect.twips(240, 1560, 10560, 8475),
        panel=Rect.twips(10920, 1560, 4215, 8535),
        row_top=px(10200), face=59,
        help_headings=Rect.twips(3360, 1680, 8175, 1215),
        help_note=Rect.twips(2880, 6720, 6135, 375),
        help_links=Rect.twips(2880, 7200, 6135, 615),
        help_lower=Rect.twips(2760, 8160, 6450, 930),
    ),
    Build(
        name="kelvo2", picture=(1280, 1024), client=(1268, 971), scale=1.6,
        lbl_spell=Rect.twips(5640, 5760, 6135, 1095),
        lbl_help=Rect.twips(5640, 7080, 6495, 975),
        lbl_quit=Rect.twips(5640, 8280, 2535, 1095),
        menu_font=54,
        video=Rect.twips(240, 2040, 13695, 11295),
        image1=Rect.twips(1800, 3600, 10560, 8595),
        panel=Rect.twips(14040, 2040, 5055, 11415),
        row_top=px(13680), face=59,
        help_headings=Rect.twips(5040, 2520, 8775, 1455),
        help_note=Rect.twips(3480, 9000, 7935, 375),
        help_links=Rect.twips(3480, 9600, 7935, 735),
        help_lower=Rect.twips(4200, 10920, 6375, 975),
    ),
]


# --------------------------------------------------------------- main menu --
def main_menu_background(b: Build) -> str:
    w, h = b.picture
    cw, ch = b.client
    s = b.scale
    spots = [(b.lbl_spell, "View Lessons"), (b.lbl_help, "Get Lessons"), (b.lbl_quit, "Quit")]
    union = spots[0][0].union(spots[1][0]).union(spots[2][0])
    size = b.menu_font
    # Entries share one left edge that lies inside every hot spot.
    text_left = max(r.x for r, _ in spots) + size * 0.3
    box = Rect(text_left - size * 1.6, union.y - 18 * s, 0, union.h + 36 * s)
    box = Rect(box.x, box.y, union.right + 22 * s - box.x, box.h)
    centre = box.x + box.w / 2

    body = blue_ground(w, h, "ground")
    body += spotlight(w, h, cw / 2)
    body += stage_floor(w, ch, s)
    # Title block: the mark and the words, a gold rule and the line under it.
    mark_size = 96 * s
    top = max(14 * s, (box.y - mark_size - 52 * s) / 2)
    body += lockup(centre, top, mark_size, 40 * s)
    rule_y = top + mark_size + 16 * s
    body += (f'<path d="M{centre - 170 * s:g} {rule_y:g} H{centre + 170 * s:g}" stroke="{GOLD}" '
             f'stroke-width="{STROKE * s * 0.75:g}" stroke-linecap="round"/>\n')
    body += text(centre, rule_y + 26 * s, "Dance Lessons on Video", 20 * s, GOLD_LIGHT, anchor="middle")
    # The white box with the three entries, each under its own hot spot.
    body += rect(box.grown(3 * s), NAVY, rx=16 * s)
    body += rect(box, WHITE, rx=14 * s, stroke=GOLD, width=STROKE * s * 0.75)
    for r, label in spots:
        baseline = r.y + r.h / 2 + size * 0.36
        # A gold step mark in front of each entry, outside the hot spot's text.
        cy = r.y + r.h / 2
        bx = text_left - size * 0.85
        body += (f'<path d="M{bx:g} {cy - size * 0.22:g} L{bx + size * 0.28:g} {cy:g} L{bx:g} {cy + size * 0.22:g}" '
                 f'fill="none" stroke="{GOLD_DARK}" stroke-width="{STROKE * s * 0.75:g}" '
                 f'stroke-linecap="round" stroke-linejoin="round"/>\n')
        first, rest = label[0], escape(label[1:])
        body += (f'<text x="{text_left:g}" y="{baseline:g}" font-family="{FONT}" font-size="{size:g}" '
                 f'font-weight="bold" fill="{NAVY}"><tspan fill="{RED}">{first}</tspan>{rest}</text>\n')
    return svg(w, h, body)


# ----------------------------------------------------------- lesson window --
def lesson_window_background(b: Build) -> str:
    w, h = b.picture
    cw, ch = b.client
    s = b.scale
    body = blue_ground(w, h, "ground")
    band = b.video.y                       # everything above the video area
    # Logo between two white banners reading View Lessons.
    mark_size = band - 14 * s
    mark_x = cw / 2 - mark_size / 2
    mark_y = (band - mark_size) / 2
    banner_h = band * 0.5
    banner_w = min(250 * s, cw / 2 - mark_size / 2 - 40 * s)
    gap = 18 * s
    font = banner_h * 0.56
    for left in (mark_x - gap - banner_w, mark_x + mark_size + gap):
        r = Rect(left, (band - banner_h) / 2, banner_w, banner_h)
        body += rect(r.grown(2 * s), NAVY, rx=banner_h / 2 + 2 * s)
        body += rect(r, WHITE, rx=banner_h / 2, stroke=GOLD, width=STROKE * s * 0.5)
        body += text(r.x + r.w / 2, r.y + r.h / 2 + font * 0.36, "View Lessons", font, NAVY, anchor="middle")
    body += mark(mark_x, mark_y, mark_size)
    body += spotlight(w, band, cw / 2)
    # Black field behind the video surface and the lesson picture.
    field = b.video.union(b.image1)
    body += rect(field.grown(2), NAVY)
    body += rect(field, BLACK)
    # The button row on a navy strip to the bottom of the client area.
    strip_top = b.row_top - 3
    body += rect(Rect(0, strip_top, w, h - strip_top), NAVY)
    body += (f'<path d="M0 {strip_top:g} H{w:g}" stroke="{GOLD}" stroke-width="{max(2, STROKE * s * 0.5):g}"/>\n')
    return svg(w, h, body)


# --------------------------------------------------------------- help page --
def help_page_background(b: Build) -> str:
    w, h = b.picture
    cw, ch = b.client
    s = b.scale
    body = blue_ground(w, h, "ground")
    body += spotlight(w, h, cw / 2)
    body += stage_floor(w, ch, s)
    content = b.help_headings.union(b.help_note).union(b.help_links).union(b.help_lower)
    panel = content.grown(16 * s)
    centre = panel.x + panel.w / 2
    # Logo at the top, centred over the panel.
    mark_size = min(panel.y - 16 * s, 120 * s)
    body += lockup(centre, (panel.y - mark_size) / 2, mark_size, mark_size * 0.36)
    body += rect(panel.grown(3 * s), NAVY, rx=14 * s)
    body += rect(panel, WHITE, rx=12 * s, stroke=GOLD, width=STROKE * s * 0.75)
    # The mark, faint, in the free space between the headings and the links.
    free_top = b.help_headings.bottom
    free = b.help_note.y - free_top
    wm = free * 0.7
    body += mark(centre - wm / 2, free_top + (free - wm) / 2, wm, **WATERMARK)
    # A thin frame around the row of link buttons and the note above them.
    frame = b.help_note.union(b.help_links).grown(6 * s)
    body += rect(frame, "none", rx=6 * s, stroke=NAVY, width=1.5)
    return svg(w, h, body)


# ------------------------------------------------------------ button faces --
# Every face is a 60-unit tile. Normal faces: pale tile, navy glyph. The other
# state of a two-state button: gold tile. Not available: grey tile, grey glyph,
# struck through.
TILE_NORMAL = ("#FFFFFF", PALE, NAVY)
TILE_ALTERNATE = (GOLD_LIGHT, GOLD, NAVY)
TILE_OFF = (GREY_FACE, GREY_FACE_DARK, GREY_INK)


def face(glyph: str, tile: tuple[str, str, str] = TILE_NORMAL, struck: bool = False) -> str:
    top, bottom, edge = tile
    body = (f'<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>\n'
            f'<rect x="2" y="2" width="56" height="56" rx="11" ry="11" fill="url(#tile)" '
            f'stroke="{edge}" stroke-width="{STROKE / 2:g}"/>\n')
    ink = GREY_INK if tile is TILE_OFF else NAVY
    body += glyph.replace("INK", ink).replace("ACCENT", GREY_INK if tile is TILE_OFF else RED)
    if struck:
        body += (f'<path d="M12 48 L48 12" stroke="{GREY_FACE}" stroke-width="{STROKE * 2:g}" stroke-linecap="round"/>\n'
                 f'<path d="M12 48 L48 12" stroke="{GREY_SLASH}" stroke-width="{STROKE:g}" stroke-linecap="round"/>\n')
    return svg(60, 60, body)


def strokes(*paths: str, colour: str = "INK") -> str:
    inner = "".join(f'<path d="{d}"/>\n' for d in paths)
    return (f'<g fill="none" stroke="{colour}" stroke-width="{STROKE}" stroke-linecap="round" '
            f'stroke-linejoin="round">\n{inner}</g>\n')


def filled(d: str, colour: str = "INK") -> str:
    return (f'<path d="{d}" fill="{colour}" stroke="{colour}" stroke-width="{STROKE / 2:g}" '
            f'stroke-linejoin="round"/>\n')


def glyph_text(x: float, y: float, s: str, size: float, colour: str = "INK") -> str:
    return text(x, y, s, size, colour, anchor="middle")


# A small red stop square in the lower right corner: "leave this mode".
STOP_BADGE = (f'<rect x="37" y="37" width="16" height="16" rx="3" ry="3" fill="{RED}" stroke="{WHITE}" '
              f'stroke-width="2"/>\n')

EXIT = strokes("M27 13 H14 V47 H27", "M24 30 H46", "M38 22 L46 30 L38 38")
PREVIOUS = strokes("M16 17 V43") + filled("M44 17 L22 30 L44 43 Z")
NEXT = strokes("M44 17 V43") + filled("M16 17 L38 30 L16 43 Z")
PLAY_ONCE = filled("M18 14 L48 30 L18 46 Z") + glyph_text(27.5, 36, "1", 17, "#FFFFFF")
REWIND = filled("M30 17 L11 30 L30 43 Z") + filled("M49 17 L30 30 L49 43 Z")
FORWARD = filled("M11 17 L30 30 L11 43 Z") + filled("M30 17 L49 30 L30 43 Z")
PAUSE = ('<rect x="18" y="15" width="9" height="30" rx="2" ry="2" fill="INK"/>\n'
         '<rect x="33" y="15" width="9" height="30" rx="2" ry="2" fill="INK"/>\n')
CONTINUE = filled("M21 14 L47 30 L21 46 Z")
SNAIL = (strokes("M8 46 H42 Q49 46 49 39 L48 31",            # foot, head raised at the front
                 "M48 31 L45 21", "M48 31 L53 22")            # feelers
         + '<circle cx="25" cy="32" r="12" fill="none" stroke="INK" stroke-width="4"/>\n'
         + strokes("M25 32 Q25 27 29 28 Q33 31 29 36 Q24 39 20 35 Q17 30 20 25"))
NORMAL_SPEED = (filled("M15 15 L31 23 L15 31 Z") + glyph_text(33, 51, "1x", 24))
STOP = '<rect x="16" y="16" width="28" height="28" rx="4" ry="4" fill="ACCENT"/>\n'
SPEAKER = filled("M11 24 H19 L30 14 V46 L19 36 H11 Z")
MUTE = SPEAKER + strokes("M37 23 L49 37", "M49 23 L37 37", colour="ACCENT")
SOUND_ON = SPEAKER + strokes("M36 23 Q40 30 36 37", "M42 17 Q49 30 42 43")
def loop_arrows() -> str:
    """Two arcs turning clockwise round the middle, each ending in an arrowhead
    that sits on the circle."""
    cx = cy = 30
    r = 17
    parts = []
    for start_deg, end_deg in ((190, 300), (10, 120)):
        # Angles run clockwise on screen (y grows downwards).
        a0, a1 = math.radians(start_deg), math.radians(end_deg)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        parts.append(strokes(f"M{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f}"))
        tx, ty = -math.sin(a1), math.cos(a1)          # direction of travel
        nx, ny = math.cos(a1), math.sin(a1)           # outwards
        tip = (x1 + tx * 7, y1 + ty * 7)
        out = (x1 + nx * 5.5, y1 + ny * 5.5)
        inn = (x1 - nx * 5.5, y1 - ny * 5.5)
        parts.append(filled(f"M{tip[0]:.2f} {tip[1]:.2f} L{out[0]:.2f} {out[1]:.2f} L{inn[0]:.2f} {inn[1]:.2f} Z"))
    return "".join(parts)


LOOP = loop_arrows()
REPEAT_ONE = LOOP + glyph_text(30, 37, "1", 20)
ROTATE_ALL = LOOP + strokes("M26 24.5 H34", "M26 30 H34", "M26 35.5 H34")
FULL = strokes("M13 23 V13 H23", "M37 13 H47 V23", "M47 37 V47 H37", "M23 47 H13 V37") + \
    '<rect x="22" y="22" width="16" height="16" rx="2" ry="2" fill="INK"/>\n'
SORT = (glyph_text(18, 28, "A", 19) + glyph_text(18, 50, "I", 19)
        + strokes("M40 12 V46", "M32 38 L40 46 L48 38"))
NOTES = (strokes("M15 10 H36 L45 19 V50 H15 Z", "M36 10 V19 H45", "M21 27 H39", "M21 34 H39", "M21 41 H32")
         + f'<path d="M34 45 L51 28" stroke="{GOLD_DARK}" stroke-width="6" stroke-linecap="round"/>\n'
         + f'<path d="M34 45 L32 49 L36 47 Z" fill="INK"/>\n')
DELETE = strokes("M12 18 H48", "M24 18 V12 H36 V18", "M17 23 L20 49 H40 L43 23", "M25 28 V44", "M35 28 V44",
                 colour="ACCENT")
RETURN = strokes("M45 44 V30 Q45 19 34 19 H16", "M24 11 L16 19 L24 27")
DOCUMENT = strokes("M30 17 Q21 12 11 15 V45 Q21 42 30 47 Q39 42 49 45 V15 Q39 12 30 17 Z", "M30 17 V47",
                   "M16 23 Q21 22 25 24", "M16 30 Q21 29 25 31", "M35 24 Q39 22 44 23", "M35 31 Q39 29 44 30")

FACES = {
    "Label4image": face(EXIT),
    "Label5image": face(PREVIOUS),
    "Label6image": face(NEXT),
    "Label2image": face(PLAY_ONCE),
    "Rewindimage": face(REWIND),
    "Forwardimage": face(FORWARD),
    "Pauseimage": face(PAUSE),
    "Pauseoffimage": face(CONTINUE, TILE_ALTERNATE),
    "PauseNotimage": face(PAUSE, TILE_OFF, struck=True),
    "Slowmotionimage": face(SNAIL),
    "Slowoffimage": face(NORMAL_SPEED, TILE_ALTERNATE),
    "Stopimage": face(STOP),
    "VideomuteImage": face(MUTE),
    "videomuteoffimage": face(SOUND_ON, TILE_ALTERNATE),
    "Videoautoimage": face(REPEAT_ONE),
    "videoautoffimage": face(REPEAT_ONE + STOP_BADGE, TILE_ALTERNATE),
    "Arepeatimage": face(ROTATE_ALL),
    "Arepeatoffimage": face(ROTATE_ALL + STOP_BADGE, TILE_ALTERNATE),
    "FullScreen": face(FULL),
    "FullScreenNot": face(FULL, TILE_OFF, struck=True),
    "Label8image": face(SORT),
    "HelpTextimage": face(NOTES),
    "Label7image": face(DELETE),
    # The help page's picture buttons.
    "Image1": face(RETURN),
    "Image2": face(DOCUMENT),
}


# ------------------------------------------------------ splash, offer, icon --
def splash() -> str:
    """Image3: the mark, the words and the site address on black. {siteHost}
    is replaced with the site's host when the picture is drawn."""
    w, h = 597, 464
    body = rect(Rect(0, 0, w, h), BLACK)
    body += mark(w / 2 - 100, 40, 200)
    body += text(w / 2, 302, "Tarvello Kestrova", 46, WHITE, anchor="middle")
    body += (f'<path d="M{w / 2 - 150:g} 324 H{w / 2 + 150:g}" stroke="{GOLD}" stroke-width="{STROKE * 0.75:g}" '
             f'stroke-linecap="round"/>\n')
    body += text(w / 2, 356, "Dance Lessons on Video", 24, GOLD_LIGHT, anchor="middle")
    body += text(w / 2, 420, "{siteHost}", 26, WHITE, bold=False, anchor="middle")
    return svg(w, h, body)


def offer(w: int, h: int, big: float, small: float) -> str:
    """FullScreenImage: a yellow button telling the user to click it and how to
    leave full screen."""
    body = (f'<defs><linearGradient id="offer" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{GOLD_LIGHT}"/><stop offset="1" stop-color="{GOLD}"/>'
            f'</linearGradient></defs>\n')
    body += rect(Rect(0, 0, w, h), NAVY, rx=h * 0.3)
    body += rect(Rect(2, 2, w - 4, h - 4), "url(#offer)", rx=h * 0.27, stroke=GOLD_DARK, width=1.5)
    line1 = h * 0.45
    line2 = h * 0.82
    body += text(w / 2, line1, "Click here to start", big, NAVY, anchor="middle")
    body += text(w / 2, line2, "Press Esc to leave full screen", small, NAVY, bold=False, anchor="middle")
    return svg(w, h, body)


def icon() -> str:
    return svg(64, 64, mark(2, 2, 60))


def small_icon() -> str:
    """The mark for 16 and 24 pixels: the same figure with fewer, heavier
    strokes, so that it still reads as a dancer."""
    body = (f'<circle cx="30" cy="30" r="26" fill="{NAVY}" stroke="{GOLD}" stroke-width="8"/>\n'
            f'<g fill="none" stroke="{WHITE}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round">\n'
            f'<path d="M15 21 Q24 28 31 22 L41 12"/>\n<path d="M31 22 L29 34"/>\n</g>\n'
            f'<circle cx="33" cy="13" r="6" fill="{WHITE}"/>\n'
            f'<path d="M29 30 L15 46 H45 Z" fill="{GOLD}" stroke="{GOLD}" stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(60, 60, body)


def write(name: str, content: str) -> None:
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def main() -> None:
    os.makedirs(OUT, exist_ok=True)
    for b in BUILDS:
        write(f"main_menu_background_{b.name}", main_menu_background(b))
        write(f"lesson_window_background_{b.name}", lesson_window_background(b))
        write(f"help_page_background_{b.name}", help_page_background(b))
    for name, content in FACES.items():
        write(name, content)
    write("Image3", splash())
    write("FullScreenImage", offer(260, 60, 19, 13))
    # The 800x600 build's offer is narrower and lower: its own drawing.
    write("FullScreenImage@160x47", offer(160, 47, 14, 9.5))
    write("icon", icon())
    write("icon@16x16", small_icon())
    write("icon@24x24", small_icon())

    files = sorted(f for f in os.listdir(OUT) if f.endswith(".svg"))
    with open(QRC, "w", encoding="utf-8", newline="\n") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/artwork">\n')
        for name in files:
            f.write(f'    <file alias="{name}">artwork/{name}</file>\n')
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
