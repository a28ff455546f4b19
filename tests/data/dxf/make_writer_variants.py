#!/usr/bin/python3
"""Writes the AAMA DXF fixtures of the writer-variant import tests: the same
kind of pattern as other systems lay it out. Run from this folder with the
system's python3-ezdxf; the files are kept in the tree (writer-*.dxf).

ezdxf files (handles, subclass markers, owners, reactors, $EXTMIN 1e+20):
  writer-ezdxf-r12.dxf    FRONT (6 points) and BACK (4), "Size: M", INSERTs.
  writer-ezdxf-r12-nosize.dxf  the same without size texts, header
                          "Sample Size: 38".
  writer-ezdxf-r2000.dxf  FRONT and BACK in sizes S and M (one block per piece
                          and size), extended data on every outline.
  writer-ezdxf-r2013.dxf  前片 (an LWPOLYLINE, 5 points) and 后片 (4), UTF-8,
                          no size texts.
  writer-ezdxf-r12-escapes.dxf  前片 and 后片 in an ANSI_1252 file: ezdxf
                          writes them as \\U+XXXX escapes.
Hand-written (one block of each kind a pattern system writes):
  writer-padded-crlf.dxf  codes padded with blanks, CR LF, a first 999 line.
  writer-bare-names.dxf   no "Piece Name:": plain texts "Cut 2", "Lining",
                          "SLEEVE"; one block named only by its block name
                          (CUFF); two blocks both "Piece Name: POCKET".
  writer-ansi1252.dxf     Überteil / Ärmel in ANSI_1252 bytes.
  writer-ansi936.dxf      前片 / 后片 in GBK bytes, "Size: 基码" in GBK.
  writer-broken-bytes.dxf an ANSI_936 file whose name holds a byte GBK
                          cannot read: it becomes "?".
"""
import ezdxf


def block_piece(doc, name, points, texts, layer="1", lw=False, xdata=False):
    blk = doc.blocks.new(name=name)
    if lw:
        e = blk.add_lwpolyline(points, dxfattribs={"layer": layer})
        e.closed = True
    else:
        e = blk.add_polyline2d(points, close=True, dxfattribs={"layer": layer})
    if xdata:
        if "PATTERNSYS" not in doc.appids:
            doc.appids.new("PATTERNSYS")
        e.set_xdata("PATTERNSYS", [(1000, "outline"), (1070, 1)])
    y = 0
    for t in texts:
        blk.add_text(t, dxfattribs={"layer": layer, "insert": (10, 10 + y), "height": 3})
        y += 5
    blk.add_line((20, 5), (20, 40), dxfattribs={"layer": "7"})
    return blk


FRONT = [(0, 0), (100, 0), (100, 60), (80, 80), (20, 80), (0, 60)]
BACK = [(0, 0), (90, 0), (90, 80), (0, 80)]


def ezdxf_r12(path, sized=True):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    size = ["Size: M"] if sized else []
    block_piece(doc, "FRONT", FRONT, ["Piece Name: FRONT"] + size)
    block_piece(doc, "BACK", BACK, ["Piece Name: BACK"] + size)
    msp.add_blockref("FRONT", (0, 0))
    msp.add_blockref("BACK", (150, 0))
    if not sized:
        msp.add_text("Sample Size: 38", dxfattribs={"layer": "1", "insert": (0, -20)})
    doc.saveas(path)


def ezdxf_r2000(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    x = 0
    for size, k in (("S", 1.0), ("M", 1.1)):
        for name, pts in (("FRONT", FRONT), ("BACK", BACK)):
            scaled = [(px * k, py * k) for px, py in pts]
            block_piece(doc, name + "_" + size, scaled, ["Piece Name: " + name, "Size: " + size], xdata=True)
            msp.add_blockref(name + "_" + size, (x, 0))
            x += 150
    msp.add_text("Sample Size: M", dxfattribs={"layer": "1", "insert": (0, -20)})
    doc.saveas(path)


def ezdxf_r2013(path):
    doc = ezdxf.new("R2013")
    msp = doc.modelspace()
    block_piece(doc, "P1", [(0, 0), (100, 0), (100, 60), (50, 90), (0, 60)], ["Piece Name: 前片"], lw=True)
    block_piece(doc, "P2", BACK, ["Piece Name: 后片"])
    msp.add_blockref("P1", (0, 0))
    msp.add_blockref("P2", (150, 0))
    doc.saveas(path)


def ezdxf_r12_escapes(path):
    doc = ezdxf.new("R12")
    block_piece(doc, "P1", FRONT, ["Piece Name: 前片"])
    block_piece(doc, "P2", BACK, ["Piece Name: 后片"])
    doc.modelspace().add_blockref("P1", (0, 0))
    doc.saveas(path)


# ---- hand-written ------------------------------------------------------------------

def pairs(out, *items):
    for i in range(0, len(items), 2):
        out.append((items[i], items[i + 1]))


def polyline(out, layer, points, pad=""):
    pairs(out, "0", "POLYLINE", "5", "2A", "8", layer, "66", "1", "70", "1")
    for x, y in points:
        pairs(out, "0", "VERTEX", "5", "2B", "8", layer, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0")
    pairs(out, "0", "SEQEND", "8", layer)


def text(out, layer, value):
    pairs(out, "0", "TEXT", "8", layer, "10", "5.0", "20", "5.0", "40", "3.0", "1", value)


def write(path, groups, header=(), eol="\n", pad=False, comment=None, encoding="ascii"):
    lines = []
    if comment:
        lines += ["999", comment]
    head = [("0", "SECTION"), ("2", "HEADER")]
    for name, code, value in header:
        head += [("9", name), (code, value)]
    head += [("0", "ENDSEC"), ("0", "SECTION"), ("2", "BLOCKS")]
    tail = [("0", "ENDSEC"), ("0", "EOF")]
    for code, value in head + groups + tail:
        lines += [(code.rjust(3) + " ") if pad else code, value]
    data = eol.join(lines) + eol
    with open(path, "wb") as f:
        f.write(data.encode(encoding) if isinstance(data, str) else data)


def block(out, name, body):
    pairs(out, "0", "BLOCK", "8", "0", "2", name, "70", "0", "10", "0.0", "20", "0.0")
    out += body
    pairs(out, "0", "ENDBLK")


def padded_crlf(path):
    g = []
    b = []
    text(b, "1", "Piece Name: FRONT")
    text(b, "1", "Size: M")
    polyline(b, "1", FRONT)
    block(g, "FRONT", b)
    write(path, g, header=[("$EXTMIN", "10", "1e+20"), ("$EXTMAX", "10", "-1e+20")], eol="\r\n", pad=True,
          comment="written by hand")


def bare_names(path):
    g = []
    b = []
    text(b, "1", "Cut 2")
    text(b, "15", "Lining")
    text(b, "1", "SLEEVE")
    polyline(b, "1", BACK)
    block(g, "B1", b)
    b = []
    polyline(b, "1", [(0, 0), (40, 0), (40, 10), (0, 10)])
    block(g, "CUFF", b)
    for _ in range(2):
        b = []
        text(b, "1", "Piece Name: POCKET")
        polyline(b, "1", [(0, 0), (30, 0), (30, 30), (0, 30)])
        block(g, "POCKET", b)
    write(path, g)


def encoded(path, codepage, encoding, names, size=None, raw=None):
    g = []
    for i, name in enumerate(names):
        b = []
        text(b, "1", "Piece Name: " + name)
        if size:
            text(b, "1", "Size: " + size)
        polyline(b, "1", FRONT if i == 0 else BACK)
        block(g, "P%d" % (i + 1), b)
    lines = []
    write(path, g, header=[("$ACADVER", "1", "AC1009"), ("$DWGCODEPAGE", "3", codepage)], encoding=encoding)
    if raw:
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data.replace(raw[0], raw[1]))


ezdxf_r12("writer-ezdxf-r12.dxf")
ezdxf_r12("writer-ezdxf-r12-nosize.dxf", sized=False)
ezdxf_r2000("writer-ezdxf-r2000.dxf")
ezdxf_r2013("writer-ezdxf-r2013.dxf")
ezdxf_r12_escapes("writer-ezdxf-r12-escapes.dxf")
padded_crlf("writer-padded-crlf.dxf")
bare_names("writer-bare-names.dxf")
encoded("writer-ansi1252.dxf", "ANSI_1252", "cp1252", ["Überteil", "Ärmel"])
encoded("writer-ansi936.dxf", "ANSI_936", "gbk", ["前片", "后片"], size="基码")
# "前X" with X the byte 0xFF, which no GBK character starts with.
encoded("writer-broken-bytes.dxf", "ANSI_936", "gbk", ["前X", "后片"], raw=(b"\xc7\xb0X", b"\xc7\xb0\xff"))
