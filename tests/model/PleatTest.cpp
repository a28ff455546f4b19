// Pleats: lines cut to the pleat length, slashes at 65 degrees, the chevrons
// of a hidden box pleat and where they start, the outer points of a visible
// box pleat, the hit polygons, notches at one or both ends, pens by line
// role, a pair on an exchanged border plotting once, and the values a pleat
// keeps through scaling, size changes and copies.
#include "DartPleatFixtures.h"

#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

class PleatTest : public DartPleatTest {
public:
    std::vector<std::string> Plotted(CGPPrimitive* item, int size) {
        CRecordingPlotJob job;
        item->PlotWithColor(&job, CPlacement(), size, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
        return job.m_calls;
    }
    template <class T>
    void SetLengths(T* pleat, const std::vector<int>& lengths) {
        CPleatParams params;
        pleat->GetParams(&params);
        params.lengths = lengths;
        pleat->SetParams(params);
    }
};

double AngleDegrees(CPoint a, CPoint b, CPoint c, CPoint d) {
    const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - c.x, y2 = d.y - c.y;
    return std::acos((x1 * x2 + y1 * y2) / std::hypot(x1, y1) / std::hypot(x2, y2)) * 180.0 / 3.14159265359;
}

// A through pleat with 50 mm in a size ends 50 mm along its lines there; the
// lines without a length of their own end where the segment joining the cut
// ends crosses them. A longer length, or a pleat that ends inside, leaves the
// lines whole; a negative length counts as its size.
TEST_F(PleatTest, LinesCutToThePleatLength) {
    CGBorder* border = Square();
    auto* knife = Pleat<CGKnifePleat>(border, border, {3000, 0}, {3000, 10000}, {4000, 0}, {4000, 10000});
    SetLengths(knife, {0, 5000, -5000});
    for (int s : {1, 2}) {
        const CGKnifePleatShape shape = knife->GetSizeShape(s);
        EXPECT_EQ(Pts(shape.A), (std::vector<CPoint>{{3000, 0}, {3000, 5000}}));
        EXPECT_EQ(Pts(shape.B), (std::vector<CPoint>{{4000, 0}, {4000, 5000}}));
        EXPECT_EQ(Pts(shape.C), (std::vector<CPoint>{{3500, 0}, {3500, 5000}}));
    }
    EXPECT_EQ(knife->GetSizeShape(0).A.GetTail(), CPoint(3000, 10000));
    SetLengths(knife, {20000, 20000, 20000});
    EXPECT_EQ(knife->GetSizeShape(1).C.GetTail(), CPoint(3500, 10000));
    auto* oneEnded = Pleat<CGKnifePleat>(border, nullptr, {6000, 0}, {6000, 5000}, {7000, 0}, {7000, 5000});
    SetLengths(oneEnded, {1000, 1000, 1000});
    EXPECT_EQ(oneEnded->GetSizeShape(1).A.GetTail(), CPoint(6000, 5000));

    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        auto* box = Pleat<CGBoxPleat>(border, border, {3000, 0}, {3000, 10000}, {5000, 0}, {5000, 10000}, 0, hidden);
        SetLengths(box, {5000, 5000, 5000});
        const CGBoxPleatShape s = box->GetSizeShape(1);
        for (const CPointList* line : {&s.A, &s.B, &s.C, &s.D, &s.E, &s.F, &s.G}) {
            if (hidden && (line == &s.F || line == &s.G)) {
                EXPECT_TRUE(line->IsEmpty());
                continue;
            }
            ASSERT_EQ(line->GetCount(), 2);
            EXPECT_EQ(line->GetTail().y, 5000);
        }
    }
}

// Slashes start at slashStart along the first line (the second when laid to
// the other side), are slashInterval apart across themselves and lean 65
// degrees; one that misses a pleat line is dropped.
TEST_F(PleatTest, SlashesAt65DegreesOneDropped) {
    for (int other : {0, 1}) {
        SCOPED_TRACE(other);
        auto* knife = Pleat<CGKnifePleat>(nullptr, nullptr, {3000, 0}, {3000, 3000}, {4000, 0}, {4000, 3000}, other);
        knife->SetLineAttributes(500, 4, 1000);
        const CGKnifePleatShape s = knife->GetSizeShape(0);
        ASSERT_EQ(s.slashes.GetCount(), 3);
        CPoint previous;
        int i = 0;
        for (const CSlash& slash : s.slashes) {
            EXPECT_EQ(slash.from.x, 3000);
            EXPECT_EQ(slash.to.x, 4000);
            EXPECT_NEAR(AngleDegrees(slash.from, slash.to, {3000, 0}, {3000, 3000}), other ? 115.0 : 65.0, 0.5);
            const CPoint start = other ? slash.to : slash.from;
            EXPECT_NEAR(start.y, 1000 + i * 500 / std::sin(65 * 3.14159265359 / 180), 1.0);
            if (i++ > 0) {
                const double apart = std::hypot(slash.from.x - previous.x, static_cast<double>(slash.from.y - previous.y));
                EXPECT_NEAR(apart * std::sin(65 * 3.14159265359 / 180), 500, 1.0);
            }
            previous = slash.from;
        }
    }
    // A count far beyond what a pleat can show builds at most the limit and
    // keeps the value.
    auto* many = Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 1000000}, {1000, 0}, {1000, 1000000});
    many->SetLineAttributes(1, 2000000000, 0);
    EXPECT_LE(many->GetSizeShape(0).slashes.GetCount(), kMaxPleatSlashes);
    int interval = 0, count = 0, start = 0;
    many->GetLineAttributes(&interval, &count, &start);
    EXPECT_EQ(count, 2000000000);
}

// A hidden box pleat: chevrons from the middle line to both pleat lines,
// started where a slash from the second line meets the middle line, else from
// the first line's; none when neither meets it.
TEST_F(PleatTest, HiddenBoxChevronsAndTheirStart) {
    auto* box = Pleat<CGBoxPleat>(nullptr, nullptr, {3000, 0}, {3000, 3000}, {5000, 0}, {5000, 3000}, 0, 1);
    box->SetLineAttributes(500, 4, 1000);
    CGBoxPleatShape s = box->GetSizeShape(0);
    ASSERT_EQ(s.slashes1.GetCount(), 3);  // the fourth starts beyond the middle line's end
    ASSERT_EQ(s.slashes2.GetCount(), 3);
    EXPECT_TRUE(Near(s.slashes1.GetHead().from, {4000, 1362}, 1));
    for (POSITION p1 = s.slashes1.GetHeadPosition(), p2 = s.slashes2.GetHeadPosition(); p1 && p2;) {
        const CSlash a = s.slashes1.GetNext(p1), b = s.slashes2.GetNext(p2);
        EXPECT_EQ(a.from, b.from);
        EXPECT_EQ(a.to.x, 3000);
        EXPECT_EQ(b.to.x, 5000);
        EXPECT_NEAR(a.to.y, b.to.y, 1);
        EXPECT_NEAR(a.from.y - a.to.y, 462, 2);
    }
    // The second line ends early: its slash passes the middle line's end, so
    // the first line's start is taken.
    auto* lopsided = Pleat<CGBoxPleat>(nullptr, nullptr, {3000, -1000}, {3000, 3000}, {5000, 0}, {5000, 1000}, 0, 1);
    lopsided->SetLineAttributes(500, 2, 1800);
    s = lopsided->GetSizeShape(0);
    ASSERT_FALSE(s.slashes1.IsEmpty());
    EXPECT_TRUE(Near(s.slashes1.GetHead().from, {4000, 700 + 462}, 2));
    lopsided->SetLineAttributes(500, 2, 10000);
    s = lopsided->GetSizeShape(0);
    EXPECT_TRUE(s.slashes1.IsEmpty());
    EXPECT_TRUE(s.slashes2.IsEmpty());

    // A visible one: between each quarter line and its outer line.
    auto* visible = Pleat<CGBoxPleat>(nullptr, nullptr, {3000, 0}, {3000, 3000}, {5000, 0}, {5000, 3000}, 0, 0);
    visible->SetLineAttributes(500, 2, 1000);
    s = visible->GetSizeShape(0);
    ASSERT_EQ(s.slashes1.GetCount(), 2);
    ASSERT_EQ(s.slashes2.GetCount(), 2);
    EXPECT_EQ(s.slashes1.GetHead().from.x, 2500);  // on the outer line F
    EXPECT_EQ(s.slashes1.GetHead().to.x, 3500);    // to the quarter line D
    EXPECT_EQ(s.slashes2.GetHead().from.x, 5500);  // G
    EXPECT_EQ(s.slashes2.GetHead().to.x, 4500);    // E
}

// The outer points of a visible box pleat lie a quarter width beyond each
// pleat line.
TEST_F(PleatTest, OuterPointsOfAVisibleBoxPleat) {
    auto* box = Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 10000}, {4000, 0}, {4000, 10000});
    const CGBoxPleatShape s = box->GetSizeShape(0);
    EXPECT_EQ(s.Q1, CPoint(1000, 0));
    EXPECT_EQ(s.R1, CPoint(-1000, 0));
    EXPECT_EQ(s.Q3, CPoint(3000, 0));
    EXPECT_EQ(s.R3, CPoint(5000, 0));
    EXPECT_EQ(s.R4, CPoint(5000, 10000));
    EXPECT_EQ(Pts(s.F), (std::vector<CPoint>{{-1000, 0}, {-1000, 10000}}));
}

// The hit polygons: between the pleat lines for a knife or hidden box pleat,
// out to the outer lines for a visible one; the query point comes back at
// distance 0, and the tolerance plays no part.
TEST_F(PleatTest, HitPolygons) {
    auto* knife = Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 10000}, {4000, 0}, {4000, 10000});
    auto* hidden = Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 10000}, {4000, 0}, {4000, 10000}, 0, 1);
    auto* visible = Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 10000}, {4000, 0}, {4000, 10000}, 0, 0);
    struct Case {
        const char* name;
        CGPPrimitive* pleat;
        CPoint at;
        int hit;
    };
    const Case cases[] = {
        {"knife, between", knife, {2000, 5000}, 1},   {"knife, on a line", knife, {0, 5000}, 1},
        {"knife, outside", knife, {-500, 5000}, 0},   {"hidden box, outside", hidden, {-500, 5000}, 0},
        {"visible box, outer", visible, {-500, 5000}, 1}, {"visible box, beyond", visible, {-1500, 5000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pleat->GetBounds(0);
        CPoint hit(-1, -1);
        double distance = -1.0;
        EXPECT_EQ(c.pleat->HitTest(0, c.at.x, c.at.y, 1e9, &hit, &distance), c.hit);
        if (c.hit) {
            EXPECT_EQ(hit, c.at);
            EXPECT_EQ(distance, 0.0);
        }
    }
}

// Notches sit at the border end of each notched line and, for a through pleat
// that runs its full length, at the far end too; a draw-only notch is shown
// and not plotted.
TEST_F(PleatTest, NotchesAtOneOrBothEnds) {
    g_PlotCutOutline = 0;  // the pen plots outline and notches in the plain pass
    CGBorder* border = Square();
    auto* through = Pleat<CGKnifePleat>(border, border, {3000, 0}, {3000, 10000}, {4000, 0}, {4000, 10000});
    auto* oneEnded = Pleat<CGKnifePleat>(border, nullptr, {6000, 0}, {6000, 5000}, {7000, 0}, {7000, 5000});
    // Lines A, B, C (and no slashes): three polylines besides the notches of
    // two strokes each, every notch at the mouth of a line on a border.
    auto notchedMouths = [&](CGPPrimitive* pleat, const std::vector<CPoint>& mouths) {
        CRecordingPlotJob job;
        pleat->PlotWithColor(&job, CPlacement(), 1, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
        std::vector<CPoint> found;
        int strokes = 0;
        for (const std::vector<CPoint>& stroke : job.m_polylines) {
            for (const CPoint& mouth : mouths) {
                const bool near = std::all_of(stroke.begin(), stroke.end(), [&](const CPoint& q) {
                    return std::hypot(q.x - mouth.x, q.y - mouth.y) <= 600.0;  // depth 500, width 200
                });
                if (!near) continue;
                ++strokes;
                if (std::find(found.begin(), found.end(), mouth) == found.end()) found.push_back(mouth);
            }
        }
        EXPECT_EQ(static_cast<std::size_t>(strokes), job.m_polylines.size() - 3) << "a stroke away from every mouth";
        std::sort(found.begin(), found.end(), [](CPoint a, CPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return found;
    };
    const std::vector<CPoint> bothEnds{{3000, 0}, {4000, 0}, {3000, 10000}, {4000, 10000}};
    EXPECT_EQ(CountCalls(Plotted(through, 1), "Polyline"), 3 + 2 * 2 * 2);
    EXPECT_EQ(notchedMouths(through, bothEnds), bothEnds);
    EXPECT_EQ(CountCalls(Plotted(oneEnded, 1), "Polyline"), 3 + 2 * 2);
    EXPECT_EQ(notchedMouths(oneEnded, {{6000, 0}, {7000, 0}, {6000, 5000}, {7000, 5000}}),
              (std::vector<CPoint>{{6000, 0}, {7000, 0}}));
    // Cut short by its length, a through pleat keeps the notches at its first border.
    SetLengths(through, {5000, 5000, 5000});
    EXPECT_EQ(CountCalls(Plotted(through, 1), "Polyline"), 3 + 2 * 2);
    EXPECT_EQ(notchedMouths(through, bothEnds), (std::vector<CPoint>{{3000, 0}, {4000, 0}}));

    oneEnded->SetNotches(LEG_NOTCH_DRAW_ONLY, LEG_NOTCH_T, 500, 200);
    EXPECT_EQ(CountCalls(Plotted(oneEnded, 1), "Polyline"), 3);
    CRecordingDC dc;
    oneEnded->DrawWithColor(&dc, CPlacement(), 1, 0, CViewTransform(1.0, CPoint()));
    EXPECT_EQ(dc.DumpDrawing().empty(), false);
    int strokes = 0;
    for (const SDCCall& c : dc.GetCalls()) strokes += c.kind == SDCCall::EKind::Polyline;
    EXPECT_EQ(strokes, 3 + 2 * 2);
}

// The lines a pleat is folded on are solid, those under the folds dashed:
// a hidden knife pleat's middle line, a visible box pleat's pleat and middle
// lines; on paper with pen line type 1 and the pleat dash length.
TEST_F(PleatTest, PensByLineRole) {
    struct Case {
        const char* name;
        std::function<CGPleat*(PleatTest&)> make;
        std::string pens;  // the pen style of each line drawn, in order
    };
    const Case cases[] = {
        {"visible knife",
         [](PleatTest& t) {
             return t.Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {1000, 0}, {1000, 5000});
         },
         "000"},
        {"hidden knife",
         [](PleatTest& t) {
             return t.Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {1000, 0}, {1000, 5000}, 0, 1);
         },
         "001"},
        {"hidden box",
         [](PleatTest& t) {
             return t.Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {2000, 0}, {2000, 5000}, 0, 1);
         },
         "00011"},
        {"visible box",
         [](PleatTest& t) {
             return t.Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {2000, 0}, {2000, 5000}, 0, 0);
         },
         "0000111"},
    };
    g_PlotDashLength1 = 25000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPleat* pleat = c.make(*this);
        CRecordingDC dc;
        pleat->DrawWithColor(&dc, CPlacement(), 0, 0, CViewTransform(1.0, CPoint()));
        std::string pens;
        int pen = -1;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind == SDCCall::EKind::SelectPen) pen = call.value;
            if (call.kind == SDCCall::EKind::Polyline) pens += std::to_string(pen);
        }
        EXPECT_EQ(pens, c.pens);
        const std::vector<std::string> plotted = Plotted(pleat, 0);
        const bool dashed = c.pens.find('1') != std::string::npos;
        EXPECT_EQ(CountCalls(plotted, "SetPen 1 1 0.35 2.5"), dashed ? 1 : 0);
        EXPECT_EQ(CountCalls(plotted, "Polyline"), static_cast<int>(c.pens.size()));
    }
}

// Of a pleat pair on an exchanged border only the pleat whose outline is the
// one drawn plots its lines; both plot their notches as their curves' plot
// flags ask.
TEST_F(PleatTest, PairOnAnExchangedBorderPlotsOnce) {
    g_PlotCutOutline = 0;
    CGBorder* border = Square();
    auto* line = Square<CGSeamLine>(12000);
    line->SetBorder(border, 1);
    border->SetSeamLinePartner(line);
    auto* plain = Pleat<CGKnifePleat>(border, nullptr, {3000, 0}, {3000, 5000}, {4000, 0}, {4000, 5000});
    auto* copy = Pleat<CGSeamLineKnifePleat>(line, nullptr, {3000, 0}, {3000, 5000}, {4000, 0}, {4000, 5000});
    plain->SetSeamLinePartner(copy);
    copy->SetSources(plain, 1);
    m_piece->RefreshSeamSides();
    const std::string lineA = "Polyline 3000,0 3000,5000";
    EXPECT_EQ(CountCalls(Plotted(plain, 1), lineA), 1);
    EXPECT_EQ(CountCalls(Plotted(copy, 1), lineA), 0);
    // Apart from the pair, each plots its lines.
    copy->SetSources(nullptr, 1);
    EXPECT_EQ(CountCalls(Plotted(copy, 1), lineA), 1);
}

// Scaling takes lengths, notch sizes and slash spacing with it and marks every
// size changed; commands, types and counts stay.
TEST_F(PleatTest, ScaleCopyAndSizes) {
    auto* knife = Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {1000, 0}, {1000, 5000});
    SetLengths(knife, {100, 200, 300});
    knife->SetLineAttributes(400, 3, 500);
    knife->GetSizeShape(0);
    knife->Scale(2.0);
    EXPECT_TRUE(knife->IsBoundsStale(0));
    int command = 0, type = 0, depth = 0, width = 0, interval = 0, count = 0, start = 0;
    knife->GetNotches(&command, &type, &depth, &width);
    knife->GetLineAttributes(&interval, &count, &start);
    EXPECT_EQ(std::vector<int>({command, type, depth, width, interval, count, start}),
              std::vector<int>({LEG_NOTCH_CUT, LEG_NOTCH_T, 1000, 400, 800, 3, 1000}));
    EXPECT_EQ(knife->GetPleatLength(2), 600);

    // A box pleat copying a knife pleat keeps its sub-kind.
    auto* box = Pleat<CGBoxPleat>(nullptr, nullptr, {0, 0}, {0, 5000}, {1000, 0}, {1000, 5000});
    box->CopyFrom(knife);
    EXPECT_EQ(box->GetSubKind(), PLEAT_BOX);
    box->GetLineAttributes(&interval, &count, &start);
    EXPECT_EQ(interval, 800);

    // A size inserted between two takes the length of the following size;
    // one appended takes the last size's.
    m_style->InsertSize(1, "M-", 0, 1, "", 0);
    EXPECT_EQ(knife->GetPleatLength(1), 400);
    m_style->InsertSize(4, "XL", 0, 1, "", 0);
    EXPECT_EQ(knife->GetPleatLength(4), 600);
    EXPECT_EQ(knife->GetSizeSlotCount(), 5);
    m_style->RemoveSize(0);
    EXPECT_EQ(knife->GetPleatLength(0), 400);
    EXPECT_EQ(knife->GetSizeShape(3).A.GetCount(), 2);
}

// The small helpers: snapping onto an outline (nothing for an outline of two
// points; the backward line when the ray misses), a slash start found beyond
// the end of its line, and the straight pleat line made for a pleat without
// one.
TEST_F(PleatTest, HelpersAndThePleatLineMadeAgain) {
    const CPointList square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    CPoint p(500, 2000);
    CGPleat::SnapToOutline(CPointList{{0, 0}, {1000, 0}}, CPoint(500, 3000), p);
    EXPECT_EQ(p, CPoint(500, 2000));
    CGPleat::SnapToOutline(square, CPoint(500, 500), p);
    EXPECT_EQ(p, CPoint(500, 1000));
    p = CPoint(500, 3000);
    CGPleat::SnapToOutline(square, CPoint(500, 2000), p);
    EXPECT_EQ(p, CPoint(500, 1000));

    auto* knife = Pleat<CGKnifePleat>(nullptr, nullptr, {0, 0}, {0, 1000}, {1000, 0}, {1000, 1000});
    CPoint start;
    EXPECT_EQ(knife->FindSlashStart(CPointList{{0, 0}, {0, 1000}}, 2000, -65.0, CPointList{{500, 0}, {500, 5000}},
                                    &start),
              1);
    EXPECT_GT(start.y, 1000);

    CPleatParams params;
    knife->GetParams(&params);
    params.pleatLine = nullptr;
    knife->SetParams(params);
    const int before = m_piece->GetCtrlPointCount();
    knife->EnsureHelpers();
    CGDPLine* made = knife->GetPleatLine();
    ASSERT_TRUE(made);
    EXPECT_EQ(m_piece->GetCtrlPointCount(), before + 1);
    EXPECT_EQ(made->GetColor(), 0xffffffu);
    ASSERT_EQ(made->GetNodeCount(), 2);
    POSITION pos = made->GetFirstNodePosition();
    const CGDCtrlPoint* first = made->GetNextNode(pos);
    const CGDCtrlPoint* second = made->GetNextNode(pos);
    EXPECT_EQ(first->m_pPoint, params.lineStart1);
    EXPECT_EQ(second->m_pPoint, params.lineEnd1);
    EXPECT_EQ(first->m_nGrading, 1);
    EXPECT_EQ(first->m_nType, NODE_CORNER);
    knife->EnsureHelpers();
    EXPECT_EQ(m_piece->GetCtrlPointCount(), before + 1);
}

}  // namespace
