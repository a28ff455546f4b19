// The drafting area's pick index against the plain walk of the style: on many
// random cursors over a varied style (coincident points, equal distances,
// hidden elements, lines longer than the grid takes, texts and reference
// lines) every search gives the same winner both ways, before and after the
// style is edited.
#include "ModelFixtures.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/pick/DraftIndex.h"
#include "model/pick/StylePick.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

namespace {

struct CDraftStyleMaker {
    explicit CDraftStyleMaker(CGStyle* s) : style(s) {}
    // Lattice coordinates (steps of 100) make equal distances common.
    int Coord() { return static_cast<int>(rng() % 101) * 100 - 5000; }
    CGDPPoint* RandomPoint() {
        CGDPPoint* p = AddGradedPoint(style, Coord(), 10 * static_cast<int>(rng() % 3), Coord());
        if (rng() % 10 == 0) p->SetVisible(0);
        points.push_back(p);
        return p;
    }
    CGDPLine* RandomLine() {
        auto* line = new CGDPLine(style, 0, rng() % 8 ? 1 : 0);
        CGDCtrlPointList nodes;
        const int count = 2 + static_cast<int>(rng() % 3);
        const int type = rng() % 3 ? NODE_CORNER : NODE_CURVE;
        for (int i = 0; i < count; ++i) {
            CGDPPoint* p = rng() % 2 ? RandomPoint() : points[rng() % points.size()];
            nodes.AddTail(Node(p, type));
        }
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
        lines.push_back(line);
        return line;
    }
    void Fill() {
        for (int i = 0; i < 300; ++i) RandomPoint();
        // Coincident points: two points with the same base position.
        for (int i = 0; i < 20; ++i) {
            const CPoint at = points[rng() % points.size()]->GetPos(style->GetBaseSizeIndex());
            points.push_back(AddGradedPoint(style, at.x, 0, at.y));
        }
        for (int i = 0; i < 150; ++i) RandomLine();
        // Lines across the whole area, answered outside the grid.
        lines.push_back(AddCornerLine(style, {AddGradedPoint(style, -5000, 0, -5000), AddGradedPoint(style, 5000, 0, 5000)}));
        lines.push_back(AddCornerLine(style, {AddGradedPoint(style, -5000, 0, 300), AddGradedPoint(style, 5000, 0, 300)}));
        auto* ref = new CGDPRefLine(style, 0, 1);
        ref->SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, 2550);
        style->AddCtrlPoint(ref);
        auto* text = new CGDPText(style, 0, 1);
        LOGFONT font;
        font.lfHeight = 400;
        text->SetTextAttributes(CPoint(1000, -1000), "xx", font);
        style->AddCtrlPoint(text);
    }
    CPoint Cursor() {
        // Now and then at a place an edit changed; half on the lattice or
        // half-way between, where ties happen.
        if (!hotspots.empty() && rng() % 4 == 0) return hotspots[rng() % hotspots.size()];
        if (rng() % 2) return CPoint(Coord() + (rng() % 2 ? 50 : 0), Coord() + (rng() % 2 ? 50 : 0));
        return CPoint(static_cast<int>(rng() % 11001) - 5500, static_cast<int>(rng() % 11001) - 5500);
    }
    CGStyle* style;
    std::mt19937 rng{2026};
    std::vector<CGDPPoint*> points;
    std::vector<CGDPLine*> lines;
    std::vector<CPoint> hotspots;
};

std::string PointText(CPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// The mismatches between the plain walk and the index at one cursor, as text.
std::string CompareAt(CGStyle* style, const CDraftIndex& index, CGDPLine* someLine, CPoint at, double tol) {
    std::ostringstream out;
    const char* where = "";
    auto differ = [&](const char* what) { out << where << ": " << what << " differs; "; };
    static const int kMasks[] = {-1, DP_POINT, DP_LINE, DP_TEXT | DP_REFLINE, DP_POINT | DP_TEXT};
    for (int mask : kMasks) {
        where = "PickElement";
        CGDPPrimitive *e1 = nullptr, *e2 = nullptr;
        CPoint p1, p2;
        double d1 = 0, d2 = 0;
        const int r1 = PickElement(style, at.x, at.y, tol, mask, &e1, &p1, &d1);
        const int r2 = PickElement(style, index, at.x, at.y, tol, mask, &e2, &p2, &d2);
        if (r1 != r2) differ("result");
        else if (r1 && (e1 != e2 || p1 != p2 || d1 != d2)) differ("winner");
    }
    {
        where = "PickDesignPoint";
        CGDPPrimitive *e1 = nullptr, *e2 = nullptr, *k1 = nullptr, *k2 = nullptr;
        double d1 = 0, d2 = 0;
        const int r1 = PickDesignPoint(style, at.x, at.y, tol, &e1, &k1, &d1);
        const int r2 = PickDesignPoint(style, index, at.x, at.y, tol, &e2, &k2, &d2);
        if (r1 != r2) differ("result");
        else if (r1 && (e1 != e2 || k1 != k2 || d1 != d2)) differ("winner");
    }
    {
        where = "PickLineCrossing";
        CGDPLine *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
        CPoint p1, p2;
        double d1 = 0, d2 = 0;
        const int r1 = PickLineCrossing(style, at.x, at.y, tol, &a1, &b1, &p1, &d1);
        const int r2 = PickLineCrossing(style, index, at.x, at.y, tol, &a2, &b2, &p2, &d2);
        if (r1 != r2) differ("result");
        else if (r1 && (a1 != a2 || b1 != b2 || p1 != p2 || d1 != d2)) differ("winner");
    }
    {
        where = "PickCrossingOnLine";
        CGDPLine *o1 = nullptr, *o2 = nullptr;
        CPoint p1, p2;
        double d1 = 0, d2 = 0;
        const int r1 = PickCrossingOnLine(style, someLine, at.x, at.y, tol, &o1, &p1, &d1);
        const int r2 = PickCrossingOnLine(style, index, someLine, at.x, at.y, tol, &o2, &p2, &d2);
        if (r1 != r2) differ("result");
        else if (r1 && (o1 != o2 || p1 != p2 || d1 != d2)) differ("winner");
    }
    {
        // The section of the line under the cursor, when there is one.
        where = "GetLineSectionAt";
        CGDPPrimitive* e = nullptr;
        CPoint hit;
        double d = 0;
        if (PickElement(style, at.x, at.y, tol, DP_LINE, &e, &hit, &d)) {
            auto* line = static_cast<CGDPLine*>(e);
            CPoint f1, f2;
            CPointList s1, s2;
            double b1 = 0, b2 = 0, a1 = 0, a2 = 0;
            const int r1 = GetLineSectionAt(style, line, hit.x, hit.y, tol, &f1, &s1, &b1, &a1);
            const int r2 = GetLineSectionAt(style, index, line, hit.x, hit.y, tol, &f2, &s2, &b2, &a2);
            auto points = [](const CPointList& list) {
                std::vector<CPoint> v;
                for (CPoint p : list) v.push_back(p);
                return v;
            };
            const bool sameSection = points(s1) == points(s2);
            if (r1 != r2) differ("result");
            else if (r1 && (f1 != f2 || !sameSection || b1 != b2 || a1 != a2)) differ("section");
        }
    }
    const std::string text = out.str();
    return text.empty() ? text : "at " + PointText(at) + " tol " + std::to_string(tol) + ": " + text;
}

class DraftIndexTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_maker = std::make_unique<CDraftStyleMaker>(m_style);
        m_maker->Fill();
    }
    void TearDown() override { delete m_style; }
    // Every search both ways over the given number of random cursors at three
    // tolerances; the first mismatches are reported.
    void ExpectSameWinners(int cursors) {
        ASSERT_TRUE(m_index.Refresh(m_style));
        int mismatches = 0;
        std::string first;
        for (int i = 0; i < cursors; ++i) {
            const CPoint at = m_maker->Cursor();
            CGDPLine* line = m_maker->lines[static_cast<std::size_t>(i) % m_maker->lines.size()];
            for (double tol : {30.0, 100.0, 260.5}) {
                const std::string m = CompareAt(m_style, m_index, line, at, tol);
                if (m.empty()) continue;
                if (++mismatches <= 5) first += m + "\n";
            }
        }
        EXPECT_EQ(mismatches, 0) << first;
    }
    CGStyle* m_style = nullptr;
    std::unique_ptr<CDraftStyleMaker> m_maker;
    CDraftIndex m_index;
};

TEST_F(DraftIndexTest, SameWinnerAsTheWalkOnRandomCursors) { ExpectSameWinners(250); }

// The index notices every edit in its refresh: a moved point (and the lines
// through it), a hidden line, a deleted and an added element, another base
// size. An unchanged style is not rebuilt, nor even looked at: its change
// counter stands where it stood.
TEST_F(DraftIndexTest, StaysExactThroughEdits) {
    ASSERT_TRUE(m_index.Refresh(m_style));
    const int built = m_index.GetRebuildCount();
    const int checked = m_index.GetCheckCount();
    m_index.Refresh(m_style);
    EXPECT_EQ(m_index.GetRebuildCount(), built) << "an unchanged style rebuilds the index";
    EXPECT_EQ(m_index.GetCheckCount(), checked) << "an unchanged style is compared again";

    struct CEdit {
        const char* name;
        std::function<void()> apply;
        bool rebuilds;
    };
    CDraftStyleMaker& m = *m_maker;
    const std::vector<CEdit> edits = {
        {"point moved",
         [&] {
             CGDPLine* line = m.lines[3];
             CGDCtrlPointList nodes;
             line->GetNodes(&nodes);
             CGDPPoint* p = nodes.GetHead()->m_pPoint;
             for (int s = 0; s < m_style->GetSizeCount(); ++s) p->SetPos(s, 9000, 9000);
             m_style->UpdateCtrlPoint(p);
             p->SetVisible(1);
             m.hotspots.push_back(CPoint(9000, 9000));
         },
         true},
        {"line hidden", [&] { m.lines[5]->SetVisible(0); }, false},
        {"line deleted",
         [&] {
             m_style->DeleteCtrlPoint(m.lines[7]);
             m.lines.erase(m.lines.begin() + 7);
         },
         true},
        {"line added", [&] { m.RandomLine(); }, true},
        {"base size changed", [&] { m_style->SetBaseSize(2); }, true},
    };
    for (const CEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const int before = m_index.GetRebuildCount();
        const int checks = m_index.GetCheckCount();
        edit.apply();
        ExpectSameWinners(50);
        EXPECT_EQ(m_index.GetRebuildCount() > before, edit.rebuilds);
        EXPECT_EQ(m_index.GetCheckCount(), checks + 1) << "the edit left the change counter where it stood";
    }
}

}  // namespace
