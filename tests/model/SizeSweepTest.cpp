// One sweep over a rich style: sizes inserted and removed at the ends and in
// the middle, and after every step each per-size array of every object holds
// one entry per size, with the value its neighbour rule gives.
#include "ModelFixtures.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/elements/GDPText.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GLengthRecord.h"
#include "geometry/PointsLines.h"
#include "model/elements/GMeasure.h"

#include <memory>

namespace {

class SizeSweepTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Three groups, base size in the middle group.
        m_style.reset(MakeStyle({"S", "S", "M", "M", "M", "L", "L"}, 3));
        const int n = m_style->GetSizeCount();
        for (int i = 0; i < 6; ++i) m_points.push_back(AddGradedPoint(m_style.get(), 1000 * i, 10 + i, 100 * (i % 2)));
        const int types[] = {NODE_CORNER, NODE_CURVE, NODE_CURVE_NATURAL, NODE_ARC};
        for (int t : types) {
            auto* line = new CGDPLine(m_style.get(), 0, 1);
            CGDCtrlPointList nodes;
            nodes.AddTail(Node(m_points[0], NODE_CORNER));
            nodes.AddTail(Node(m_points[1], t));
            nodes.AddTail(Node(m_points[2], t == NODE_ARC ? NODE_CORNER : t));
            nodes.AddTail(Node(m_points[3], NODE_CORNER));
            line->SetNodes(nodes);
            m_style->AddCtrlPoint(line);
            m_lines.push_back(line);
        }
        auto* ref = new CGDPRefLine(m_style.get(), 0, 1);
        ref->SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, 50);
        m_style->AddCtrlPoint(ref);
        m_measure = m_style->AddMeasure("chest");
        for (int s = 0; s < n; ++s) m_measure->SetValue(s, 800 + 40 * s);

        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        CArray<int> counts;
        for (int s = 0; s < n; ++s) counts.Add(s == 3 ? 2 : 1);
        m_piece->GetFabrics().GetHead().m_counts = counts;
        m_piece->GetFabrics().AddTail(CGPieceFabric("lining", counts));
        CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
        m_border = new CFakeBorder(m_piece, corner);
        m_notch = new CGNotch(m_piece, m_border, AddPiecePoint(m_piece, 3, 3), 100, 2, 50);
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(corner, NODE_CORNER));
        nodes.AddTail(Node(AddPiecePoint(m_piece, 500, 0), NODE_CORNER));
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        m_assistant = new CGAssistantCurve(m_piece, line);
        m_assistant->SetNotchParams(CAssistantNotchParams{1, 1, 0, NOTCH_T, 500, 300});
        // A row of drill holes, one of buttonholes and a craft picture.
        m_drill = new CGDrillHole(m_piece, line, std::vector<int>(n, 2), corner, 1, std::vector<int>(n, 100),
                                  std::vector<std::vector<int>>(n, {200}), CGDrillAttr());
        m_button = new CGButtonHole(m_piece, corner, CGButtonHoleAttr(8, 0.0, 50, 20, 0, 0, 0));
        m_picture = new CGCraftPicture(m_piece);
        CGPicturePartValues parts(1);
        CPointList dots;
        dots.AddTail(CPoint(10, 20));
        parts[0].Set(nullptr, PICTURE_POINT, 0, 1, dots, 0, 0);
        m_picture->SetPartValues(parts);
        for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{m_drill, m_button, m_picture}) {
            m_piece->AddPrimitive(p);
            m_piece->AddToSize(-1, p);
        }
        for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{m_border, m_notch, m_assistant}) {
            m_piece->AddPrimitive(p);
            m_piece->AddToSize(-1, p);
        }
        // Size 6 alone also shows a second notch.
        m_lastOnly = new CGNotch(m_piece, m_border, nullptr, 0, 1, 0);
        m_piece->AddPrimitive(m_lastOnly);
        m_piece->AddToSize(6, m_lastOnly);
        AddDartsAndPleats(corner);

        auto* record = new CGLengthRecord(m_style.get());
        CGLengthItemList items;
        items.AddTail(new CGLengthItem(record, 1, m_points[0], m_points[1]));
        items.AddTail(new CGLengthItem(record, 1, m_points[0], m_points[3], m_lines[0]));
        record->SetItems(items);
        m_style->AddLengthRecord(record);
        m_record = record;
        for (CGDPLine* l : m_lines) {
            CPointList poly;
            for (int s = 0; s < n; ++s) l->BuildSizePolyline(s, &poly);
        }

        // Texts and marks: a design text, a piece text worded per size and a
        // point mark, their boxes and bounds made in every size.
        auto* title = new CGDPText(m_style.get(), 0, 1);
        LOGFONT font;
        font.lfHeight = 300;
        title->SetTextAttributes(CPoint(10, 20), "title", font);
        m_style->AddCtrlPoint(title);
        std::vector<std::string> wording;
        for (int s = 0; s < n; ++s) wording.push_back("size " + std::to_string(s));
        CGDPPoint* at = AddPiecePoint(m_piece, 200, 300);
        m_text = CGPatternText::CGPatternTextWithAttributes(m_piece, at, wording, font);
        m_mark = CGPointMark::CGPointMarkWithPoint(m_piece, at);
        for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{m_text, m_mark}) {
            m_piece->AddPrimitive(p);
            m_piece->AddToSize(-1, p);
            for (int s = 0; s < n; ++s) p->GetBounds(s);
        }
    }

    std::vector<std::string> Wording() const {
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        LOGFONT font;
        m_text->GetTextAttributes(&anchor, &texts, &font);
        return texts;
    }

    // One item of every dart and pleat class on the border, graded points.
    void AddDartsAndPleats(CGDPPoint* corner) {
        const auto pt = [&](int x, int y) { return AddPiecePoint(m_piece, x, y); };
        const auto line = [&](CGDPPoint* a, CGDPPoint* b) {
            auto* l = new CGDPLine(m_piece, 0, 1);
            CGDCtrlPointList nodes;
            nodes.AddTail(Node(a, NODE_CORNER));
            nodes.AddTail(Node(b, NODE_CORNER));
            l->SetNodes(nodes);
            m_piece->AddCtrlPoint(l);
            return l;
        };
        const auto add = [&](CGPPrimitive* p) {
            m_piece->AddPrimitive(p);
            m_piece->AddToSize(-1, p);
            m_items.push_back(p);
        };
        (void)corner;
        CGDPPoint *a = pt(200, 0), *b = pt(400, 0), *c = pt(300, 500), *w = pt(250, 250);
        for (auto* d : {static_cast<CGVDartBase*>(new CGVDart(m_piece)), static_cast<CGVDartBase*>(new CGSeamLineVDart(m_piece))}) {
            d->SetParams(CVDartParams{m_border, a, b, c, line(a, c), 100});
            add(d);
        }
        auto* tapered = new CGSeamLineTaperedDart(m_piece);
        tapered->SetParams(CTaperedDartParams{m_border, a, b, w, c, line(a, w), line(w, c), 100, 50});
        add(tapered);
        auto* innerV = new CGInnerVDart(m_piece);
        innerV->SetParams(CInnerVDartParams{a, b, c, line(a, c), 100, 50});
        add(innerV);
        auto* diamond = new CGDiamondDart(m_piece);
        diamond->SetParams(CDiamondDartParams{a, b, w, c, line(a, w), line(w, c), 100, 50, 20});
        add(diamond);
        auto* innerTapered = new CGInnerTaperedDart(m_piece);
        innerTapered->SetParams(CInnerTaperedDartParams{a, c, w, line(w, a), line(w, c), 100, 50});
        add(innerTapered);
        CPleatParams params;
        params.firstBorder = params.secondBorder = m_border;
        params.lineStart1 = a;
        params.lineEnd1 = pt(200, 1000);
        params.lineStart2 = b;
        params.lineEnd2 = pt(400, 1000);
        params.pleatLine = line(params.lineStart1, params.lineEnd1);
        // Lengths 10 + size: a new size takes its neighbour's.
        for (int i = 0; i < m_style->GetSizeCount(); ++i) params.lengths.push_back(10 + i);
        for (CGPleat* p : {static_cast<CGPleat*>(new CGKnifePleat(m_piece, 0)), static_cast<CGPleat*>(new CGBoxPleat(m_piece, 0)),
                           static_cast<CGPleat*>(new CGSeamLineKnifePleat(m_piece, 0)),
                           static_cast<CGPleat*>(new CGSeamLineBoxPleat(m_piece, 0))}) {
            p->SetParams(params);
            add(p);
        }
    }

    int PleatLength(int size) const {
        for (CGPPrimitive* item : m_items)
            if (auto* pleat = dynamic_cast<CGPleat*>(item)) return pleat->GetPleatLength(size);
        return -1;
    }

    // Every per-size array of every object has one entry per size.
    void ExpectInStep() {
        const int n = m_style->GetSizeCount();
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) {
            CGDPPrimitive* e = m_style->GetNextCtrlPoint(pos);
            EXPECT_EQ(e->GetSizeSlotCount(), n);
            if (auto* p = dynamic_cast<CGDPPoint*>(e)) {
                EXPECT_EQ(p->GetPosCount(), n);
            }
            if (auto* l = dynamic_cast<CGDPLine*>(e)) {
                EXPECT_EQ(l->GetPolylineSlotCount(), n);
                EXPECT_EQ(l->GetDecorationSlotCount(), n);
            }
        }
        EXPECT_EQ(m_measure->GetValueCount(), n);
        for (const CGPieceFabric& f : m_piece->GetFabrics()) EXPECT_EQ(f.m_counts.GetSize(), n);
        EXPECT_EQ(m_piece->GetSizeListCount(), n);
        EXPECT_EQ(m_piece->GetBoundsSlotCount(), n);
        for (POSITION pos = m_piece->GetFirstCtrlPointPosition(); pos;)
            EXPECT_EQ(m_piece->GetNextCtrlPoint(pos)->GetSizeSlotCount(), n);
        for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
            EXPECT_EQ(m_piece->GetNextPrimitive(pos)->GetSizeSlotCount(), n);
        // Each dart and pleat builds and writes its shape in every size.
        for (CGPPrimitive* item : m_items) {
            for (int s = 0; s < n; ++s) {
                PassesReducedSizeTest(item, s);
                CMemFile file;
                CArchive ar(&file, CArchive::store);
                item->StoreSize(s, ar, 0);
                ar.Close();
            }
            if (auto* pleat = dynamic_cast<CGPleat*>(item)) {
                CPleatParams params;
                pleat->GetParams(&params);
                EXPECT_EQ(static_cast<int>(params.lengths.size()), n);
            }
        }
        // The notch keeps a distance and a ratio per size, and every size can
        // be placed and drawn as a record of its own; so can the assistant
        // curve's end notches.
        CNotchPlacement placed;
        m_notch->GetPlacement(&placed);
        EXPECT_EQ(placed.distances.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(placed.ratios.size(), static_cast<std::size_t>(n));
        for (int s = 0; s < n; ++s) {
            CGNotchGeometryList drawn;
            m_notch->GetGeometry(s, &drawn);
            m_assistant->Rebuild(s);
        }
        EXPECT_EQ(m_assistant->GetStartNotchGeometry(n), CGNotchGeometry());
        EXPECT_EQ(static_cast<int>(Wording().size()), n);
        for (int s = 0; s < n; ++s) {
            CPoint c0, c1, c2, c3;
            m_text->GetTextCorners(s, &c0, &c1, &c2, &c3);
            EXPECT_EQ(c0, CPoint(200, 300));
            EXPECT_EQ(m_mark->GetBounds(s), CRect(200, 300, 202, 301));
        }
        // The hole rows keep their values per size and place in every size.
        CHoleRowParams row;
        m_drill->GetParams(&row);
        EXPECT_EQ(row.counts.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(row.gaps.size(), static_cast<std::size_t>(n));
        CPoint hole;
        CGButtonHoleAttr button;
        for (int s = 0; s < n; ++s) {
            EXPECT_EQ(m_drill->GetHole(s, 1, &hole, nullptr), 1);
            EXPECT_EQ(m_button->GetHoleAttributes(s, 0, &button), 1);
            EXPECT_EQ(m_picture->GetBounds(s), CRect(10, 20, 11, 21));
        }
        EXPECT_EQ(m_drill->GetHole(n, 0, &hole, nullptr), 0);
        for (int s = 0; s < n; ++s) {
            EXPECT_TRUE(m_piece->IsInSize(s, m_border));
            // The record measures in every size without reading past an array.
            EXPECT_GT(m_record->GetTotal(s), 0);
        }
    }

    std::unique_ptr<CGStyle> m_style;
    std::vector<CGDPPoint*> m_points;
    std::vector<CGDPLine*> m_lines;
    CGMeasure* m_measure = nullptr;
    CGPattern* m_piece = nullptr;
    CFakeBorder* m_border = nullptr;
    CGNotch* m_notch = nullptr;
    CGNotch* m_lastOnly = nullptr;
    CGAssistantCurve* m_assistant = nullptr;
    CGDrillHole* m_drill = nullptr;
    CGButtonHole* m_button = nullptr;
    CGCraftPicture* m_picture = nullptr;
    CGLengthRecord* m_record = nullptr;
    CGPatternText* m_text = nullptr;
    CGPointMark* m_mark = nullptr;
    std::vector<CGPPrimitive*> m_items;
};

TEST_F(SizeSweepTest, InsertAndRemoveKeepEveryArrayInStep) {
    ExpectInStep();
    CGDPPoint* p = m_points[5];  // x = 5000 + 15·s
    CPointList before;
    m_lines[0]->BuildSizePolyline(6, &before);

    // At the end: the last step repeats; the measure, fabric counts and size
    // list take the neighbour's; the line cache copies the last size.
    m_style->InsertSize(7, "XXL", 0, 1, "L", 0);
    EXPECT_TRUE(m_lines[0]->IsChanged(7));
    ExpectInStep();
    EXPECT_EQ(p->GetPos(7).x, 5000 + 15 * 7);
    EXPECT_EQ(m_measure->GetValue(7), 800 + 40 * 6);
    EXPECT_EQ(m_piece->GetFabrics().GetHead().m_counts[7], 2);  // the base size's count
    EXPECT_TRUE(m_piece->IsInSize(7, m_lastOnly));
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 3);
    EXPECT_EQ(Wording()[7], "size 6");
    EXPECT_EQ(PleatLength(7), 16);  // a pleat length repeats the last size's

    // In the middle, before the base size: midpoint, base index moves up.
    m_style->InsertSize(2, "S+", 0, 1, "S", 0);
    ExpectInStep();
    EXPECT_EQ(p->GetPos(2).x, RoundClamp((5000 + 15 * 1 + 5000 + 15 * 2) / 2.0));
    EXPECT_EQ(m_measure->GetValue(2), 800 + 40 * 1);
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 4);
    EXPECT_FALSE(m_piece->IsInSize(2, m_lastOnly));
    EXPECT_EQ(Wording()[2], "size 2") << "the text of the size it displaces";
    EXPECT_EQ(PleatLength(2), 12);  // and in the middle takes the following size's

    // At the front: the first step repeats backwards.
    m_style->InsertSize(0, "XXS", 0, 1, "S", 0);
    ExpectInStep();
    EXPECT_EQ(p->GetPos(0).x, 5000 - 15);
    EXPECT_EQ(PleatLength(0), 10);
    EXPECT_EQ(m_measure->GetValue(0), 800);
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 5);

    // Removing: the front, the middle and the end, which takes the notch that
    // only the last sizes showed once no size shows it.
    m_style->RemoveSize(0);
    ExpectInStep();
    m_style->RemoveSize(2);
    ExpectInStep();
    EXPECT_EQ(p->GetPos(2).x, 5000 + 15 * 2);
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 5);  // removal never moves it
    m_style->SetBaseSize(3);
    m_style->RemoveSize(7);
    ExpectInStep();
    EXPECT_TRUE(m_piece->FindPrimitive(m_lastOnly));
    m_style->RemoveSize(6);
    ExpectInStep();
    EXPECT_FALSE(m_piece->FindPrimitive(m_lastOnly));
    EXPECT_TRUE(m_piece->FindPrimitive(m_notch));
    EXPECT_TRUE(m_piece->FindPrimitive(m_assistant));
    // The assistant curve keeps its line through the clean-ups.
    EXPECT_TRUE(m_piece->FindCtrlPoint(m_assistant->GetLine()));

    CPointList after;
    m_lines[0]->BuildSizePolyline(5, &after);
    EXPECT_EQ(after.GetHead(), m_points[0]->GetPos(5));
}

}  // namespace
