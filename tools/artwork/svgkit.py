"""A small SVG writer for the artwork scripts: Python 3 standard library only.

The scripts describe each scene once, in plain shapes, and write one SVG per picture, so the
pictures of a scene line up pixel for pixel (a cut-out layer must match the background it
covers). The SVG files stay the editable sources; corvane-artwork renders them to PNG.

Only what Qt SVG draws is offered: shapes, paths, groups, linear and radial gradients and
opacity; no clip paths, masks, filters or text.
"""

from pathlib import Path


def num(value):
    """A coordinate with at most two decimals and no trailing zeros, so output is stable."""
    text = f"{float(value):.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def attr_name(key):
    # Python names cannot hold "-": fill_opacity becomes fill-opacity.
    return key.rstrip("_").replace("_", "-")


def format_attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            value = num(value)
        parts.append(f'{attr_name(key)}="{value}"')
    return " ".join(parts)


class Path2:
    """Builds path data: p = Path2().move(0, 0).line(10, 0).close()."""

    def __init__(self):
        self.parts = []

    def move(self, x, y):
        self.parts.append(f"M{num(x)} {num(y)}")
        return self

    def line(self, x, y):
        self.parts.append(f"L{num(x)} {num(y)}")
        return self

    def curve(self, x1, y1, x2, y2, x, y):
        self.parts.append(f"C{num(x1)} {num(y1)} {num(x2)} {num(y2)} {num(x)} {num(y)}")
        return self

    def quad(self, x1, y1, x, y):
        self.parts.append(f"Q{num(x1)} {num(y1)} {num(x)} {num(y)}")
        return self

    def arc(self, rx, ry, rotation, large, sweep, x, y):
        self.parts.append(f"A{num(rx)} {num(ry)} {num(rotation)} {int(large)} {int(sweep)} {num(x)} {num(y)}")
        return self

    def close(self):
        self.parts.append("Z")
        return self

    def polygon(self, points):
        first, *rest = points
        self.move(*first)
        for point in rest:
            self.line(*point)
        return self.close()

    def rect(self, x, y, w, h):
        return self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])

    def __str__(self):
        return " ".join(self.parts)


class Svg:
    def __init__(self, width, height, title, edge_colours=True):
        self.width = width
        self.height = height
        self.title = title
        # False for a picture read as data (the track lines): its transparent pixels must stay
        # black, so the renderer leaves them uncoloured.
        self.edge_colours = edge_colours
        self.defs = []
        self.body = []

    # -- elements ---------------------------------------------------------------------------
    def element(self, tag, **attrs):
        self.body.append(f"<{tag} {format_attrs(attrs)}/>")

    def rect(self, x, y, w, h, **attrs):
        self.element("rect", x=x, y=y, width=w, height=h, **attrs)

    def circle(self, cx, cy, r, **attrs):
        self.element("circle", cx=cx, cy=cy, r=r, **attrs)

    def ellipse(self, cx, cy, rx, ry, **attrs):
        self.element("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **attrs)

    def line(self, x1, y1, x2, y2, **attrs):
        self.element("line", x1=x1, y1=y1, x2=x2, y2=y2, **attrs)

    def path(self, d, **attrs):
        self.element("path", d=str(d), **attrs)

    def polygon(self, points, **attrs):
        self.element("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **attrs)

    def comment(self, text):
        self.body.append(f"<!-- {text} -->")

    # -- groups -----------------------------------------------------------------------------
    def group(self, **attrs):
        """with svg.group(opacity=0.5): ... wraps the elements written inside in one <g>."""
        svg = self

        class Group:
            def __enter__(self):
                opening = format_attrs(attrs)
                svg.body.append(f"<g {opening}>" if opening else "<g>")
                return svg

            def __exit__(self, *exc):
                svg.body.append("</g>")

        return Group()

    # -- paint servers ----------------------------------------------------------------------
    def linear(self, ident, x1, y1, x2, y2, stops):
        """A gradient in scene units from (x1, y1) to (x2, y2); stops: (offset, colour[, opacity])."""
        self.defs.append(
            f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" '
            f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">'
            + "".join(stop_element(stop) for stop in stops) + "</linearGradient>")
        return f"url(#{ident})"

    def radial(self, ident, cx, cy, r, stops, fx=None, fy=None):
        """A circular gradient in scene units around (cx, cy) with radius r."""
        focus = f' fx="{num(fx)}" fy="{num(fy)}"' if fx is not None else ""
        self.defs.append(
            f'<radialGradient id="{ident}" gradientUnits="userSpaceOnUse" '
            f'cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{focus}>'
            + "".join(stop_element(stop) for stop in stops) + "</radialGradient>")
        return f"url(#{ident})"

    def radial_box(self, ident, stops, cx=0.5, cy=0.5, r=0.5):
        """A gradient stretched over the filled shape's bounding box: an elliptic glow."""
        self.defs.append(
            f'<radialGradient id="{ident}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}">'
            + "".join(stop_element(stop) for stop in stops) + "</radialGradient>")
        return f"url(#{ident})"

    # -- output -----------------------------------------------------------------------------
    def text(self):
        lines = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
            f'viewBox="0 0 {self.width} {self.height}"'
            + ('' if self.edge_colours else ' data-edge-colours="none"') + '>',
            f"<title>{self.title}</title>",
        ]
        if self.defs:
            lines.append("<defs>")
            lines.extend(self.defs)
            lines.append("</defs>")
        lines.extend(self.body)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"

    def write(self, path):
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(self.text(), encoding="utf-8")
        print(f"wrote {path}")


def stop_element(stop):
    offset, colour, *rest = stop
    opacity = f' stop-opacity="{num(rest[0])}"' if rest else ""
    return f'<stop offset="{num(offset)}" stop-color="{colour}"{opacity}/>'


def repo_root():
    return Path(__file__).resolve().parents[2]
