#!/usr/bin/env python3
"""Writes the room's SVG sources to assets/src/room/.

A living room seen face on: an air conditioner high on the left wall, a thermostat below it,
a pendant lamp in the middle, a light sensor under the ceiling, and on the right a window with
a roller blind that winds up into its box. The scene cuts six pictures (pixels of the
3221 x 2082 images):

  bulut     (1,302)-(3222,1174)    the sky, moved right by ceil(lux / 1.65) scene units
  odabosV2  whole picture          the room; the window's glass is transparent
  ruzgar    (30,226)-(1180,779)    the air leaving the air conditioner, and its lit status light
  perde     (2050,220)-(2991,1187) the blind; it rises by up to 277 scene units
  perdetac  (2021,0)-(3012,246)    the blind's box and the wall above it, opaque
  isik      (366,265)-(2752,1884)  the lamp's light

The sky is a panorama from day (left) through sunset to night (right): at 20 lux the window
shows its night end, and as the daylight rises the sky drifts right until the window shows the
sun. The program writes the temperature centred on (102, 306.5) and the light level on
(592, 52.5), in scene units (1000 x 646): the thermostat's and the sensor's displays sit there.
Run: python3 tools/artwork/room.py, then corvane-artwork assets/src assets/images room.
"""

import math
import zlib

from geometry import Box, ClippedCanvas
from svgkit import Path2, Svg, repo_root

WIDTH, HEIGHT = 3221, 2082
SCENE_W, SCENE_H = 1000, 646
SX, SY = WIDTH / SCENE_W, HEIGHT / SCENE_H

SKY_CUT = Box(1, 302, 3222, 1174)
STREAM_CUT = Box(30, 226, 1180, 779)     # up to the status light, which is lit only while on
AIR_BOX = Box(30, 422, 1180, 779)        # where the air stream itself fades out
BLIND_CUT = Box(2050, 220, 2991, 1187)
BOX_CUT = Box(2021, 0, 3012, 246)
LIGHT_CUT = Box(366, 265, 2752, 1884)
BLIND_TRAVEL = 277            # scene units the blind rises when fully open
SKY_SHIFT = (math.ceil(20 / 1.65), math.ceil(1000 / 1.65))   # sky offsets at 20 and 1000 lux


def to_image(x, y):
    return x * SX, y * SY


def scene_box(x0, y0, x1, y1):
    (a, b), (c, d) = to_image(x0, y0), to_image(x1, y1)
    return Box(a, b, c, d)


# Layout, in image pixels.
CEILING_Y = 84
FLOOR_Y = 1700
GLASS = Box(2090, 330, 2950, 1110)
FRAME = 30
BLIND = Box(2070, BLIND_CUT.y0, 2970, 1136)
ROLLER = Box(2036, 150, 2997, BOX_CUT.y1)
LAMP_X = (LIGHT_CUT.x0 + LIGHT_CUT.x1) / 2
SHADE_BOTTOM = 262
AC = Box(90, 196, 900, 418)
AC_LIGHT = (AC.x1 - 95, AC.y0 + 61)     # the status light on the air conditioner's panel
THERMOSTAT_TEXT = to_image(102, 306.5)
SENSOR_TEXT = to_image(592, 52.5)

# The sky must fill the glass at every daylight level; the raised blind must vanish in its box.
assert (GLASS.x0 / SX) >= SKY_CUT.x0 / SX + SKY_SHIFT[1]
assert SKY_CUT.y0 <= GLASS.y0 and GLASS.y1 <= SKY_CUT.y1
assert BLIND.y1 - BLIND_TRAVEL * SY <= BOX_CUT.y1
assert BLIND_CUT.contains(BLIND) and BOX_CUT.contains(Box(BLIND.x0, 0, BLIND.x1, BOX_CUT.y1))
assert BLIND.y1 >= GLASS.y1 and BLIND.x0 <= GLASS.x0 and GLASS.x1 <= BLIND.x1

WALL = "#d7e8dc"
WALL_TOP = "#e4f0e7"


def noise(seed, spread):
    return zlib.crc32(seed.encode()) % spread


# -- the wall, drawn whole into the room and cut into the blind's box -----------------------

def wall(canvas):
    canvas.rect(Box(0, 0, WIDTH, CEILING_Y), fill="#f4f1ea")
    canvas.rect(Box(0, CEILING_Y, WIDTH, CEILING_Y + 20), fill="#e2ddd2")
    canvas.rect(Box(0, CEILING_Y + 20, WIDTH, CEILING_Y + 34), fill="#c9d9cd")


def roller_box(svg):
    r = ROLLER
    face = svg.linear("roller", 0, r.y0, 0, r.y1, [(0, "#fbfaf6"), (1, "#dcd8cf")])
    svg.rect(r.x0, r.y0, r.width, r.height, fill=face)
    svg.rect(r.x0, r.y1 - 12, r.width, 12, fill="#bdb8ad")
    svg.rect(r.x0, r.y0, r.width, 8, fill="#ffffff")
    for x in (r.x0, r.x1 - 22):
        svg.rect(x, r.y0, 22, r.height, fill="#c9c4b9")


# -- the room -------------------------------------------------------------------------------

def window(svg):
    g = GLASS
    outer = Box(g.x0 - FRAME, g.y0 - FRAME, g.x1 + FRAME, g.y1 + FRAME)
    frame = Path2().rect(outer.x0, outer.y0, outer.width, outer.height).rect(g.x0, g.y0, g.width, g.height)
    svg.path(frame, fill="#fbfbf8", fill_rule="evenodd")
    svg.path(Path2().rect(outer.x0 - 8, outer.y0 - 8, outer.width + 16, outer.height + 16)
             .rect(outer.x0, outer.y0, outer.width, outer.height), fill="#b9c9bd", fill_rule="evenodd")
    mid_x, mid_y = (g.x0 + g.x1) / 2, 700
    svg.rect(mid_x - 14, g.y0, 28, g.height, fill="#fbfbf8")
    svg.rect(g.x0, mid_y - 14, g.width, 28, fill="#fbfbf8")
    # Faint reflections: the glass reads as glass without hiding the sky.
    for x in (g.x0 + 60, mid_x + 60):
        svg.polygon([(x, mid_y - 14), (x + 150, g.y0), (x + 210, g.y0), (x + 60, mid_y - 14)],
                    fill="#ffffff", fill_opacity=0.16)
    svg.rect(outer.x0 - 40, outer.y1, outer.width + 80, 40, fill="#f1eee7")
    svg.rect(outer.x0 - 40, outer.y1 + 40, outer.width + 80, 10, fill="#c3bdb1")


def air_conditioner(svg):
    a = AC
    svg.rect(a.x0 + 10, a.y0 + 16, a.width, a.height, rx=36, fill="#000000", fill_opacity=0.12)
    body = svg.linear("acBody", 0, a.y0, 0, a.y1, [(0, "#ffffff"), (1, "#e3e6e8")])
    svg.rect(a.x0, a.y0, a.width, a.height, rx=36, fill=body, stroke="#c3c8cc", stroke_width=4)
    for i in range(6):
        svg.rect(a.x0 + 60, a.y0 + 40 + i * 16, a.width - 220, 5, rx=2, fill="#d5d9dc")
    svg.rect(a.x1 - 130, a.y0 + 44, 70, 34, rx=8, fill="#2b3a44")
    # The status light, unlit: the stream picture lights it while the air conditioner is on.
    svg.circle(*AC_LIGHT, 8, fill="#3b4640", stroke="#56625b", stroke_width=2)
    # The outlet flap along the bottom: the air stream starts right under it.
    svg.rect(a.x0 + 40, a.y1 - 46, a.width - 80, 34, rx=12, fill="#9aa3aa")
    svg.rect(a.x0 + 50, a.y1 - 40, a.width - 100, 10, rx=5, fill="#c3c9ce")


def thermostat(svg):
    body = scene_box(62, 284, 142, 342)
    svg.rect(body.x0 + 6, body.y0 + 10, body.width, body.height, rx=26, fill="#000000", fill_opacity=0.12)
    svg.rect(body.x0, body.y0, body.width, body.height, rx=26, fill="#fdfdfb", stroke="#b8c0c4", stroke_width=5)
    display = scene_box(69, 294.5, 135, 318.5)
    svg.rect(display.x0, display.y0, display.width, display.height, rx=12, fill="#d9ead0",
             stroke="#8fa18a", stroke_width=4)
    for x in (92, 112):
        cx, cy = to_image(x, 331)
        svg.circle(cx, cy, 15, fill="#dfe3e6", stroke="#aab2b7", stroke_width=3)
    # A red-to-blue mark on the left tells a child this is the warm/cold box.
    lx, ly = to_image(77, 331)
    svg.rect(lx - 8, ly - 18, 16, 36, rx=8, fill="#e0573f")
    svg.rect(lx - 8, ly, 16, 18, rx=8, fill="#3f83e0")


def light_sensor(svg):
    body = scene_box(555, 35, 625, 67)
    dome_x, dome_y = to_image(592, 35)
    svg.ellipse(dome_x, dome_y, 40, 26, fill="#f6f2d8", stroke="#b8b394", stroke_width=4)
    svg.rect(body.x0 + 5, body.y0 + 8, body.width, body.height, rx=18, fill="#000000", fill_opacity=0.12)
    svg.rect(body.x0, body.y0, body.width, body.height, rx=18, fill="#fdfdfb", stroke="#b8c0c4", stroke_width=5)
    display = scene_box(559, 43.5, 621, 61.5)
    svg.rect(display.x0, display.y0, display.width, display.height, rx=10, fill="#f5efcd",
             stroke="#b0a77a", stroke_width=3)


def pendant(svg):
    svg.rect(LAMP_X - 4, 0, 8, 130, fill="#6a6d70")
    svg.rect(LAMP_X - 40, CEILING_Y - 4, 80, 18, rx=6, fill="#8a8d90")
    svg.ellipse(LAMP_X, SHADE_BOTTOM + 22, 58, 26, fill="#e9e6dc")
    svg.polygon([(LAMP_X - 100, 122), (LAMP_X + 100, 122), (LAMP_X + 220, SHADE_BOTTOM),
                 (LAMP_X - 220, SHADE_BOTTOM)], fill="#3f6f8f")
    svg.polygon([(LAMP_X - 100, 122), (LAMP_X - 40, 122), (LAMP_X - 130, SHADE_BOTTOM),
                 (LAMP_X - 220, SHADE_BOTTOM)], fill="#ffffff", fill_opacity=0.14)
    svg.rect(LAMP_X - 222, SHADE_BOTTOM - 12, 444, 14, rx=6, fill="#2f566f")


def picture_frame(svg):
    f = Box(820, 640, 1260, 960)
    svg.rect(f.x0 + 8, f.y0 + 12, f.width, f.height, fill="#000000", fill_opacity=0.12)
    svg.rect(f.x0, f.y0, f.width, f.height, fill="#8a5a3b")
    svg.rect(f.x0 + 24, f.y0 + 24, f.width - 48, f.height - 48, fill="#bfe3f2")
    svg.polygon([(f.x0 + 24, f.y1 - 24), (f.x0 + 170, f.y0 + 130), (f.x0 + 280, f.y0 + 230),
                 (f.x0 + 350, f.y0 + 170), (f.x1 - 24, f.y1 - 90), (f.x1 - 24, f.y1 - 24)], fill="#6fae66")
    svg.circle(f.x1 - 110, f.y0 + 95, 42, fill="#ffd24a")


def shelf(svg):
    s = Box(110, 1220, 690, FLOOR_Y)
    svg.rect(s.x0, s.y0, s.width, s.height, fill="#a8744d")
    svg.rect(s.x0 + 24, s.y0 + 24, s.width - 48, s.height - 24, fill="#7d5436")
    for y in (1450,):
        svg.rect(s.x0 + 24, y, s.width - 48, 22, fill="#a8744d")
    x = s.x0 + 40
    colours = ["#d9534f", "#5b8bd9", "#f0ad4e", "#5cb85c", "#8e6bbf", "#e57fa8", "#4fb3bf"]
    for i in range(11):
        w = 34 + noise(f"b{i}", 18)
        h = 150 + noise(f"h{i}", 50)
        svg.rect(x, 1450 - h, w, h, fill=colours[i % len(colours)])
        x += w + 4
    svg.circle(s.x0 + 160, 1620, 70, fill="#d48c3b")
    svg.rect(s.x0 + 300, 1560, 220, 118, rx=10, fill="#eae3d2")


def sofa(svg):
    x0, x1, top = 1000, 2120, 1240
    svg.ellipse((x0 + x1) / 2, FLOOR_Y + 10, (x1 - x0) / 2 + 40, 30, fill="#000000", fill_opacity=0.15)
    svg.rect(x0 + 70, top, x1 - x0 - 140, 330, rx=60, fill="#e07a5f")
    for i in range(3):
        cx = x0 + 110 + i * (x1 - x0 - 220) / 3
        svg.rect(cx + 6, top + 30, (x1 - x0 - 220) / 3 - 12, 260, rx=40, fill="#ec8d72")
    svg.rect(x0 + 60, 1500, x1 - x0 - 120, 130, rx=40, fill="#d46b50")
    svg.rect(x0, 1380, 150, 260, rx=60, fill="#c9604a")
    svg.rect(x1 - 150, 1380, 150, 260, rx=60, fill="#c9604a")
    svg.rect(x0 + 40, 1630, 30, 70, fill="#5a3d2b")
    svg.rect(x1 - 70, 1630, 30, 70, fill="#5a3d2b")
    svg.rect(x0 + 200, 1340, 230, 170, rx=40, fill="#f2cc8f")


def plant(svg):
    px = 2800
    leaf = "#4f9a4a"
    for angle, length in [(-62, 240), (-36, 270), (-12, 280), (14, 275), (38, 255), (64, 225)]:
        a = math.radians(angle)
        tip = (px + math.sin(a) * length, 1480 - math.cos(a) * length)
        mid = (px + math.sin(a) * length / 2, 1480 - math.cos(a) * length / 2)
        nx, ny = math.cos(a) * 45, math.sin(a) * 45
        svg.path(Path2().move(px, 1480).quad(mid[0] + nx, mid[1] + ny, *tip)
                 .quad(mid[0] - nx, mid[1] - ny, px, 1480).close(), fill=leaf)
        leaf = "#5fb05a" if leaf == "#4f9a4a" else "#4f9a4a"
    svg.polygon([(px - 130, 1470), (px + 130, 1470), (px + 100, FLOOR_Y), (px - 100, FLOOR_Y)], fill="#c8694a")
    svg.rect(px - 140, 1460, 280, 36, rx=8, fill="#b35a3d")


def floor(svg):
    boards = svg.linear("floorBoards", 0, FLOOR_Y, 0, HEIGHT, [(0, "#b98a5e"), (1, "#a67a51")])
    svg.rect(0, FLOOR_Y, WIDTH, HEIGHT - FLOOR_Y, fill=boards)
    vanish_x, vanish_y = WIDTH / 2, -1800
    for i in range(-12, 13):
        top_x = WIDTH / 2 + i * 170
        t = (HEIGHT - vanish_y) / (FLOOR_Y - vanish_y)
        bottom_x = vanish_x + (top_x - vanish_x) * t
        svg.line(top_x, FLOOR_Y, bottom_x, HEIGHT, stroke="#8f6540", stroke_width=5)
    svg.rect(0, FLOOR_Y - 26, WIDTH, 30, fill="#f3efe6")
    svg.rect(0, FLOOR_Y, WIDTH, 6, fill="#c9c2b3")
    svg.ellipse(1560, 1890, 900, 120, fill="#6c8fb3")
    svg.ellipse(1560, 1890, 820, 96, fill="#86a8c9")


def room():
    svg = Svg(WIDTH, HEIGHT, "Room: walls, window, air conditioner, lamp, thermostat and light sensor")
    # The wall with a hole where the glass is, so the sky behind it shows through.
    walls = svg.linear("wall", 0, 0, 0, FLOOR_Y, [(0, WALL_TOP), (1, WALL)])
    svg.path(Path2().rect(0, 0, WIDTH, FLOOR_Y).rect(GLASS.x0, GLASS.y0, GLASS.width, GLASS.height),
             fill=walls, fill_rule="evenodd")
    wall(ClippedCanvas(svg))
    svg.rect(0, 1240, WIDTH, FLOOR_Y - 1240, fill="#c3dcca")
    svg.rect(0, 1226, WIDTH, 16, fill="#f3efe6")
    window(svg)
    roller_box(svg)
    air_conditioner(svg)
    thermostat(svg)
    light_sensor(svg)
    picture_frame(svg)
    floor(svg)
    shelf(svg)
    sofa(svg)
    plant(svg)
    pendant(svg)
    return svg


def blind_box():
    svg = Svg(WIDTH, HEIGHT, "Room: the blind's box and the wall above it")
    canvas = ClippedCanvas(svg, BOX_CUT)
    walls = svg.linear("wall", 0, 0, 0, FLOOR_Y, [(0, WALL_TOP), (1, WALL)])
    canvas.rect(BOX_CUT, fill=walls)
    wall(canvas)
    roller_box(svg)
    return svg


def blind():
    svg = Svg(WIDTH, HEIGHT, "Room: the roller blind")
    b = BLIND
    cloth = svg.linear("cloth", b.x0, 0, b.x1, 0, [(0, "#e9b04f"), (0.5, "#f6c868"), (1, "#e2a546")])
    svg.rect(b.x0, b.y0, b.width, b.height - 26, fill=cloth)
    for y in range(int(b.y0) + 70, int(b.y1) - 40, 70):
        svg.rect(b.x0, y, b.width, 4, fill="#c98f35", fill_opacity=0.35)
    svg.rect(b.x0, b.y0, 16, b.height - 26, fill="#000000", fill_opacity=0.08)
    svg.rect(b.x1 - 16, b.y0, 16, b.height - 26, fill="#000000", fill_opacity=0.08)
    svg.rect(b.x0 - 6, b.y1 - 30, b.width + 12, 30, rx=10, fill="#8a5a3b")
    # A grip on the bar rather than a cord below it: all of the blind must vanish into the box.
    cx = (b.x0 + b.x1) / 2
    svg.rect(cx - 40, b.y1 - 40, 80, 40, rx=12, fill="#6b4329")
    svg.rect(cx - 26, b.y1 - 26, 52, 10, rx=5, fill="#a57452")
    return svg


def sky():
    svg = Svg(WIDTH, HEIGHT, "Room: the sky outside, from day on the left to night on the right")
    c = SKY_CUT
    gradient = svg.linear("sky", 0, 0, WIDTH, 0, [
        (0, "#4fb2f0"), (0.36, "#86cdf5"), (0.47, "#ffd58c"), (0.55, "#ff9966"),
        (0.63, "#82609e"), (0.71, "#2c396c"), (1, "#111a3a")])
    svg.rect(c.x0, c.y0, WIDTH - c.x0, c.height, fill=gradient)
    # The sun on the day side, the moon and stars on the night side.
    glow = svg.radial_box("sunGlow", [(0, "#fff6b0", 0.9), (0.5, "#fff2a0", 0.35), (1, "#fff2a0", 0)])
    svg.circle(560, 560, 230, fill=glow)
    svg.circle(560, 560, 95, fill="#ffe55c")
    for i in range(70):
        x = 2180 + noise(f"sx{i}", 1040)
        y = c.y0 + 30 + noise(f"sy{i}", int(c.height) - 60)
        svg.circle(x, y, 3 + noise(f"sr{i}", 4), fill="#ffffff", fill_opacity=0.5 + noise(f"so{i}", 50) / 100)
    mx, my, r = 2620, 560, 80
    moon = (Path2().move(mx, my - r).arc(r, r, 0, 1, 0, mx, my + r)
            .arc(r * 0.78, r, 0, 1, 1, mx, my - r).close())
    svg.path(moon, fill="#f7f1c8")
    # Clouds: white by day, pink at sunset, grey-blue at night.
    for x, y, s in [(180, 420, 1.0), (900, 820, 1.2), (1350, 470, 0.9), (1700, 900, 1.1),
                    (2050, 560, 1.0), (2400, 960, 0.9), (2900, 420, 1.1), (3120, 880, 0.8)]:
        cloud(svg, x, y, s, cloud_colour(x))
    return svg


def cloud_colour(x):
    if x < 1300:
        return "#ffffff"
    if x < 2000:
        return "#ffd9cf"
    return "#47557f"


def cloud(svg, x, y, scale, colour):
    with svg.group(fill=colour):
        svg.rect(x - 150 * scale, y, 300 * scale, 70 * scale, rx=35 * scale)
        for dx, dy, r in [(-90, 30, 60), (-20, 0, 85), (70, 20, 65)]:
            svg.circle(x + dx * scale, y + dy * scale, r * scale)


def stream():
    svg = Svg(WIDTH, HEIGHT, "Room: the cool air leaving the air conditioner, its status light lit")
    c = AIR_BOX
    svg.circle(*AC_LIGHT, 22, fill="#59d36a", fill_opacity=0.3)
    svg.circle(*AC_LIGHT, 9, fill="#59d36a")
    svg.circle(AC_LIGHT[0] - 3, AC_LIGHT[1] - 3, 3, fill="#d9ffe0")
    fade = svg.linear("breeze", c.x0, c.y0, c.x1, c.y1,
                      [(0, "#9fd8ff", 0.95), (0.6, "#c2e7ff", 0.55), (1, "#c2e7ff", 0)])
    for i, (start, drop) in enumerate([(130, 170), (290, 210), (450, 250), (610, 280), (760, 300)]):
        y0 = AC.y1 + 14
        d = (Path2().move(start, y0)
             .curve(start + 120, y0 + drop * 0.6, start + 280, y0 + drop * 0.9, start + 360, y0 + drop))
        svg.path(d, fill="none", stroke=fade, stroke_width=18 - i, stroke_linecap="round")
        d2 = (Path2().move(start + 40, y0 + 30)
              .curve(start + 150, y0 + 30 + drop * 0.5, start + 250, y0 + 30 + drop * 0.7,
                     start + 300, y0 + 30 + drop * 0.75))
        svg.path(d2, fill="none", stroke=fade, stroke_width=9, stroke_linecap="round")
    return svg


def light():
    svg = Svg(WIDTH, HEIGHT, "Room: the lamp's light")
    c = LIGHT_CUT
    top = SHADE_BOTTOM + 6
    # A beam from the shade to the floor, fading downwards, inside a soft glow round the lamp.
    beam = svg.linear("beam", 0, top, 0, c.y1, [(0, "#fff3bf", 0.5), (0.7, "#fff3bf", 0.18), (1, "#fff3bf", 0)])
    svg.polygon([(LAMP_X - 215, top), (LAMP_X + 215, top), (LAMP_X + 900, c.y1), (LAMP_X - 900, c.y1)], fill=beam)
    half_w = min(LAMP_X - c.x0, c.x1 - LAMP_X) - 4
    stretch = (c.y1 - top) / half_w
    pool = svg.radial("pool", 0, 0, half_w,
                      [(0, "#fff4c8", 0.85), (0.2, "#ffeeb0", 0.5), (0.55, "#ffe8a0", 0.16), (1, "#ffe8a0", 0)])
    with svg.group(transform=f"translate({LAMP_X} {top}) scale(1 {stretch:.4f})"):
        svg.rect(c.x0 - LAMP_X, (c.y0 - top) / stretch, c.width, c.height / stretch, fill=pool)
    # The lit bulb below the shade's rim, which hides its top in the room picture.
    svg.ellipse(LAMP_X, SHADE_BOTTOM + 22, 58, 26, fill="#fffbe6")
    svg.ellipse(LAMP_X, SHADE_BOTTOM + 26, 120, 48, fill="#fff3b8", fill_opacity=0.45)
    return svg


def main():
    out = repo_root() / "assets" / "src" / "room"
    sky().write(out / "bulut.svg")
    room().write(out / "odabosV2.svg")
    stream().write(out / "ruzgar.svg")
    blind().write(out / "perde.svg")
    blind_box().write(out / "perdetac.svg")
    light().write(out / "isik.svg")


if __name__ == "__main__":
    main()
