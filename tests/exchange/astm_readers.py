"""Outside readers over the AAMA/ASTM export of a rich style.

astm_readers.py DXF_EXPORT READERS_DATA WORKDIR

Writes the rich style (READERS_DATA), exports it in modes 0, 1 and 2, in
millimetres and inches, with English characters on and off (DXF_EXPORT), and
checks every file with ezdxf: recover and audit find no error (the notes about
the owner of a SEQEND after a block polyline without handles are no errors),
one INSERT per block in writing order, the entities per layer and type, the
layer-84 extent of each block equal to the piece's cut outline within 0.0001,
and the texts, read as GB18030 and as ezdxf decodes them by the header's code
page, equal to what was written. Then LibreCAD
prints one file to PDF and pdftoppm renders it (WORKDIR/render-1.png).

Exit 77 (skipped) with the reason when ezdxf is not installed.
"""
import os
import shutil
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    print("skipped: the python3-ezdxf package is not installed")
    sys.exit(77)

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def pairs(path):
    """The file's (group code, value) pairs, values decoded as GB18030."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\r\n")
    check(lines[-1] == b"", f"{path}: the last line has no CR LF")
    return [(lines[i].strip().decode("ascii"), lines[i + 1].decode("gb18030"))
            for i in range(0, len(lines) - 1, 2)]


def block_texts(path):
    """The layer-1 TEXT values of every block, blocks in file order."""
    result, block, entity, layer = [], None, None, None
    for code, value in pairs(path):
        if code == "0":
            entity = value
            layer = None
            if value == "ENDBLK":
                block = None
        elif code == "2" and entity == "BLOCK":
            block = value
            result.append([])
        elif code == "8":
            layer = value
        elif code == "1" and entity == "TEXT" and block is not None and layer == "1":
            result[-1].append(value)
    return result


def expectations(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            numbers, name, size = line.rstrip("\n").split("\t")
            x0, y0, x1, y1, fold, number, base = numbers.split()
            rows.append((float(x0), float(y0), float(x1), float(y1), fold == "1", int(number), name, size,
                         base == "1"))
    return rows


def check_file(path, rows, english, mode):
    doc, auditor = recover.readfile(path)
    for error in auditor.errors:
        failures.append(f"{path}: recover: {error.message}")
    for fix in auditor.fixes:
        check("SEQEND" in fix.message, f"{path}: recover fixed: {fix.message}")
    audit = doc.audit()
    for error in audit.errors:
        failures.append(f"{path}: audit: {error.message}")

    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    names = [e.dxf.name for e in inserts]
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    check(len(blocks) == len(rows), f"{path}: {len(blocks)} blocks, {len(rows)} expected")
    check(sorted(names) == sorted(b.name for b in blocks), f"{path}: not one INSERT per block")
    texts = block_texts(path)
    check(len(texts) == len(rows), f"{path}: {len(texts)} blocks in the file")
    for name, row, header in zip(names, rows, texts):
        x0, y0, x1, y1, fold, number, piece, size, base = row
        block = doc.blocks.get(name)
        counts = {}
        for e in block:
            key = (e.dxf.layer, e.dxftype())
            counts[key] = counts.get(key, 0) + 1
        where = f"{path} {name}"
        check(counts.get(("84", "POLYLINE")) == 1, f"{where}: layer 84 polylines {counts.get(('84', 'POLYLINE'))}")
        check(counts.get(("1", "POLYLINE")) == 1, f"{where}: layer 1 polylines")
        check(counts.get(("87", "POLYLINE"), 0) == counts.get(("14", "POLYLINE"), 0), f"{where}: sew lines unpaired")
        check(counts.get(("85", "POLYLINE"), 0) == counts.get(("8", "POLYLINE"), 0), f"{where}: internal unpaired")
        check(counts.get(("6", "LINE"), 0) == (1 if fold else 0), f"{where}: mirror lines")
        check(counts.get(("7", "LINE"), 0) <= 1 and counts.get(("5", "LINE"), 0) == counts.get(("7", "LINE"), 0),
              f"{where}: grain lines")
        check(counts.get(("2", "POINT"), 0) + counts.get(("3", "POINT"), 0) >= 3, f"{where}: points")
        outline = [e for e in block if e.dxf.layer == "84" and e.dxftype() == "POLYLINE"]
        if outline:
            xs = [v.dxf.location.x for v in outline[0].vertices]
            ys = [v.dxf.location.y for v in outline[0].vertices]
            got = (min(xs), min(ys), max(xs), max(ys))
            for a, b in zip(got, (x0, y0, x1, y1)):
                check(abs(a - b) <= 0.0001 + 1e-9, f"{where}: extent {got} against {(x0, y0, x1, y1)}")
        # ezdxf decodes the texts by the header's code page.
        decoded = [e.dxf.text for e in block if e.dxftype() == "TEXT" and e.dxf.layer == "1"]
        if not english:
            check(decoded[:1] == [f"Piece Name: {piece}"], f"{where}: ezdxf read {decoded[:1]}")
        if english:
            # A name of other characters than English ones goes by the number.
            expected = f"Piece Name: {piece}" if piece.isascii() else f"Piece Name: Piece{number}"
            check(header[:1] == [expected], f"{where}: {header[:1]}")
        else:
            check(header[:1] == [f"Piece Name: {piece}"], f"{where}: {header[:1]}")
            # The size text holds the size's name as it stands, the rule file's list with underscores.
            size_text = ("SAMPLE SIZE: " if base else "SIZE: ") + size
            check(header[1] == size_text, f"{where}: {header[1]} against {size_text}")
    everything = [value for _, value in pairs(path)]
    if english:
        with open(path, "rb") as f:
            check(all(b < 128 for b in f.read()), f"{path}: a byte above 127 with English characters")
    else:
        check("Style Name: 款式 A/B" in everything, f"{path}: style name")
    rul = os.path.splitext(path)[0] + ".rul"
    check(os.path.exists(rul) == (mode == 1), f"{path}: rule file present {os.path.exists(rul)}")
    if os.path.exists(rul):
        with open(rul, "rb") as f:
            rule_lines = f.read().split(b"\r\n")
        check(rule_lines[-2:] == [b"END", b""], f"{rul}: no END")
        check(b"SIZE LIST:  S/M L:XL \xb4\xf3_\xc2\xeb" in rule_lines, f"{rul}: size list")
        check(b"SIZE NAME: \xb4\xf3_\xc2\xeb \xb4\xf3 \xc2\xeb" in rule_lines, f"{rul}: the name with its blank")


def check_back(dxf_export, work):
    """The back block's cut line as ezdxf reads it: every vertex a turn point
    (layer 2), no curve point (layer 3), 260.0 x 442.5 mm, named Back."""
    path = os.path.join(work, "back-1-mm-gb.dxf")
    run = subprocess.run([dxf_export, os.path.join(work, "back.gtz"), path, "--mode", "1"],
                         capture_output=True, text=True)
    check(run.returncode == 0, f"{path}: dxf-export exit {run.returncode}: {run.stderr}")
    if run.returncode != 0:
        return
    doc, _ = recover.readfile(path)
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    check(len(blocks) == 1, f"{path}: {len(blocks)} blocks")
    for block in blocks:
        cut = [e for e in block if e.dxftype() == "POLYLINE" and e.dxf.layer == "1"]
        turns = [(p.dxf.location.x, p.dxf.location.y) for p in block if p.dxftype() == "POINT" and p.dxf.layer == "2"]
        curves = [p for p in block if p.dxftype() == "POINT" and p.dxf.layer == "3"]
        check(len(cut) == 1, f"{path}: {len(cut)} cut lines")
        check(not curves, f"{path}: {len(curves)} curve points on a piece of straight edges")
        if cut:
            vertices = [(v.dxf.location.x, v.dxf.location.y) for v in cut[0].vertices]
            for x, y in vertices:
                check(any(abs(x - a) < 0.006 and abs(y - b) < 0.006 for a, b in turns),
                      f"{path}: no turn point at the cut line's vertex {x} {y}")
            xs, ys = [v[0] for v in vertices], [v[1] for v in vertices]
            check(abs(max(xs) - min(xs) - 260.0) <= 0.05, f"{path}: cut line {max(xs) - min(xs)} mm wide")
            check(abs(max(ys) - min(ys) - 442.5) <= 0.05, f"{path}: cut line {max(ys) - min(ys)} mm long")
        names = [e.dxf.text for e in block if e.dxftype() == "TEXT" and e.dxf.text.startswith("Piece Name: ")]
        check(names == ["Piece Name: Back"], f"{path}: {names}")


def main():
    dxf_export, readers_data, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([readers_data, work], check=True)
    written = []
    for mode in (0, 1, 2):
        for unit in ("mm", "inch"):
            rows = expectations(os.path.join(work, f"expect-{mode}-{unit}.txt"))
            for english in (False, True):
                path = os.path.join(work, f"rich-{mode}-{unit}-{'en' if english else 'gb'}.dxf")
                args = [dxf_export, os.path.join(work, "rich.gtz"), path, "--mode", str(mode)]
                if unit == "inch":
                    args.append("--inch")
                if english:
                    args.append("--english")
                run = subprocess.run(args, capture_output=True, text=True)
                check(run.returncode == 0, f"{path}: dxf-export exit {run.returncode}: {run.stderr}")
                if run.returncode == 0:
                    check_file(path, rows, english, mode)
                    written.append(path)

    check_back(dxf_export, work)

    # LibreCAD prints one file to PDF; pdftoppm renders its page.
    if shutil.which("librecad") and shutil.which("pdftoppm"):
        # dxf2pdf writes the PDF of the same name into the current folder.
        pdf = os.path.join(work, "rich-2-mm-gb.pdf")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        run = subprocess.run(["librecad", "dxf2pdf", "-a", "rich-2-mm-gb.dxf"], cwd=work, env=env,
                             capture_output=True, text=True, timeout=300)
        check(run.returncode == 0, f"librecad dxf2pdf exit {run.returncode}: {run.stderr[-500:]}")
        check(os.path.exists(pdf) and os.path.getsize(pdf) > 0, "librecad wrote no PDF")
        if os.path.exists(pdf):
            run = subprocess.run(["pdftoppm", "-png", "-r", "40", pdf, os.path.join(work, "render")],
                                 capture_output=True, text=True, timeout=300)
            check(run.returncode == 0, f"pdftoppm exit {run.returncode}: {run.stderr}")
            pngs = [n for n in os.listdir(work) if n.startswith("render") and n.endswith(".png")]
            check(len(pngs) >= 1, "pdftoppm rendered no page")
    else:
        print("note: librecad or pdftoppm is not installed; the PDF check was left out")

    print(f"{len(written)} files read")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
