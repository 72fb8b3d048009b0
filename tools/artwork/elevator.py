#!/usr/bin/env python3
"""Writes the elevator's SVG sources to assets/src/elevator/.

A three-storey building seen from the street, its lift shaft a tall steel-clad column with a
landing door on every floor. The scene stacks pictures of 1765 x 3875 pixels and cuts fixed
rectangles out of them (image pixels; floors 3, 2, 1 from the top):

  landing door          (260,230)-(716,1045)   (260,1520)-(716,2335)   (260,2810)-(716,3625)
  door/floor indicator  (613,100)-(736,149)    (613,1395)-(736,1444)   (613,2685)-(736,2734)
  direction lights      (404,76)-(552,171)     (404,1370)-(552,1465)   (404,2659)-(552,2754)

  duvarv4        whole picture   the inside of the shaft: rails on a concrete wall
  kabinv4        floor-3 door    the cabin; the scene moves it down by up to 584 scene units
  kapiNsol/sag   floor N door    that floor's left or right door half, alone in its half of
                                 the rectangle; opening slides each 40 scene units outwards,
                                 behind the wall
  binav4         whole picture   the building's front, open exactly at the three doors
  NkapisLight    floor N indicator, left half: the door-open lamp lit
  NkatsLight     floor N indicator, right half: the floor number lit
  uplights       every floor's direction lights, left half: the up arrow lit
  downlight      every floor's direction lights, right half: the down arrow lit

and dugme (688 x 1320), the cabin panel's background, stretched over the panel's 172 x 330
units: a steel plate with a recess for the display and one for each floor button.

Positions the program states in scene units (399 x 875: the hall buttons, the panel's
display and buttons) are converted here.
Run: python3 tools/artwork/elevator.py, then corvane-artwork assets/src assets/images elevator.
"""

import zlib

from geometry import Box
from svgkit import Path2, Svg, repo_root

WIDTH, HEIGHT = 1765, 3875
SCENE_W, SCENE_H = 399, 875
SX, SY = WIDTH / SCENE_W, HEIGHT / SCENE_H

DOOR_TRAVEL = 40 * SX  # pixels each half slides when fully open


def scene_box(x0, y0, x1, y1):
    return Box(x0 * SX, y0 * SY, x1 * SX, y1 * SY)


class Floor:
    def __init__(self, number, door, indicator, arrows, buttons_top):
        self.number = number
        self.door = door
        self.indicator = indicator
        self.arrows = arrows
        # The two hall buttons, 30 x 47 scene units together, sit on a plate.
        self.buttons = scene_box(187, buttons_top, 217, buttons_top + 47)

    @property
    def level(self):
        """The floor line: the door's lower edge."""
        return self.door.y1

    def half(self, box, side):
        # Split on a whole pixel, so the two lamps sharing a window never blend into each other.
        mid = (box.x0 + box.x1) // 2
        return Box(box.x0, box.y0, mid, box.y1) if side == "left" else Box(mid, box.y0, box.x1, box.y1)


FLOORS = [
    Floor(3, Box(260, 230, 716, 1045), Box(613, 100, 736, 149), Box(404, 76, 552, 171), 119),
    Floor(2, Box(260, 1520, 716, 2335), Box(613, 1395, 736, 1444), Box(404, 1370, 552, 1465), 411),
    Floor(1, Box(260, 2810, 716, 3625), Box(613, 2685, 736, 2734), Box(404, 2659, 552, 2754), 701),
]
CABIN = FLOORS[0].door
GROUND_Y = FLOORS[-1].level
ROOF_Y = 44            # the roof's coping runs above the top floor's lights
SLAB = 62              # thickness of the floor slabs showing in the front
SHAFT = Box(186, ROOF_Y, 790, GROUND_Y)   # the steel-clad shaft column
JAMB = 26              # the door frame around each opening

# The front must leave every door's opening free and keep the lights and plates off it; a
# fully opened half must vanish behind the frame up to the part that stays in the doorway.
for f in FLOORS:
    assert f.door.width == CABIN.width and f.door.height == CABIN.height
    assert f.arrows.y1 < f.door.y0 and f.indicator.y1 < f.door.y0
    assert f.buttons.x0 > f.door.x1 + JAMB
assert DOOR_TRAVEL < CABIN.width / 2


def rgb(r, g, b):
    return f"#{max(0, min(255, r)):02x}{max(0, min(255, g)):02x}{max(0, min(255, b)):02x}"


def shade_of(seed, spread):
    """A steady small variation per panel or block, the same on every run."""
    return zlib.crc32(seed.encode()) % spread - spread // 2


def holed(box, holes):
    """The box with the given rectangles left out (even-odd fill)."""
    d = Path2().rect(box.x0, box.y0, box.width, box.height)
    for hole in holes:
        d.rect(hole.x0, hole.y0, hole.width, hole.height)
    return d


def doors_inside(box):
    return [f.door for f in FLOORS if box.contains(f.door)]


# -- shapes shared by the front and the lit lamps -------------------------------------------------

def digit(number, cx, cy, height):
    """A rounded numeral drawn as one stroke (pictures carry no text), centred on (cx, cy)."""
    w, h = height * 0.62, height
    x, y = cx - w / 2, cy - h / 2

    def p(u, v):
        return x + u * w, y + v * h

    d = Path2()
    if number == 1:
        d.move(*p(0.22, 0.24)).line(*p(0.6, 0.04)).line(*p(0.6, 0.96))
    elif number == 2:
        d.move(*p(0.08, 0.27)).curve(*p(0.1, -0.02), *p(0.94, -0.02), *p(0.9, 0.3))
        d.curve(*p(0.86, 0.5), *p(0.4, 0.64), *p(0.06, 0.96)).line(*p(0.96, 0.96))
    else:
        d.move(*p(0.08, 0.16)).curve(*p(0.28, -0.04), *p(0.9, 0.0), *p(0.86, 0.26))
        d.curve(*p(0.83, 0.44), *p(0.6, 0.47), *p(0.38, 0.47))
        d.move(*p(0.38, 0.47)).curve(*p(0.66, 0.47), *p(0.96, 0.55), *p(0.92, 0.74))
        d.curve(*p(0.88, 1.02), *p(0.26, 1.04), *p(0.04, 0.84))
    return d, height * 0.15


def draw_digit(svg, number, cx, cy, height, colour):
    d, stroke = digit(number, cx, cy, height)
    svg.path(d, fill="none", stroke=colour, stroke_width=stroke, stroke_linecap="round",
             stroke_linejoin="round")


def arrow(box, up):
    """A lantern arrow filling most of the box, pointing up or down."""
    cx = (box.x0 + box.x1) / 2
    w, h = box.width * 0.74, box.height * 0.66
    top, bottom = (box.y0 + box.y1) / 2 - h / 2, (box.y0 + box.y1) / 2 + h / 2
    stem = w * 0.34
    head = h * 0.52
    if up:
        return [(cx, top), (cx + w / 2, top + head), (cx + stem / 2, top + head), (cx + stem / 2, bottom),
                (cx - stem / 2, bottom), (cx - stem / 2, top + head), (cx - w / 2, top + head)]
    return [(cx, bottom), (cx + w / 2, bottom - head), (cx + stem / 2, bottom - head), (cx + stem / 2, top),
            (cx - stem / 2, top), (cx - stem / 2, bottom - head), (cx - w / 2, bottom - head)]


def door_symbol(svg, box, colour):
    """The door-open sign: two triangles pointing apart from a bar."""
    cx, cy = (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2
    h = box.height * 0.56
    w = box.width * 0.3
    svg.rect(cx - 2.5, cy - h / 2 - 2, 5, h + 4, fill=colour)
    svg.polygon([(cx - 7, cy - h / 2), (cx - 7, cy + h / 2), (cx - 7 - w, cy)], fill=colour)
    svg.polygon([(cx + 7, cy - h / 2), (cx + 7, cy + h / 2), (cx + 7 + w, cy)], fill=colour)


PANEL_DARK = "#171c21"
UNLIT = "#3a444d"


def lamp_glow(svg, ident, box, colour):
    """The lit half of a lamp window: dark glass with a soft glow, kept inside the box."""
    svg.rect(box.x0, box.y0, box.width, box.height, fill=PANEL_DARK)
    glow = svg.radial_box(ident, [(0, colour, 0.55), (0.7, colour, 0.12), (1, colour, 0)])
    svg.rect(box.x0, box.y0, box.width, box.height, fill=glow)


# -- the shaft and the cabin ----------------------------------------------------------------------

def wall():
    """Inside the shaft: concrete blocks, two guide rails with brackets, and the landing sills."""
    svg = Svg(WIDTH, HEIGHT, "Lift shaft")
    svg.rect(0, 0, WIDTH, HEIGHT, fill="#57524c")
    block_w, block_h = 150, 75
    for row in range(HEIGHT // block_h + 1):
        shift = block_w / 2 if row % 2 else 0
        x = -block_w + shift
        while x < WIDTH:
            v = shade_of(f"{row}:{x}", 14)
            svg.rect(x + 3, row * block_h + 3, block_w - 6, block_h - 6, fill=rgb(96 + v, 90 + v, 83 + v))
            x += block_w
    # A gentle light from the middle of each doorway, darker towards the corners.
    for f in FLOORS:
        glow = svg.radial_box(f"shaft-light-{f.number}", [(0, "#fff3d6", 0.22), (1, "#000000", 0.35)])
        svg.rect(f.door.x0, f.door.y0 - 200, f.door.width, f.door.height + 400, fill=glow)
    for rail_x in (CABIN.x0 + 34, CABIN.x1 - 54):
        svg.rect(rail_x - 10, 0, 40, HEIGHT, fill="#34383d")
        rail = svg.linear(f"rail-{rail_x}", rail_x, 0, rail_x + 20, 0,
                          [(0, "#8d969f"), (0.5, "#d5dbe0"), (1, "#7a838c")])
        svg.rect(rail_x, 0, 20, HEIGHT, fill=rail)
        for y in range(120, HEIGHT, 330):
            svg.rect(rail_x - 16, y, 52, 26, rx=4, fill="#2b2f34")
            svg.circle(rail_x - 6, y + 13, 5, fill="#8d969f")
            svg.circle(rail_x + 26, y + 13, 5, fill="#8d969f")
    # Each landing's slab edge, seen from inside the shaft below its door.
    for f in FLOORS:
        svg.rect(0, f.level, WIDTH, 46, fill="#6e6860")
        svg.rect(0, f.level, WIDTH, 10, fill="#8b847b")
    # The pit at the bottom, with its buffer.
    svg.rect(CABIN.x0, GROUND_Y + 46, CABIN.width, HEIGHT - GROUND_Y - 46, fill="#3a3631")
    return svg


def cabin():
    """The cabin seen through an open door: a lit box with wooden walls, a mirror and a rail."""
    svg = Svg(WIDTH, HEIGHT, "Lift cabin")
    c = CABIN
    inset = 14
    back = Box(c.x0 + 72, c.y0 + 96, c.x1 - 72, c.y1 - 98)
    inner = Box(c.x0 + inset, c.y0 + inset, c.x1 - inset, c.y1 - inset)
    svg.rect(c.x0, c.y0, c.width, c.height, fill="#4d545b")
    # Ceiling, floor and side walls as a box in perspective.
    svg.polygon([(inner.x0, inner.y0), (inner.x1, inner.y0), (back.x1, back.y0), (back.x0, back.y0)],
                fill="#e9e6df")
    for x in (back.x0 + 40, (back.x0 + back.x1) / 2 - 40, back.x1 - 120):
        svg.rect(x, inner.y0 + 30, 80, 26, rx=6, fill="#fffbe8", stroke="#d8d2c2", stroke_width=3)
    floor = svg.linear("cabin-floor", 0, back.y1, 0, inner.y1, [(0, "#5b5f66"), (1, "#3c4046")])
    svg.polygon([(back.x0, back.y1), (back.x1, back.y1), (inner.x1, inner.y1), (inner.x0, inner.y1)], fill=floor)
    side = svg.linear("cabin-side", inner.x0, 0, back.x0, 0, [(0, "#9c6d43"), (1, "#b8865a")])
    svg.polygon([(inner.x0, inner.y0), (back.x0, back.y0), (back.x0, back.y1), (inner.x0, inner.y1)], fill=side)
    side_r = svg.linear("cabin-side-r", inner.x1, 0, back.x1, 0, [(0, "#9c6d43"), (1, "#b8865a")])
    svg.polygon([(inner.x1, inner.y0), (back.x1, back.y0), (back.x1, back.y1), (inner.x1, inner.y1)], fill=side_r)
    # The cabin's own button strip on the right wall.
    svg.polygon([(back.x1 + 16, back.y0 + 250), (back.x1 + 44, back.y0 + 236),
                 (back.x1 + 44, back.y0 + 430), (back.x1 + 16, back.y0 + 420)], fill="#c9ced3")
    for i in range(3):
        svg.circle(back.x1 + 30, back.y0 + 290 + i * 50, 8, fill="#f4c542", stroke="#7d858c", stroke_width=2)
    # Back wall: wooden panels, a mirror and a handrail.
    wood = svg.linear("cabin-wood", back.x0, 0, back.x1, 0, [(0, "#c08d5e"), (0.5, "#d6a574"), (1, "#c08d5e")])
    svg.rect(back.x0, back.y0, back.width, back.height, fill=wood)
    for i in range(1, 4):
        x = back.x0 + back.width * i / 4
        svg.line(x, back.y0, x, back.y1, stroke="#a2744a", stroke_width=3)
    mirror = Box(back.x0 + 40, back.y0 + 70, back.x1 - 40, back.y0 + 380)
    glass = svg.linear("cabin-mirror", mirror.x0, mirror.y0, mirror.x1, mirror.y1,
                       [(0, "#dff1fb"), (0.45, "#a9cbe0"), (1, "#d3e8f4")])
    svg.rect(mirror.x0 - 8, mirror.y0 - 8, mirror.width + 16, mirror.height + 16, rx=10, fill="#8a8f94")
    svg.rect(mirror.x0, mirror.y0, mirror.width, mirror.height, rx=6, fill=glass)
    svg.polygon([(mirror.x0 + 30, mirror.y1 - 40), (mirror.x0 + 120, mirror.y0 + 30),
                 (mirror.x0 + 150, mirror.y0 + 30), (mirror.x0 + 60, mirror.y1 - 40)], fill="#ffffff", opacity=0.45)
    rail_y = back.y0 + 470
    svg.rect(back.x0 - 10, rail_y, back.width + 20, 16, rx=8, fill="#d9dee2", stroke="#8a9299", stroke_width=3)
    for x in (back.x0 + 30, back.x1 - 30):
        svg.rect(x - 5, rail_y + 14, 10, 26, fill="#8a9299")
    # The sill the passengers step over.
    svg.rect(inner.x0, inner.y1 - 12, inner.width, 12, fill="#b5bcc2")
    return svg


def door_half(floor, side):
    """One brushed-steel door leaf, alone in its half of the floor's door rectangle."""
    svg = Svg(WIDTH, HEIGHT, f"Floor {floor.number} door, {side} half")
    leaf = floor.half(floor.door, side)
    steel = svg.linear(f"leaf-{floor.number}-{side}", leaf.x0, 0, leaf.x1, 0,
                       [(0, "#b9c1c8"), (0.3, "#e5e9ec"), (0.55, "#c6cdd3"), (0.8, "#eef1f3"), (1, "#aeb6bd")])
    svg.rect(leaf.x0, leaf.y0, leaf.width, leaf.height, fill=steel)
    # Fine vertical brushing.
    for i in range(1, 16):
        x = leaf.x0 + leaf.width * i / 16
        svg.line(x, leaf.y0, x, leaf.y1, stroke="#ffffff" if i % 2 else "#9aa3ab", stroke_width=2, opacity=0.35)
    # A sunken panel and a kick plate.
    svg.rect(leaf.x0 + 26, leaf.y0 + 40, leaf.width - 52, leaf.height - 210, rx=6, fill="none",
             stroke="#98a1a9", stroke_width=4)
    svg.rect(leaf.x0 + 14, leaf.y1 - 120, leaf.width - 28, 100, rx=4, fill="#a5adb4")
    svg.rect(leaf.x0 + 14, leaf.y1 - 120, leaf.width - 28, 8, fill="#8c949b")
    # The edges: where the halves meet, a rubber strip; outside, the leaf's shadowed end.
    meet = leaf.x1 - 6 if side == "left" else leaf.x0
    svg.rect(meet, leaf.y0, 6, leaf.height, fill="#2f3439")
    outer = leaf.x0 if side == "left" else leaf.x1 - 10
    svg.rect(outer, leaf.y0, 10, leaf.height, fill="#7f8890")
    return svg


# -- the building front -------------------------------------------------------------------------

def plaster(svg):
    """The house wall around the shaft, with the floor slabs showing between the storeys."""
    walls = holed(Box(0, 0, WIDTH, HEIGHT), [f.door for f in FLOORS])
    svg.path(walls, fill="#f1dfbd", fill_rule="evenodd")
    # Render courses, left and right of the shaft column (which covers them in between).
    for y in range(ROOF_Y + 40, GROUND_Y, 90):
        svg.rect(0, y, SHAFT.x0, 3, fill="#e4cfa8")
        svg.rect(SHAFT.x1, y, WIDTH - SHAFT.x1, 3, fill="#e4cfa8")
    for f in FLOORS[:-1]:
        svg.rect(0, f.level, WIDTH, SLAB, fill="#cbc3b6")
        svg.rect(0, f.level + SLAB - 8, WIDTH, 8, fill="#aaa195")
        svg.rect(0, f.level + SLAB, WIDTH, 14, fill="#000000", opacity=0.08)


def downpipe(svg):
    x = 78
    svg.rect(x, ROOF_Y, 30, GROUND_Y - ROOF_Y - 20, fill="#9aa3ab")
    svg.rect(x + 6, ROOF_Y, 8, GROUND_Y - ROOF_Y - 20, fill="#c3cad0")
    for y in range(ROOF_Y + 200, GROUND_Y, 420):
        svg.rect(x - 8, y, 46, 16, rx=4, fill="#7c858d")
    svg.path(Path2().move(x, GROUND_Y - 20).line(x + 30, GROUND_Y - 20).line(x + 62, GROUND_Y)
             .line(x + 8, GROUND_Y).close(), fill="#7c858d")


def shaft_column(svg):
    """The shaft's steel cladding: a column from the ground to the roof, open at the doors."""
    cladding = svg.linear("shaft", SHAFT.x0, 0, SHAFT.x1, 0,
                          [(0, "#7f93a8"), (0.5, "#9db0c2"), (1, "#7f93a8")])
    svg.path(holed(SHAFT, doors_inside(SHAFT)), fill=cladding, fill_rule="evenodd")
    for x in (SHAFT.x0, SHAFT.x1 - 14):
        svg.rect(x, SHAFT.y0, 14, SHAFT.height, fill="#5f7184")
    # Panel seams between the storeys, kept off the doorways.
    for f in FLOORS:
        above = f.door.y0 - 190 if f.number != 3 else None
        below = f.level + SLAB + 16 if f.number != 1 else None
        for y in (above, below):
            if y is not None:
                svg.rect(SHAFT.x0 + 14, y, SHAFT.width - 28, 5, fill="#6d8095")


def door_frame(svg, f):
    d = f.door
    frame = svg.linear(f"frame-{f.number}", d.x0 - JAMB, 0, d.x1 + JAMB, 0,
                       [(0, "#8e979f"), (0.04, "#dfe4e8"), (0.96, "#dfe4e8"), (1, "#8e979f")])
    svg.path(holed(Box(d.x0 - JAMB, d.y0 - JAMB - 10, d.x1 + JAMB, d.y1), [d]), fill=frame, fill_rule="evenodd")
    svg.rect(d.x0 - JAMB, d.y0 - JAMB - 10, d.width + 2 * JAMB, 8, fill="#b9c1c8")
    # The landing sill in front of the door.
    svg.rect(d.x0 - JAMB - 10, d.y1, d.width + 2 * JAMB + 20, 16, fill="#c5ccd2")
    svg.rect(d.x0 - JAMB - 10, d.y1 + 16, d.width + 2 * JAMB + 20, 6, fill="#7f8890")


def lantern(svg, f):
    """The panel above the door: direction arrows and the door and floor lamps, all unlit."""
    box = Box(f.arrows.x0 - 18, f.arrows.y0 - 16, f.indicator.x1 + 16, f.arrows.y1 + 16)
    svg.rect(box.x0 - 6, box.y0 - 6, box.width + 12, box.height + 12, rx=14, fill="#c9d0d6")
    svg.rect(box.x0, box.y0, box.width, box.height, rx=10, fill="#262d34")
    svg.rect(f.arrows.x0, f.arrows.y0, f.arrows.width, f.arrows.height, fill=PANEL_DARK)
    svg.rect(f.indicator.x0, f.indicator.y0, f.indicator.width, f.indicator.height, fill=PANEL_DARK)
    svg.polygon(arrow(f.half(f.arrows, "left"), up=True), fill=UNLIT)
    svg.polygon(arrow(f.half(f.arrows, "right"), up=False), fill=UNLIT)
    door_symbol(svg, f.half(f.indicator, "left"), UNLIT)
    right = f.half(f.indicator, "right")
    draw_digit(svg, f.number, (right.x0 + right.x1) / 2, (right.y0 + right.y1) / 2, right.height * 0.72, UNLIT)


def call_plate(svg, f):
    b = f.buttons
    plate = Box(b.x0 - 26, b.y0 - 26, b.x1 + 26, b.y1 + 26)
    steel = svg.linear(f"plate-{f.number}", plate.x0, plate.y0, plate.x1, plate.y1,
                       [(0, "#eef1f3"), (0.5, "#c3cad0"), (1, "#e2e6e9")])
    svg.rect(plate.x0 + 6, plate.y0 + 8, plate.width, plate.height, rx=18, fill="#000000", opacity=0.18)
    svg.rect(plate.x0, plate.y0, plate.width, plate.height, rx=18, fill=steel, stroke="#8e979f", stroke_width=4)
    for x, y in ((plate.x0 + 13, plate.y0 + 13), (plate.x1 - 13, plate.y0 + 13),
                 (plate.x0 + 13, plate.y1 - 13), (plate.x1 - 13, plate.y1 - 13)):
        svg.circle(x, y, 6, fill="#9aa3ab")
    svg.rect(b.x0 - 4, b.y0 - 4, b.width + 8, b.height + 8, rx=6, fill="#5d666e")


def floor_sign(svg, f):
    cx, cy = 1112, f.door.y0 + 300
    svg.circle(cx + 5, cy + 7, 80, fill="#000000", opacity=0.15)
    svg.circle(cx, cy, 80, fill="#2f6db5", stroke="#f6f7f8", stroke_width=10)
    draw_digit(svg, f.number, cx, cy, 96, "#ffffff")


def window(svg, f):
    w = Box(1250, f.door.y0 + 30, 1650, f.door.y0 + 580)
    svg.rect(w.x0 - 24, w.y0 - 24, w.width + 48, w.height + 48, fill="#e9ecef")
    sky = svg.linear(f"sky-{f.number}", 0, w.y0, 0, w.y1, [(0, "#8fcaf0"), (1, "#d7eefb")])
    svg.rect(w.x0, w.y0, w.width, w.height, fill=sky)
    svg.polygon([(w.x0 + 40, w.y1 - 30), (w.x0 + 220, w.y0 + 40), (w.x0 + 280, w.y0 + 40), (w.x0 + 100, w.y1 - 30)],
                fill="#ffffff", opacity=0.35)
    # Curtains tied to the sides, and the frame's cross.
    for x0, x1 in ((w.x0, w.x0 + 70), (w.x1 - 70, w.x1)):
        svg.path(Path2().move(x0, w.y0).line(x1, w.y0).quad((x0 + x1) / 2, w.y0 + 300, x1, w.y1)
                 .line(x0, w.y1).close(), fill="#e0675a")
    svg.rect((w.x0 + w.x1) / 2 - 9, w.y0, 18, w.height, fill="#e9ecef")
    svg.rect(w.x0, w.y0 + 200, w.width, 16, fill="#e9ecef")
    svg.rect(w.x0 - 40, w.y1 + 24, w.width + 80, 26, fill="#cfd3d6")


def plant(svg, f):
    cx, base = 1112, f.level
    for i, (dx, top) in enumerate(((-56, 250), (-24, 310), (10, 330), (44, 280), (70, 220))):
        svg.path(Path2().move(cx + dx * 0.3, base - 90).quad(cx + dx * 1.3, base - top * 0.6, cx + dx, base - top)
                 .quad(cx + dx * 0.4, base - top * 0.6, cx + dx * 0.3 - 12, base - 90).close(),
                 fill="#3f9a3a" if i % 2 else "#2f7d32")
    svg.path(Path2().move(cx - 52, base - 100).line(cx + 52, base - 100).line(cx + 40, base).line(cx - 40, base).close(),
             fill="#c76b3b")
    svg.rect(cx - 58, base - 112, 116, 18, rx=6, fill="#b25b2e")


def roof(svg):
    svg.rect(0, 0, WIDTH, ROOF_Y, fill="#5a5f66")
    svg.rect(0, ROOF_Y - 10, WIDTH, 10, fill="#40454b")
    svg.rect(0, ROOF_Y, WIDTH, 16, fill="#000000", opacity=0.12)


def ground(svg):
    svg.rect(0, GROUND_Y, WIDTH, HEIGHT - GROUND_Y, fill="#c9c5bd")
    for x in range(0, WIDTH, 110):
        svg.rect(x, GROUND_Y, 4, 100, fill="#aca79e")
    svg.rect(0, GROUND_Y + 100, WIDTH, 18, fill="#9d988f")
    svg.rect(0, GROUND_Y + 118, WIDTH, HEIGHT - GROUND_Y - 118, fill="#67ad45")
    for i in range(60):
        x = (i * 211 + shade_of(f"g{i}", 60)) % WIDTH
        y = GROUND_Y + 140 + (i * 37) % 100
        svg.ellipse(x, y, 16, 6, fill="#579a38")
        if i % 4 == 0:
            svg.circle(x + 20, y - 6, 8, fill=["#f4d03f", "#ffffff", "#ef6f9a"][i % 3])


def front():
    svg = Svg(WIDTH, HEIGHT, "Building front")
    plaster(svg)
    downpipe(svg)
    shaft_column(svg)
    for f in FLOORS:
        door_frame(svg, f)
        lantern(svg, f)
        call_plate(svg, f)
        floor_sign(svg, f)
        window(svg, f)
        plant(svg, f)
    roof(svg)
    ground(svg)
    return svg


# -- the lit lamps ---------------------------------------------------------------------------------

def door_light(f):
    svg = Svg(WIDTH, HEIGHT, f"Floor {f.number} door open lamp")
    box = f.half(f.indicator, "left")
    lamp_glow(svg, "glow", box, "#ffb300")
    door_symbol(svg, box, "#ffd54f")
    return svg


def floor_light(f):
    svg = Svg(WIDTH, HEIGHT, f"Floor {f.number} cabin-here lamp")
    box = f.half(f.indicator, "right")
    lamp_glow(svg, "glow", box, "#00e5ff")
    draw_digit(svg, f.number, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, box.height * 0.72, "#b2f5ff")
    return svg


def direction_lights(up):
    svg = Svg(WIDTH, HEIGHT, "Up arrows lit" if up else "Down arrows lit")
    colour, bright = ("#00e676", "#b9ffd4") if up else ("#ff3d00", "#ffc2a8")
    for f in FLOORS:
        box = f.half(f.arrows, "left" if up else "right")
        lamp_glow(svg, f"glow-{f.number}", box, colour)
        svg.polygon(arrow(box, up), fill=bright)
    return svg


# -- the cabin panel ------------------------------------------------------------------------------

PANEL_SCALE = 4
PANEL_W, PANEL_H = 172 * PANEL_SCALE, 330 * PANEL_SCALE


def panel():
    """The cabin's button panel: brushed steel with recesses where the program puts its display
    (23, 19, 124 x 44 units) and its three floor buttons (left 14, 141 x 63, at 95, 160, 227)."""
    s = PANEL_SCALE
    svg = Svg(PANEL_W, PANEL_H, "Cabin panel")
    steel = svg.linear("panel", 0, 0, PANEL_W, 0,
                       [(0, "#aab3bb"), (0.2, "#dfe4e8"), (0.5, "#c3cad0"), (0.8, "#e6eaed"), (1, "#a3acb4")])
    svg.rect(0, 0, PANEL_W, PANEL_H, rx=28, fill="#6f7880")
    svg.rect(8, 8, PANEL_W - 16, PANEL_H - 16, rx=22, fill=steel)
    for i in range(1, 40):
        y = PANEL_H * i / 40
        svg.rect(10, y, PANEL_W - 20, 2, fill="#ffffff" if i % 2 else "#8e979f", opacity=0.25)
    for x, y in ((30, 30), (PANEL_W - 30, 30), (30, PANEL_H - 30), (PANEL_W - 30, PANEL_H - 30)):
        svg.circle(x, y, 10, fill="#8e979f", stroke="#5f676e", stroke_width=3)
        svg.rect(x - 7, y - 1.5, 14, 3, fill="#5f676e")

    def recess(x, y, w, h, margin, radius):
        svg.rect((x - margin) * s, (y - margin) * s, (w + 2 * margin) * s, (h + 2 * margin) * s, rx=radius,
                 fill="#3c444b")
        svg.rect((x - margin) * s, (y + h + margin) * s - 6, (w + 2 * margin) * s, 6, fill="#f4f6f7", opacity=0.8)

    recess(23, 19, 124, 44, 4, 18)
    for top in (95, 160, 227):
        recess(14, top, 141, 63, 1.5, 14)
    # The speaker grille and the alarm bell below the buttons.
    for row in range(3):
        for col in range(9):
            svg.circle((30 + col * 9) * s, (301 + row * 8) * s, 2.2 * s, fill="#4a535b")
    bell_x, bell_y = 136 * s, 309 * s
    svg.circle(bell_x, bell_y, 15 * s, fill="#f4c542", stroke="#9b7b12", stroke_width=8)
    svg.path(Path2().move(bell_x - 8 * s, bell_y + 6 * s).quad(bell_x - 7 * s, bell_y - 9 * s, bell_x, bell_y - 9 * s)
             .quad(bell_x + 7 * s, bell_y - 9 * s, bell_x + 8 * s, bell_y + 6 * s).close(), fill="#6b5208")
    svg.circle(bell_x, bell_y + 8 * s, 2.4 * s, fill="#6b5208")
    return svg


def main():
    out = repo_root() / "assets" / "src" / "elevator"
    wall().write(out / "duvarv4.svg")
    cabin().write(out / "kabinv4.svg")
    for f in FLOORS:
        door_half(f, "left").write(out / f"kapi{f.number}sol.svg")
        door_half(f, "right").write(out / f"kapi{f.number}sag.svg")
        door_light(f).write(out / f"{f.number}kapislight.svg")
        floor_light(f).write(out / f"{f.number}katslight.svg")
    front().write(out / "binav4.svg")
    direction_lights(True).write(out / "uplights.svg")
    direction_lights(False).write(out / "downlight.svg")
    panel().write(out / "dugme.svg")


if __name__ == "__main__":
    main()
