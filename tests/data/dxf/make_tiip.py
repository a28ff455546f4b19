#!/usr/bin/env python3
"""Writes the TIIP fixtures of the import tests: two pieces (FRONT, BACK) in
the sizes S, M and L, one block per piece and size, each entity's meaning in
its group-999 comment. Run from this folder; the files are kept in the tree.

tiip-two-pieces.dxf: blocks in size order (FRONT S M L, BACK S M L), header
texts after ENTITIES (sample size M). tiip-interleaved.dxf: the blocks
interleaved (S FRONT, S BACK, M ...), no ENTITIES section (sample size S)."""

SCALES = {"S": 1.0, "M": 1.1, "L": 1.2}


def num(v):
    return ("%.4f" % v).rstrip("0").rstrip(".")


def vertex(out, x, y, comment, extra=()):
    out += ["0", "VERTEX", "999", comment, "8", "1", "10", num(x), "20", num(y)]
    for code, value in extra:
        out += [code, value]


def line(out, comment, a, b):
    out += ["0", "LINE", "999", comment, "8", "1", "10", num(a[0]), "20", num(a[1]), "11", num(b[0]), "21",
            num(b[1])]


def text(out, x, y, value, height=None):
    out += ["0", "TEXT", "8", "1", "10", num(x), "20", num(y)]
    if height is not None:
        out += ["40", num(height)]
    out += ["1", value]


def front(k):
    p = lambda x, y: (x * k, y * k)
    out = []
    text(out, 5, 5, "PIECE NAME: FRONT", 2)
    text(out, 5, 8, "SIZE: %s" % SIZE)
    # Border a, b, c, d, e and a again: counter-clockwise in the file, so
    # clockwise once y points down.
    out += ["0", "POLYLINE", "999", "1", "8", "1", "66", "1", "70", "1"]
    vertex(out, *p(0, 0), "0,1,0,3")
    vertex(out, *p(100, 0), "0,1,1", [("38", "0.2"), ("39", "0.3"), ("50", "90")])
    vertex(out, *p(100, 150), "0,1,0,3")
    vertex(out, *p(50, 170), "0,2,0")
    vertex(out, *p(0, 150), "0,1,0,3")
    vertex(out, *p(0, 0), "0,1,0,3")
    out += ["0", "SEQEND"]
    # An open inner polyline with a line type, and a closed one by repetition.
    out += ["0", "POLYLINE", "999", "2", "8", "1", "6", "1", "66", "1", "70", "0"]
    vertex(out, *p(20, 20), "0,1,0")
    vertex(out, *p(50, 40), "0,2,0")
    vertex(out, *p(80, 20), "0,1,0")
    out += ["0", "SEQEND"]
    out += ["0", "POLYLINE", "999", "2", "8", "1", "66", "1", "70", "0"]
    for q in [(30, 60), (40, 60), (40, 70), (30, 70), (30, 60)]:
        vertex(out, *p(*q), "0,1,0")
    out += ["0", "SEQEND"]
    line(out, "3", p(50, 20), p(50, 130))
    line(out, "3", p(60, 20), p(60, 130))  # a second grain line is dropped
    line(out, "4", p(0, 0), p(0, 150))
    line(out, "10,0,0", p(20, 100), p(80, 100))
    line(out, "10,0,0,1", p(20, 110), p(80, 110))
    line(out, "7", p(20, 120), p(80, 120))
    out += ["0", "POINT", "999", "8", "8", "1", "10", num(p(50, 80)[0]), "20", num(p(50, 80)[1])]
    out += ["0", "POINT", "999", "3", "8", "1", "10", "1", "20", "1"]
    text(out, *p(40, 90), "COMMENT: POCKET", 5)
    text(out, 2, 2, "QUANTITY: 2")
    text(out, 2, 2, "FABRIC: SHELL")
    text(out, 2, 2, "QUANTITY: 1")
    return out


def back(k):
    p = lambda x, y: (x * k, y * k)
    out = []
    text(out, 5, 5, "PIECE NAME: BACK")
    text(out, 5, 8, "SIZE: %s" % SIZE)
    # Clockwise in the file: counter-clockwise in the model, kept as read.
    # The notch sits on the repeated closing vertex.
    out += ["0", "POLYLINE", "999", "1", "8", "1", "66", "1", "70", "1"]
    vertex(out, *p(0, 0), "0,1,0")
    vertex(out, *p(0, 120), "0,1,0")
    vertex(out, *p(90, 120), "0,1,0")
    vertex(out, *p(90, 0), "0,1,0")
    vertex(out, *p(0, 0), "0,1,1", [("39", "0")])
    out += ["0", "SEQEND"]
    line(out, "5", p(10, 10), p(80, 10))
    return out


def block(name, body):
    return ["0", "BLOCK", "8", "0", "2", name, "70", "0", "10", "0", "20", "0"] + body + ["0", "ENDBLK"]


def write(path, order, header):
    global SIZE
    out = ["999", "TIIP test fixture", "0", "SECTION", "2", "BLOCKS"]
    for size, piece in order:
        SIZE = size
        body = front(SCALES[size]) if piece == "FRONT" else back(SCALES[size])
        out += block(piece + "-" + size, body)
    out += ["0", "ENDSEC"]
    if header:
        out += ["0", "SECTION", "2", "ENTITIES"]
        text(out, 0, -10, "DESIGN NAME: JACKET")
        text(out, 0, -20, "UNITS: METRIC")
        text(out, 0, -30, "SAMPLE SIZE: M")
        text(out, 0, -40, "AUTHOR: TEST")
        out += ["0", "ENDSEC"]
    out += ["0", "EOF"]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


SIZE = "S"
write("tiip-two-pieces.dxf", [(s, p) for p in ("FRONT", "BACK") for s in ("S", "M", "L")], True)
write("tiip-interleaved.dxf", [(s, p) for s in ("S", "M", "L") for p in ("FRONT", "BACK")], False)
