// libFuzzer target over the old design-file reader: any bytes read as an old
// design file or are refused with a text (a first word naming no loaded old
// file excepted: the caller's own text); the load-index mode is off and
// g_OldStyle names nothing afterwards. A container that reads answers its
// bounds in every size, each dimension's value, bounds, screen drawing and
// plotting, a purge and a deep copy, without fault; and of its drafting
// elements every position, polyline, bound and walk in every size, and their
// drawing at the base size, their labels picked, drawn and edited, the
// references' questions, clones and records of its points, the outlines, hits
// and plots of its texts, part curves made between the curves' natural ends;
// of its pieces every item recomputed, bounded, drawn, plotted, picked and
// described in every size, and the pieces' own bounds, labels, picking, outline
// questions, grain-line placement and output; of the early pieces of its block
// every curve bounded, measured, rebuilt, drawn and plotted in every size, and
// each piece bounded, turned and flipped, a dart, a kind-7 run and a stretch
// of its outline taken off, and the block stored in both forms; an early
// file's early pieces each name a piece of the container; lines split along
// their recorded segments, points given their definitions again, carried back
// and moved.
#include "EarlyBlockReadBack.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldStyle.h"

#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every question the conversion and the view ask of the elements, in every size.
void AskEveryElement(COldStyle& style, const CViewTransform& view) {
    const int sizes = style.GetSizeCount();
    for (POSITION pos = style.GetFirstElementPosition(); pos;) {
        COldElement* e = style.GetNextElement(pos);
        for (int s = 0; s < sizes; ++s) {
            e->GetBounds(s);
            CPoint at;
            double d = 0.0;
            e->HitTest(0, 0, 50.0, s, &at, &d);
            COldElement* hit = nullptr;
            e->FindAt(0, 0, 1e6, s, &hit, &at);
            e->FindAtVisible(0, 0, 1e6, s, &hit, &at);
            if (e->GetKind() == COldElement::kPoint) {
                static_cast<COldPoint*>(e)->GetPosition(s, at);
            } else if (e->GetKind() == COldElement::kLine) {
                auto* line = static_cast<COldLine*>(e);
                CPoint a, b;
                line->GetEndPositions(s, &a, &b);
                COldPoint* e1 = nullptr;
                COldPoint* e2 = nullptr;
                line->GetEndElements(e1, e2);
                int x = 0, y = 0;
                line->PointAtRatio(s, e1, 0.5, &x, &y);
                line->PointAtDistance(s, e2, 100, &x, &y);
                line->GetEnd1Position(s, &a);
                line->ComputeEndPositions(s, &a, &b);
                line->ComputeTrimPositions(s, &a, &b);
                line->NearestTrimPoint(s, 0, 0);
                int length = 0, distance = 0;
                line->MeasureFromEnd(s, e1, 0, 0, &length, &distance);
                line->MeasureFromTrim(s, e2, 0, 0, &length, &distance);
                line->Joins(e1, e2);
            } else if (e->GetKind() == COldElement::kCurve) {
                auto* curve = static_cast<COldCurve*>(e);
                CPointList poly;
                curve->BuildPolyline(s, poly);
                curve->GetPolyline(s, poly);
                COldElement* first = nullptr;
                COldElement* last = nullptr;
                curve->GetNaturalEnds(first, last);
                const COldPoint* a = first && first->GetKind() == COldElement::kPoint ? static_cast<COldPoint*>(first)
                                                                                       : nullptr;
                const COldPoint* b = last && last->GetKind() == COldElement::kPoint ? static_cast<COldPoint*>(last)
                                                                                     : nullptr;
                COldElement* after = nullptr;
                int existing = 0;
                curve->LocatePosition(0, 0, 1e6, after, existing);
                int x = 0, y = 0, whole = 0, part = 0;
                for (int direction = 0; direction < 2; ++direction) {
                    curve->PointAtRatio(s, a, direction, 0.4, &x, &y);
                    curve->PointAtRatio(s, b, direction, 1.7, &x, &y);
                    curve->PointAtRatioFrom(s, a, b, direction, 0.3, &x, &y);
                    curve->PointAtDistance(s, a, direction, -250, &x, &y);
                    curve->PointAtDistanceAlt(s, b, direction, 100000, &x, &y);
                    curve->GetPartLength(s, a, b, direction);
                    curve->GetPartLengths(s, a, 0, 0, direction, &whole, &part);
                    curve->GetPartLengthsAt(s, b, 100, 100, direction, &whole, &part);
                }
                curve->NearestEnd(s, 100, 0);
                COldElement* spans[3] = {};
                int places[3] = {};
                curve->FindControlSpan(s, 0, 0, 1e6, &at, &d, &spans[0], &spans[1], &spans[2]);
                curve->LocateControlSpan(s, 0, 0, 1e6, &at, &d, &places[0], &places[1], &places[2]);
                curve->PickAt(0, 0, 1e6, s, &hit, &at);
                curve->PickAtVisible(0, 0, 1e6, s, &hit, &at);
                if (s == 0) {
                    curve->IsInOrder(0, 0, 100, 100);
                    curve->IsBetween(0, 0, 100, 0, 100, 100);
                }
            }
        }
        if (e->GetKind() == COldElement::kPoint) {
            // Labels as the style's extent lays them out, shown by their owner too.
            e->GetLabelBounds();
            e->UpdateLabels(1);
            e->GetLabelBounds();
            auto* point = static_cast<COldPoint*>(e);
            point->IsDisplayed();
            // The questions of derived points, crossings and labels, along their references.
            point->HasOwnPosition();
            COldElementList refs;
            point->GetReferences(refs);
            const COldElement* r[2] = {nullptr, nullptr};
            int n = 0;
            for (const COldElement* ref : refs) {
                if (n < 2) r[n++] = ref;
                if (ref->GetKind() == COldElement::kLine) point->LiesOnLine(static_cast<const COldLine*>(ref));
                if (ref->GetKind() == COldElement::kCurve) point->LiesOnCurve(static_cast<const COldCurve*>(ref));
            }
            point->IsIntersectionOf(r[0], r[1], 0, 0);
            std::string text;
            CPoint c, a1, a2;
            point->GetLabelLengthText(nullptr, text, a1, a2);
            point->GetLabelAngleText(nullptr, text, c, a1, a2);
            std::unique_ptr<COldElement> clone(point->Clone());
            CMemFile out;
            CArchive ar(&out, CArchive::store);
            point->Store(ar);
            // The label picks and drawing of the stored labels as laid out.
            int label = 0;
            double d = 0.0;
            e->HitLabel(0, 0, &label);
            e->HitLabelNear(0, 0, 1e6, &label, &d);
            e->HitTestAtBase(0, 0, 1e6, &d);
            CRecordingDC labels;
            e->DrawLabels(&labels, view);
            if (auto* built = dynamic_cast<COldPointBuilt*>(e)) {
                // The editing setters on a copy of each stored label, laid out again.
                for (int i = 0; i < built->GetLabelCount(); ++i) {
                    COldLabel edited = built->GetLabel(i);
                    edited.HitLeaderAnchor(0, 0, 1e6, &d);
                    edited.SetDistanceThrough(100, -100);
                    edited.ToggleLeader();
                    edited.SetLeaderLines(0, 0, 100, 100);
                    edited.MoveTextBy(-7, 7);
                    edited.GetBounds();
                    edited.HitTestNear(0, 0, 1e6, &d);
                    edited.Draw(&labels, view);
                }
            }
        } else if (e->GetKind() == COldElement::kText) {
            auto* text = static_cast<COldText*>(e);
            CPointList outline;
            text->GetOutline(outline);
            text->HitInside(0, 0);
            CRecordingPlotJob job;
            text->Plot(style.GetBaseSizeIndex(), &job, view);
            std::unique_ptr<COldElement> clone(text->Clone());
        }
        CRecordingDC dc;
        e->Draw(style.GetBaseSizeIndex(), &dc, view);
        if (sizes > 1) e->Draw(sizes - 1, &dc, view);
        e->DrawHighlighted(sizes - 1, &dc, view);
    }
}

// Every question the piece operations and the conversion ask of the pieces.
void AskEveryPiece(COldStyle& style, const CViewTransform& view) {
    const int sizes = style.GetSizeCount();
    for (POSITION pos = style.GetFirstPiecePosition(); pos;) {
        COldPiece* piece = style.GetNextPiece(pos);
        piece->Recompute(-1);
        for (POSITION at = piece->GetFirstItemPosition(); at;) {
            COldPieceItem* item = piece->GetNextItem(at);
            item->RecomputeSizes(-1);
            for (int s = 0; s < sizes; ++s) {
                item->GetBounds(s);
                item->GetRotatedBounds(s, CPoint(0, 0), 0.5, 0.8660254);
                CRecordingDC dc;
                CRecordingPlotJob job;
                item->Draw(s, &dc, view);
                item->DrawSelected(s, &dc, view);
                item->DrawRotated(s, &dc, view);
                item->Plot(s, &job, view);
                CVertexList outline;
                int type = 0;
                item->GetOutline(s, 1.0, type, outline);
            }
            double d = 0.0;
            COldElement* e = nullptr;
            item->HitTest(CPoint(0, 0), 1e6, &d);
            item->HitTestElement(CPoint(0, 0), 1e6, &e, &d);
            std::vector<COldElement*> refs;
            item->GetElements(refs);
            if (item->GetKind() == COldPieceItem::kGrainLine) {
                auto* grain = static_cast<COldPieceGrainLine*>(item);
                CPoint a, b;
                for (int s = 0; s < sizes; ++s) grain->GetEnds(s, a, b);
            }
            if (item->GetKind() == COldPieceItem::kBorder) {
                auto* border = static_cast<COldPieceBorder*>(item);
                std::vector<COldPoint*> points;
                border->GetOutlinePoints(points);
                COldElement* first = nullptr;
                COldElement* second = nullptr;
                CPoint foot;
                border->HitTestSegment(CPoint(0, 0), 1e6, &first, &second, &foot, &d);
                int arriving = 0, leaving = 0, corner = 0, length = 0;
                for (const COldPoint* p : points) border->GetSeamAllowanceAt(p, arriving, leaving, corner, length);
                for (POSITION s = border->GetFirstSegmentPosition(); s;) {
                    CPointList poly;
                    border->GetNextSegment(s)->GetPolyline(style.GetBaseSizeIndex(), poly);
                }
            }
        }
        piece->MarkUsedSpans();
        for (int s = 0; s < sizes; ++s) {
            piece->GetBounds(s);
            piece->GetRotatedBounds(s);
            piece->GetAnchorOffset(s);
            // Every dart and pleat folded into the outline.
            CPointList folded;
            piece->GetFoldedBorder(s, folded);
            piece->GetBorderWithPleats(s, folded);
            piece->GetArea(s, 0);
            piece->GetPerimeter(s, 0);
            piece->FormatLabel(s, "&S &P &C &O &T &U &M &N &R &x &");
            CRecordingDC dc;
            CRecordingPlotJob job;
            piece->Draw(s, &dc, view);
            piece->Plot(s, &job, view);
            piece->DrawPlaced(s, &dc, view);
            piece->PlotPlaced(s, &job, view);
            CPointList outline;
            piece->GetFoldedBorder(s, outline);
            piece->GetArea(s, 0);
            piece->GetPerimeter(s, 0);
            piece->ContainsPoint(s, 0, 0);
        }
        COldElement* first = nullptr;
        COldElement* second = nullptr;
        CPoint foot;
        double along = 0.0;
        piece->HitTestBorder(CPoint(0, 0), 1e6, &first, &second, &foot, &along);
        piece->IsOuterOffsetNegative();
        piece->HasMixedOuterOffsets();
        piece->SetRotation(0.7);
        piece->PlaceGrainLineAtAngle(1.1);
        piece->PlaceGrainLine(CPoint(0, 0), CPoint(0, 0));
        COldPieceItem* hit = nullptr;
        double d = 0.0;
        piece->HitTest(CPoint(0, 0), 1e6, -1, &hit, &d);
        std::vector<COldElement*> refs;
        piece->GetElements(refs);
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        piece->Store(ar);
    }
}

// Every early piece the block read: its curves in every size, then the piece.
void AskEveryEarlyPiece(const CViewTransform& view) {
    const int sizes = EarlySizeCount();
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
        COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(p);
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) {
            int a = 0, b = 0, d = 0, e = 0;
            c->GetBounds(1, &a, &b, &d, &e);
            for (int s = 0; s < sizes; ++s) {
                c->GetSizeBounds(g_EarlyBlock.Sizes().At(s), &a, &b, &d, &e);
                if (auto* m = dynamic_cast<COldEarlyCurve28*>(c)) m->Measure(s, piece);
            }
            if (auto* sm = dynamic_cast<COldEarlySmoothCurve*>(c)) sm->RebuildCache();
            if (auto* k26 = dynamic_cast<COldEarlyCurve26*>(c)) k26->RebuildDisplayList();
            CRecordingDC dc;
            CRecordingPlotJob job;
            c->Draw(dc, view, &piece);
            c->DrawAlt(dc, view, &piece);
            c->Plot(job, view, &piece);
            c->DrawBaseSelected(dc, view.Scale());
            c->DrawBaseErase(dc, view.Scale());
        }
        piece.ComputeBounds(1);
        piece.GetArea(g_EarlyBlock.GetFirstSize(), 0);
        piece.RebuildDerivedCurves(1);
        piece.Rotate(0, 0, 0.5, 0, -1);
        piece.FlipHorizontal(0);
        piece.FlipVertical(0);
        piece.ComputeBounds(0);
        // Taking off what the file hangs on the outline: its first dart and
        // kind-7 run, then a stretch of the outline cleared and deleted.
        COldEarlyCurve* found = nullptr;
        if (piece.FindCurve(6, &found)) piece.RemoveDart(found);
        if (piece.FindCurve(7, &found) && found->GetHead()) piece.RemoveKind7Run(found, found->GetHead());
        COldEarlyCurve* outline = nullptr;
        if (piece.FindCurve(0, &outline) && outline->GetHead()) {
            COldCurveNode* from = outline->NextPoint(outline->GetHead());
            COldCurveNode* to = outline->NextPoint(from);
            piece.ClearOutlineSpan(outline, from, to, kWidenAlways);
            piece.ClearOutlineSpan(outline, from, to, kWidenOverInnerAnchors);
            piece.DeleteOutlineSpan(outline, from, to);
            piece.ComputeBounds(1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    LOGFONT font;
    font.lfHeight = -12;
    COldStyle style("", "", "", "", "", font, 162, 1, 100);
    CReadResult result;
    int kind = -1;
    int read = 0;
    {
        COldStyleGuard guard(&style);
        read = style.Read(ar, kind, &result);
    }
    if (g_OldStyle || style.IsLoadIndexMode()) std::abort();
    std::uint32_t word = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) word |= std::uint32_t(data[i]) << (8 * i);
    const bool loaded = size < 4 || word == 0x55555555 || word == 0xAAAAAAAA || word == 0xB5686E9D;
    if (read != 1) {
        if (loaded && (result.code == 1 || !result.HasMessage())) std::abort();
        // Nothing of a refused early-piece block stays.
        if (g_EarlyBlock.Pieces().count != 0 || g_EarlyBlock.GetSizeCount() != 0) std::abort();
        return 0;
    }
    if (style.GetVersion() != 162 || kind < 0 || kind > 2) std::abort();
    // An early file's pieces are the style's: each early piece names one.
    if (kind == 0) {
        if (g_EarlyBlock.Pieces().count == 0 || style.GetPieceCount() != g_EarlyBlock.Pieces().count) std::abort();
        const COldEarlyPiece* early = g_EarlyBlock.Pieces().head;
        for (int i = 0; i < g_EarlyBlock.Pieces().count && early; ++i, early = early->next) {
            COldPiece* named = nullptr;
            if (!style.FindPieceById(early->identifier, named) || early->upgradedFlag != 1) std::abort();
        }
    }
    if (style.GetBaseSizeIndex() < 0 || style.GetBaseSizeIndex() >= style.GetSizeCount() || style.GetScale() <= 0)
        std::abort();
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        style.GetBounds(s);
        for (int d = 0; d < style.GetDimensionCount(); ++d) style.GetDimensionAt(d)->GetValue(s);
    }
    const CViewTransform view(10.0, CPoint(0, 0));
    AskEveryElement(style, view);
    AskEveryPiece(style, view);
    // Part curves between each curve's natural ends, and their polylines.
    std::vector<COldCurve*> curves;
    for (POSITION pos = style.GetFirstElementPosition(); pos;)
        if (COldElement* e = style.GetNextElement(pos); e->GetKind() == COldElement::kCurve)
            curves.push_back(static_cast<COldCurve*>(e));
    const int before = style.GetElementCount();
    for (COldCurve* curve : curves) {
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        curve->GetNaturalEnds(first, last);
        if (!first || !last || first->GetKind() != COldElement::kPoint || last->GetKind() != COldElement::kPoint)
            continue;
        curve->AddPartPair(static_cast<COldPoint*>(first), static_cast<COldPoint*>(last));
        curve->CreatePartCurves();
    }
    for (int i = before; i < style.GetElementCount(); ++i)
        if (COldCurve* made = OldCurveAt(&style, i))
            for (int s = 0; s < style.GetSizeCount(); ++s) {
                CPointList poly;
                made->GetPolyline(s, poly);
            }
    // The editing operations over what was read: lines split along the
    // segments the pieces recorded, each point's definition set again as it
    // is, each derived point's position carried back, then moved (the first
    // hundred: every change walks the whole style once).
    std::vector<COldElement*> elements;
    for (POSITION pos = style.GetFirstElementPosition(); pos && elements.size() < 100;)
        elements.push_back(style.GetNextElement(pos));
    for (COldElement* e : elements) {
        if (e->GetKind() == COldElement::kLine) {
            static_cast<COldLine*>(e)->GetBoundsWithMargin();
            static_cast<COldLine*>(e)->SplitAtSegments();
        }
        if (e->GetKind() != COldElement::kPoint) continue;
        auto* point = static_cast<COldPoint*>(e);
        if (auto* built = dynamic_cast<COldPointBuilt*>(e)) {
            built->SetDefinition(built->GetDefinition());
            for (int i = 0; i < built->GetLabelCount(); ++i) built->SetLabelCopy(i, built->GetLabelCopy(i));
        }
        int x = 100, y = -100;
        point->CarryBack(x, y);
        style.FindBasePoint(point);
        style.IsMovablePoint(point);
        style.MovePoint(point, x, y);
        CPoint at;
        for (int s = 0; s < style.GetSizeCount(); ++s) point->GetPosition(s, at);
    }
    if (kind != 1) {
        AskEveryEarlyPiece(view);
        // The block stores in its block form, the same bytes twice (the first
        // store removes the curves with too few points).
        std::vector<BYTE> stored[2];
        for (auto& bytes : stored) {
            CMemFile out;
            {
                CArchive ar(&out, CArchive::store);
                if (style.StoreEarlyBlock(ar) != 1) std::abort();
            }
            bytes = out.Detach();
        }
        if (stored[0] != stored[1]) std::abort();
        // And in the early form of the oldest programs.
        {
            CMemFile early;
            CArchive ar(&early, CArchive::store);
            if (style.StoreEarlyFile(ar) != 1) std::abort();
        }
        // The stored block reads back (it came through the reader) and keeps its bytes.
        early_fuzz::CheckBlockReadsBack(stored[0], true);
    }
    for (int d = 0; d < style.GetDimensionCount(); ++d) {
        COldDimension* dim = style.GetDimensionAt(d);
        dim->Validate(1);
        dim->GetBounds();
        CRecordingDC dc;
        CRecordingPlotJob job;
        dim->Draw(&dc, view);
        dim->Plot(&job, view);
        double distance = 0.0;
        dim->HitTestLine(0, 0, 10.0, distance);
        dim->HitTestLabel(0, 0);
    }
    style.GetDimensionBounds();
    COldStyle copy;
    copy.CopyFrom(style);
    if (copy.GetSizeCount() != style.GetSizeCount() || copy.GetMeasureCount() != style.GetMeasureCount() ||
        copy.GetDimensionCount() != style.GetDimensionCount() || copy.GetPieceCount() != style.GetPieceCount() ||
        copy.IsLoadIndexMode() || style.IsNumbered())
        std::abort();
    style.Purge();
    g_EarlyBlock.Reset();
    return 0;
}
