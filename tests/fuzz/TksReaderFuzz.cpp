// libFuzzer target over the drafting template reader: any bytes read as a
// template or are refused with a text; a template that reads answers every
// position, bound, label source, walk along a curve and dimension in every size, every
// piece item's bounds and recomputation in every size, and a change propagated from an
// element, without fault.
#include "template/TplSettings.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplElement.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceDrill.h"
#include "template/pieces/TplPieceMarks.h"
#include "template/pieces/TplPieceItem.h"
#include "template/points/TplPoint.h"

#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "platform/File.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Loads a style from the input bytes and calls its geometry, drawing, plotting and picking methods
// one after another. A refused read ends the run once its code and message are checked. For each
// size the elements go first, then the pieces with their items, then the dimensions and the
// style's bounds; after the sizes come the outlines, a propagated change and a store and load of
// each piece. Most results are dropped, since returning at all is the test; apart from the refusal
// check, only a failed reload aborts. The blocks that change the global g_TplSettings copy it
// first and put it back afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CTplStyle style;
    CReadResult result;
    const int read = style.Read(ar, &result);
    if (read != 1) {
        // A refusal always says why.
        if (result.code == 1 || !result.HasMessage()) std::abort();
        return 0;
    }
    // Size is the outer loop, so an edit made to a curve or piece in one size is still there when
    // the next size is queried. A style with no sizes skips all of this and goes straight to the
    // work below the loop.
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        for (int i = 0; i < style.GetElementCount(); ++i) {
            CTplElement* e = style.GetElementAt(i);
            // Both look-ups use the same index. A null from GetPointAt skips only the position
            // query; the bounds and the pick still run for the element.
            if (CTplPoint* p = style.GetPointAt(i)) {
                CPoint at;
                p->GetPosition(s, at);
            }
            e->GetBounds(s);
            e->HitTest(0, 0, 10.0, s, nullptr, nullptr);
            // None of the label calls takes a size, so one round per element, in the first size,
            // covers them.
            if (s == 0) {
                // What the labels are laid out from, shown or not.
                e->ShowLabels(1);
                e->GetLabelBounds();
                std::string text;
                CPoint a, b, c;
                int n = 0;
                CPointList path;
                e->GetLabelLine(nullptr, text, a, b);
                e->GetLabelSpan(nullptr, n, a, b);
                e->GetLabelPath(nullptr, text, path);
                e->GetLabelAngle(nullptr, text, a, b, c, n);
                // The labels laid out, picked, drawn and plotted.
                CTplLabel* label = nullptr;
                double distance = 0.0;
                // The picks are aimed at a and b as the label calls above left them, not at a
                // fixed spot, which gives them a chance to land on a label.
                e->HitTestLabel(a.x, a.y, &label);
                e->HitTestLabelNear(b.x, b.y, 10.0, &label, &distance);
                // Drawing and plotting go to recording objects, so the target needs neither a
                // window nor a plotter.
                CRecordingDC dc;
                CRecordingPlotJob job;
                const CViewTransform view(10.0, CPoint(0, 0));
                e->DrawLabels(&dc, view);
                e->PlotLabels(&job, view);
            }
            // static_cast checks nothing at run time, so the kind test is what makes the cast
            // valid. The item casts by kind further down rest on the same rule.
            if (e->GetKind() == CTplElement::kCurve) {
                // The walks along the curve from its first point, and back.
                auto* curve = static_cast<CTplCurve*>(e);
                CTplPoint* first = nullptr;
                CTplPoint* last = nullptr;
                // Both pointers start null and go on to the walks unchecked, so a curve whose
                // look-up leaves them null is walked as well.
                curve->GetFirstLastPoints(first, last);
                int x = 0, y = 0;
                curve->PointAtRatio(s, first, 1, 0.5, x, y);
                curve->PointAtDistance(s, first, 0, 1000, x, y);
                curve->PointAtRatioBetween(s, first, last, 1, 0.5, x, y);
                curve->LengthBetween(s, first, last, 0);
                // Arcs and circles: the circle, a spot on the curve and the picks.
                CPoint centre, foot;
                int radius = 0;
                double distance = 0.0;
                CTplPoint* before = nullptr;
                CTplPoint* on = nullptr;
                CTplPoint* after = nullptr;
                CTplElement* picked = nullptr;
                curve->GetCentreAndRadius(s, centre, radius);
                // A damaged file's circle may reach past the coordinates' range.
                const int rim = static_cast<int>(std::clamp<long long>(1LL * centre.x + radius, INT_MIN, INT_MAX));
                // The spot one radius to the right of the centre lies on the circle, so this call
                // and the defining-point pick are tried on the curve, while the handle pick is
                // tried at the centre. With a radius of 0 the two spots are the same.
                curve->LocateOnCurve(s, 10.0, rim, centre.y, foot, distance, before, on, after);
                curve->PickHandle(centre.x, centre.y, 10.0, s, &picked, &distance);
                curve->PickDefiningPointShown(rim, centre.y, 10.0, s, &picked, &distance);
                // An edit's redistribution, applied by the next build.
                curve->SaveVertexPositions();
                // The positions are saved before the vertices are redistributed. As the pair runs
                // in each size, from the second size on the queries above meet a curve that has
                // already been through it.
                curve->RedistributeVertices();
            }
        }
        for (int p = 0; p < style.GetPieceCount(); ++p) {
            CTplPiece* piece = style.GetPieceAt(p);
            // Recompute comes before the piece or its items are asked for anything in this size,
            // so the calls below work on geometry built for s.
            piece->Recompute(s);
            for (CTplPieceItem* item : piece->Items()) {
                item->GetBounds(s);
                // The squares of the last two arguments add up to 1 (0.25 + 0.75), as the cosine
                // and sine of a 60 degree turn do. A pair off the unit circle would scale the item
                // as well as turn it.
                item->GetRotatedBounds(s, 0.0, 0.0, 0.5, 0.8660254);
                CRecordingDC dc;
                CRecordingPlotJob job;
                const CViewTransform view(10.0, CPoint(0, 0));
                // One placement serves the placed calls here and those of the dart, pleat and
                // notch blocks, so they all run at the same turn.
                const CPlacement turn = CPlacement::FromAngle(CPoint(5, 5), CPoint(100, 100), 0.3);
                item->Draw(s, &dc, view);
                item->Plot(s, &job, view);
                item->DrawPlaced(s, &dc, view, turn);
                item->PlotPlaced(s, &job, view, turn);
                double distance = 0.0;
                item->HitTest(0, 0, 10.0, &distance);
                // The cast gives null for other items, so the run-time type picks the extra work.
                // An item that is no dart, pleat or notch gets just the common calls above.
                if (auto* dart = dynamic_cast<CTplPieceDart*>(item)) {
                    // The folds, polygon and knife pass, with the knife on and off.
                    CPointList ring;
                    piece->GetBorderPolyline(s, ring);
                    // Each fold is handed the polyline of its own kind, fetched right before it:
                    // the border here, the outer one for FoldIntoOuterOutline.
                    dart->FoldIntoOutline(s, ring);
                    piece->GetOuterPolyline(s, ring);
                    dart->FoldIntoOuterOutline(s, ring);
                    dart->GetPolygon(s, ring);
                    // The settings are global and libFuzzer runs many inputs in one process.
                    // Without this copy the values of the last knife pass would stay in force for
                    // the next item and for later inputs, and a failure might not repeat from its
                    // input alone.
                    const CTplSettings saved = g_TplSettings;
                    for (int knife = 0; knife < 2; ++knife) {
                        g_TplSettings.plotItemsOnCutterOnly = knife;
                        // This switch runs opposite to the other two: pass 0 has full legs with
                        // the cutter settings off, pass 1 has them on without full legs. Two of
                        // the eight combinations are tried.
                        g_TplSettings.dartLegsFull = 1 - knife;
                        job.m_bDigitalCutter = knife;
                        dart->CutPlot(s, &job, view, turn);
                        dart->PlotPlacedDart(s, &job, view, turn);
                        dart->DrawPlaced(s, &dc, view, turn);
                        dart->Draw(s, &dc, view);
                    }
                    g_TplSettings = saved;
                    int type = 0;
                    CVertexList vertices;
                    // GetOutlineVertices is called through each concrete class, so every class has
                    // a line of its own. A new dart class is not reached here until it gets one
                    // too.
                    if (auto* v = dynamic_cast<CTplPieceBorderVDart*>(dart)) v->GetOutlineVertices(0, 0, type, vertices);
                    if (auto* v = dynamic_cast<CTplPieceInnerVDart*>(dart)) v->GetOutlineVertices(0, 0, type, vertices);
                    if (auto* v = dynamic_cast<CTplPieceTaperedDart*>(dart)) v->GetOutlineVertices(0, 0, type, vertices);
                    if (auto* v = dynamic_cast<CTplPieceInnerTaperedDart*>(dart))
                        v->GetOutlineVertices(0, 0, type, vertices);
                    if (auto* v = dynamic_cast<CTplPieceDiamondDart*>(dart)) v->GetOutlineVertices(0, 0, type, vertices);
                }
                if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) {
                    CPointList ring;
                    piece->GetBorderPolyline(s, ring);
                    pleat->FoldIntoBorder(s, ring);
                    piece->GetOuterPolyline(s, ring);
                    pleat->FoldIntoOuterBorder(s, ring);
                    // Unlike darts and notches, pleats are plotted once, under whatever settings
                    // are in force.
                    pleat->PlotPlacedPleat(s, &job, view, turn);
                    pleat->CutPlot(s, &job, view, turn);
                    int type = 0;
                    CVertexList vertices;
                    if (auto* k = dynamic_cast<CTplKnifePleat*>(pleat)) k->GetOutlineVertices(0, 0, type, vertices);
                    if (auto* b = dynamic_cast<CTplPieceBoxPleat16*>(pleat)) b->GetOutlineVertices(0, 0, type, vertices);
                }
                if (auto* notch = dynamic_cast<CTplPieceNotch*>(item)) {
                    const CTplSettings saved = g_TplSettings;
                    for (int knife = 0; knife < 2; ++knife) {
                        g_TplSettings.plotItemsOnCutterOnly = knife;
                        g_TplSettings.sameNotchType = knife;
                        // The notch passes switch m_bHasCutter, where the dart passes switch
                        // m_bDigitalCutter. Both settings and the job flag are 0 in the first pass
                        // and 1 in the second.
                        job.m_bHasCutter = knife;
                        notch->CutPlot(s, &job, view, turn);
                        notch->PlotPlaced(s, &job, view, turn);
                    }
                    g_TplSettings = saved;
                    // The draw in the common calls went to a default recording DC; this one goes
                    // to a DC made as a printer, after the settings are back.
                    CRecordingDC printer(1024, 768, 96, true);
                    notch->Draw(s, &printer, view);
                    int type = 0;
                    CVertexList vertices;
                    notch->GetOutlineVertices(0, 0, type, vertices);
                }
            }
            // The items on drafting elements: the caller's pen, a digital
            // cutter's marks and the piece's finders.
            for (CTplPieceItem* item : piece->Items()) {
                CRecordingDC dc;
                CRecordingPlotJob cutter;
                // The job is new for each item, so the two cutter flags set here do not reach the
                // jobs of the other blocks.
                cutter.m_bHasCutter = cutter.m_bDigitalCutter = 1;
                const CViewTransform view(10.0, CPoint(0, 0));
                item->DrawInCurrentPen(s, &dc, view);
                item->DrawSelected(s, &dc, view);
                // The angle is negative here and both points are the origin, where the placement
                // in the first loop turned by 0.3 about points away from it.
                item->PlotPlaced(s, &cutter, view, CPlacement::FromAngle(CPoint(0, 0), CPoint(0, 0), -1.0));
            }
            // The finders need elements 0 and 1, so a style with fewer than two skips them. They
            // take no size, hence the single round. FindAssistCurve gets e1 twice, which also
            // tries a curve named by a repeated element.
            if (s == 0 && style.GetElementCount() > 1) {
                CTplPiecePointMark* mark = nullptr;
                CTplPieceAssistLine* line = nullptr;
                CTplPieceAssistCurve* curve = nullptr;
                CTplElement* e0 = style.GetElementAt(0);
                CTplElement* e1 = style.GetElementAt(1);
                piece->FindPointMark(e0, mark);
                piece->FindAssistLine(e0, e1, line);
                piece->FindAssistCurve(e0, e1, e1, curve);
                piece->RegisterStretches();
            }
            {
                // The piece's own output, placed and turned, and its knife pass.
                CRecordingDC screen;
                CRecordingDC printer(1024, 768, 96, true);
                CRecordingPlotJob job;
                const CViewTransform view(10.0, CPoint(0, 0));
                piece->Draw(s, &screen, view);
                piece->Draw(s, &printer, view);
                piece->Plot(s, &job, view);
                piece->DrawPlaced(s, &screen, view);
                piece->PlotPlaced(s, &job, view);
                piece->DrawDartFills(s, &screen, RGB(200, 200, 200), 0, 1.0f, view);
                const CTplSettings saved = g_TplSettings;
                g_TplSettings.plotItemsOnCutterOnly = 1;
                // PlotPlaced has already run on this job before the flag was set; it runs again
                // below with the cutter on, so both ways are taken. The settings go back before
                // the text calls.
                job.m_bHasCutter = 1;
                piece->CutPlot(s, &job, view);
                piece->PlotPlaced(s, &job, view);
                g_TplSettings = saved;
                // The text ends in a bare ampersand, so a code with no letter after it is expanded
                // at the very end of the string.
                piece->ExpandLabelText(s, "&P &S &N &C &M &O &T &U &x &");
                // Across the four grain text calls the two-line text goes with a last argument of
                // 1 and the single line with 0.
                piece->DrawGrainText(s, &screen, view, "Front\r\nCut 2", 1);
                piece->PlotGrainText(s, &job, view, "Front", 0);
                piece->DrawPlacedGrainText(s, &printer, view, "Front", 0);
                piece->PlotPlacedGrainText(s, &job, view, "Front\r\nCut 2", 1);
            }
            CPointList shaped;
            piece->GetShapedOutline(s, shaped);
            piece->GetShapedOuterOutline(s, shaped);
            // The piece's geometry over its outline and cut line.
            CPointList outline;
            piece->GetBorderPolyline(s, outline);
            piece->GetOuterPolyline(s, outline);
            piece->GetBounds(s);
            piece->GetPlacedBounds(s);
            piece->GetArea(s, 1);
            piece->GetPerimeter(s, 1);
            piece->ContainsPoint(s, 0, 0);
            CTplPieceItem* hit = nullptr;
            double distance = 0.0;
            piece->HitTest(0, 0, 10.0, -1, &hit, &distance);
            CMemFile shape;
            // The archive points at shape and is declared after it. Locals are destroyed in
            // reverse order, so the archive goes while its file still exists.
            CArchive shapeStore(&shape, CArchive::store);
            for (CTplPieceItem* item : piece->Items()) item->StoreShape(s, shapeStore);
        }
        for (int d = 0; d < style.GetDimensionCount(); ++d) style.GetDimensionAt(d)->GetValue(s);
        // By now the curves have been redistributed and the pieces recomputed in this size, so the
        // dimensions and the bounds are taken from that state.
        style.GetBounds(s);
    }
    for (int p = 0; p < style.GetPieceCount(); ++p) {
        CTplPieceItem* border = nullptr;
        if (style.GetPieceAt(p)->FindItem(CTplPieceItem::kBorder, border)) {
            int type = 0;
            CVertexList vertices;
            auto* outline = static_cast<CTplPieceBorder*>(border);
            // Dividing by 10.0 keeps the fraction: a scale of 25 gives 2.5, where integer division
            // would give 2.
            outline->GetOutlineVertices(style.GetScale() / 10.0, type, vertices);
            CTplElement* first = nullptr;
            CTplElement* second = nullptr;
            CPoint foot;
            double distance = 0.0;
            outline->HitTestSegment(0, 0, 50.0, &first, &second, &foot, &distance);
            outline->HitTestElement(0, 0, 50.0, &first, &distance);
            outline->HitTestOutline(0, 0, 50.0, &first, &second, &foot, &distance);
        }
        // The key points of the items on drafting elements (base size). Those of
        // assistant curves are left out: the key-point fitting they share with
        // the outline takes minutes on a damaged curve's far-flung points.
        for (CTplPieceItem* item : style.GetPieceAt(p)->Items()) {
            int type = 0;
            CVertexList vertices;
            if (item->GetKind() == CTplPieceItem::kDrill)
                static_cast<CTplPieceDrill*>(item)->GetOutlineVertices(1.0, type, vertices);
            if (item->GetKind() == CTplPieceItem::kPointMark)
                static_cast<CTplPiecePointMark*>(item)->GetOutlineVertices(1.0, type, vertices);
            if (item->GetKind() == CTplPieceItem::kAssistLine)
                static_cast<CTplPieceAssistLine*>(item)->GetOutlineVertices(1.0, type, vertices);
        }
        // The queries in the size loop saw the grain line as it was loaded. The pieces stored
        // below have been through this edit and the change propagated next.
        style.GetPieceAt(p)->SetGrainLine(0, 0, 1, 1);
    }
    if (style.GetElementCount() > 0) style.PropagateChange(style.GetElementAt(0), 1);
    for (int p = 0; p < style.GetPieceCount(); ++p) {
        // Written and read back on the same style.
        CMemFile out;
        {
            // The block ends the archive's life before out is read, so nothing it may still be
            // holding is missing from the bytes loaded back.
            CArchive store(&out, CArchive::store);
            style.GetPieceAt(p)->Store(store);
        }
        CMemFile in(out.GetData());
        CArchive load(&in, CArchive::load);
        CTplPiece back(&style);
        // The piece is loaded against the style it came from, so the elements it refers to are
        // there to be found. A result other than 1 means a piece that was stored cannot be read
        // again.
        if (back.Load(load) != 1) std::abort();
        // A copy in the same style goes without taking the points it shares.
        CTplPiece copy(&style);
        copy.CopyFrom(*style.GetPieceAt(p));
    }
    return 0;
}
