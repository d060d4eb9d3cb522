#!/usr/bin/env python3
"""Writes the editor's icon sheet, icons.svg, next to this script.

Every icon is drawn on a 24-unit grid from a few strokes and shapes, and written as one
filled path (JUCE reads only an icon's outline, so strokes become outlines here). Filled
parts run clockwise and holes counter-clockwise, so the sub-paths of an icon add up under
the non-zero winding rule: overlapping strokes merge and a hole cuts only the shape under it.

    python3 resources/make_icons.py
"""

import math
import os

W = 2.0  # the usual stroke width


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return f"{fmt(p[0])} {fmt(p[1])}"


def signed_area(points):
    # Positive for clockwise on screen (y grows downwards).
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1])) / 2


def polygon(points, hole=False):
    """A filled polygon, turned the way its role needs."""
    points = list(points)
    if (signed_area(points) < 0) != hole:
        points.reverse()
    return "M" + " L".join(pt(p) for p in points) + " Z"


def circle(c, r, hole=False):
    sweep = 0 if hole else 1
    x, y = c
    return (f"M{pt((x - r, y))} A{fmt(r)} {fmt(r)} 0 1 {sweep} {pt((x + r, y))} "
            f"A{fmt(r)} {fmt(r)} 0 1 {sweep} {pt((x - r, y))} Z")


def ring(c, r, w=W):
    return circle(c, r + w / 2) + " " + circle(c, r - w / 2, hole=True)


def rounded_rect(x, y, w, h, r, hole=False):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], hole)
    if hole:  # counter-clockwise
        return (f"M{pt((x + r, y))} A{fmt(r)} {fmt(r)} 0 0 0 {pt((x, y + r))} V{fmt(y + h - r)} "
                f"A{fmt(r)} {fmt(r)} 0 0 0 {pt((x + r, y + h))} H{fmt(x + w - r)} "
                f"A{fmt(r)} {fmt(r)} 0 0 0 {pt((x + w, y + h - r))} V{fmt(y + r)} "
                f"A{fmt(r)} {fmt(r)} 0 0 0 {pt((x + w - r, y))} Z")
    return (f"M{pt((x + r, y))} H{fmt(x + w - r)} A{fmt(r)} {fmt(r)} 0 0 1 {pt((x + w, y + r))} "
            f"V{fmt(y + h - r)} A{fmt(r)} {fmt(r)} 0 0 1 {pt((x + w - r, y + h))} H{fmt(x + r)} "
            f"A{fmt(r)} {fmt(r)} 0 0 1 {pt((x, y + h - r))} V{fmt(y + r)} "
            f"A{fmt(r)} {fmt(r)} 0 0 1 {pt((x + r, y))} Z")


def box(x, y, w, h, r, sw=W):
    """The outline of a rounded rectangle whose stroke is centred on (x, y, w, h)."""
    d = sw / 2
    return rounded_rect(x - d, y - d, w + sw, h + sw, r + d) + " " + \
        rounded_rect(x + d, y + d, w - sw, h - sw, max(0.0, r - d), hole=True)


def segment(a, b, w):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    if n == 0:
        return None
    nx, ny = -dy / n * w / 2, dx / n * w / 2
    return polygon([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)])


def lines(points, w=W, closed=False):
    """A polyline with round joins and caps."""
    pts = list(points) + ([points[0]] if closed else [])
    parts = [s for s in (segment(a, b, w) for a, b in zip(pts, pts[1:])) if s]
    parts += [circle(p, w / 2) for p in points]
    return " ".join(parts)


def curve(points, w=W, caps=True):
    """A smooth open stroke through densely sampled points: both offsets as one outline."""
    left, right = [], []
    for i, p in enumerate(points):
        a = points[max(0, i - 1)]
        b = points[min(len(points) - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        nx, ny = -dy / n * w / 2, dx / n * w / 2
        left.append((p[0] + nx, p[1] + ny))
        right.append((p[0] - nx, p[1] - ny))
    parts = [polygon(left + right[::-1])]
    if caps:
        parts += [circle(points[0], w / 2), circle(points[-1], w / 2)]
    return " ".join(parts)


def arc_points(c, r, a1, a2, steps=None):
    """Points on a circle from angle a1 to a2 (degrees, clockwise on screen from +x)."""
    steps = steps or max(8, int(abs(a2 - a1) / 6))
    return [(c[0] + r * math.cos(math.radians(a1 + (a2 - a1) * i / steps)),
             c[1] + r * math.sin(math.radians(a1 + (a2 - a1) * i / steps))) for i in range(steps + 1)]


def arc(c, r, a1, a2, w=W, caps=True):
    return curve(arc_points(c, r, a1, a2), w, caps)


def function(f, x1, x2, steps=48):
    return [(x1 + (x2 - x1) * i / steps, f(x1 + (x2 - x1) * i / steps)) for i in range(steps + 1)]


def straight(a, b, step=0.5):
    """Points along a straight piece of a smooth stroke, a included."""
    n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / step))
    return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]


def join(*pieces):
    """One run of points from pieces that each end where the next begins."""
    points = []
    for piece in pieces:
        points += [p for p in piece if not points or math.dist(p, points[-1]) > 1e-6]
    return points


def mirrored(points):
    return [(24 - x, y) for x, y in points]


def clipped_wave(x1, x2, centre, amplitude, drive=2.6):
    """One period of a sine driven into a soft clipper: the product's own mark."""
    def f(x):
        phase = 2 * math.pi * (x - x1) / (x2 - x1)
        return centre - amplitude * math.tanh(drive * math.sin(phase)) / math.tanh(drive)
    return function(f, x1, x2, 72)


def drop(cx, cy, r, tip_y, grow=0.0, hole=False):
    """A water drop: a circle of radius r around (cx, cy) drawn out to a point at tip_y,
    grown outwards by `grow` (negative shrinks)."""
    d = cy - tip_y
    theta = math.asin(r / d)
    tip = tip_y - grow / math.sin(theta)
    r += grow
    a = math.degrees(theta) - 90  # where the straight sides touch the circle
    points = [(cx, tip)] + arc_points((cx, cy), r, a, 180 - a, 48)
    return polygon(points, hole)


def star(c, outer, inner, n=5):
    return [(c[0] + (outer if i % 2 == 0 else inner) * math.cos(math.radians(-90 + 180 * i / n)),
             c[1] + (outer if i % 2 == 0 else inner) * math.sin(math.radians(-90 + 180 * i / n)))
            for i in range(2 * n)]


def arrow_head(tip, direction, size=4.0, w=W):
    """A chevron with its point at tip, pointing in the direction (degrees)."""
    a = math.radians(direction)
    back = [(tip[0] - size * math.cos(a + s), tip[1] - size * math.sin(a + s)) for s in (0.8, -0.8)]
    return lines([back[0], tip, back[1]], w)


def soft_knee(u):
    threshold, knee, ratio = 7.0, 6.0, 4.0
    if u < threshold - knee / 2:
        return u
    if u > threshold + knee / 2:
        return threshold + (u - threshold) / ratio
    return u + (1 / ratio - 1) * (u - threshold + knee / 2) ** 2 / (2 * knee)


def keyhole(c, r, slot_w, slot_bottom):
    """One contour: a round hole over a slot."""
    half = slot_w / 2
    a = math.degrees(math.asin(half / r))
    points = [(c[0] + half, slot_bottom), (c[0] - half, slot_bottom)]
    points += arc_points(c, r, 90 + a, 450 - a, 40)
    return polygon(points, hole=True)


TICK = [(7.5, 12.5), (10.75, 15.75), (16.5, 9)]
EMPTY = box(4, 4, 16, 16, 3)
UNDO = join(straight((6.5, 8), (12.5, 8)), arc_points((12.5, 13.25), 5.25, -90, 90, 36), [(9.5, 18.5)])

ICONS = {
    "checked": [EMPTY, lines(TICK, 2.2)],
    "empty": [EMPTY],
    "semiChecked": [EMPTY, lines([(8, 12), (16, 12)], 2.2)],
    "close": [lines([(6, 6), (18, 18)], 2.4), lines([(18, 6), (6, 18)], 2.4)],
    "power": [arc((12, 13), 7.5, -55, 235, 2.2), lines([(12, 3), (12, 11.5)], 2.2)],
    "solo": [curve(arc_points((12, 8.25), 4.25, -25, -270, 40) + arc_points((12, 16.75), 4.25, -90, 155, 40)[1:], 2.4)],
    "delete": [lines([(4, 6.5), (20, 6.5)]),
               lines([(9.5, 6.5), (9.5, 3.5), (14.5, 3.5), (14.5, 6.5)], 1.8),
               lines([(6.5, 6.5), (7.5, 20.5), (16.5, 20.5), (17.5, 6.5)]),
               lines([(10.25, 10), (10.5, 17)], 1.6), lines([(13.75, 10), (13.5, 17)], 1.6)],
    "duplicate": [box(9.5, 9.5, 11, 11, 2),
                  lines([(6.5, 15.5), (4, 15.5), (4, 4), (15.5, 4), (15.5, 6.5)])],
    "top": [lines([(4.5, 4), (19.5, 4)], 2.4), lines([(12, 20.5), (12, 9)]), arrow_head((12, 8.5), -90, 5.5)],
    "bottom": [lines([(4.5, 20), (19.5, 20)], 2.4), lines([(12, 3.5), (12, 15)]), arrow_head((12, 15.5), 90, 5.5)],
    "gear": [circle((12, 12), 6.75)]
            + [polygon([(12 + r * math.cos(math.radians(k * 45 + s * hw)), 12 + r * math.sin(math.radians(k * 45 + s * hw)))
                        for r, hw, s in ((5.5, 17, -1), (10.25, 10, -1), (10.25, 10, 1), (5.5, 17, 1))])
               for k in range(8)]
            + [circle((12, 12), 2.75, hole=True)],
    "logo": [curve(clipped_wave(3, 21, 12, 7.5), 2.6)],
    "logo3": [ring((12, 12), 9.75, 1.8), curve(clipped_wave(6.5, 17.5, 12, 4.25), 2.0)],
    "etorkIcon": [box(3.75, 3.75, 16.5, 16.5, 3.5, 1.8), curve(clipped_wave(7, 17, 12, 4.5), 2.0)],
    "user": [circle((12, 7.75), 4.25),
             polygon(arc_points((12, 21), 8, 180, 360, 36) + [(20, 21), (4, 21)])],
    "leftComic": [curve(UNDO, 2.2), arrow_head((6.25, 8), 180, 4.5, 2.2)],
    "rightComic": [curve(mirrored(UNDO), 2.2), arrow_head((17.75, 8), 0, 4.5, 2.2)],
    "star": [lines(star((12, 12.75), 9.5, 4.25), 1.9, closed=True), polygon(star((12, 12.75), 9.5, 4.25))],
    "fx": [curve(join(straight((8.5, 20.5), (8.5, 8)), arc_points((11.75, 8), 3.25, 180, 320, 20)), 2.2),
           lines([(5.5, 11.5), (12, 11.5)], 2.0),
           lines([(13.5, 13), (19, 20.5)], 2.2), lines([(19, 13), (13.5, 20.5)], 2.2)],
    "snapshot": [box(3.5, 7.5, 17, 12.5, 2.5),
                 lines([(8.5, 7.5), (10, 4.5), (14, 4.5), (15.5, 7.5)], 1.8),
                 ring((12, 13.75), 3.25, 2.0), circle((17.25, 10.5), 1.0)],
    "load": [lines([(3.5, 19.5), (3.5, 5), (9, 5), (11, 7.5), (18.5, 7.5), (18.5, 10.5)], 1.9),
             lines([(3.5, 19.5), (6.75, 11.5), (21.5, 11.5), (18.25, 19.5)], 1.9, closed=True)],
    "save": [lines([(4, 4), (16.5, 4), (20, 7.5), (20, 20), (4, 20)], 1.9, closed=True),
             lines([(8, 4), (8, 8.5), (15, 8.5), (15, 4)], 1.9),
             lines([(7.5, 20), (7.5, 13.5), (16.5, 13.5), (16.5, 20)], 1.9)],
    "right": [lines([(9, 4.5), (16.5, 12), (9, 19.5)], 2.8)],
    "left": [lines([(15, 4.5), (7.5, 12), (15, 19.5)], 2.8)],
    "volume": [polygon([(3.5, 9), (7.5, 9), (12.5, 4.5), (12.5, 19.5), (7.5, 15), (3.5, 15)]),
               lines([(3.5, 9), (7.5, 9), (12.5, 4.5), (12.5, 19.5), (7.5, 15), (3.5, 15)], 1.2, closed=True),
               arc((13, 12), 3.75, -50, 50, 1.9), arc((13, 12), 7.25, -55, 55, 1.9)],
    "autoMakeup": [arc((12, 12), 8.25, -45, 240, 2.0), arrow_head((7.9, 4.85), -30, 4.75, 2.0),
                   lines([(12, 16.5), (12, 8.5)], 2.0), arrow_head((12, 8), -90, 3.5, 2.0)],
    "listen": [arc((12, 13.5), 7.75, 180, 360, 2.0),
               rounded_rect(3.25, 12.75, 5, 8, 1.5), rounded_rect(15.75, 12.75, 5, 8, 1.5)],
    "gauge": [arc((12, 15.5), 8.75, 180, 360, 2.0),
              lines([(12, 15.5), (16.75, 9)], 2.0), circle((12, 15.5), 2.25),
              lines([(5.25, 15.5), (6.75, 15.5)], 1.6), lines([(17.25, 15.5), (18.75, 15.5)], 1.6),
              lines([(12, 8.75), (12, 10.25)], 1.6), lines([(7.2, 10.7), (8.3, 11.8)], 1.6)],
    "saturation": [box(3.5, 3.5, 17, 17, 3, 1.6),
                   curve(function(lambda x: 12 - 6.5 * math.tanh(2.4 * (x - 12) / 6.5) / math.tanh(2.4), 6, 18), 2.2)],
    "threshold": [rounded_rect(4.5, 12.5, 4, 8, 1), rounded_rect(10, 5, 4, 15.5, 1), rounded_rect(15.5, 14.5, 4, 6, 1),
                  *(lines([(x, 9.75), (x + 2.5, 9.75)], 1.6) for x in (3, 8.25, 13.5, 18.75))],
    "knee": [lines([(4, 3.5), (4, 20), (20.5, 20)], 1.6),
             curve(function(lambda x: 18.25 - soft_knee(x - 6.25), 6.25, 20.5), 2.2)],
    "makeup": [lines([(8.5, 20.5), (8.5, 5)], 2.2), arrow_head((8.5, 4.5), -90, 5.0, 2.2),
               lines([(14, 9), (20.5, 9)], 2.2), lines([(17.25, 5.75), (17.25, 12.25)], 2.2)],
    "ceiling": [lines([(3, 4), (21, 4)], 2.4),
                curve(function(lambda x: max(8.5, 14 - 7 * math.sin(2 * math.pi * (x - 3) / 18)), 3, 21, 90), 2.0)],
    "dry": [drop(12, 14.5, 6, 3.5, 1.0), drop(12, 14.5, 6, 3.5, -1.0, hole=True), lines([(4.5, 4.5), (19.5, 19.5)], 2.0)],
    "wet": [drop(12, 14.5, 6, 3.5, 1.0),
            polygon(arc_points((12, 14.5), 3.5, 100, 170, 12) + arc_points((12, 14.5), 2.25, 170, 100, 12), hole=True)],
    "lock": [curve(join(straight((7.5, 11.5), (7.5, 9.5)), arc_points((12, 9.5), 4.5, 180, 360, 30), [(16.5, 11.5)]), 2.0),
             rounded_rect(5, 11, 14, 10, 2), keyhole((12, 15), 1.7, 1.4, 18.5)],
    "help": [ring((12, 12), 9.5, 1.8),
             curve(join(arc_points((12, 9), 3.25, 190, 405, 36), straight((14.3, 11.3), (12, 13.2)), [(12, 14.25)]), 2.1),
             circle((12, 17.1), 1.25)],
}


def sheet():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- The editor\'s icons, written by make_icons.py: edit that and run it again. -->',
           '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">',
           '  <g id="icons" fill="#ffffff" fill-rule="nonzero">']
    for name, parts in ICONS.items():
        out.append(f'    <path id="{name}" d="{" ".join(parts)}"/>')
    out += ["  </g>", "</svg>", ""]
    return "\n".join(out)


if __name__ == "__main__":
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons.svg")
    with open(target, "w", encoding="utf-8") as f:
        f.write(sheet())
    print(f"{target}: {len(ICONS)} icons")
