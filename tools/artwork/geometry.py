"""Rectangle clipping for the artwork scripts.

A cut-out layer (a lintel, a shade) repeats part of the background exactly, and only inside
its own rectangle; drawing the shared shapes clipped to that rectangle keeps both pictures
identical there and leaves the rest of the layer transparent.
"""


class Box:
    """An axis-aligned rectangle from (x0, y0) to (x1, y1)."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    @property
    def width(self):
        return self.x1 - self.x0

    @property
    def height(self):
        return self.y1 - self.y0

    def intersect(self, other):
        box = Box(max(self.x0, other.x0), max(self.y0, other.y0),
                  min(self.x1, other.x1), min(self.y1, other.y1))
        return box if box.x0 < box.x1 and box.y0 < box.y1 else None

    def contains(self, other):
        return (self.x0 <= other.x0 and self.y0 <= other.y0
                and other.x1 <= self.x1 and other.y1 <= self.y1)

    def __repr__(self):
        return f"Box({self.x0}, {self.y0}, {self.x1}, {self.y1})"


def clip_polygon(points, box):
    """Sutherland-Hodgman: the part of a polygon inside the box (possibly empty)."""

    def clip(points, inside, cross):
        result = []
        for i, current in enumerate(points):
            previous = points[i - 1]
            if inside(current):
                if not inside(previous):
                    result.append(cross(previous, current))
                result.append(current)
            elif inside(previous):
                result.append(cross(previous, current))
        return result

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    for inside, cross in (
        (lambda p: p[0] >= box.x0, at_x(box.x0)),
        (lambda p: p[0] <= box.x1, at_x(box.x1)),
        (lambda p: p[1] >= box.y0, at_y(box.y0)),
        (lambda p: p[1] <= box.y1, at_y(box.y1)),
    ):
        if not points:
            break
        points = clip(points, inside, cross)
    return points


class ClippedCanvas:
    """Draws rectangles and polygons into an Svg, cut to a region (or uncut when None)."""

    def __init__(self, svg, region=None):
        self.svg = svg
        self.region = region

    def rect(self, box, **attrs):
        if self.region is not None:
            box = box.intersect(self.region)
            if box is None:
                return
        self.svg.rect(box.x0, box.y0, box.width, box.height, **attrs)

    def polygon(self, points, **attrs):
        if self.region is not None:
            points = clip_polygon(points, self.region)
        if len(points) >= 3:
            self.svg.polygon(points, **attrs)

    def visible(self, box):
        return self.region is None or box.intersect(self.region) is not None

    def inside(self, box):
        """True when a shape within the box can be drawn uncut."""
        return self.region is None or self.region.contains(box)
