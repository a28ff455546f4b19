// The template style, sizes, measurements and dimensions, the point base and
// the constructions of sub-kinds 1, 2, 9 and 20 in every size, propagation
// and removal, and what damaged graphs (cycles, long chains) must not do.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSizes.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointConstructions.h"

#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <algorithm>

namespace {

using TemplateModelTest = TemplateTest;

CPoint At(CTplPoint* p, int size) {
    CPoint out;
    p->GetPosition(size, out);
    return out;
}

CTplFormula Constant(CTplStyle* style, int value) {
    CTplFormula f(style);
    f.SetAll(style, {}, value, 1.0, 1.0, 0);
    return f;
}

// An element that counts the base-change notices it gets.
class CCountingPoint : public CTplPointFree {
public:
    using CTplPointFree::CTplPointFree;
    void OnBaseChanged() override { ++notices; }
    int notices = 0;
};

TEST_F(TemplateModelTest, SizesGiveMeasurementsTheirNeighboursValue) {
    CTplStyle style;
    CTplMeasure* m = style.AddMeasure("Bust");
    style.AddSize(0, "M", 2, 1);
    EXPECT_EQ(m->GetValue(0), 0);
    m->SetValue(0, 900);
    style.AddSize(0, "S", 1, 1);  // at the front: the old first size's value
    style.AddSize(2, "L", 3, 1);  // at k > 0: size k - 1's value
    m->SetValue(0, 860);
    style.AddSize(1, "SM", 4, 1);
    EXPECT_EQ(std::vector<int>({m->GetValue(0), m->GetValue(1), m->GetValue(2), m->GetValue(3)}),
              std::vector<int>({860, 860, 900, 900}));
    EXPECT_EQ(style.AddMeasure("Waist")->GetValueCount(), 4);
    style.SetBaseSizeIndex(3);
    style.RemoveSize(3);
    EXPECT_EQ(style.GetBaseSizeIndex(), 3);
    EXPECT_EQ(m->GetValueCount(), 3);
}

TEST_F(TemplateModelTest, LookupsAndNotices) {
    auto style = ThreeSizes();
    auto* p = Add<CCountingPoint>(*style, CPoint(1, 2));
    EXPECT_EQ(style->GetElementAt(-1), nullptr);
    EXPECT_EQ(style->GetElementAt(1), nullptr);
    EXPECT_EQ(style->GetElementIndex(nullptr), -1);
    EXPECT_EQ(style->GetElementIndex(p), 0);
    EXPECT_EQ(style->GetLineAt(0), nullptr);
    p->notices = 0;
    LOGFONT font;
    style->SetFont1(font);
    style->SetBaseSizeIndex(0);
    style->SetFont2(font);
    EXPECT_EQ(p->notices, 2);
    // Hidden elements without labels bound nothing.
    EXPECT_EQ(style->GetBounds(0), CRect());
    p->SetVisible(1);
    EXPECT_EQ(style->GetBounds(0), CRect(1, 2, 2, 3));
    // A fresh element is dirty everywhere; marking a size other than the base notifies nothing.
    EXPECT_EQ(p->IsDirty(-1), 1);
    p->notices = 0;
    p->MarkDirty(2);
    EXPECT_EQ(p->notices, 0);
    p->MarkDirty(0);
    EXPECT_EQ(p->notices, 1);
}

TEST_F(TemplateModelTest, PositionBoundAndHitRadius) {
    auto style = ThreeSizes();
    auto* edge = Add<CTplPointFree>(*style, CPoint(50000000, -50000000));
    auto* beyond = Add<CTplPointFree>(*style, CPoint(50000001, 0));
    EXPECT_EQ(At(edge, 0), CPoint(50000000, -50000000));
    EXPECT_EQ(At(beyond, 0), CPoint(0, 0));
    EXPECT_EQ(beyond->IsVisible(), 1);
    EXPECT_EQ(beyond->GetColor(), 13);
    beyond->SetDraftedPosition(5, 5);  // marks dirty; the clean read below must not re-evaluate
    beyond->ClearDirty(0);
    EXPECT_EQ(At(beyond, 0), CPoint(0, 0));
    auto* p = Add<CTplPointFree>(*style, CPoint(0, 0));
    double d = -1;
    EXPECT_EQ(p->HitTest(3, 4, 5.0, 1, nullptr, &d), 0);  // exactly at the radius
    EXPECT_EQ(p->HitTest(3, 4, 5.0001, 1, nullptr, &d), 1);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

TEST_F(TemplateModelTest, InsertSizeExtrapolatesStoredPositions) {
    struct Case {
        int index;
        CPoint expected;
    } cases[] = {{2, {30, 10}}, {0, {0, -5}}, {1, {20, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CTplStyle style;
        style.AddSize(0, "S", 1, 1);
        style.AddSize(1, "M", 1, 1);
        auto* p = Add<CTplPointFree>(style, CPoint(0, 0));
        p->SetParametric(0);
        p->SetStoredPosition(0, 10, 0);
        p->SetStoredPosition(1, 20, 5);
        p->InsertSize(c.index);
        EXPECT_EQ(p->GetStoredPosition(c.index), c.expected);
        EXPECT_EQ(p->IsDirty(c.index), 1);
    }
    CTplStyle style;
    style.AddSize(0, "S", 1, 1);
    auto* parametric = Add<CTplPointFree>(style, CPoint(7, 7));
    parametric->SetStoredPosition(0, 3, 3);
    style.AddSize(1, "M", 1, 1);
    style.InsertSizeData(1);
    EXPECT_EQ(parametric->GetStoredPosition(1), CPoint(0, 0));
    EXPECT_EQ(At(parametric, 1), CPoint(7, 7));
}

// Sub-kinds 1, 2, 9 and 20 over every size: a segment A-B that grows with the
// size, a crossing, offsets from formulas over a measurement.
TEST_F(TemplateModelTest, ConstructionsInEverySize) {
    auto style = ThreeSizes();
    CTplMeasure* m = style->AddMeasure("Len");
    m->SetValue(0, 50);
    m->SetValue(1, 100);
    m->SetValue(2, 200);
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    // B sits at (Len, 0) in each size.
    CTplFormula len(style.get());
    CTplFormulaTerm term;
    term.m_bAdd = 1;
    term.m_pMeasure = m;
    len.SetAll(style.get(), {term}, 0, 1.0, 1.0, 0);
    auto* b = Add<CTplPointOffset>(*style, a, len, Constant(style.get(), 0));
    auto* ab = Add<CTplLine>(*style, 0, 1, a, b);
    auto* c = Add<CTplPointFree>(*style, CPoint(40, 30));
    auto* d = Add<CTplPointFree>(*style, CPoint(40, -30));
    auto* cd = Add<CTplLine>(*style, 0, 1, c, d);
    auto* cross = Add<CTplPointLineLine>(*style, ab, cd);
    auto* keep = Add<CTplPointRelative>(*style, 50, 10, 1, a, b);
    auto* scale = Add<CTplPointRelative>(*style, 50, 10, 2, a, b);
    auto* fixed = Add<CTplPointRelative>(*style, 50, 10, 0, a, b);
    auto* offset = Add<CTplPointOffset>(*style, nullptr, Constant(style.get(), 30), Constant(style.get(), 40));
    struct Row {
        int size;
        CPoint b, cross, keep, scale;
    } rows[] = {{0, {50, 0}, {40, 0}, {25, 10}, {25, 5}},
                {1, {100, 0}, {40, 0}, {50, 10}, {50, 10}},
                {2, {200, 0}, {40, 0}, {100, 10}, {100, 20}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        EXPECT_EQ(At(b, r.size), r.b);
        EXPECT_EQ(At(cross, r.size), r.cross);
        EXPECT_EQ(At(keep, r.size), r.keep);
        EXPECT_EQ(At(scale, r.size), r.scale);
        EXPECT_EQ(At(fixed, r.size), CPoint(50, 10));
        CPoint p;
        EXPECT_EQ(offset->GetPosition(r.size, p), 1);
        EXPECT_EQ(p, CPoint(30, -40));
    }
    // Parallel lines fail, keeping the base size's crossing in other sizes.
    c->SetDraftedPosition(0, 30);
    d->SetDraftedPosition(10, 30);
    style->PropagateChange(c, 1);
    style->PropagateChange(d, 1);
    CPoint p(99, 99);
    EXPECT_EQ(cross->GetPosition(0, p), 0);
    // Non-overlapping segments whose lines cross give the crossing.
    d->SetDraftedPosition(10, 20);
    style->PropagateChange(d, 1);
    EXPECT_EQ(cross->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(30, 0));
    EXPECT_EQ(cross->IsOnLine(ab), 1);
    EXPECT_EQ(cross->IsIntersectionOf(ab, cd, 30, 0), 1);
}

TEST_F(TemplateModelTest, DimensionsMeasureAndFeedFormulas) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(3, 4));
    auto* dim = new CTplDimension(style.get());
    style->AddDimension(dim);
    EXPECT_EQ(dim->GetValue(0), 0);
    EXPECT_EQ(dim->GetOffset(), 1000);
    dim->SetPoints(1, a, b);
    EXPECT_EQ(dim->GetValue(2), 5);
    // A formula over a dimension of its own point: no hang, a defined answer.
    CTplFormulaTerm term;
    term.m_bAdd = 1;
    term.m_pDimension = dim;
    CTplFormula f(style.get());
    f.SetAll(style.get(), {term}, 0, 1.0, 1.0, 0);
    auto* c = Add<CTplPointOffset>(*style, a, f, Constant(style.get(), 0));
    dim->SetPoints(1, a, c);
    c->MarkDirty(-1);
    CPoint p;
    c->GetPosition(0, p);
    EXPECT_EQ(c->DependsOn(a), 1);
    EXPECT_EQ(c->DependsOn(b), 0);
    style->PropagateChange(a, 1);
    EXPECT_EQ(c->IsDirty(0), 1);
}

TEST_F(TemplateModelTest, CyclesAndLongChainsFailWithoutHanging) {
    auto style = ThreeSizes();
    // A self-reference and a two-point cycle, as a damaged file may link them.
    auto* self = Add<CTplPointOffset>(*style, nullptr, Constant(style.get(), 1), Constant(style.get(), 0));
    self->ReplaceReference(nullptr, nullptr);
    self->SetConstruction(self, Constant(style.get(), 1), Constant(style.get(), 0));
    CPoint p(-1, -1);
    self->GetPosition(0, p);
    EXPECT_EQ(self->DependsOn(self), 1);
    auto* x = Add<CTplPointOffset>(*style, nullptr, Constant(style.get(), 1), Constant(style.get(), 0));
    auto* y = Add<CTplPointOffset>(*style, x, Constant(style.get(), 1), Constant(style.get(), 0));
    x->SetConstruction(y, Constant(style.get(), 1), Constant(style.get(), 0));
    y->MarkDirty(-1);
    x->MarkDirty(-1);
    EXPECT_EQ(x->GetPosition(0, p), 0);
    EXPECT_EQ(x->DependsOn(y), 1);
    style->PropagateChange(x, 1);
    std::vector<CTplElement*> elements;
    std::vector<CTplDimension*> dimensions;
    std::vector<CTplPiece*> pieces;
    style->CollectDependants(x, elements, dimensions, pieces);
    EXPECT_EQ(elements.size(), 2u);  // y, then x through the cycle
    // A chain of 100,000 offsets: asked from its far end it fails beyond the
    // nesting bound and stays dirty; asked in order it succeeds.
    auto chain = ThreeSizes();
    CTplPoint* last = Add<CTplPointFree>(*chain, CPoint(0, 0));
    std::vector<CTplPoint*> points{last};
    for (int i = 0; i < 100000; ++i) {
        last = Add<CTplPointOffset>(*chain, last, Constant(chain.get(), 1), Constant(chain.get(), 0));
        points.push_back(last);
    }
    chain->PropagateChange(points[0], 1);
    EXPECT_EQ(last->GetPosition(0, p), 0);
    // The point where the bound was met stays dirty.
    EXPECT_TRUE(std::any_of(points.begin(), points.end() - 1, [](CTplPoint* q) { return q->IsDirty(0) != 0; }));
    chain->PropagateChange(points[0], 1);
    for (CTplPoint* point : points) point->GetPosition(0, p);
    EXPECT_EQ(last->GetPosition(0, p), 1);
    EXPECT_EQ(p, CPoint(100000, 0));
    EXPECT_EQ(last->DependsOn(points[0]), 1);
}

TEST_F(TemplateModelTest, RemovalHidesWhatIsNeededAndDeletesOrphans) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* visible = Add<CTplPointFree>(*style, CPoint(0, 100));
    visible->SetVisible(1);
    auto* ab = Add<CTplLine>(*style, 0, 1, a, b);
    auto* av = Add<CTplLine>(*style, 0, 1, a, visible);
    auto* measured = Add<CTplPointFree>(*style, CPoint(5, 5));
    measured->SetVisible(1);
    auto* dim = new CTplDimension(style.get());
    dim->SetPoints(1, measured, visible);
    style->AddDimension(dim);
    // Used by a line: hidden and kept.
    style->RemoveElement(a);
    EXPECT_EQ(style->FindElement(a), 0);
    // Used by a dimension: hidden and kept, still measured.
    style->RemoveElement(measured);
    EXPECT_GE(style->FindElement(measured), 0);
    EXPECT_EQ(measured->IsVisible(), 0);
    EXPECT_EQ(dim->GetValue(0), 95);
    // A line whose ends are hidden and used by nothing else goes with b.
    style->RemoveElement(ab);
    EXPECT_EQ(style->FindElement(b), -1);
    EXPECT_GE(style->FindElement(a), 0);
    // The second line takes its hidden end a; the visible end stays.
    style->RemoveElement(av);
    EXPECT_EQ(style->FindElement(a), -1);
    EXPECT_GE(style->FindElement(visible), 0);
    // An element not in the style and referenced by nothing: nothing happens.
    CTplPointFree stray(style.get(), 0);
    style->RemoveElement(&stray);
    EXPECT_EQ(style->GetElementCount(), 2);
}

TEST_F(TemplateModelTest, PropagationReachesOnlyDependants) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(10, 0));
    auto* lone = Add<CTplPointFree>(*style, CPoint(5, 5));
    auto* ab = Add<CTplLine>(*style, 0, 1, a, b);
    auto* copy = Add<CTplLine>(*style, 0, 1, a, b);
    auto* on = Add<CTplPointOffset>(*style, b, Constant(style.get(), 1), Constant(style.get(), 1));
    CPoint p;
    for (CTplElement* e : style->Elements())
        for (int size = 0; size < 3; ++size)
            if (e->GetKind() == CTplElement::kPoint) static_cast<CTplPoint*>(e)->GetPosition(size, p);
    style->PropagateChange(lone, 1);
    EXPECT_EQ(lone->IsDirty(-1), 1);
    EXPECT_EQ(on->IsDirty(-1), 0);
    EXPECT_EQ(a->IsDirty(-1), 0);
    style->PropagateChange(b, 1);
    EXPECT_EQ(on->IsDirty(-1), 1);
    EXPECT_EQ(ab->IsDirty(-1), 1);
    EXPECT_EQ(a->IsDirty(-1), 0);
    // A derived copy keeps its source; replacing the source alone propagates nothing.
    EXPECT_EQ(style->HasDerivedCopies(ab), 0);
    ab->ClearDirty(0);
    copy->ReplaceReference(ab, copy);
    EXPECT_EQ(ab->IsDirty(0), 0);
    EXPECT_EQ(style->FindLineBetween(b, a, nullptr), 1);
    EXPECT_EQ(style->IsPointDisplayed(a), 1);  // an end of a line
    EXPECT_EQ(style->IsPointDisplayed(lone), 0);
}

TEST_F(TemplateModelTest, LineGeometryAndPicks) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(101, 51));
    auto* line = Add<CTplLine>(*style, 0, 1, a, b);
    int x = 0, y = 0;
    line->PointAtRatio(1, a, 0.5, x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(51, 26));
    line->PointAtRatio(1, b, 0.5, x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(50, 25));
    line->PointAtDistance(1, a, 0, x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(0, 0));
    b->SetDraftedPosition(0, 0);
    style->PropagateChange(b, 1);
    line->PointAtDistance(1, a, 30, x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(0, 0));
    // Equal distances pick end point 1.
    CTplElement* picked = nullptr;
    double d = 0;
    EXPECT_EQ(line->PickHandle(0, 0, 3.0, 1, &picked, &d), 1);
    EXPECT_EQ(picked, a);
    line->SetVisible(0);
    EXPECT_EQ(line->PickHandleShown(0, 0, 3.0, 1, &picked, &d), 0);
    EXPECT_EQ(line->HitTestShown(0, 0, 3.0, 1, nullptr, &d), 0);
    EXPECT_EQ(line->HitTest(0, 0, 3.0, 1, nullptr, &d), 1);
}

TEST_F(TemplateModelTest, DrawingClipsToTheDeviceAndPaintsTheLastPixel) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(10, 10));
    auto* b = Add<CTplPointFree>(*style, CPoint(50, 10));
    auto* outside = Add<CTplPointFree>(*style, CPoint(5000, 10));
    a->SetVisible(1);
    outside->SetVisible(1);
    auto* thin = Add<CTplLine>(*style, 0, 1, a, b);
    auto* wide = Add<CTplLine>(*style, 0, 3, a, b);
    const CViewTransform view;
    CRecordingDC dc(100, 100);
    thin->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 10,10\nLineTo 50,10\nLineTo 50,11\n");
    dc.Clear();
    wide->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 10,10\nLineTo 50,10\n");
    dc.Clear();
    a->Draw(1, &dc, view);
    outside->Draw(1, &dc, view);
    b->Draw(1, &dc, view);  // hidden
    EXPECT_EQ(dc.DumpDrawing(), "Ellipse 8,8,13,13\n");
    thin->Draw(1, nullptr, view);
    thin->SetVisible(0);
    dc.Clear();
    thin->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "");
}

// The crossing of two parallel lines cannot be placed; a line that ends there
// is drawn, plotted and picked where the crossing stands, from the first
// time it is asked after a change on.
TEST_F(TemplateModelTest, ALineEndingAtAPointThatCannotBePlacedStaysWhereThePointStands) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(0, 90));
    auto* c = Add<CTplPointFree>(*style, CPoint(50, 0));
    auto* d = Add<CTplPointFree>(*style, CPoint(50, 90));
    auto* cross = Add<CTplPointLineLine>(*style, Add<CTplLine>(*style, 0, 1, a, b), Add<CTplLine>(*style, 0, 1, c, d));
    auto* start = Add<CTplPointFree>(*style, CPoint(80, 40));
    auto* line = Add<CTplLine>(*style, 0, 1, start, cross);
    const CViewTransform view;
    const auto changed = [&] {
        style->PropagateChange(a, 1);
        style->PropagateChange(start, 1);
    };
    const auto where = [&](int size) {
        CPoint p;
        cross->GetPosition(size, p);
        return std::to_string(p.x) + "," + std::to_string(p.y);
    };
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        changed();
        CPoint p;
        ASSERT_EQ(cross->GetPosition(size, p), 0) << "the crossing cannot be placed";

        changed();
        CRecordingDC dc(100, 100);
        line->Draw(size, &dc, view);
        EXPECT_EQ(dc.DumpDrawing(), "MoveTo 80,40\nLineTo " + where(size) + "\nLineTo " +
                                        std::to_string(p.x) + "," + std::to_string(p.y + 1) + "\n");

        changed();
        CRecordingPlotJob job;
        line->Plot(size, &job, view);
        ASSERT_GE(job.m_calls.size(), 2u);
        EXPECT_EQ(job.m_calls.back(), "LineTo " + std::to_string(p.x) + " " + std::to_string(p.y));

        changed();
        double distance = -1;
        EXPECT_EQ(line->HitTest(80, 40, 2.0, size, nullptr, &distance), 1);
        EXPECT_EQ(distance, 0.0);
    }
}

// A line of a file trimmed to a point that cannot be placed (the crossing of
// two parallel lines) is drawn to where that point stands, and the shown hit
// test finds it there as the plain one does; hidden, it is not shown.
TEST_F(TemplateModelTest, ATrimmedLineIsHitWhereItIsDrawnThoughItsTrimPointCannotBePlaced) {
    CTksFile f;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(0, 90);
    const int c = f.FreePoint(50, 0);
    const int d = f.FreePoint(50, 90);
    const int cross = f.LineLinePoint(f.Line(a, b), f.Line(c, d));
    const int start = f.FreePoint(80, 40);
    const int end = f.FreePoint(200, 40);
    const int index = f.Line(start, end, 1, 2, 0, 1, start, cross);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    auto* line = dynamic_cast<CTplLine*>(style->GetElementAt(index));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->IsUntrimmed(), 0);
    // A failure is reported while the crossing is worked out afresh.
    const auto changed = [&] { style->PropagateChange(style->GetElementAt(a), 1); };
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CPoint at;
        changed();
        ASSERT_EQ(static_cast<CTplPoint*>(style->GetElementAt(cross))->GetPosition(size, at), 0);
        CRecordingDC dc(300, 300);
        line->Draw(size, &dc, CViewTransform());
        const std::string drawn = "MoveTo 80,40\nLineTo " + std::to_string(at.x) + "," + std::to_string(at.y);
        ASSERT_EQ(dc.DumpDrawing().rfind(drawn, 0), 0u) << dc.DumpDrawing();
        // Halfway along the drawn stretch, and off it.
        const CPoint half((80 + at.x) / 2, (40 + at.y) / 2);
        CPoint nearest;
        double distance = -1;
        changed();
        EXPECT_EQ(line->HitTestShown(half.x, half.y, 2.0, size, &nearest, &distance), 1);
        EXPECT_LE(distance, 1.0);
        changed();
        EXPECT_EQ(line->HitTestShown(190, 40, 2.0, size, &nearest, &distance), 0) << "beyond the trim";
    }
    line->SetVisible(0);
    EXPECT_EQ(line->HitTestShown(80, 40, 2.0, 1, nullptr, nullptr), 0);
    EXPECT_EQ(line->HitTest(80, 40, 2.0, 1, nullptr, nullptr), 1);
}

TEST_F(TemplateModelTest, PointPlotsItsTwoOctagons) {
    auto style = ThreeSizes();
    auto* p = Add<CTplPointFree>(*style, CPoint(1000, 2000));
    p->SetVisible(1);
    CRecordingPlotJob job;
    job.m_nCurrentPen = 1;
    p->Plot(1, &job, CViewTransform());
    // Scale 100, size 100: R = 50, D = 35; then 25 and 18.
    ASSERT_EQ(job.m_calls.size(), 2u + 2 * (8 + 9));
    EXPECT_EQ(job.m_calls[0], "SetPen 1 0 0.35 3");
    EXPECT_EQ(job.m_calls[2], "MoveTo 950 2000");
    EXPECT_EQ(job.m_calls[3], "LineTo 1050 2000");
    EXPECT_EQ(job.m_calls[6], "MoveTo 965 1965");
    EXPECT_EQ(job.m_calls[10], "MoveTo 950 2000");
    EXPECT_EQ(job.m_calls[11], "LineTo 965 1965");
    EXPECT_EQ(job.m_calls[19], "MoveTo 975 2000");
    EXPECT_EQ(job.m_calls[23], "MoveTo 982 1982");
    p->SetVisible(0);
    CRecordingPlotJob none;
    p->Plot(1, &none, CViewTransform());
    EXPECT_TRUE(none.m_calls.empty());
}

}  // namespace
