// Piece texts, texts of the drafting area and point marks: measured boxes,
// drawing on a recording device context, plotting through the recording plot
// job, hit tests, stored forms and copies. Text is measured by the fake
// metrics (cell height |height|, narrow characters half as wide).
#include "ModelFixtures.h"
#include "TextTestSupport.h"
#include "geometry/Distances.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPText.h"
#include "model/file/PrimitiveFactory.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}



LOGFONT ModelFont(int height, int escapement = 0) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfEscapement = escapement;
    f.lfWeight = FW_NORMAL;
    f.SetFaceName("Sans");
    return f;
}

// A piece of three sizes at 100 units per millimetre with one anchor point at
// (1000, 2000), 100 units further right in each size.
class TextKinds : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_anchor = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < 3; ++s) m_anchor->SetPos(s, 1000 + 100 * s, 2000);
        m_piece->AddCtrlPoint(m_anchor);
    }
    template <class T>
    T* Add(T* p) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
        return p;
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGDPPoint* m_anchor = nullptr;
};

// ---- piece texts -----------------------------------------------------------------------

// "ABCD" at 5 mm: 50 pixels high and 4 x 25 wide at ten pixels a millimetre,
// so H = 500 and W = 1000 model units; the box turns about the anchor by the
// escapement.
TEST_F(TextKinds, PieceTextBoxTurnsWithTheEscapement) {
    const struct {
        int escapement;
        CPoint c1, c2, c3;
    } cases[] = {
        {0, CPoint(1100, 2500), CPoint(2100, 2000), CPoint(2100, 2500)},
        {900, CPoint(1600, 2000), CPoint(1100, 1000), CPoint(1600, 1000)},
        {1800, CPoint(1100, 1500), CPoint(100, 2000), CPoint(100, 1500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        CGPatternText* text =
            Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(500, c.escapement), "ABCD"));
        CPoint c0, c1, c2, c3;
        text->GetTextCorners(1, &c0, &c1, &c2, &c3);
        EXPECT_EQ(c0, CPoint(1100, 2000));
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(c2, c.c2);
        EXPECT_EQ(c3, c.c3);
        CPointList outline;
        text->GetTextOutline(1, &outline);
        EXPECT_EQ(outline, (CPointList{c0, c2, c3, c1}));
        CRect bounds = text->GetBounds(1);
        EXPECT_EQ(bounds, PointListExtent(outline));
        // Inside and on the box it hits at distance 0; the tolerance does not widen it.
        CPoint at;
        double d = -1;
        const CPoint mid((c0.x + c3.x) / 2, (c0.y + c3.y) / 2);
        EXPECT_TRUE(text->HitTest(1, mid.x, mid.y, 1.0, &at, &d));
        EXPECT_EQ(at, mid);
        EXPECT_EQ(d, 0.0);
        EXPECT_TRUE(text->HitTest(1, c3.x, c3.y, 0.0, &at, &d));
        EXPECT_FALSE(text->HitTest(1, bounds.right + 10, bounds.bottom + 10, 1000.0, &at, &d));
    }
}

TEST_F(TextKinds, PieceTextOnATurnedPieceTurnsOnScreenAndPaper) {
    CGPatternText* text = Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(500), "A"));
    const double angle = 30.0 / 180.0 * 3.14159265359;
    m_piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), angle);
    CRecordingDC dc;
    text->DrawWithColor(&dc, CPlacement::FromAngle(CPoint(), CPoint(0, 0), angle), 1, RGB(1, 2, 3),
                        CViewTransform(10.0, CPoint(0, 0)));
    const auto fonts = CallsOf(dc, SDCCall::EKind::SelectFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front()->font.lfEscapement, 3300);
    EXPECT_EQ(fonts.front()->font.lfHeight, 50);
    CRecordingPlotJob job;
    text->PlotWithColor(&job, CPlacement::FromAngle(CPoint(), CPoint(0, 0), angle), 1, RGB(1, 2, 3),
                        CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(CallsStarting(job.m_calls, "SetFont"), std::vector<std::string>{"SetFont 50 3300"});
}

// Each line starts at its own point, spread evenly from the anchor corner
// towards the height corner: three lines of 3 mm make a box 900 high.
TEST_F(TextKinds, PieceTextPlotsOneTextOutPerLine) {
    CGPatternText* text =
        Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(300), "one\r\ntwo\nthree"));
    CRecordingPlotJob job;
    text->PlotWithColor(&job, CPlacement(), 0, RGB(0, 0, 255), CViewTransform(1.0, CPoint(0, 0)));
    EXPECT_EQ(Join(job.m_calls), "SetPen 1 0 0.35 3\nSetPenColor 1 0xFF0000\nSetFont 300 0\n"
                                 "TextOut 1000 2000 one\nTextOut 1000 2300 two\nTextOut 1000 2600 three\n");
    // An empty text plots and draws nothing.
    CGPatternText* empty = Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(300), ""));
    CRecordingPlotJob none;
    empty->PlotWithColor(&none, CPlacement(), 0, 0, CViewTransform(1.0, CPoint(0, 0)));
    EXPECT_TRUE(none.m_calls.empty());
    CPoint c0, c1, c2, c3;
    empty->GetTextCorners(0, &c0, &c1, &c2, &c3);
    EXPECT_EQ(c3, c0) << "a zero box at the anchor";
}

// Each size keeps its own wording: its own box, drawing and single-size form.
TEST_F(TextKinds, PieceTextSizesHaveTheirOwnWording) {
    CGPatternText* text = Add(
        CGPatternText::CGPatternTextWithAttributes(m_piece, m_anchor, {"S", "MM", "XXXL"}, ModelFont(200)));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        CPoint c0, c1, c2, c3;
        text->GetTextCorners(s, &c0, &c1, &c2, &c3);
        EXPECT_EQ(c2.x - c0.x, 100 * (s == 2 ? 4 : s + 1));
        CRecordingDC dc;
        text->Draw(&dc, CPlacement(), s, CViewTransform(1.0, CPoint(0, 0)));
        const auto outs = CallsOf(dc, SDCCall::EKind::TextOut);
        ASSERT_EQ(outs.size(), 1u);
        EXPECT_EQ(outs[0]->text, s == 0 ? "S" : s == 1 ? "MM" : "XXXL");
        EXPECT_EQ(outs[0]->points[0], CPoint(1000 + 100 * s, 2000));
    }
    // A size inserted before size 1 takes size 1's text; appended, the last.
    m_style->InsertSize(1, "new", 0, 1, "g", 0);
    m_style->InsertSize(4, "end", 0, 1, "g", 0);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font;
    text->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(texts, (std::vector<std::string>{"S", "MM", "MM", "XXXL", "XXXL"}));
    m_style->RemoveSize(0);
    text->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(texts, (std::vector<std::string>{"MM", "MM", "XXXL", "XXXL"}));
    CPoint c0, c1, c2, c3;
    text->GetTextCorners(3, &c0, &c1, &c2, &c3);
    EXPECT_EQ(c2.x - c0.x, 400);
}

// Scaling doubles the font and every size is measured again.
TEST_F(TextKinds, PieceTextScaleRemeasures) {
    CGPatternText* text = Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(300), "AB"));
    CPoint c0, c1, c2, c3;
    text->GetTextCorners(0, &c0, &c1, &c2, &c3);
    EXPECT_EQ(c3 - c0, CSize(300, 300));
    text->Scale(2.0);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font;
    text->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(font.lfHeight, 600);
    text->GetTextCorners(0, &c0, &c1, &c2, &c3);
    EXPECT_EQ(c3 - c0, CSize(600, 600));
}

// The single-size form: kind, the anchor's position in that size, the text
// of that size and the font; a mirrored half is written unmirrored.
TEST_F(TextKinds, PieceTextSingleSizeForm) {
    CGPatternText* text =
        Add(CGPatternText::CGPatternTextWithAttributes(m_piece, m_anchor, {"S", "M", "L"}, ModelFont(200, 900)));
    for (int mirrored : {0, 1}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            text->StoreSize(2, ar, mirrored);
            ar.Close();
        }
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        int kind = 0, x = 0, y = 0;
        ar >> kind >> x >> y;
        EXPECT_EQ(kind, PK_TEXT);
        EXPECT_EQ(CPoint(x, y), CPoint(1200, 2000));
        EXPECT_EQ(ar.ReadCString(), "L");
        LOGFONT font;
        ar >> font;
        EXPECT_EQ(font, ModelFont(200, 900));
    }
}

// A clone stands on the anchor's clone; a piece copy binds the anchor's number
// in the copy's own piece.
TEST_F(TextKinds, PieceTextCopies) {
    CGPatternText* text =
        Add(CGPatternText::CGPatternTextWithAttributes(m_piece, m_anchor, {"a", "b", "c"}, ModelFont(200)));
    CGDPPrimitiveList sources, copies;
    auto* clone = dynamic_cast<CGPatternText*>(text->Clone(&sources, &copies, 1));
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->GetAnchor(), m_anchor);
    EXPECT_EQ(clone->GetAnchor()->GetPos(2), m_anchor->GetPos(2));
    EXPECT_TRUE(m_piece->FindPrimitive(clone));
    EXPECT_TRUE(m_piece->FindCtrlPoint(clone->GetAnchor()));

    auto* copy = new CGPattern(m_style.get());
    m_style->AddPattern(copy);
    m_piece->NumberCtrlPoints();
    copy->CopyFrom(m_piece);
    m_piece->ClearCtrlPointNumbers();
    for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
    auto* copied = dynamic_cast<CGPatternText*>(copy->GetPrimitiveAt(0));
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->GetAnchor());
    EXPECT_EQ(copied->GetAnchor()->GetOwnerPattern(), copy);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font;
    copied->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(font, ModelFont(200));
}

// ---- point marks -------------------------------------------------------------------------

TEST_F(TextKinds, PointMarkBoundsAndDistanceTests) {
    m_anchor->SetPos(0, 100, 200);
    CGPointMark* mark = Add(CGPointMark::CGPointMarkWithPoint(m_piece, m_anchor));
    EXPECT_EQ(mark->GetBounds(0), CRect(100, 200, 102, 201));
    // (100, 210) lies exactly 10 from the point: a miss at tolerance 10, a hit at 10.5.
    const struct {
        int y;
        double tol;
        bool hit;
    } cases[] = {{210, 10.0, false}, {209, 10.0, true}, {210, 10.5, true}, {200, 0.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y + c.tol);
        CPoint at(-1, -1);
        double d = -1;
        CGDPPrimitive *first = nullptr, *second = nullptr;
        EXPECT_EQ(mark->HitTest(0, 100, c.y, c.tol, &at, &d) != 0, c.hit);
        EXPECT_EQ(mark->HitTestPoint(0, 100, c.y, c.tol, &first, &d) != 0, c.hit);
        EXPECT_EQ(mark->HitTestEx(0, 100, c.y, c.tol, &first, &second, &at, &d) != 0, c.hit);
        if (c.hit) {
            EXPECT_EQ(at, CPoint(100, 200));
            EXPECT_EQ(d, c.y - 200.0);
            EXPECT_EQ(first, m_anchor);
            EXPECT_EQ(second, m_anchor);
        } else {
            EXPECT_EQ(first, nullptr) << "a miss leaves the outputs alone";
        }
    }
    CGDPPrimitive *line = nullptr, *point = nullptr;
    double d = -1;
    ASSERT_TRUE(mark->PickPoint(0, 103, 204, 10.0, &line, &point, &d));
    EXPECT_EQ(line, m_anchor);
    EXPECT_EQ(point, m_anchor);
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_FALSE(mark->PickPoint(0, 200, 200, 10.0, &line, &point, &d));
}

// On a symmetric piece the screen always shows the mirrored dot; paper only
// while g_PlotSymmetricWhole is set. The single-size form mirrors on request.
TEST_F(TextKinds, PointMarkOnASymmetricPiece) {
    m_anchor->SetPos(0, 10, 20);
    CGPointMark* mark = Add(CGPointMark::CGPointMarkWithPoint(m_piece, m_anchor));
    CGDPPoint* axisA = AddPiecePoint(m_piece, 0, 0);
    CGDPPoint* axisB = AddPiecePoint(m_piece, 0, 1000);
    struct Case {
        const char* name;
        bool symmetric;
        int plotWhole;
        std::size_t dots, symbols;
        std::vector<int> stored;
    };
    const Case cases[] = {
        {"plain", false, 1, 1, 1, {256, 10, 20, 0}},
        {"symmetric, whole", true, 1, 2, 2, {256, -10, 20, 0}},
        {"symmetric, half", true, 0, 2, 1, {256, -10, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_piece->SetSymmetryAxis(c.symmetric ? axisA : nullptr, c.symmetric ? axisB : nullptr);
        g_PlotSymmetricWhole = c.plotWhole;
        // Each dot and symbol where the placement puts the point and its
        // mirror image: turned a quarter about (500, 500), the mirror taken
        // before the turn.
        const CPlacement turned(CPoint(), CPoint(500, 500), 1.0, 0.0);
        const std::vector<CPoint> placed = {turned.Turn(CPoint(10, 20)), turned.Turn(CPoint(-10, 20))};
        CRecordingDC dc;
        mark->DrawWithColor(&dc, turned, 0, RGB(9, 9, 9), CViewTransform(1.0, CPoint(0, 0)));
        std::vector<CPoint> dots;
        for (const SDCCall* e : CallsOf(dc, SDCCall::EKind::Ellipse))  // radius 2: (x - 2, y - 2) to (x + 3, y + 3)
            dots.push_back(CPoint(e->points[0].x + 2, e->points[0].y + 2));
        EXPECT_EQ(dots, std::vector<CPoint>(placed.begin(), placed.begin() + static_cast<long>(c.dots)));
        CRecordingPlotJob job;
        mark->PlotWithColor(&job, turned, 0, RGB(9, 9, 9), CViewTransform(1.0, CPoint(0, 0)));
        // Each symbol: four rays and two octagons, each begun with a MoveTo.
        EXPECT_EQ(CallsStarting(job.m_calls, "MoveTo").size(), 6 * c.symbols);
        EXPECT_EQ(job.m_calls[0], "SetPen 1 0 0.35 3");
        EXPECT_EQ(job.m_calls[1], "SetPenColor 1 0x090909");
        // The symbol's size is g_PlotPointRadius (1 mm): each star's first
        // ray runs from x - 100.
        const std::vector<std::string> moves = CallsStarting(job.m_calls, "MoveTo");
        for (std::size_t i = 0; i < c.symbols && 6 * i < moves.size(); ++i)
            EXPECT_EQ(moves[6 * i], "MoveTo " + std::to_string(placed[i].x - 100) + " " + std::to_string(placed[i].y));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            mark->StoreSize(0, ar, 1);
            ar.Close();
        }
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        std::vector<int> stored(4);
        for (int& v : stored) ar >> v;
        EXPECT_EQ(stored, c.symmetric ? c.stored : (std::vector<int>{256, 10, 20, 0}));
    }
}

// A mark read with an index that names nothing (or no point) keeps no point:
// it bounds, draws, plots and hits nothing, and writes -1.
TEST_F(TextKinds, PointMarkWithoutItsPoint) {
    auto* line = new CGDPLine(m_piece, 0, 1);
    m_piece->AddCtrlPoint(line);
    for (int index : {-1, 99, m_piece->GetCtrlPointIndex(line)}) {
        SCOPED_TRACE(index);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << index;
            ar.Close();
        }
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        CGPointMark* mark = Add(new CGPointMark(m_piece));
        mark->Load(ar);
        mark->ResolveRefs();
        EXPECT_EQ(mark->GetPoint(), nullptr);
        EXPECT_TRUE(mark->GetBounds(0).IsRectEmpty());
        CRecordingDC dc;
        mark->Draw(&dc, CPlacement(), 0, CViewTransform(1.0, CPoint(0, 0)));
        EXPECT_TRUE(dc.GetCalls().empty());
        CRecordingPlotJob job;
        mark->Plot(&job, CPlacement(), 0, CViewTransform(1.0, CPoint(0, 0)));
        EXPECT_TRUE(job.m_calls.empty());
        CPoint at;
        double d = 0;
        EXPECT_FALSE(mark->HitTest(0, 0, 0, 1e9, &at, &d));
        CMemFile out;
        {
            CArchive store(&out, CArchive::store);
            mark->Store(store);
            store.Close();
        }
        const std::vector<BYTE> bytes = out.Detach();
        ASSERT_EQ(bytes.size(), 8u);
        EXPECT_EQ(bytes[4], 0xFF);
    }
}

// The piece's picks find the real kinds: a text anywhere in its box, a mark
// within the tolerance, the later of equals; the key-point pick answers the
// mark's point.
TEST_F(TextKinds, PiecePicksFindTextsAndMarks) {
    CGPatternText* text = Add(CGPatternText::CGPatternTextFromParams(m_piece, m_anchor, ModelFont(500), "ABCD"));
    CGDPPoint* marked = AddPiecePoint(m_piece, 5000, 5000);
    CGPointMark* mark = Add(CGPointMark::CGPointMarkWithPoint(m_piece, marked));
    CGPPrimitive* found = nullptr;
    CPoint at;
    double d = -1;
    ASSERT_TRUE(m_piece->PickPrimitive(1, 1600, 2200, 10.0, PK_TEXT | PK_POINT_MARK, &found, &at, &d));
    EXPECT_EQ(found, text);
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(m_piece->PickPrimitive(1, 5006, 5008, 20.0, PK_TEXT | PK_POINT_MARK, &found, &at, &d));
    EXPECT_EQ(found, mark);
    EXPECT_EQ(at, CPoint(5000, 5000));
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_FALSE(m_piece->PickPrimitive(1, 5006, 5008, 10.0, PK_TEXT | PK_POINT_MARK, &found, &at, &d));
    CGDPPrimitive* element = nullptr;
    ASSERT_TRUE(m_piece->PickKeyPointOn(1, 5006, 5008, mark, 20.0, &element, &d));
    EXPECT_EQ(element, marked);
}

TEST_F(TextKinds, KindsComeFromTheFactory) {
    for (int kind : {PK_TEXT, PK_POINT_MARK}) {
        SCOPED_TRACE(kind);
        CPrimitiveHeader header;
        header.kind = kind;
        std::unique_ptr<CGPPrimitive> p(CPrimitiveFactory::Instance().Create(header, m_piece));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetKind(), kind);
        EXPECT_TRUE(kind == PK_TEXT ? dynamic_cast<CGPatternText*>(p.get()) != nullptr
                                    : dynamic_cast<CGPointMark*>(p.get()) != nullptr);
    }
}

TEST(PlotHelpersTest, DashLengthOfPlotLineStyles) {
    SetDefaultSettings();
    const struct {
        int style;
        double mm;
    } cases[] = {{0, 2.0}, {1, 3.0}, {2, 3.0}, {3, 5.0}, {4, 2.0}, {-1, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_DOUBLE_EQ(GetPlotDashLength(c.style), c.mm);
    }
    g_PlotStyleDashLength2 = 125;
    EXPECT_DOUBLE_EQ(GetPlotDashLength(2), 1.25);
    SetDefaultSettings();
}

// ---- texts of the drafting area -------------------------------------------------------------

class DesignText : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g"}, 0));
    }
    CGDPText* Text(CPoint at, const std::string& text, const LOGFONT& font) {
        auto* t = new CGDPText(m_style.get(), RGB(1, 2, 3), 1);
        t->SetTextAttributes(at, text, font);
        m_style->AddCtrlPoint(t);
        return t;
    }
    std::unique_ptr<CGStyle> m_style;
};

// "ABCD" at 5 mm: W = 1000, H = 500. At escapement 900 the baseline corner
// stands W above the position and the extent covers the turned box.
TEST_F(DesignText, BoxTurnsWithTheEscapement) {
    const struct {
        int escapement;
        CPointList corners;  // position, baseline, far, lower
        CRect extent;
    } cases[] = {
        {0, {{100, 200}, {1100, 200}, {1100, 700}, {100, 700}}, CRect(100, 200, 1100, 700)},
        {900, {{100, 200}, {100, -800}, {600, -800}, {600, 200}}, CRect(100, -800, 600, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        CGDPText* text = Text(CPoint(100, 200), "ABCD", ModelFont(500, c.escapement));
        CPointList corners;
        text->GetBoxCorners(&corners);
        EXPECT_EQ(corners, c.corners);
        EXPECT_EQ(text->GetBounds(1), c.extent);
        EXPECT_TRUE(text->IsInside(c.extent.CenterPoint().x, c.extent.CenterPoint().y));
        EXPECT_TRUE(text->IsInside(c.extent.right, c.extent.top)) << "a corner: on the outline";
        EXPECT_FALSE(text->IsInside(c.extent.right + 10, c.extent.bottom + 10));
        CPoint at;
        double d = -1;
        EXPECT_TRUE(text->HitTest(c.extent.left + 1, c.extent.top + 1, 0.0, 0, &at, &d));
        EXPECT_EQ(d, 0.0);
    }
}

// Three lines plotted one step further each along the turned down direction,
// the step taken from the stroke text's height (three lines of 30 page units)
// brought back to the model: 300 units, 30 page units at scale 10.
TEST_F(DesignText, PlotsLineByLine) {
    const struct {
        int escapement;
        std::vector<std::string> outs;
    } cases[] = {
        {0, {"TextOut 10 20 a", "TextOut 10 50 bb", "TextOut 10 80 ccc"}},
        {900, {"TextOut 10 20 a", "TextOut 40 20 bb", "TextOut 70 20 ccc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        CGDPText* text = Text(CPoint(100, 200), "a\nbb\nccc", ModelFont(300, c.escapement));
        CRecordingPlotJob job;
        text->Plot(0, &job, CViewTransform(10.0, CPoint(0, 0)));
        // Plotted height 30: the job's lines are 30 high, three of them 90.
        EXPECT_EQ(CallsStarting(job.m_calls, "TextOut"), c.outs);
        EXPECT_EQ(CallsStarting(job.m_calls, "SetPen"), std::vector<std::string>{"SetPen 1 0 0.35 3"});
    }
}

// The stroke font (0.6 of the height per character) runs wider than the
// fake screen font (0.5): the plotted height shrinks by 0.6 / 0.5. A fixed
// narrow screen width makes the screen text the wider one: no change. An
// empty text gives no proportion: no change either.
TEST_F(DesignText, CompressionFactor) {
    const struct {
        const char* name;
        std::string text;
        int width;
        int height;
    } cases[] = {
        {"stroke text wider", "ABCDEFGHIJ", 0, 25},
        {"screen text wider", "ABCDEFGHIJ", 1000, 30},
        {"empty text", "", 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONT font = ModelFont(300);
        font.lfWidth = c.width;
        CGDPText* text = Text(CPoint(0, 0), c.text, font);
        CRecordingPlotJob job;
        text->Plot(0, &job, CViewTransform(10.0, CPoint(0, 0)));
        const auto fonts = CallsStarting(job.m_calls, "SetFont");
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0], "SetFont " + std::to_string(c.height) + " 0");
    }
}

// Every field of the font, the face name, the position, text, colour and
// visible flag come back; the box is measured on loading.
TEST_F(DesignText, StoredBodyRoundTrips) {
    const LOGFONT font = FontWithEveryField();
    CGDPText* text = Text(CPoint(-300, 4000), "第一\r\nsecond", font);
    text->SetVisible(0);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        text->Store(ar);
        ar.Close();
    }
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    int kind = 0;
    ar >> kind;
    EXPECT_EQ(kind, DP_TEXT);
    CGDPText back(m_style.get(), 0xFFFFFF, 1);
    back.Load(ar);
    CPoint at;
    std::string s;
    LOGFONT f;
    back.GetTextAttributes(&at, &s, &f);
    EXPECT_EQ(at, CPoint(-300, 4000));
    EXPECT_EQ(s, "第一\r\nsecond");
    EXPECT_EQ(f, font);
    EXPECT_EQ(f.FaceName(), "宋体");
    EXPECT_EQ(back.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(back.IsVisible(), 0);
    EXPECT_EQ(back.GetBounds(0), text->GetBounds(0));
}

// Going from 100 to 10 units per millimetre divides the position, the font
// height and width by 10, and the box follows.
TEST_F(DesignText, UnitsFrom100To10) {
    LOGFONT font = ModelFont(500);
    font.lfWidth = 250;
    CGDPText* text = Text(CPoint(1230, -4560), "ABCD", font);
    const CRect before = text->GetBounds(0);
    m_style->SetUnitsPerMM(10);
    CPoint at;
    std::string s;
    LOGFONT f;
    text->GetTextAttributes(&at, &s, &f);
    EXPECT_EQ(at, CPoint(123, -456));
    EXPECT_EQ(f.lfHeight, 50);
    EXPECT_EQ(f.lfWidth, 25);
    EXPECT_EQ(text->GetBounds(0),
              CRect(before.left / 10, before.top / 10, before.right / 10, before.bottom / 10));
}

// A copy and a clone of a text stand alone in the style.
TEST_F(DesignText, CopiesAndClones) {
    CGDPText* text = Text(CPoint(5, 6), "x", ModelFont(300));
    text->SetColor(RGB(7, 7, 7));
    auto* clone = dynamic_cast<CGDPText*>(text->Clone(nullptr, nullptr, 1));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(m_style->FindCtrlPoint(clone));
    EXPECT_EQ(clone->GetColor(), RGB(7, 7, 7));
    EXPECT_EQ(clone->GetText(), "x");
    EXPECT_EQ(clone->GetBounds(0), text->GetBounds(0));
    text->SetPosition(100, 100);
    EXPECT_EQ(clone->GetPosition(), CPoint(5, 6));
}

TEST_F(DesignText, DrawsInItsColourOrTheGivenOne) {
    CGDPText* text = Text(CPoint(100, 200), "hi", ModelFont(300, 900));
    CRecordingDC dc;
    text->Draw(0, &dc, CViewTransform(10.0, CPoint(0, 0)));
    text->DrawPlaced(0, &dc, CPlacement(), RGB(200, 0, 0), CViewTransform(10.0, CPoint(0, 0)));
    text->DrawPlacedWithNodes(0, &dc, CPlacement(), RGB(0, 200, 0), CViewTransform(10.0, CPoint(0, 0)));
    const auto outs = CallsOf(dc, SDCCall::EKind::TextOut);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0]->points[0], CPoint(10, 20));
    const auto colours = CallsOf(dc, SDCCall::EKind::SetTextColor);
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[0]->colour, RGB(1, 2, 3));
    const auto fonts = CallsOf(dc, SDCCall::EKind::SelectFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0]->font.lfEscapement, 900);
    EXPECT_EQ(fonts[0]->font.lfHeight, 30);
}

}  // namespace
