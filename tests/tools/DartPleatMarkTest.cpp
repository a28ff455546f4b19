// Before a dart or pleat is deleted, the control points of its host curves at
// its legs become plain corners; every other control point, and every other
// kind of item, is left as it was.
#include "model/DartPleatFixtures.h"
#include "tools/TKSTool.h"

#include <functional>
#include <map>

namespace {

class MarkDartPleat : public DartPleatTest {
public:
    // A border along y = 0 through the given points (x, type), closed by a
    // square back to the start; the leg points get the opening types a dart
    // gives them.
    CGBorder* BorderThrough(std::initializer_list<std::pair<int, int>> stops, int y = 0) {
        auto* border = new CGBorder(m_piece);
        auto add = [&](CGDPPoint* p, int type) {
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = type;
            c->m_pPoint = p;
            border->AddCtrlPointTail(c, 0);
            m_points[p] = c;
        };
        add(Pt(0, y), CPT_CORNER);
        for (auto [x, type] : stops) add(Pt(x, y), type);
        add(Pt(10000, y), CPT_CORNER);
        add(Pt(10000, y + 10000), CPT_STRAIGHT);
        add(Pt(0, y + 10000), CPT_CURVE);
        return Add(border);
    }
    // The control point of the border at x on its first side.
    CGDPPoint* PointAt(CGBorder* border, int x) {
        for (auto& [point, cp] : m_points)
            if (cp->GetCurve() == border && point->GetPos(0) == CPoint(x, border == m_second ? 20000 : 0)) return point;
        return nullptr;
    }
    // Every control point's type, to compare before and after.
    std::map<CGPCtrlPoint*, int> Types() const {
        std::map<CGPCtrlPoint*, int> out;
        for (auto& [point, cp] : m_points) out[cp] = cp->m_nType;
        return out;
    }
    std::map<CGDPPoint*, CGPCtrlPoint*> m_points;
    CGBorder* m_first = nullptr;
    CGBorder* m_second = nullptr;
};

TEST_F(MarkDartPleat, LegsBecomeCornersEverythingElseStays) {
    struct CCase {
        const char* name;
        std::function<CGPPrimitive*(MarkDartPleat&)> make;
        std::vector<int> markedOnFirst, markedOnSecond;  // x of the legs that become corners
    };
    const std::vector<CCase> cases = {
        {"V dart",
         [](MarkDartPleat& t) {
             auto* dart = new CGVDart(t.m_piece);
             CGDPPoint *a = t.PointAt(t.m_first, 3000), *b = t.PointAt(t.m_first, 5000), *apex = t.Pt(4000, 4000);
             dart->SetParams(CVDartParams{t.m_first, a, b, apex, t.Line({a, apex}), 1500});
             return t.Add(dart);
         },
         {3000, 5000},
         {}},
        {"tapered dart",
         [](MarkDartPleat& t) {
             auto* dart = new CGTaperedDart(t.m_piece);
             CGDPPoint *a = t.PointAt(t.m_first, 3000), *b = t.PointAt(t.m_first, 5000);
             CGDPPoint *w = t.Pt(4000, 3000), *tip = t.Pt(4000, 6000);
             dart->SetParams(CTaperedDartParams{t.m_first, a, b, w, tip, t.Line({a, w}), t.Line({w, tip}), 1000, 500});
             return t.Add(dart);
         },
         {3000, 5000},
         {}},
        {"knife pleat across two borders",
         [](MarkDartPleat& t) {
             auto* pleat = new CGKnifePleat(t.m_piece, 0);
             CPleatParams params;
             params.firstBorder = t.m_first;
             params.secondBorder = t.m_second;
             params.lineStart1 = t.PointAt(t.m_first, 3000);
             params.lineEnd1 = t.PointAt(t.m_second, 3000);
             params.lineStart2 = t.PointAt(t.m_first, 7000);
             params.lineEnd2 = t.PointAt(t.m_second, 7000);
             params.pleatLine = t.Line({params.lineStart1, params.lineEnd1});
             pleat->SetParamsUniform(params, 0);
             return t.Add(pleat);
         },
         {3000, 7000},
         {3000, 7000}},
        {"box pleat ending inside, one leg not on the border",
         [](MarkDartPleat& t) {
             auto* pleat = new CGBoxPleat(t.m_piece, 1);
             CPleatParams params;
             params.firstBorder = t.m_first;
             params.lineStart1 = t.PointAt(t.m_first, 5000);
             params.lineEnd1 = t.Pt(5000, 3000);
             params.lineStart2 = t.Pt(7000, 1);  // beside the border's point at 7000
             params.lineEnd2 = t.Pt(7000, 3000);
             params.pleatLine = t.Line({params.lineStart1, params.lineEnd1});
             pleat->SetParamsUniform(params, 0);
             return t.Add(pleat);
         },
         {5000},
         {}},
        {"the border itself", [](MarkDartPleat& t) { return static_cast<CGPPrimitive*>(t.m_first); }, {}, {}},
        {"none", [](MarkDartPleat&) { return static_cast<CGPPrimitive*>(nullptr); }, {}, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_points.clear();
        m_first = BorderThrough({{3000, CPT_OPENING_FIRST}, {5000, CPT_OPENING_SECOND}, {7000, CPT_OPENING_FIRST}});
        m_second = BorderThrough({{3000, CPT_OPENING_FIRST}, {7000, CPT_OPENING_SECOND}}, 20000);
        CGPPrimitive* item = c.make(*this);
        std::map<CGPCtrlPoint*, int> expected = Types();
        for (int x : c.markedOnFirst) expected[m_points[PointAt(m_first, x)]] = CPT_CORNER;
        for (int x : c.markedOnSecond) expected[m_points[PointAt(m_second, x)]] = CPT_CORNER;
        CTKSTool::MarkDartPleatPoints(item);
        EXPECT_EQ(Types(), expected);
    }
}

}  // namespace
