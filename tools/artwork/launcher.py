#!/usr/bin/env python3
"""Writes the launcher's pictures to assets/src/common/ and assets/src/docvid/.

Every picture is drawn at twice the size the launcher shows it, in its own pixel units, so it
stays crisp on a 2x screen and halves cleanly on a 1x one. The launcher's backgrounds are dark
(0xFF181E36 beside the sidebar and in the status bar, 0xFF252A40 under the panels), so the
shapes are bright and bold; a line thinner than 3 units would fade at 1x.

  menu_room, menu_garage,        sidebar tiles, shown 40 x 40 with corners rounded by 4:
  menu_elevator,                 each a small square scene of its device (80 x 80)
  menu_self_driving
  sim_logo                       the start button's picture, shown 64 x 64 (128 x 128)
  torvel_logo                    the maker's mark and the name "Corvane", shown 16 high in the
                                 status bar (32 high); drawn in strokes, as text is not allowed
  docvid/icon_0 .. icon_6        the documents' and videos' icons, shown 40 x 40 and 24 wide
                                 (80 x 80): a page, a book, a table, C/C++, Python, a video
                                 and the web

Run: python3 tools/artwork/launcher.py, then
corvane-artwork assets/src assets/images common docvid.
"""

import math

from svgkit import Path2, Svg, repo_root

TILE = 80        # sidebar tiles and document icons, 2 x 40
TILE_RADIUS = 8  # the sidebar rounds the tiles by 4
LOGO = 128       # the start button's picture, 2 x 64
BAR = 32         # the status bar's logo height, 2 x 16

ROUND = {"stroke_linecap": "round", "stroke_linejoin": "round"}


def arc_point(cx, cy, rx, ry, degrees):
    """A point on an ellipse; degrees grow clockwise on screen, 0 pointing right."""
    a = math.radians(degrees)
    return cx + rx * math.cos(a), cy + ry * math.sin(a)


def star(cx, cy, outer, inner, points=5, turn=-90):
    """A star's outline, its first point straight up."""
    corners = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        corners.append(arc_point(cx, cy, radius, radius, turn + i * 180 / points))
    return corners


def gear(cx, cy, outer, inner, teeth):
    """A gear's outline: each tooth a flat-topped trapezoid."""
    corners = []
    step = 360 / teeth
    for i in range(teeth):
        base = -90 + i * step
        for offset, radius in ((-0.32, inner), (-0.18, outer), (0.18, outer), (0.32, inner)):
            corners.append(arc_point(cx, cy, radius, radius, base + offset * step))
    return corners


def tile(title):
    """A sidebar tile: a small scene filling the square."""
    return Svg(TILE, TILE, title)


def rounded_backdrop(svg, fill):
    """The tile's background, its corners rounded as the sidebar rounds them."""
    svg.rect(0, 0, TILE, TILE, rx=TILE_RADIUS, fill=fill)


def bottom_band(svg, top, fill):
    """The tile from height top down, following the rounded bottom corners."""
    r = TILE_RADIUS
    below = max(0, top - (TILE - r))  # how far into the corners' arcs the band starts
    inset = r - math.sqrt(r * r - below * below)
    svg.path(Path2().move(inset, top).line(TILE - inset, top).line(TILE - inset, max(top, TILE - r))
             .arc(r, r, 0, 0, 1, TILE - r, TILE).line(r, TILE).arc(r, r, 0, 0, 1, inset, max(top, TILE - r))
             .close(), fill=fill)


# -- sidebar tiles ----------------------------------------------------------------------------

def menu_room():
    """A room: mint wall, wooden floor, a window with the sun and a lit pendant lamp."""
    svg = tile("Room")
    wall = svg.linear("wall", 0, 0, 0, 60, [(0, "#eef6f0"), (1, "#d2e5d7")])
    rounded_backdrop(svg, wall)
    svg.rect(0, 0, TILE, 8, rx=TILE_RADIUS, fill="#f4f1ea")
    svg.rect(0, 4, TILE, 5, fill="#c9d9cd")
    # Floor: planks in perspective.
    floor = svg.linear("floor", 0, 60, 0, 80, [(0, "#c48d5e"), (1, "#a06c43")])
    bottom_band(svg, 60, floor)
    svg.rect(0, 58, TILE, 3, fill="#f1eee7")
    for top, bottom in ((22, 12), (44, 40), (62, 68)):
        svg.line(top, 61, bottom, 80, stroke="#8d5c38", stroke_width=2)
    # Window on the right: sky, sun, frame and cross.
    svg.rect(42, 16, 32, 34, rx=2, fill="#fbfbf8")
    sky = svg.linear("sky", 0, 19, 0, 47, [(0, "#5aa9e6"), (1, "#a6dcf7")])
    svg.rect(45, 19, 26, 28, fill=sky)
    svg.circle(64, 26, 5, fill="#ffd23f")
    svg.rect(56.5, 19, 3, 28, fill="#fbfbf8")
    svg.rect(45, 31.5, 26, 3, fill="#fbfbf8")
    svg.rect(40, 49, 36, 4, rx=1, fill="#e6e1d6")
    # Pendant lamp on the left with its light falling to the floor.
    glow = svg.linear("lampLight", 0, 30, 0, 62, [(0, "#ffe27a", 0.75), (1, "#ffe27a", 0)])
    svg.polygon([(12, 30), (30, 30), (38, 62), (4, 62)], fill=glow)
    svg.line(21, 8, 21, 17, stroke="#5a6168", stroke_width=2.5)
    svg.polygon([(15, 17), (27, 17), (33, 30), (9, 30)], fill="#3f6f8f", stroke="#3f6f8f",
                stroke_width=2, stroke_linejoin="round")
    svg.circle(21, 31, 4.5, fill="#fff3b0")
    # A sofa on the floor line.
    svg.rect(8, 48, 30, 12, rx=4, fill="#e07a5f")
    svg.rect(5, 51, 7, 10, rx=3, fill="#c8614a")
    svg.rect(34, 51, 7, 10, rx=3, fill="#c8614a")
    return svg


def menu_garage():
    """A garage: brick front under a tiled roof, the white door half up over a red car."""
    svg = tile("Garage")
    sky = svg.linear("sky", 0, 0, 0, 72, [(0, "#6fb6e6"), (1, "#d3ecf8")])
    rounded_backdrop(svg, sky)
    # Brick wall with mortar joints.
    svg.rect(8, 24, 64, 50, fill="#b3573e")
    for row, y in enumerate(range(30, 74, 7)):
        svg.line(8, y, 72, y, stroke="#d7c4b3", stroke_width=1.5)
        for x in range(14 + (row % 2) * 5, 72, 10):
            svg.line(x, y - 7, x, y, stroke="#d7c4b3", stroke_width=1.5)
    # Roof.
    svg.polygon([(2, 27), (40, 5), (78, 27)], fill="#4d535c", stroke="#4d535c", stroke_width=3,
                stroke_linejoin="round")
    svg.rect(4, 25, 72, 5, rx=1.5, fill="#f3f0e9")
    # Door opening: dark inside, the car's front, the door half raised.
    svg.rect(16, 36, 48, 38, fill="#f6f4ef")
    svg.rect(19, 39, 42, 35, fill="#2a2e36")
    svg.polygon([(28, 57), (52, 57), (56, 64), (24, 64)], fill="#8f2e25")
    svg.polygon([(30, 58.5), (50, 58.5), (53, 63.5), (27, 63.5)], fill="#46566b")
    svg.rect(22, 63, 36, 9, rx=3, fill="#a8352b")
    svg.ellipse(27.5, 67, 3.4, 2.2, fill="#f3ecc8")
    svg.ellipse(52.5, 67, 3.4, 2.2, fill="#f3ecc8")
    svg.rect(35, 66, 10, 3, rx=1, fill="#25272b")
    door = svg.linear("door", 0, 39, 0, 56, [(0, "#ffffff"), (1, "#e2ded5")])
    svg.rect(19, 39, 42, 17, fill=door)
    svg.line(19, 47.5, 61, 47.5, stroke="#b9b3a8", stroke_width=2)
    svg.line(19, 55, 61, 55, stroke="#8f897e", stroke_width=2)
    svg.rect(36, 51, 8, 2, rx=1, fill="#8a9096")
    # Ground.
    bottom_band(svg, 73, "#9d988f")
    svg.rect(0, 73, TILE, 3, fill="#b3aea5")
    return svg


def menu_elevator():
    """An elevator: steel doors in a warm wall, an arrow display above them."""
    svg = tile("Elevator")
    wall = svg.linear("wall", 0, 0, 0, 80, [(0, "#f6e7c4"), (1, "#e8d3a6")])
    rounded_backdrop(svg, wall)
    # Door frame and the two leaves, the gap between them dark.
    svg.rect(15, 24, 50, 56, rx=2, fill="#7d8790")
    leaf = svg.linear("leaf", 19, 0, 61, 0, [(0, "#c9d0d6"), (0.5, "#f1f4f6"), (1, "#c9d0d6")])
    svg.rect(19, 28, 42, 52, fill=leaf)
    svg.rect(38.5, 28, 3, 52, fill="#3a3f45")
    for x in (25, 47):
        svg.rect(x, 34, 8, 38, rx=1.5, fill="#ffffff", fill_opacity=0.45)
    bottom_band(svg, 76, "#9aa0a6")
    # Arrow display: up lit green, down lit orange.
    svg.rect(20, 3, 40, 17, rx=4, fill="#2b3036", stroke="#8a9199", stroke_width=2)
    svg.polygon([(31, 7.5), (37, 15.5), (25, 15.5)], fill="#5be37a", stroke="#5be37a", stroke_width=1.5,
                stroke_linejoin="round")
    svg.polygon([(43, 7.5), (55, 7.5), (49, 15.5)], fill="#ff9a3c", stroke="#ff9a3c", stroke_width=1.5,
                stroke_linejoin="round")
    # Call button beside the doors.
    svg.rect(68, 40, 8, 16, rx=2, fill="#dfe3e6", stroke="#8a9199", stroke_width=1.5)
    svg.polygon([(72, 42.5), (74.5, 46.5), (69.5, 46.5)], fill="#b3261e")
    svg.polygon([(69.5, 49.5), (74.5, 49.5), (72, 53.5)], fill="#b3261e")
    return svg


def quad_points(p0, p1, p2, steps=24):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def distance_to_polyline(point, polyline):
    best = math.inf
    for (ax, ay), (bx, by) in zip(polyline, polyline[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((point[0] - ax) * dx + (point[1] - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(point[0] - ax - t * dx, point[1] - ay - t * dy))
    return best


def menu_self_driving():
    """A car seen from above on a bending track, its lidar rays reaching the track's edges."""
    svg = tile("Self driving")
    grass = svg.linear("grass", 0, 0, 80, 80, [(0, "#82c85c"), (1, "#5a9c3c")])
    rounded_backdrop(svg, grass)
    for cx, cy, r in ((63, 62, 8), (72, 46, 5), (50, 73, 5), (8, 9, 5)):
        svg.circle(cx, cy, r, fill="#3f8a2f")
        svg.circle(cx - r * 0.3, cy - r * 0.3, r * 0.55, fill="#5fae45")
    # The track: kerbs of red and white, asphalt, a bend to the right.
    corner, half = 26, 12
    track = Path2().move(corner, 84).line(corner, 46).quad(corner, corner, 46, corner).line(84, corner)
    centre = [(corner, 84)] + quad_points((corner, 46), (corner, corner), (46, corner)) + [(84, corner)]
    svg.path(track, fill="none", stroke="#ffffff", stroke_width=2 * half + 6)
    svg.path(track, fill="none", stroke="#d63b2f", stroke_width=2 * half + 6, stroke_dasharray="5 5")
    svg.path(track, fill="none", stroke="#3c3f47", stroke_width=2 * half)
    lidar = (corner, 49)
    # The car, nose up: wheels, body, windscreen and rear window; the lidar sits on its nose.
    for wx in (corner - 10.5, corner + 7.5):
        for wy in (52, 67):
            svg.rect(wx, wy, 3, 7, rx=1.2, fill="#1b1e24")
    svg.rect(corner - 9, 46, 18, 30, rx=6, fill="#1f5fa8")
    body = svg.linear("car", corner - 9, 0, corner + 9, 0, [(0, "#2f7fd6"), (0.5, "#63acf2"), (1, "#2f7fd6")])
    svg.rect(corner - 8, 47, 16, 28, rx=5.5, fill=body)
    svg.path(Path2().move(corner - 6, 54).quad(corner, 50, corner + 6, 54).line(corner + 5, 57.5)
             .line(corner - 5, 57.5).close(), fill="#1d2f4a")
    svg.rect(corner - 5, 68, 10, 4, rx=1.5, fill="#1d2f4a")
    # Lidar rays fanning out ahead, each ending where it meets a kerb.
    for degrees in range(-180, 1, 20):
        a = math.radians(degrees)
        length = 0.0
        while distance_to_polyline((lidar[0] + (length + 0.25) * math.cos(a),
                                    lidar[1] + (length + 0.25) * math.sin(a)), centre) < half:
            length += 0.25
        end = (lidar[0] + length * math.cos(a), lidar[1] + length * math.sin(a))
        svg.line(*lidar, *end, stroke="#ff3b30", stroke_width=1.8, stroke_linecap="round")
        svg.circle(*end, 2.2, fill="#ff3b30")
    svg.circle(*lidar, 2.8, fill="#ffffff", stroke="#b3261e", stroke_width=1.6)
    return svg


# -- the start button's picture ---------------------------------------------------------------

def sim_logo():
    """A green play button with a gear: start the machine."""
    svg = Svg(LOGO, LOGO, "Start simulation")
    face = svg.linear("face", 0, 10, 0, 118, [(0, "#5fd47e"), (1, "#238c45")])
    svg.circle(60, 60, 50, fill=face, stroke="#a8f0bc", stroke_width=4)
    svg.path(Path2().move(16, 48).quad(30, 18, 62, 14).quad(32, 22, 16, 48).close(), fill="#ffffff",
             fill_opacity=0.25)
    svg.polygon([(46, 34), (84, 60), (46, 86)], fill="#ffffff", stroke="#ffffff", stroke_width=10,
                stroke_linejoin="round")
    # The gear, bottom right, over the ring.
    svg.polygon(gear(98, 98, 27, 20, 8), fill="#ffb300", stroke="#c77c00", stroke_width=2.5,
                stroke_linejoin="round")
    svg.circle(98, 98, 9, fill="#252a40")
    return svg


# -- the maker's logo -------------------------------------------------------------------------

WORD_STROKE = 3.4
X_TOP, BASELINE, CAP_TOP = 12.4, 25.6, 5.6
LETTER_GAP = 2.6


def wordmark_glyphs():
    """The letters of "Corvane" as stroked paths: (path data, width of its stroke centres)."""
    mid = (X_TOP + BASELINE) / 2
    r = (BASELINE - X_TOP) / 2

    def c(x):
        ry = (BASELINE - CAP_TOP) / 2
        rx = ry * 0.88
        cx, cy = x + rx, CAP_TOP + ry
        start, end = arc_point(cx, cy, rx, ry, -42), arc_point(cx, cy, rx, ry, 42)
        return Path2().move(*start).arc(rx, ry, 0, 1, 0, *end), 2 * rx

    def o(x):
        return (Path2().move(x, mid).arc(r, r, 0, 1, 1, x + 2 * r, mid).arc(r, r, 0, 1, 1, x, mid).close(),
                2 * r)

    def r_(x):
        return (Path2().move(x, BASELINE).line(x, X_TOP).move(x, X_TOP + 5.8)
                .curve(x, X_TOP + 1.4, x + 3.4, X_TOP, x + 7.4, X_TOP), 7.4)

    def v(x):
        return Path2().move(x, X_TOP).line(x + 6.4, BASELINE).line(x + 12.8, X_TOP), 12.8

    def a(x):
        bowl, _ = o(x)
        return bowl.move(x + 2 * r, X_TOP).line(x + 2 * r, BASELINE), 2 * r

    def n(x):
        w = 12
        return (Path2().move(x, BASELINE).line(x, X_TOP).move(x, X_TOP + 6.4)
                .curve(x, X_TOP + 1.6, x + 2.6, X_TOP, x + w / 2, X_TOP)
                .curve(x + w - 2.6, X_TOP, x + w, X_TOP + 1.6, x + w, X_TOP + 6.4).line(x + w, BASELINE), w)

    def e(x):
        cx = x + r
        end = arc_point(cx, mid, r, r, 48)
        return Path2().move(x, mid).line(x + 2 * r, mid).arc(r, r, 0, 1, 0, *end), 2 * r

    return [c, o, r_, v, a, n, e]


def torvel_logo():
    """The maker's mark, a blue badge holding a C around a lit dot, and the name in light strokes."""
    mark = BAR
    x = mark + 9 + WORD_STROKE / 2
    letters = []
    for glyph in wordmark_glyphs():
        path, width = glyph(x)
        letters.append(path)
        x += width + WORD_STROKE + LETTER_GAP
    width = math.ceil(x - LETTER_GAP - WORD_STROKE / 2 + 1)
    width += width % 2  # a whole number of pixels wide when shown at half size

    svg = Svg(width, BAR, "Corvane")
    badge = svg.linear("badge", 0, 0, 0, mark, [(0, "#3aa0ff"), (1, "#0062cc")])
    svg.rect(0, 0, mark, mark, rx=8, fill=badge)
    cx, cy, ring = mark / 2 - 1, mark / 2, 9
    start, end = arc_point(cx, cy, ring, ring, -40), arc_point(cx, cy, ring, ring, 40)
    svg.path(Path2().move(*start).arc(ring, ring, 0, 1, 0, *end), fill="none", stroke="#ffffff",
             stroke_width=4.6, stroke_linecap="round")
    svg.circle(cx + 6.5, cy, 3.6, fill="#ffd34d")
    for path in letters:
        svg.path(path, fill="none", stroke="#f0f0f5", stroke_width=WORD_STROKE, **ROUND)
    return svg


# -- document and video icons ------------------------------------------------------------------

def icon_document():
    """0: a page with a folded corner and lines of text."""
    svg = Svg(TILE, TILE, "Document")
    svg.polygon([(16, 6), (50, 6), (66, 22), (66, 74), (16, 74)], fill="#f5f7fa", stroke="#f5f7fa",
                stroke_width=4, stroke_linejoin="round")
    svg.polygon([(50, 6), (50, 22), (66, 22)], fill="#b8c2cf", stroke="#b8c2cf", stroke_width=4,
                stroke_linejoin="round")
    for y, right in ((30, 56), (40, 56), (50, 56), (60, 44)):
        svg.line(26, y, right, y, stroke="#7c8aa0", stroke_width=5, stroke_linecap="round")
    return svg


def icon_book():
    """1: getting started, a blue book with a bookmark and a star on its cover."""
    svg = Svg(TILE, TILE, "Getting started")
    svg.rect(16, 10, 50, 64, rx=5, fill="#f1ede2")
    svg.rect(16, 66, 50, 3, fill="#cfc8b6")
    cover = svg.linear("cover", 0, 6, 0, 66, [(0, "#3d97f0"), (1, "#1f6fc4")])
    svg.rect(12, 6, 52, 62, rx=5, fill=cover)
    svg.rect(12, 6, 9, 62, rx=4, fill="#174f8f")
    svg.polygon([(50, 4), (58, 4), (58, 22), (54, 18), (50, 22)], fill="#e53935")
    svg.polygon(star(42, 39, 15, 6.5), fill="#ffd23f", stroke="#ffd23f", stroke_width=2.5,
                stroke_linejoin="round")
    return svg


def icon_table():
    """2: a slot table, a sheet with a header row and a grid."""
    svg = Svg(TILE, TILE, "Table")
    svg.rect(6, 12, 68, 58, rx=6, fill="#f5f7fa")
    svg.path(Path2().move(6, 28).line(6, 18).arc(6, 6, 0, 0, 1, 12, 12).line(68, 12)
             .arc(6, 6, 0, 0, 1, 74, 18).line(74, 28).close(), fill="#2e86de")
    svg.rect(8, 30, 20, 12, fill="#d7ecff")
    svg.rect(52, 44, 20, 12, fill="#ffe2b3")
    for x in (28, 51):
        svg.line(x, 14, x, 68, stroke="#9aa7b8", stroke_width=2.5)
    for y in (42, 56):
        svg.line(8, y, 72, y, stroke="#9aa7b8", stroke_width=2.5)
    svg.line(28, 14, 28, 28, stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.6)
    svg.line(51, 14, 51, 28, stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.6)
    return svg


def icon_cpp():
    """3: the C/C++ compiler, a C and two plus signs on an indigo badge."""
    svg = Svg(TILE, TILE, "C/C++")
    badge = svg.linear("badge", 0, 6, 0, 74, [(0, "#5c7cfa"), (1, "#364fc7")])
    svg.rect(6, 6, 68, 68, rx=14, fill=badge)
    cx, cy, r = 28, 40, 15
    start, end = arc_point(cx, cy, r, r, -45), arc_point(cx, cy, r, r, 45)
    svg.path(Path2().move(*start).arc(r, r, 0, 1, 0, *end), fill="none", stroke="#ffffff",
             stroke_width=9, stroke_linecap="round")
    for px in (52, 65.5):
        svg.line(px - 6, 40, px + 6, 40, stroke="#ffffff", stroke_width=5.5, stroke_linecap="round")
        svg.line(px, 34, px, 46, stroke="#ffffff", stroke_width=5.5, stroke_linecap="round")
    return svg


def icon_python():
    """4: Python, a friendly snake in blue and yellow."""
    svg = Svg(TILE, TILE, "Python")
    body = Path2().move(14, 66).curve(14, 50, 62, 64, 62, 46).curve(62, 30, 22, 42, 22, 26)
    svg.path(body, fill="none", stroke="#2f5f8f", stroke_width=15, **ROUND)
    svg.path(body, fill="none", stroke=svg.linear("snake", 0, 66, 0, 22,
                                                  [(0, "#ffd43b"), (0.45, "#ffd43b"), (0.55, "#4b8bbe"),
                                                   (1, "#4b8bbe")]),
             stroke_width=10, **ROUND)
    # Head, eye and tongue at the upper end.
    svg.ellipse(30, 20, 14, 11, fill="#4b8bbe", stroke="#2f5f8f", stroke_width=2.5)
    svg.circle(34, 16, 3.6, fill="#ffffff")
    svg.circle(35, 16, 1.8, fill="#1b2433")
    svg.path(Path2().move(43, 22).line(52, 24).line(56, 20).move(52, 24).line(56, 28), fill="none",
             stroke="#e53935", stroke_width=2.5, **ROUND)
    return svg


def icon_video():
    """5: a video lesson, a film frame with a play triangle."""
    svg = Svg(TILE, TILE, "Video")
    frame = svg.linear("film", 0, 12, 0, 68, [(0, "#9a6cf0"), (1, "#6a3fc2")])
    svg.rect(4, 12, 72, 56, rx=9, fill=frame)
    for x in range(12, 72, 10):
        svg.rect(x, 16, 5, 4, rx=1, fill="#ffffff", fill_opacity=0.55)
        svg.rect(x, 60, 5, 4, rx=1, fill="#ffffff", fill_opacity=0.55)
    svg.polygon([(32, 28), (52, 40), (32, 52)], fill="#ffffff", stroke="#ffffff", stroke_width=7,
                stroke_linejoin="round")
    return svg


def icon_web():
    """6: the web, a globe with its meridians and parallels."""
    svg = Svg(TILE, TILE, "Web")
    cx, cy, r = 40, 40, 31
    sea = svg.linear("globe", 0, 9, 0, 71, [(0, "#42a5f5"), (1, "#1565c0")])
    svg.circle(cx, cy, r, fill=sea)
    line = {"fill": "none", "stroke": "#ffffff", "stroke_width": 4.5}
    svg.ellipse(cx, cy, 13, r, **line)
    svg.line(cx - r, cy, cx + r, cy, **line)
    for dy in (-16, 16):
        half = math.sqrt(r * r - dy * dy)
        svg.line(cx - half, cy + dy, cx + half, cy + dy, **line)
    svg.circle(cx, cy, r - 2.25, **line)
    return svg


def main():
    common = repo_root() / "assets" / "src" / "common"
    menu_room().write(common / "menu_room.svg")
    menu_garage().write(common / "menu_garage.svg")
    menu_elevator().write(common / "menu_elevator.svg")
    menu_self_driving().write(common / "menu_self_driving.svg")
    sim_logo().write(common / "sim_logo.svg")
    torvel_logo().write(common / "torvel_logo.svg")
    docvid = repo_root() / "assets" / "src" / "docvid"
    for number, icon in enumerate((icon_document, icon_book, icon_table, icon_cpp, icon_python, icon_video,
                                   icon_web)):
        icon().write(docvid / f"icon_{number}.svg")


if __name__ == "__main__":
    main()
