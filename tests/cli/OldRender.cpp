// old-render [--pieces] [--labels] [--early] [--detailed] IN OUT.png [size]: reads an old design file into the old-format
// container (as File > Open does, under its guard) and draws its drafting at
// a size (the base size by default) into a PNG through the QPainter device
// context, fitted into 1000 x 800 pixels on white: curves and texts by their
// own drawing, lines between their effective ends and points as crosses, each
// in its palette colour, and the dimensions at the base size; with --pieces also
// every piece item (drills and assistant items by their own drawing, grain
// lines as lines, texts as their boxes, point marks as red crosses, at the
// piece's anchor offset; the outline with its darts and pleats folded in, in green; the
// darts inside by their own drawing, those on the outline by their legs).
// With --labels every
// constructed point shows its labels, laid out at the base size as the
// style's extent takes them and drawn by the point (dimension lines, arcs and
// texts in the style's label font at the view's scale). With --early also the
// early pieces of its early-piece block at that size, their cut lines rebuilt
// as an upgrade does (outline, cut line dotted, lines and T-marks by their
// own drawing; V-darts, notches and their cut-line marks as polylines in
// orange; the marked cut-line points as red crosses). --detailed (with --early)
// draws each early piece in its detailed form instead: the curves' alternative
// drawings, seam-width labels along the outline (labels switched on, 3 mm
// high) and the marks of marked points. Every size is
// fitted alike, so two pictures of one file compare. Exit 0 when drawn, 1 on
// bad arguments, 2 when the file is refused (its text on stderr, in the words
// File › Open would show: the reader's own, else the program's general one).
#include "CommandLineTexts.h"
#include "app/LanguageLibrary.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldBuiltPoint.h"
#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void DrawCross(CDC& dc, const CViewTransform& view, CPoint at, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc.SelectObject(&pen);
    const CPoint p = view.ModelToScreen(at);
    dc.MoveTo(p.x - 4, p.y);
    dc.LineTo(p.x + 5, p.y);
    dc.MoveTo(p.x, p.y - 4);
    dc.LineTo(p.x, p.y + 5);
    dc.SelectObject(old);
}

void DrawLine(CDC& dc, const CViewTransform& view, const COldLine& line, int size) {
    CPoint a, b;
    if (!line.GetTrimPositions(size, &a, &b)) return;
    const int style = line.GetLineType() >= 0 && line.GetLineType() <= 4 ? line.GetLineType() : PS_SOLID;
    CPen pen(style, std::max(1, line.GetLineWidth()), GetOldPaletteColor(line.GetColor()));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(view.ModelToScreen(a));
    dc.LineTo(view.ModelToScreen(b));
    dc.SelectObject(old);
}

void DrawSegment(CDC& dc, const CViewTransform& view, CPoint a, CPoint b) {
    dc.MoveTo(view.ModelToScreen(a));
    dc.LineTo(view.ModelToScreen(b));
}

// Every item of the piece at the size; the count of items drawn.
int DrawPiece(CDC& dc, const CViewTransform& view, const COldPiece& piece, int size) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    piece.Draw(size, &dc, view);
    // The outline with every dart and pleat folded in, in green.
    CPointList folded;
    piece.GetFoldedBorder(size, folded);
    CPen green(PS_SOLID, 1, RGB(0, 150, 60));
    dc.SelectObject(&green);
    for (POSITION at = folded.GetHeadPosition(); at;) {
        const CPoint a = folded.GetNext(at);
        DrawSegment(dc, view, a, at ? folded.GetAt(at) : folded.GetHead());
    }
    dc.SelectObject(&pen);
    const CPoint shift = piece.GetAnchorOffset(size);
    const CViewTransform shifted(view.Scale(), CPoint(view.Origin().x + shift.x, view.Origin().y + shift.y));
    int items = 0;
    for (POSITION pos = piece.GetFirstItemPosition(); pos; ++items) {
        COldPieceItem* item = piece.GetNextItem(pos);
        if (item->GetKind() == COldPieceItem::kGrainLine) {
            CPoint a, b;
            static_cast<COldPieceGrainLine*>(item)->GetEnds(size, a, b);
            DrawSegment(dc, view, a, b);
        } else if (item->GetKind() == COldPieceItem::kText) {
            CPoint at, w, h, o;
            std::string text;
            LOGFONT font;
            auto* t = static_cast<COldPieceText*>(item);
            t->GetParams(at, text, font);
            t->GetCorners(w, h, o);
            DrawSegment(dc, view, at, w);
            DrawSegment(dc, view, w, o);
            DrawSegment(dc, view, o, h);
            DrawSegment(dc, view, h, at);
        } else if (auto* v = dynamic_cast<COldPieceBorderVDart*>(item)) {
            // Darts on the outline draw nothing of their own: their legs.
            COldDartShape d;
            v->GetShape(size, d);
            DrawSegment(dc, view, d.LegEnd1, d.Apex);
            DrawSegment(dc, view, d.Apex, d.LegEnd2);
        } else if (auto* t = dynamic_cast<COldPieceTaperedDart*>(item)) {
            COldQuadDartShape d;
            t->GetShape(size, d);
            DrawSegment(dc, view, d.LegEnd1, d.Bend1);
            DrawSegment(dc, view, d.Bend1, d.Apex);
            DrawSegment(dc, view, d.LegEnd2, d.Bend2);
            DrawSegment(dc, view, d.Bend2, d.Apex);
        } else if (item->GetKind() == COldPieceItem::kPointMark) {
            const CRect r = item->GetBounds(size);
            if (!r.IsRectEmpty()) DrawCross(dc, shifted, CPoint(r.left, r.top), RGB(200, 0, 0));
        } else if (item->GetKind() == COldPieceItem::kNotch) {
            // A notch draws nothing itself: its sides and inner end here.
            COldNotchShape s;
            if (static_cast<COldPieceNotch*>(item)->GetShape(size, s)) {
                DrawSegment(dc, shifted, s.points[2], s.points[5]);
                DrawSegment(dc, shifted, s.points[5], s.points[4]);
                DrawSegment(dc, shifted, s.points[4], s.points[3]);
                DrawSegment(dc, shifted, s.points[0], s.points[1]);
            }
        }
    }
    CPointList outline;
    piece.GetFoldedBorder(size, outline);
    if (!outline.IsEmpty()) {
        CPen cut(PS_SOLID, 2, RGB(0, 0, 0));
        CPen* before = dc.SelectObject(&cut);
        outline.AddTail(CPoint(outline.GetHead()));
        std::vector<CPoint> screen;
        for (const CPoint& p : outline) screen.push_back(shifted.ModelToScreen(p));
        dc.Polyline(screen.data(), static_cast<int>(screen.size()));
        dc.SelectObject(before);
    }
    dc.SelectObject(old);
    return items;
}

// The labels of a constructed point as laid out at the base size, drawn by
// the point itself; the number of labels shown.
int DrawLabels(CDC& dc, const CViewTransform& view, COldPointBuilt& p) {
    int drawn = 0;
    for (int i = 0; i < p.GetLabelCount(); ++i)
        if (p.GetLabel(i).IsShown() && !p.GetLabel(i).GetBounds().IsRectEmpty()) ++drawn;
    CPen pen(PS_SOLID, 1, RGB(40, 90, 200));
    CPen* old = dc.SelectObject(&pen);
    dc.SetTextColor(RGB(40, 90, 200));
    p.DrawLabels(&dc, view);
    dc.SelectObject(old);
    return drawn;
}

// The early pieces at one size (the only one shown); the count of curves drawn.
int DrawEarlyPieces(CDC& dc, const CViewTransform& view, int size, bool detailed) {
    int drawn = 0;
    if (detailed) {
        for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
            COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(p);
            piece.DrawDetailed(dc, view);
            drawn += piece.GetCurveCount();
        }
        return drawn;
    }
    CPen orange(PS_SOLID, 1, RGB(230, 120, 0));
    auto at = [size](COldCurveNode* n) {
        const COldCurveNode* q = COldEarlyCurve::RunNode(n, size);
        return CPoint(q->x, q->y);
    };
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
        COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(p);
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next, ++drawn) {
            c->Draw(dc, view, &piece);
            const int kind = c->GetKind();
            if (kind == 6 || kind == 13 || kind == 18 || kind == 19) {
                // The points in order at the size.
                std::vector<CPoint> pts;
                COldCurveNode* n = c->GetHead();
                for (int i = 0; i < c->GetNodeCount() && n; ++i, n = n->next)
                    if (n->IsPoint()) pts.push_back(view.ModelToScreen(at(n)));
                CPen* old = dc.SelectObject(&orange);
                if (pts.size() > 1) dc.Polyline(pts.data(), static_cast<int>(pts.size()));
                dc.SelectObject(old);
            }
            if (kind == 12) {
                COldCurveNode* n = c->GetHead();
                for (int i = 0; i < c->GetNodeCount() && n; ++i, n = n->next)
                    if (n->IsPoint() && (n->kindWord & 0x3800))
                        DrawCross(dc, view, at(n), RGB(220, 0, 0));
            }
        }
    }
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    bool pieces = false, withLabels = false, early = false, detailed = false;
    while (argc > 1 && (std::string(argv[1]) == "--pieces" || std::string(argv[1]) == "--labels" ||
                        std::string(argv[1]) == "--early" || std::string(argv[1]) == "--detailed")) {
        const std::string flag = argv[1];
        (flag == "--pieces" ? pieces : flag == "--labels" ? withLabels : flag == "--early" ? early : detailed) = true;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: old-render [--pieces] [--labels] [--early] [--detailed] IN OUT.png [size]\n");
        return 1;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    InstallQtDrawing();
    SetDefaultSettings();
    // The refusals read as the user sees them.
    CLanguageLibrary texts;
    std::string error;
    if (texts.LoadFile(std::string(VL_SOURCE_DIR) + "/resources/GTZ_En.LAN", &error)) SetStringSource(&texts);

    LOGFONT font;
    font.lfHeight = -12;
    COldStyle style("", "", "", "", "", font, 162, 1, 100);
    CReadResult result;
    int kind = 0;
    try {
        CFile file(argv[1], CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        COldStyleGuard guard(&style);
        if (style.Read(ar, kind, &result) != 1) {
            // The reader's own text, else the one File › Open shows.
            std::fprintf(stderr, "%s: %s\n", argv[1], RefusalText(result).c_str());
            return 2;
        }
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", OpenFailureText(e, argv[1]).c_str());
        return 2;
    }
    const int size = argc == 4 ? std::atoi(argv[3]) : style.GetBaseSizeIndex();
    if (size < 0 || size >= style.GetSizeCount()) {
        std::fprintf(stderr, "size %d: the file has %d sizes\n", size, style.GetSizeCount());
        return 1;
    }
    if (withLabels)
        for (POSITION pos = style.GetFirstElementPosition(); pos;) style.GetNextElement(pos)->UpdateLabels(1);
    CRect all;
    for (int s = 0; s < style.GetSizeCount(); ++s) all.UnionRect(all, style.GetBounds(s));
    all.UnionRect(all, style.GetDimensionBounds());
    if (pieces)
        for (POSITION pos = style.GetFirstPiecePosition(); pos;) {
            const COldPiece* piece = style.GetNextPiece(pos);
            for (int s = 0; s < style.GetSizeCount(); ++s) all.UnionRect(all, piece->GetBounds(s));
        }
    const int earlySize = std::min(size, EarlySizeCount() - 1);
    if (early) {
        SetEarlyDisplayDefaults();
        if (detailed) {
            g_EarlySeamLabels = 1;
            g_EarlySeamLabelFont.lfHeight = 300;
        }
        for (int s = 0; s < EarlySizeCount(); ++s) EarlySizeAt(s)->shown = s == earlySize ? 1 : 0;
        for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
            COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(p);
            piece.RebuildDerivedCurves(1);
            piece.ComputeBounds(1);
            if (piece.minX <= piece.maxX) all.UnionRect(all, CRect(piece.minX, piece.minY, piece.maxX, piece.maxY));
        }
    }
    const int width = 1000;
    const int height = 800;
    const double scale = std::max({1.0, all.Width() / (width - 80.0), all.Height() / (height - 80.0)});
    const CPoint origin(all.left - static_cast<int>(40 * scale), all.top - static_cast<int>(40 * scale));
    const CViewTransform view(scale, origin);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    int points = 0, lines = 0, curves = 0, drawnTexts = 0;
    for (POSITION pos = style.GetFirstElementPosition(); pos;) {
        COldElement* e = style.GetNextElement(pos);
        if (!e->IsVisible()) continue;
        if (e->GetKind() == COldElement::kCurve) {
            e->Draw(size, &dc, view);
            ++curves;
        } else if (e->GetKind() == COldElement::kLine) {
            DrawLine(dc, view, *static_cast<COldLine*>(e), size);
            ++lines;
        } else if (e->GetKind() == COldElement::kText) {
            e->Draw(size, &dc, view);
            ++drawnTexts;
        }
    }
    for (POSITION pos = style.GetFirstElementPosition(); pos;) {
        COldElement* e = style.GetNextElement(pos);
        CPoint at;
        if (e->GetKind() != COldElement::kPoint || !e->IsVisible()) continue;
        if (static_cast<COldPoint*>(e)->GetPosition(size, at)) DrawCross(dc, view, at, GetOldPaletteColor(e->GetColor()));
        ++points;
    }
    for (int d = 0; d < style.GetDimensionCount(); ++d) style.GetDimensionAt(d)->Draw(&dc, view);
    int items = 0;
    if (pieces)
        for (POSITION pos = style.GetFirstPiecePosition(); pos;) items += DrawPiece(dc, view, *style.GetNextPiece(pos), size);
    const int earlyCurves = early && earlySize >= 0 ? DrawEarlyPieces(dc, view, earlySize, detailed) : 0;
    int labels = 0;
    if (withLabels) {
        for (POSITION pos = style.GetFirstElementPosition(); pos;)
            if (auto* p = dynamic_cast<COldPointBuilt*>(style.GetNextElement(pos))) labels += DrawLabels(dc, view, *p);
    }
    dc.End();
    if (!image.save(QString::fromStdString(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::printf("%s: size %d of %d, %d points, %d lines, %d curves, %d dimensions", argv[2], size,
                style.GetSizeCount(), points, lines, curves, style.GetDimensionCount());
    if (drawnTexts) std::printf(", %d texts", drawnTexts);
    if (pieces) std::printf(", %d pieces, %d items", style.GetPieceCount(), items);
    if (withLabels) std::printf(", %d labels", labels);
    if (early) std::printf(", %d early pieces, %d early curves", g_EarlyBlock.Pieces().count, earlyCurves);
    std::printf("\n");
    return 0;
}
