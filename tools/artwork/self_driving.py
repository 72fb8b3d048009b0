#!/usr/bin/env python3
"""Writes the self-driving track's SVG sources to assets/src/self_driving/.

A small race circuit seen from above, with a grandstand, trees and a pond, and the car on its
start line. The scene stacks three pictures of 1793 x 2123 pixels:

  yolGnl   whole picture   grass, the asphalt lane, kerbs, start line and scenery
  yolCzg   whole picture   the lane's two boundary lines and nothing else: the car's lidar
                           and collision guard read this picture as a mask (decoded at the
                           scene's 681 x 807, a pixel with any red in it is a wall), so every
                           other pixel is fully transparent
  yolArb   (1195,1300)-(1399,1509)   the car seen from above, nose up

The lane is built like a turtle drawing, from the car's start (492, 533) heading up the screen:
straights and circular bends, the last two straights solved so that it closes. Its boundary
lines are the centre line moved sideways, so a bend's lines are exact arcs. The track is drawn
in scene units (681 x 807, the units of the car and of the mask) and scaled into the pictures.
Run: python3 tools/artwork/self_driving.py, then corvane-artwork assets/src assets/images
self_driving.
"""

import math
import zlib

from svgkit import Path2, Svg, repo_root

WIDTH, HEIGHT = 1793, 2123
SCENE_W, SCENE_H = 681, 807
SCALE = f"scale({WIDTH / SCENE_W:.9f} {HEIGHT / SCENE_H:.9f})"

# The car's reset position: its centre, heading up the screen.
START = (492.0, 533.0)
# From the lane's centre line to the middle of each boundary line. The car is about 46 units
# wide and 78 long; at full lock it turns on a circle of radius 35 / sin 60° ≈ 40.
HALF_WIDTH = 62.0
LINE_WIDTH = 5.0
# The lines keep this far from the picture's edges, and the lane's parts that are not
# neighbours along it keep this far apart (between their lines' outer edges), so a ray from the
# car always meets its own lane's lines first.
EDGE_MARGIN = 10.0
LANE_GAP = 14.0
# Inner lines of the bends keep at least this radius, so they stay real curves.
MIN_INNER_RADIUS = 8.0

# The lane from the start on, anticlockwise on screen: ("S", length) is a straight,
# ("A", radius, degrees) a bend of that centre-line radius, positive to the left. The two
# straights of length None are solved so that the lane closes: the first runs east, the second
# north into the start. The bend of radius 72 is the tight one; the right-hander after it makes
# an S with the next left.
PIECES = [
    ("S", 333.0),
    ("A", 110.0, 90.0),
    ("S", 62.0),
    ("A", 72.0, 90.0),
    ("S", 30.0),
    ("A", 85.0, -90.0),
    ("A", 80.0, 90.0),
    ("S", 233.0),
    ("A", 110.0, 90.0),
    ("S", None),
    ("A", 100.0, 90.0),
    ("S", None),
]

# The car's picture rectangle (image pixels); its centre is the car's centre, where the lidar
# sits.
CAR_CUT = (1195, 1300, 1399, 1509)


# -- the lane ------------------------------------------------------------------------------------

def direction(heading):
    """Unit vector of travel; heading 0 is up the screen, positive turns anticlockwise."""
    h = math.radians(heading)
    return -math.sin(h), -math.cos(h)


def left_normal(heading):
    h = math.radians(heading)
    return -math.cos(h), math.sin(h)


def rotate_about(point, centre, degrees):
    """Rotates anticlockwise on screen (y grows downwards)."""
    a = math.radians(degrees)
    rx, ry = point[0] - centre[0], point[1] - centre[1]
    return (centre[0] + rx * math.cos(a) + ry * math.sin(a),
            centre[1] - rx * math.sin(a) + ry * math.cos(a))


class Segment:
    """One placed piece of the lane's centre line."""

    def __init__(self, kind, start, heading, length=0.0, radius=0.0, turn=0.0):
        self.kind, self.start, self.heading = kind, start, heading
        self.length, self.radius, self.turn = length, radius, turn
        if kind == "A":
            n = left_normal(heading)
            side = self.side()
            self.centre = (start[0] + side * radius * n[0], start[1] + side * radius * n[1])

    def side(self):
        """+1 for a left bend, -1 for a right bend."""
        return 1 if self.turn > 0 else -1

    def point(self, t, offset=0.0):
        """The point at fraction t of the piece, `offset` to the left of the centre line."""
        if self.kind == "S":
            d = direction(self.heading)
            p = (self.start[0] + t * self.length * d[0], self.start[1] + t * self.length * d[1])
            heading = self.heading
        else:
            p = rotate_about(self.start, self.centre, t * self.turn)
            heading = self.heading + t * self.turn
        n = left_normal(heading)
        return p[0] + offset * n[0], p[1] + offset * n[1]

    def end_heading(self):
        return self.heading + self.turn

    def span(self):
        return self.length if self.kind == "S" else math.radians(abs(self.turn)) * self.radius

    def offset_radius(self, offset):
        return self.radius - self.side() * offset

    def draw(self, d, offset):
        """Appends this piece, moved `offset` to the left, to the path."""
        x, y = self.point(1.0, offset)
        if self.kind == "S":
            d.line(x, y)
        else:
            radius = self.offset_radius(offset)
            # Anticlockwise on screen is SVG's sweep flag 0.
            d.arc(radius, radius, 0, abs(self.turn) > 180, self.turn < 0, x, y)


def place(pieces):
    segments, point, heading = [], START, 0.0
    for piece in pieces:
        if piece[0] == "S":
            segment = Segment("S", point, heading, length=piece[1])
        else:
            segment = Segment("A", point, heading, radius=piece[1], turn=piece[2])
        segments.append(segment)
        point, heading = segment.point(1.0), segment.end_heading()
    return segments, point, heading


def solve(pieces):
    """The lane's segments, with the two open straights sized so that it ends at its start."""
    open_ones = [i for i, p in enumerate(pieces) if p[0] == "S" and p[1] is None]
    assert len(open_ones) == 2, "exactly two straights are solved"
    trial = [("S", 0.0) if i in open_ones else p for i, p in enumerate(pieces)]
    _, end, heading = place(trial)
    assert abs(math.remainder(heading, 360.0)) < 1e-9, "the bends must add up to one full turn"
    east, north = START[0] - end[0], end[1] - START[1]
    assert east > 0 and north > 0, f"the lane cannot close (east {east:.1f}, north {north:.1f})"
    trial[open_ones[0]] = ("S", east)
    trial[open_ones[1]] = ("S", north)
    segments, end, _ = place(trial)
    assert math.dist(end, START) < 1e-6
    return segments


def samples(segments, offset=0.0, step=2.0):
    """(point, distance along the centre line) every `step` units."""
    out, travelled = [], 0.0
    for segment in segments:
        count = max(1, math.ceil(segment.span() / step))
        for i in range(count):
            out.append((segment.point(i / count, offset), travelled + segment.span() * i / count))
        travelled += segment.span()
    return out, travelled


def check(segments):
    """Refuses a lane that leaves the picture, folds a bend's inner line or comes near itself."""
    for segment in segments:
        if segment.kind == "A":
            inner = segment.radius - HALF_WIDTH
            assert inner >= MIN_INNER_RADIUS, f"bend of radius {segment.radius} too tight for the lane"
    outer = HALF_WIDTH + LINE_WIDTH / 2
    for offset in (outer, -outer):
        for (x, y), _ in samples(segments, offset)[0]:
            assert EDGE_MARGIN <= x <= SCENE_W - EDGE_MARGIN, f"a line leaves the picture at x {x:.1f}"
            assert EDGE_MARGIN <= y <= SCENE_H - EDGE_MARGIN, f"a line leaves the picture at y {y:.1f}"
    centre, total = samples(segments, step=4.0)
    near = 2 * outer + LANE_GAP
    for i, (p, s) in enumerate(centre):
        for q, t in centre[i + 1:]:
            along = min(t - s, total - (t - s))
            if along > math.pi * near and math.dist(p, q) < near:
                raise AssertionError(f"the lane passes itself at {p} and {q}")


def lane_path(segments, offset):
    """The centre line moved `offset` to the left, as one closed path of lines and arcs."""
    d = Path2().move(*segments[0].point(0.0, offset))
    for segment in segments:
        segment.draw(d, offset)
    return d.close()


def distance_to_lane(point, centre_samples):
    return min(math.dist(point, p) for p, _ in centre_samples)


# -- the pictures --------------------------------------------------------------------------------

def lines(segments):
    """yolCzg: the two boundary lines in white on a fully transparent picture."""
    svg = Svg(WIDTH, HEIGHT, "Track lines", edge_colours=False)
    with svg.group(transform=SCALE, fill="none", stroke="#ffffff", stroke_width=LINE_WIDTH,
                   stroke_linejoin="round"):
        svg.path(lane_path(segments, HALF_WIDTH))
        svg.path(lane_path(segments, -HALF_WIDTH))
    return svg


def grass(svg, rng):
    svg.rect(0, 0, SCENE_W, SCENE_H, fill="#5fae3e")
    # Mowing stripes across the whole field.
    for y in range(0, SCENE_H, 56):
        svg.rect(0, y, SCENE_W, 28, fill="#67b746")
    for _ in range(420):
        x, y = rng.uniform(0, SCENE_W), rng.uniform(0, SCENE_H)
        shade = "#55a036" if rng.next() < 0.6 else "#79c455"
        svg.ellipse(x, y, rng.uniform(1.2, 3.2), rng.uniform(0.8, 1.8), fill=shade)


def asphalt(svg, segments):
    centre = lane_path(segments, 0.0)
    width = 2 * HALF_WIDTH + LINE_WIDTH
    svg.path(centre, fill="none", stroke="#c9b98f", stroke_width=width + 22, stroke_linejoin="round")
    svg.path(centre, fill="none", stroke="#3d4047", stroke_width=width + 8, stroke_linejoin="round")
    svg.path(centre, fill="none", stroke="#4a4e56", stroke_width=width - 6, stroke_linejoin="round")


def kerbs(svg, segments):
    """Red and white kerbs just outside the lines along every bend; on the inside too where
    the inner line keeps a real curve."""
    kerb = 7.0
    edge = HALF_WIDTH + LINE_WIDTH / 2 + kerb / 2 - 0.5
    for segment in segments:
        if segment.kind != "A":
            continue
        sides = [-segment.side()]
        if segment.radius - HALF_WIDTH >= 30:
            sides.append(segment.side())
        for side in sides:
            offset = side * edge
            d = Path2().move(*segment.point(0.0, offset))
            segment.draw(d, offset)
            svg.path(d, fill="none", stroke="#ffffff", stroke_width=kerb)
            svg.path(d, fill="none", stroke="#d9302c", stroke_width=kerb, stroke_dasharray="9 9")


def start_line(svg):
    """A chequered band across the lane just in front of the car's nose."""
    square = 6.2
    left = START[0] - HALF_WIDTH
    count = round(2 * HALF_WIDTH / square)
    top = 476.0
    svg.rect(left, top, 2 * HALF_WIDTH, 2 * square, fill="#f4f4f4")
    for row in range(2):
        for i in range(count):
            if (i + row) % 2 == 0:
                svg.rect(left + i * square, top + row * square, square, square, fill="#202124")
    # The starting box around the car.
    box = Path2().move(START[0] - 30, 560).line(START[0] - 30, 488).line(START[0] + 30, 488).line(START[0] + 30, 560)
    svg.path(box, fill="none", stroke="#f4f4f4", stroke_width=2.2, opacity=0.85)


def grandstand(svg):
    """Seen from above: tiers of seats full of spectators, facing the start straight."""
    x0, y0, x1, y1 = 586.0, 300.0, 664.0, 640.0
    svg.rect(x0 + 3, y0 + 4, x1 - x0, y1 - y0, rx=4, fill="#2f5a24", opacity=0.45)
    svg.rect(x0, y0, x1 - x0, y1 - y0, rx=4, fill="#b9bec7")
    colours = ["#e53935", "#fdd835", "#1e88e5", "#ffffff", "#8e24aa", "#fb8c00", "#43a047"]
    tiers = 5
    for tier in range(tiers):
        tx = x0 + 6 + tier * 12
        svg.rect(tx, y0 + 6, 10, y1 - y0 - 12, fill="#8d949e" if tier % 2 else "#9aa1ab")
        seat = 0
        y = y0 + 10
        while y < y1 - 10:
            colour = colours[(seat * 3 + tier * 5) % len(colours)]
            svg.circle(tx + 5, y, 2.6, fill=colour)
            seat += 1
            y += 7.5
    # Roof over the back rows.
    svg.rect(x1 - 14, y0 - 6, 18, y1 - y0 + 12, rx=3, fill="#e8eaed", stroke="#9aa0a6", stroke_width=1.2)
    for y in range(int(y0), int(y1), 24):
        svg.line(x1 - 14, y, x1 + 4, y, stroke="#c4c7cc", stroke_width=1)


def pond(svg):
    cx, cy = 292.0, 470.0
    svg.ellipse(cx, cy, 62, 40, fill="#3f8e35")
    svg.ellipse(cx, cy, 56, 35, fill="#3a7fc4")
    svg.ellipse(cx - 8, cy - 6, 44, 24, fill="#4f97d9")
    svg.ellipse(cx - 20, cy - 14, 14, 4, fill="#9cc9f0", opacity=0.8)
    # A duck.
    svg.ellipse(cx + 22, cy + 10, 6, 4, fill="#f5f5f5")
    svg.circle(cx + 27, cy + 7, 2.6, fill="#2e7d32")
    svg.polygon([(cx + 29, cy + 6), (cx + 33, cy + 7), (cx + 29, cy + 8.5)], fill="#ffa000")


def tree(svg, x, y, r):
    svg.circle(x + r * 0.25, y + r * 0.3, r, fill="#2c5e1d", opacity=0.45)
    svg.circle(x, y, r, fill="#2f7d32")
    svg.circle(x - r * 0.25, y - r * 0.25, r * 0.68, fill="#3f9a3a")
    svg.circle(x - r * 0.4, y - r * 0.4, r * 0.3, fill="#62b552")


def trees(svg, segments, rng):
    """Trees scattered wherever they stay clear of the lane, the grandstand and the pond."""
    centre = samples(segments, step=6.0)[0]
    planted = []
    keep_out = [(580, 292, 672, 648), (222, 422, 362, 518)]
    tries = 0
    while len(planted) < 46 and tries < 4000:
        tries += 1
        r = rng.uniform(9, 17)
        x, y = rng.uniform(r + 2, SCENE_W - r - 2), rng.uniform(r + 2, SCENE_H - r - 2)
        if distance_to_lane((x, y), centre) < HALF_WIDTH + 24 + r:
            continue
        if any(a - r < x < c + r and b - r < y < d + r for a, b, c, d in keep_out):
            continue
        if any(math.dist((x, y), (px, py)) < r + pr + 2 for px, py, pr in planted):
            continue
        planted.append((x, y, r))
    for x, y, r in sorted(planted, key=lambda t: t[1]):
        tree(svg, x, y, r)


class Lcg:
    """The same scatter of grass and trees on every run, whatever Python's own generator does."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 0x100000000

    def uniform(self, low, high):
        return low + (high - low) * self.next()


def ground(segments):
    svg = Svg(WIDTH, HEIGHT, "Track ground")
    rng = Lcg(zlib.crc32(b"yolGnl"))
    with svg.group(transform=SCALE):
        grass(svg, rng)
        asphalt(svg, segments)
        kerbs(svg, segments)
        start_line(svg)
        grandstand(svg)
        pond(svg)
        trees(svg, segments, rng)
    return svg


def car():
    """The car from above, nose up, centred in its rectangle with the lidar on the roof's
    centre, where the rays start."""
    svg = Svg(WIDTH, HEIGHT, "Car")
    x0, y0, x1, y1 = CAR_CUT
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    half_w, half_l = 58.0, 100.0
    top, bottom = cy - half_l, cy + half_l
    svg.ellipse(cx + 4, cy + 5, half_w + 2, half_l - 2, fill="#000000", opacity=0.28)
    # Wheels, showing past the body.
    for wy in (top + 38, bottom - 52):
        for side in (-1, 1):
            wx = cx + side * (half_w - 4)
            svg.rect(wx - 10, wy, 20, 38, rx=5, fill="#1c1c1e")
            svg.rect(wx - 6, wy + 6, 12, 26, rx=3, fill="#3a3a3e")
    body = svg.linear("car-body", cx - half_w, 0, cx + half_w, 0,
                      [(0, "#0d5fb3"), (0.25, "#1e88e5"), (0.75, "#1e88e5"), (1, "#0d5fb3")])
    shape = (Path2().move(cx - half_w + 14, top + 4)
             .quad(cx, top - 6, cx + half_w - 14, top + 4)
             .quad(cx + half_w, top + 10, cx + half_w, top + 40)
             .line(cx + half_w, bottom - 18)
             .quad(cx + half_w, bottom, cx + half_w - 18, bottom)
             .line(cx - half_w + 18, bottom)
             .quad(cx - half_w, bottom, cx - half_w, bottom - 18)
             .line(cx - half_w, top + 40)
             .quad(cx - half_w, top + 10, cx - half_w + 14, top + 4).close())
    svg.path(shape, fill=body, stroke="#0a3f78", stroke_width=3)
    # Racing stripes along the car.
    for side in (-1, 1):
        svg.rect(cx + side * 14 - 5, top + 2, 10, bottom - top - 4, fill="#ffffff", opacity=0.9)
    glass = svg.linear("car-glass", 0, top + 40, 0, top + 80, [(0, "#9fd3ff"), (1, "#2b4d6e")])
    svg.polygon([(cx - 44, top + 78), (cx + 44, top + 78), (cx + 36, top + 46), (cx - 36, top + 46)],
                fill=glass)
    svg.polygon([(cx - 40, bottom - 42), (cx + 40, bottom - 42), (cx + 34, bottom - 24), (cx - 34, bottom - 24)],
                fill="#2b4d6e")
    roof = svg.linear("car-roof", cx - 42, 0, cx + 42, 0, [(0, "#1565c0"), (0.5, "#42a5f5"), (1, "#1565c0")])
    svg.rect(cx - 42, top + 82, 84, bottom - top - 128, rx=12, fill=roof)
    for side in (-1, 1):
        svg.rect(cx + side * 14 - 5, top + 82, 10, bottom - top - 128, fill="#ffffff", opacity=0.9)
        # Mirrors and lights.
        svg.ellipse(cx + side * (half_w + 4), top + 72, 7, 4, fill="#0d5fb3")
        svg.ellipse(cx + side * (half_w - 16), top + 8, 11, 5, fill="#fff59d", stroke="#f9a825", stroke_width=1.5)
        svg.rect(cx + side * (half_w - 16) - 10, bottom - 7, 20, 6, rx=2, fill="#e53935")
    # The lidar on the roof's centre.
    svg.circle(cx, cy, 21, fill="#263238")
    svg.circle(cx, cy, 15, fill="#455a64", stroke="#90a4ae", stroke_width=3)
    svg.circle(cx, cy, 5, fill="#ff5252")
    return svg


def main():
    segments = solve(PIECES)
    check(segments)
    out = repo_root() / "assets" / "src" / "self_driving"
    ground(segments).write(out / "yolGnl.svg")
    lines(segments).write(out / "yolCzg.svg")
    car().write(out / "yolArb.svg")


if __name__ == "__main__":
    main()
