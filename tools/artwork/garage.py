#!/usr/bin/env python3
"""Writes the garage's SVG sources to assets/src/garage/.

The garage is seen from its driveway: a brick front under a slate roof, a white sectional door
in the opening, a lamp under the eaves, and a keypad with a warning-light strip left of the
door. The scene cuts five pictures at fixed rectangles (in pixels of the 2709 x 1684 images):

  garajArka   whole picture      the front, the keypad, the dark inside with a parked car
  garajIsik   (654,516)-(1962,1455)   the lamp's light falling into the opening
  garajKapi   (664,513)-(1973,1682)   the door; it rises by up to 426 scene units
  garajtac    (489,0)-(2172,537)      roof and wall above the opening, opaque: the door hides
                                       behind it
  garajgolge  (727,29)-(1898,273)     the same wall with the lamp switched off

Positions the program uses in scene units (1019 x 633) are converted with to_image().
Run: python3 tools/artwork/garage.py, then corvane-artwork assets/src assets/images garage.
"""

import zlib

from geometry import Box, ClippedCanvas
from svgkit import Path2, Svg, repo_root

WIDTH, HEIGHT = 2709, 1684
SCENE_W, SCENE_H = 1019, 633
SX, SY = WIDTH / SCENE_W, HEIGHT / SCENE_H

# The rectangles the scene cuts from each picture.
LIGHT_CUT = Box(654, 516, 1962, 1455)
DOOR_CUT = Box(664, 513, 1973, 1682)
LINTEL_CUT = Box(489, 0, 2172, 537)
SHADE_CUT = Box(727, 29, 1898, 273)
# The door rises this far (scene units) when fully open.
DOOR_TRAVEL = 426


def to_image(x, y):
    return x * SX, y * SY


def scene_box(x0, y0, x1, y1):
    (a, b), (c, d) = to_image(x0, y0), to_image(x1, y1)
    return Box(a, b, c, d)


# Layout of the front, in image pixels.
GROUND_Y = 1668            # the floor line and the door's lower edge
OPENING = Box(680, LINTEL_CUT.y1, 1956, GROUND_Y)
DOOR_TOP = 520             # hidden behind the lintel while the door is closed
FRONT = Box(90, 166, 2619, GROUND_Y)
ROOF_Y = 132               # the eave line; the fascia board runs below it
FASCIA = Box(30, ROOF_Y, 2679, 166)
TRIM = 40                  # width of the white frame around the opening
LAMP_X, LAMP_Y = (OPENING.x0 + OPENING.x1) / 2, 223

# The keypad's keys and the warning light (scene units), where the program places them.
KEYPAD = scene_box(91, 367, 171, 471)
WARNING = scene_box(96, 347, 167, 355)

BRICK_H, BRICK_W, MORTAR = 42, 126, 6

# The raised door must vanish behind the lintel, and the opening must sit inside the door's
# cut, or the pictures and the program disagree.
assert GROUND_Y - DOOR_TRAVEL * SY <= LINTEL_CUT.y1
assert DOOR_CUT.contains(Box(OPENING.x0, DOOR_TOP, OPENING.x1, GROUND_Y))
assert LIGHT_CUT.contains(Box(OPENING.x0, LIGHT_CUT.y0, OPENING.x1, LIGHT_CUT.y1))
assert SHADE_CUT.y0 < FASCIA.y1 < SHADE_CUT.y1 and LINTEL_CUT.contains(SHADE_CUT)


def shade_of(seed, base, spread):
    """A steady small variation of a grey level per brick or tile, the same on every run."""
    return base + zlib.crc32(seed.encode()) % spread - spread // 2


def rgb(r, g, b):
    return f"#{max(0, min(255, r)):02x}{max(0, min(255, g)):02x}{max(0, min(255, b)):02x}"


# -- the front: drawn whole into the background, and cut into the lintel and the shade ------

def bricks(canvas, area):
    """Running bond aligned to the ground line, so every picture lays the same bricks."""
    canvas.rect(area, fill="#d7c4b3")  # mortar
    rows = int((GROUND_Y - area.y0) // BRICK_H) + 1
    for row in range(rows):
        y1 = GROUND_Y - row * BRICK_H
        y0 = y1 - BRICK_H
        shift = BRICK_W / 2 if row % 2 else 0
        col = -1
        while FRONT.x0 + col * BRICK_W + shift < area.x1:
            x0 = FRONT.x0 + col * BRICK_W + shift
            box = Box(x0 + MORTAR / 2, y0 + MORTAR / 2, x0 + BRICK_W - MORTAR / 2, y1 - MORTAR / 2)
            clipped = box.intersect(area)
            if clipped and canvas.visible(clipped):
                v = shade_of(f"{row}:{col}", 0, 24)
                canvas.rect(clipped, fill=rgb(178 + v, 86 + v // 2, 62 + v // 3))
            col += 1


def roof(canvas):
    outline = [(190, 0), (2519, 0), (FASCIA.x1, ROOF_Y), (FASCIA.x0, ROOF_Y)]
    canvas.polygon(outline, fill="#4d535c")
    # Rows of slates: lighter tiles with dark gaps, half a tile offset per row.
    tile_h, tile_w = 33, 84
    for row in range(4):
        y0 = row * tile_h
        y1 = min(ROOF_Y, y0 + tile_h)
        left = 190 - (190 - FASCIA.x0) * y1 / ROOF_Y
        right = 2519 + (FASCIA.x1 - 2519) * y1 / ROOF_Y
        shift = tile_w / 2 if row % 2 else 0
        x = FASCIA.x0 - tile_w + shift
        while x < FASCIA.x1:
            tile = [(x + 3, y0 + 3), (x + tile_w - 3, y0 + 3), (x + tile_w - 3, y1 - 2), (x + 3, y1 - 2)]
            tile = [(min(max(px, left), right), py) for px, py in tile]
            if tile[1][0] - tile[0][0] > 4:
                v = shade_of(f"t{row}:{x}", 0, 16)
                canvas.polygon(tile, fill=rgb(98 + v, 106 + v, 117 + v))
            x += tile_w
    canvas.rect(FASCIA, fill="#f3f0e9")
    canvas.rect(Box(FASCIA.x0, FASCIA.y1 - 6, FASCIA.x1, FASCIA.y1), fill="#cfc9bd")


def front(canvas):
    bricks(canvas, FRONT)
    # The eaves shade the top of the wall.
    canvas.rect(Box(FRONT.x0, FRONT.y0, FRONT.x1, FRONT.y0 + 14), fill="#000000", fill_opacity=0.22)
    # White frame around the opening: header and jambs.
    frame = Box(OPENING.x0 - TRIM, LINTEL_CUT.y1 - TRIM, OPENING.x1 + TRIM, GROUND_Y)
    canvas.rect(Box(frame.x0, frame.y0, frame.x1, OPENING.y0), fill="#f6f4ef")
    canvas.rect(Box(frame.x0, OPENING.y0, OPENING.x0, GROUND_Y), fill="#f6f4ef")
    canvas.rect(Box(OPENING.x1, OPENING.y0, frame.x1, GROUND_Y), fill="#f6f4ef")
    canvas.rect(Box(frame.x0 - 6, frame.y0 - 6, frame.x1 + 6, frame.y0), fill="#9c8f80")
    # A slim concrete beam above the frame carries the wall over the wide opening.
    canvas.rect(Box(frame.x0 - 40, frame.y0 - 58, frame.x1 + 40, frame.y0 - 6), fill="#b9b3a8")
    canvas.rect(Box(frame.x0 - 40, frame.y0 - 14, frame.x1 + 40, frame.y0 - 6), fill="#a09a8f")
    roof(canvas)


def lamp(svg, lit):
    """The lamp under the eaves: a dark housing round a glass that glows when switched on."""
    if lit:
        glow = svg.radial_box("lampGlow", [(0, "#ffe38f", 0.75), (0.45, "#ffd766", 0.35), (1, "#ffd766", 0)])
        svg.ellipse(LAMP_X, LAMP_Y - 8, 560, 58, fill=glow)
    svg.rect(LAMP_X - 26, FASCIA.y1, 52, 26, fill="#2f3338")
    svg.rect(LAMP_X - 130, LAMP_Y - 35, 260, 72, rx=30, fill="#2f3338")
    if lit:
        glass = svg.linear("glassLit", 0, LAMP_Y - 25, 0, LAMP_Y + 25, [(0, "#fffdf0"), (1, "#ffe27a")])
    else:
        glass = svg.linear("glassDark", 0, LAMP_Y - 25, 0, LAMP_Y + 25, [(0, "#b7bcc2"), (1, "#858b93")])
    svg.rect(LAMP_X - 114, LAMP_Y - 25, 228, 50, rx=22, fill=glass)
    svg.rect(LAMP_X - 90, LAMP_Y - 19, 120, 10, rx=5, fill="#ffffff", fill_opacity=0.55)


def upper_front(svg, region, lamp_lit):
    """Everything the lintel and the shade repeat: wall, beam, frame header, roof, lamp."""
    front(ClippedCanvas(svg, region))
    lamp(svg, lamp_lit)


# -- the rest of the background -------------------------------------------------------------

def surroundings(svg):
    sky = svg.linear("sky", 0, 0, 0, GROUND_Y, [(0, "#7fbfe9"), (1, "#d3ecf8")])
    svg.rect(0, 0, WIDTH, GROUND_Y, fill=sky)
    svg.rect(0, 1540, WIDTH, HEIGHT - 1540, fill="#6fae4c")
    svg.rect(0, GROUND_Y - 4, WIDTH, HEIGHT - GROUND_Y + 4, fill="#b3aea5")


def bushes(svg):
    leaf = svg.radial_box("bush", [(0, "#6cbf4a"), (1, "#3f8a2f")])
    for cx, cy, r in [(10, 1590, 120), (120, 1620, 95), (-40, 1500, 90), (2700, 1590, 120),
                      (2590, 1625, 95), (2745, 1500, 90)]:
        svg.circle(cx, cy, r, fill=leaf)


def drainpipe(svg, x):
    svg.rect(x, FASCIA.y1, 34, GROUND_Y - FASCIA.y1 - 20, fill="#8c939b")
    svg.rect(x + 6, FASCIA.y1, 8, GROUND_Y - FASCIA.y1 - 20, fill="#b4bac1")
    svg.rect(x - 12, GROUND_Y - 40, 58, 22, rx=6, fill="#7b8289")
    for y in range(300, GROUND_Y - 100, 380):
        svg.rect(x - 6, y, 46, 14, fill="#6d747b")


def side_window(svg):
    box = Box(2190, 720, 2470, 1010)
    svg.rect(box.x0 - 16, box.y0 - 16, box.width + 32, box.height + 32, fill="#f6f4ef")
    glass = svg.linear("sideGlass", box.x0, box.y0, box.x1, box.y1, [(0, "#a9d6f2"), (1, "#5f93bd")])
    svg.rect(box.x0, box.y0, box.width, box.height, fill=glass)
    svg.polygon([(box.x0 + 30, box.y1), (box.x0 + 150, box.y0), (box.x0 + 200, box.y0),
                 (box.x0 + 80, box.y1)], fill="#ffffff", fill_opacity=0.25)
    svg.rect((box.x0 + box.x1) / 2 - 7, box.y0, 14, box.height, fill="#f6f4ef")
    svg.rect(box.x0, (box.y0 + box.y1) / 2 - 7, box.width, 14, fill="#f6f4ef")
    svg.rect(box.x0 - 30, box.y1 + 16, box.width + 60, 22, fill="#d9d3c8")


def keypad(svg):
    """The plate behind the twelve keys, with the warning-light strip along its top."""
    plate = scene_box(83, 335, 179, 480)
    svg.rect(plate.x0 + 8, plate.y0 + 12, plate.width, plate.height, rx=22, fill="#000000", fill_opacity=0.25)
    body = svg.linear("plate", 0, plate.y0, 0, plate.y1, [(0, "#4a5058"), (1, "#2b3036")])
    svg.rect(plate.x0, plate.y0, plate.width, plate.height, rx=22, fill=body, stroke="#8a9199", stroke_width=6)
    bezel = scene_box(91, 342, 172, 360)
    svg.rect(bezel.x0, bezel.y0, bezel.width, bezel.height, rx=10, fill="#15181b")
    svg.rect(WARNING.x0, WARNING.y0, WARNING.width, WARNING.height, rx=6, fill="#9ba1a7")
    svg.rect(WARNING.x0 + 10, WARNING.y0 + 3, WARNING.width - 20, 5, rx=2, fill="#ffffff", fill_opacity=0.4)
    # Key caps exactly under the program's key rectangles.
    for row in range(4):
        for col in range(3):
            key = scene_box(91 + 28 * col, 367 + 27 * row, 91 + 28 * col + 24, 367 + 27 * row + 23)
            svg.rect(key.x0, key.y0 + 6, key.width, key.height, rx=12, fill="#8f979f")
            svg.rect(key.x0, key.y0, key.width, key.height - 4, rx=12, fill="#eef1f4")


def inside(svg):
    """The dark garage behind the door: ceiling, walls, floor, a lamp tube, shelves and a car."""
    o = OPENING
    back = Box(880, 610, 1756, 1330)
    svg.rect(o.x0, o.y0, o.width, o.height, fill="#2a2e36")
    svg.polygon([(o.x0, o.y0), (o.x1, o.y0), (back.x1, back.y0), (back.x0, back.y0)], fill="#23262d")
    svg.polygon([(o.x0, o.y0), (back.x0, back.y0), (back.x0, back.y1), (o.x0, o.y1)], fill="#30343d")
    svg.polygon([(o.x1, o.y0), (back.x1, back.y0), (back.x1, back.y1), (o.x1, o.y1)], fill="#30343d")
    wall = svg.linear("backWall", 0, back.y0, 0, back.y1, [(0, "#3b414d"), (1, "#444a57")])
    svg.rect(back.x0, back.y0, back.width, back.height, fill=wall)
    floor = svg.linear("floor", 0, back.y1, 0, o.y1, [(0, "#2c3037"), (1, "#3d4149")])
    svg.polygon([(back.x0, back.y1), (back.x1, back.y1), (o.x1, o.y1), (o.x0, o.y1)], fill=floor)
    # Shelf with boxes on the left, tools on a board on the right.
    for y in (820, 990):
        svg.rect(900, y, 140, 12, fill="#5b4a3b")
    svg.rect(910, 740, 60, 80, fill="#6b5640")
    svg.rect(975, 770, 50, 50, fill="#56606b")
    svg.rect(915, 920, 110, 70, fill="#6b5640")
    svg.rect(1610, 720, 130, 250, fill="#4b3f35")
    svg.rect(1632, 750, 14, 150, fill="#8a9096")
    svg.rect(1612, 740, 54, 26, fill="#8a9096")
    svg.rect(1690, 760, 14, 160, fill="#8a9096")
    svg.circle(1697, 755, 20, fill="#8a9096")
    svg.circle(1697, 755, 9, fill="#4b3f35")
    # The ceiling tube, switched off; the light picture shows it lit.
    svg.rect(LAMP_X - 150, 562, 300, 20, rx=10, fill="#7d838c")
    car(svg)


def car(svg):
    cx = LAMP_X
    svg.ellipse(cx, 1572, 370, 24, fill="#000000", fill_opacity=0.4)
    svg.polygon([(cx - 230, 1180), (cx + 230, 1180), (cx + 290, 1330), (cx - 290, 1330)], fill="#8f2e25")
    svg.polygon([(cx - 205, 1200), (cx + 205, 1200), (cx + 255, 1318), (cx - 255, 1318)], fill="#46566b")
    svg.polygon([(cx - 120, 1205), (cx - 60, 1205), (cx - 150, 1314), (cx - 210, 1314)],
                fill="#ffffff", fill_opacity=0.12)
    svg.rect(cx - 330, 1500, 80, 72, rx=14, fill="#17191c")
    svg.rect(cx + 250, 1500, 80, 72, rx=14, fill="#17191c")
    svg.rect(cx - 320, 1318, 640, 186, rx=50, fill="#a8352b")
    svg.rect(cx - 320, 1318, 640, 30, rx=15, fill="#ffffff", fill_opacity=0.08)
    for side in (-1, 1):
        svg.ellipse(cx + side * 240, 1385, 52, 30, fill="#e4dec4")
        svg.ellipse(cx + side * 252, 1378, 18, 10, fill="#ffffff", fill_opacity=0.6)
        svg.rect(cx + side * 335 - 22, 1300, 44, 26, rx=8, fill="#7f271f")
    svg.rect(cx - 110, 1395, 220, 54, rx=14, fill="#25272b")
    for y in (1410, 1425, 1438):
        svg.rect(cx - 96, y, 192, 5, fill="#4a4e55")
    svg.rect(cx - 330, 1472, 660, 40, rx=20, fill="#555b63")
    svg.rect(cx - 50, 1476, 100, 26, rx=4, fill="#d7d7d2")


def background():
    svg = Svg(WIDTH, HEIGHT, "Garage: front, keypad and the inside behind the door")
    surroundings(svg)
    upper_front(svg, None, lamp_lit=False)
    drainpipe(svg, 140)
    drainpipe(svg, 2545)
    side_window(svg)
    keypad(svg)
    inside(svg)
    bushes(svg)
    return svg


# -- the layers -----------------------------------------------------------------------------

def light():
    svg = Svg(WIDTH, HEIGHT, "Garage: the lamp's light in the opening")
    c = LIGHT_CUT
    # An elliptic pool of light under the ceiling tube that fades out before the cut's edges:
    # a circle gradient stretched vertically by the group's scale.
    stretch = (c.y1 - 575) / (OPENING.width / 2)
    cone = svg.radial("cone", 0, 0, OPENING.width / 2,
                      [(0, "#fff3c4", 0.8), (0.3, "#ffe9a6", 0.5), (0.65, "#ffe29a", 0.18), (1, "#ffe29a", 0)])
    with svg.group(transform=f"translate({LAMP_X} 575) scale(1 {stretch:.4f})"):
        svg.rect(c.x0 - LAMP_X, (c.y0 - 575) / stretch, c.width, c.height / stretch, fill=cone)
    svg.rect(LAMP_X - 150, 562, 300, 20, rx=10, fill="#fffbe8")
    svg.rect(LAMP_X - 160, 556, 320, 32, rx=16, fill="#fff6d0", fill_opacity=0.5)
    return svg


def door():
    svg = Svg(WIDTH, HEIGHT, "Garage: the sectional door")
    x0, x1 = OPENING.x0, OPENING.x1
    sections = 4
    section_h = (GROUND_Y - DOOR_TOP) / sections
    panels, margin, gap = 6, 34, 26
    panel_w = (x1 - x0 - 2 * margin - (panels - 1) * gap) / panels
    for s in range(sections):
        y0 = DOOR_TOP + s * section_h
        face = svg.linear(f"section{s}", 0, y0, 0, y0 + section_h,
                          [(0, "#fbfaf7"), (0.85, "#ebe8e1"), (1, "#d6d2c9")])
        svg.rect(x0, y0, x1 - x0, section_h, fill=face)
        svg.rect(x0, y0, x1 - x0, 6, fill="#a7a196")
        svg.rect(x0, y0 + 6, x1 - x0, 4, fill="#ffffff")
        top, bottom = y0 + 48, y0 + section_h - 42
        for p in range(panels):
            px = x0 + margin + p * (panel_w + gap)
            if s == 0:
                # The top section has windows: tinted glass, so a lit garage glows through them.
                svg.rect(px - 8, top - 8, panel_w + 16, bottom - top + 16, rx=10, fill="#d9d5cc")
                svg.rect(px, top, panel_w, bottom - top, rx=6, fill="#1f2d40", fill_opacity=0.55)
                svg.polygon([(px + 20, bottom), (px + 90, top), (px + 120, top), (px + 50, bottom)],
                            fill="#ffffff", fill_opacity=0.18)
            else:
                # A raised panel: light upper-left edges, shaded lower-right edges.
                svg.rect(px, top, panel_w, bottom - top, rx=8, fill="#c9c4ba")
                svg.rect(px, top, panel_w - 6, bottom - top - 6, rx=8, fill="#ffffff")
                svg.rect(px + 6, top + 6, panel_w - 12, bottom - top - 12, rx=6, fill="#eeebe4")
    # Shadow of the frame on the door's sides, the handle, and the rubber seal at the bottom.
    svg.rect(x0, DOOR_TOP, 14, GROUND_Y - DOOR_TOP, fill="#000000", fill_opacity=0.12)
    svg.rect(x1 - 14, DOOR_TOP, 14, GROUND_Y - DOOR_TOP, fill="#000000", fill_opacity=0.12)
    svg.rect(LAMP_X - 80, GROUND_Y - 118, 160, 26, rx=13, fill="#6e747c")
    svg.rect(LAMP_X - 70, GROUND_Y - 114, 140, 8, rx=4, fill="#a9afb6")
    svg.rect(x0, GROUND_Y - 14, x1 - x0, 14, fill="#2f3134")
    return svg


def lintel():
    svg = Svg(WIDTH, HEIGHT, "Garage: roof and wall above the opening, lamp lit")
    # An opaque base first: the raised door must never show through a gap of the shapes.
    ClippedCanvas(svg, LINTEL_CUT).rect(LINTEL_CUT, fill="#b3573e")
    upper_front(svg, LINTEL_CUT, lamp_lit=True)
    return svg


def shade():
    svg = Svg(WIDTH, HEIGHT, "Garage: the wall under the eaves with the lamp off")
    ClippedCanvas(svg, SHADE_CUT).rect(SHADE_CUT, fill="#b3573e")
    upper_front(svg, SHADE_CUT, lamp_lit=False)
    return svg


def main():
    out = repo_root() / "assets" / "src" / "garage"
    background().write(out / "garajArka.svg")
    light().write(out / "garajIsik.svg")
    door().write(out / "garajKapi.svg")
    lintel().write(out / "garajtac.svg")
    shade().write(out / "garajgolge.svg")


if __name__ == "__main__":
    main()
