#!/usr/bin/env python3
"""Writes the simulation menu's icons to assets/src/common/.

The menu shows them 16 by 16 logical pixels, so they are drawn at 64 x 64 (crisp up to 4x
screens) with bold shapes and few details: a thin line at 64 would vanish at 16.

  cntrl2  manual control: three sliders
  rstrt2  restart: a circular arrow
  stp2    stop: a square
  ply2    play: a triangle
  ontop   always on top: a pin
  wrng2   error: a warning triangle with an exclamation mark

Run: python3 tools/artwork/icons.py, then corvane-artwork assets/src assets/images common.
"""

import math

from svgkit import Path2, Svg, repo_root

SIZE = 64
INK = "#37474f"


def manual_control():
    svg = Svg(SIZE, SIZE, "Manual control")
    for x, knob_y in ((14, 40), (32, 20), (50, 34)):
        svg.line(x, 8, x, 56, stroke=INK, stroke_width=6, stroke_linecap="round")
        svg.rect(x - 9, knob_y - 7, 18, 14, rx=4, fill="#1e88e5", stroke="#0d47a1", stroke_width=3)
    return svg


def restart():
    svg = Svg(SIZE, SIZE, "Restart")
    cx, cy, r = 32, 34, 20

    def at(degrees):
        a = math.radians(degrees)
        return cx + r * math.cos(a), cy + r * math.sin(a)

    # Clockwise from the top right round to the top left; the arrow carries on clockwise.
    start, end = at(-50), at(215)
    svg.path(Path2().move(*start).arc(r, r, 0, 1, 1, *end), fill="none", stroke="#2e7d32",
             stroke_width=8, stroke_linecap="round")
    heading = math.radians(215 + 90)
    direction = (math.cos(heading), math.sin(heading))
    normal = (-direction[1], direction[0])
    tip = (end[0] + direction[0] * 14, end[1] + direction[1] * 14)
    base = (end[0] - direction[0] * 2, end[1] - direction[1] * 2)
    svg.polygon([tip, (base[0] + normal[0] * 12, base[1] + normal[1] * 12),
                 (base[0] - normal[0] * 12, base[1] - normal[1] * 12)], fill="#2e7d32",
                stroke="#2e7d32", stroke_width=3, stroke_linejoin="round")
    return svg


def stop():
    svg = Svg(SIZE, SIZE, "Stop")
    svg.rect(12, 12, 40, 40, rx=7, fill="#d32f2f")
    return svg


def play():
    svg = Svg(SIZE, SIZE, "Play")
    svg.polygon([(18, 10), (54, 32), (18, 54)], fill="#2e7d32", stroke="#2e7d32", stroke_width=6,
                stroke_linejoin="round")
    return svg


def on_top():
    svg = Svg(SIZE, SIZE, "Always on top")
    with svg.group(transform="rotate(45 32 32)"):
        svg.line(32, 40, 32, 62, stroke="#78909c", stroke_width=5, stroke_linecap="round")
        svg.rect(16, 34, 32, 8, rx=4, fill="#b71c1c")
        svg.polygon([(22, 14), (42, 14), (40, 36), (24, 36)], fill="#e53935")
        svg.rect(18, 4, 28, 12, rx=5, fill="#b71c1c")
    return svg


def warning():
    svg = Svg(SIZE, SIZE, "Error")
    svg.polygon([(32, 7), (59, 55), (5, 55)], fill="#ffb300", stroke="#ffb300", stroke_width=8,
                stroke_linejoin="round")
    svg.rect(28.5, 20, 7, 21, rx=3.5, fill="#212121")
    svg.circle(32, 48, 4.2, fill="#212121")
    return svg


def main():
    out = repo_root() / "assets" / "src" / "common"
    manual_control().write(out / "cntrl2.svg")
    restart().write(out / "rstrt2.svg")
    stop().write(out / "stp2.svg")
    play().write(out / "ply2.svg")
    on_top().write(out / "ontop.svg")
    warning().write(out / "wrng2.svg")


if __name__ == "__main__":
    main()
