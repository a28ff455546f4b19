#!/usr/bin/env python3
"""Writes the AutoCAD DXF fixtures of the import tests with ezdxf (R2013 and
R12 forms). Run from this folder; the files are kept in the tree.

acad-r2013.dxf (mm): a closed 500 x 300 outline (LWPOLYLINE, flags 129) with
a line, a circle, an arc across 0 degrees, a full ellipse, a fit-point spline
and a 15 mm closed square inside; a separate 100 x 100 outline (flags 1);
texts "STYLE NAME: A1", "SIZE: M", "SAMPLE SIZE: L" and a label inside.
acad-r12.dxf (mm): the same two outlines as R12 POLYLINEs, a line and an arc
inside the large one.
acad-bulge.dxf (mm, R2013): a 200 x 100 outline (LWPOLYLINE) whose top edge
bulges up as a half circle through (100, 200), and an open POLYLINE inside
with one bulged segment, a quarter arc from (20, 20) to (60, 60) through
(48.28, 31.72); acad-bulge-r12.dxf has the outline as a POLYLINE."""
import ezdxf


def r2013(path):
    doc = ezdxf.new("R2013")
    msp = doc.modelspace()
    big = msp.add_lwpolyline([(0, 0), (500, 0), (500, 300), (0, 300)])
    big.dxf.flags = 129  # closed, with the linetype generation bit
    small = msp.add_lwpolyline([(600, 0), (700, 0), (700, 100), (600, 100)])
    small.closed = True
    msp.add_line((50, 50), (450, 50))
    msp.add_circle((100, 150), 20)
    msp.add_arc((250, 150), 30, 350, 10)
    msp.add_ellipse((350, 150), major_axis=(40, 0), ratio=0.5)
    msp.add_spline([(50, 250), (100, 280), (150, 250), (200, 280)])
    square = msp.add_lwpolyline([(400, 220), (415, 220), (415, 235), (400, 235)])
    square.closed = True
    msp.add_text("STYLE NAME: A1", dxfattribs={"insert": (0, -20)})
    msp.add_text("SIZE: M", dxfattribs={"insert": (0, -40)})
    msp.add_text("SAMPLE SIZE: L", dxfattribs={"insert": (0, -60)})
    msp.add_text("FRONT", dxfattribs={"insert": (200, 200)})
    doc.saveas(path)


def r12(path):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (500, 0), (500, 300), (0, 300)], close=True)
    msp.add_polyline2d([(600, 0), (700, 0), (700, 100), (600, 100)], close=True)
    msp.add_line((50, 50), (450, 50))
    msp.add_arc((250, 150), 30, 350, 10)
    doc.saveas(path)


def bulge(path, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    # Points (x, y, start width, end width, bulge); the bulge bends the
    # segment to the next point, counter-clockwise when positive: 1 from
    # (200, 100) to (0, 100) is a half circle through (100, 200).
    outline = [(0, 0, 0, 0, 0), (200, 0, 0, 0, 0), (200, 100, 0, 0, 1), (0, 100, 0, 0, 0)]
    if version == "R12":
        msp.add_polyline2d([(x, y, s, e, b) for x, y, s, e, b in outline], format="xyseb", close=True)
    else:
        line = msp.add_lwpolyline(outline, format="xyseb")
        line.closed = True
    # A quarter arc (bulge tan(22.5 degrees)) from (20, 20) to (60, 60),
    # then straight on to (100, 60).
    msp.add_polyline2d([(20, 20, 0, 0, 0.41421356), (60, 60, 0, 0, 0), (100, 60, 0, 0, 0)], format="xyseb")
    doc.saveas(path)


r2013("acad-r2013.dxf")
bulge("acad-bulge.dxf", "R2013")
bulge("acad-bulge-r12.dxf", "R12")
r12("acad-r12.dxf")
