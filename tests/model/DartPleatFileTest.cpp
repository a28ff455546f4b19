// Darts and pleats in the design file: the stored body of every class byte by
// byte from the field tables, the single-size records and their shape slots,
// the reduced record's size test, hand-built files of versions 102 and 103,
// the reader's mends for damaged bodies and lost references, and the rich
// style's darts and pleats through reading and copies.
#include "DartPleatFixtures.h"
#include "DesignFileFixtures.h"

#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

std::vector<BYTE> Stored(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.Detach();
}

std::vector<BYTE> Ints(std::initializer_list<int> values) {
    CByteBuilder b;
    for (int v : values) b.Int(v);
    return b.m_bytes;
}

std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Where a byte string first occurs in another; the size of the haystack when
// it does not.
std::size_t Find(const std::vector<BYTE>& hay, const std::vector<BYTE>& needle) {
    return static_cast<std::size_t>(std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) - hay.begin());
}

class DartPleatFileTest : public DartPleatTest {
public:
    void SetUp() override {
        DartPleatTest::SetUp();
        g_SizeVariableFont = LOGFONT();
        g_SizeVariableFont.lfHeight = 35000;
        g_SizeVariableFont.SetFaceName("Sans");
    }
    CRecordingReporter m_reporter;
};

// ---- stored bodies -------------------------------------------------------------------

// Every class writes the head (kind, sub-kind, and for pleats the stored
// parameter) and its body in the order of the field tables; the seam-line
// copies end with the exchange flag and their source, the plain ones with
// their partner.
TEST_F(DartPleatFileTest, StoredBodyOfEveryClass) {
    // Elements 0 and 1 are the piece's reference points, 2 to 5 the border's
    // corners; the border is primitive 0.
    struct Case {
        const char* name;
        std::function<CGPPrimitive*(DartPleatFileTest&, CGBorder*)> make;
        std::vector<BYTE> bytes;
    };
    const auto vDart = [](DartPleatFileTest& t, CGBorder* b) {
        return t.VDart(b, {4000, 0}, {6000, 0}, {5000, 5000});  // 6, 7, 8, line 9
    };
    const auto tapered = [](DartPleatFileTest& t, CGBorder* b) {
        return t.TaperedDart(b, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000});  // 6 to 9, lines 10, 11
    };
    const Case cases[] = {
        {"V dart", [&](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* { return vDart(t, b); },
         Ints({64, 1, 0, 0, 0, 300, 0, 1, 500, 200, 0, 6, 7, 8, 9, 1500, -1})},
        {"V dart with partner",
         [&](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             CGVDart* d = vDart(t, b);
             auto* copy = t.VDart<CGSeamLineVDart>(b, {4000, 0}, {6000, 0}, {5000, 5000});
             d->SetSeamLinePartner(copy);
             d->SetFoldDirection(DART_FOLD_COUNTER_CLOCKWISE);
             d->SetParam(DART_CUT);
             return d;
         },
         Ints({64, 1, 2, 2, 0, 300, 0, 1, 500, 200, 0, 6, 7, 8, 9, 1500, 2})},
        {"seam-line V dart",
         [&](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             CGVDart* d = vDart(t, b);
             auto* copy = t.VDart<CGSeamLineVDart>(b, {4000, 0}, {6000, 0}, {5000, 5000});  // 10 to 13
             copy->SetSources(d, 1);
             copy->SetPunch(DRILL_M45, 250);
             return copy;
         },
         Ints({0x10000, 1, 0, 0, 4, 250, 0, 1, 500, 200, 0, 10, 11, 12, 13, 1500, 1, 1})},
        {"tapered dart", [&](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* { return tapered(t, b); },
         Ints({64, 4, 0, 0, 0, 300, 0, 2, 500, 200, 0, 6, 7, 8, 9, 10, 11, 1000, 500, -1})},
        {"seam-line tapered dart",
         [&](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             CGTaperedDart* d = tapered(t, b);
             auto* copy = t.TaperedDart<CGSeamLineTaperedDart>(b, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000});
             copy->SetSources(d, 0);
             return copy;
         },
         Ints({0x10000, 4, 0, 0, 0, 300, 0, 2, 500, 200, 0, 12, 13, 14, 15, 16, 17, 1000, 500, 0, 1})},
        {"inner V dart",
         [](DartPleatFileTest& t, CGBorder*) -> CGPPrimitive* {
             CGDPPoint *a = t.Pt(0, 0), *b = t.Pt(200, 0), *x = t.Pt(100, 900);
             auto* d = t.Add(new CGInnerVDart(t.m_piece));
             d->SetParams(CInnerVDartParams{a, b, x, t.Line({a, x}), 120, 30});
             d->SetPunch(DRILL_DRAW_ONLY, 40);
             d->SetParam(DART_PROCESS_NONE);
             return d;
         },
         Ints({64, 2, 1, 1, 40, 6, 7, 8, 9, 120, 30})},
        {"diamond dart",
         [](DartPleatFileTest& t, CGBorder*) -> CGPPrimitive* {
             CGDPPoint *a = t.Pt(0, 0), *b = t.Pt(200, 0), *w = t.Pt(50, 300), *x = t.Pt(100, 900);
             auto* d = t.Add(new CGDiamondDart(t.m_piece));
             d->SetParams(CDiamondDartParams{a, b, w, x, t.Line({a, w}), t.Line({w, x}), 120, 30, 20});
             d->SetPunch(DRILL_M43, 40);
             return d;
         },
         Ints({64, 8, 0, 2, 40, 6, 7, 8, 9, 10, 11, 120, 30, 20})},
        {"inner tapered dart",
         [](DartPleatFileTest& t, CGBorder*) -> CGPPrimitive* {
             CGDPPoint *a = t.Pt(0, 0), *b = t.Pt(0, 900), *w = t.Pt(50, 450);
             auto* d = t.Add(new CGInnerTaperedDart(t.m_piece));
             d->SetParams(CInnerTaperedDartParams{a, b, w, t.Line({w, a}), t.Line({w, b}), 120, 30});
             d->SetPunch(DRILL_M44, 40);
             return d;
         },
         Ints({64, 16, 0, 3, 40, 6, 7, 8, 9, 10, 120, 30})},
        {"through knife pleat",
         [](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             auto* p = t.Pleat<CGKnifePleat>(b, b, {3000, 0}, {3000, 10000}, {4000, 0}, {4000, 10000}, 1, 1);
             p->SetLineAttributes(600, 3, 1700);
              CPleatParams params;
             p->GetParams(&params);
             params.lengths = {0, 5000, 7000};
             p->SetParams(params);
             return p;
         },
         Ints({128, 1, 0, 0, 1, 500, 200, 600, 3, 1700, 1, 1, 0, 0, 6, 7, 8, 9, 10, 3, 0, 5000, 7000, -1})},
        {"box pleat ending inside, with partner",
         [](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             auto* p = t.Pleat<CGBoxPleat>(b, nullptr, {3000, 0}, {3000, 5000}, {5000, 0}, {5000, 5000}, 0, 1);
             auto* copy = t.Pleat<CGSeamLineBoxPleat>(b, nullptr, {3000, 0}, {3000, 5000}, {5000, 0}, {5000, 5000});
             p->SetSeamLinePartner(copy);
             p->SetNotches(LEG_NOTCH_M68, LEG_NOTCH_BOX, 510, 220);
             return p;
         },
         Ints({128, 2, 1, 2, 5, 510, 220, 0, 0, 0, 1, 0, -1, 6, 7, 8, 9, 10, 3, 0, 0, 0, 2})},
        {"seam-line knife pleat",
         [](DartPleatFileTest& t, CGBorder* b) -> CGPPrimitive* {
             auto* p = t.Pleat<CGKnifePleat>(b, nullptr, {3000, 0}, {3000, 5000}, {4000, 0}, {4000, 5000});
             auto* copy = t.Pleat<CGSeamLineKnifePleat>(b, nullptr, {3000, 0}, {3000, 5000}, {4000, 0}, {4000, 5000});
             copy->SetSources(p, 1);
             return copy;
         },
         Ints({0x20000, 1, 1, 0, 1, 500, 200, 0, 0, 0, 0, 0, 0, -1, 11, 12, 13, 14, 15, 3, 0, 0, 0, 1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CGBorder* border = Square();
        CGPPrimitive* item = c.make(*this, border);
        EXPECT_EQ(Stored([&](CArchive& ar) { item->Store(ar); }), c.bytes);
    }
}

// The single-size record: the flattened kind, the attributes, the border's
// number in the reduced block, the two shape slots and the distances; written
// mirrored about the axis for the mirrored copy.
TEST_F(DartPleatFileTest, SingleSizeRecords) {
    CGBorder* border = Square();
    border->m_nReducedNumber = 5;
    auto* copy = VDart<CGSeamLineVDart>(border, {4000, 0}, {6000, 0}, {5000, 5000});
    const std::vector<BYTE> shape = Ints({4000, 0, 6000, 0, 5000, 5000, 2, 4000, 0, 5000, 5000, 2, 6000, 0, 5000, 5000});
    // No seam allowance, no pair: only the second slot, the shape on the border.
    EXPECT_EQ(Stored([&](CArchive& ar) { copy->StoreSize(1, ar, 0); }),
              Cat({Ints({64, 1, 0, 0, 0, 300, 0, 1, 500, 200, 5, 0, 1}), shape, Ints({1500})}));
    // Mirrored about x = 0: every x negated.
    m_piece->SetSymmetryAxis(Pt(0, 0), Pt(0, 100));
    const std::vector<BYTE> mirrored =
        Ints({-4000, 0, -6000, 0, -5000, 5000, 2, -4000, 0, -5000, 5000, 2, -6000, 0, -5000, 5000});
    EXPECT_EQ(Stored([&](CArchive& ar) { copy->StoreSize(1, ar, 1); }),
              Cat({Ints({64, 1, 0, 0, 0, 300, 0, 1, 500, 200, 5, 0, 1}), mirrored, Ints({1500})}));

    // A through knife pleat with a length in the size no longer reaches its
    // second border: field 3 is 1 and the second border's number is left out.
    auto* knife = Pleat<CGSeamLineKnifePleat>(border, border, {1000, 0}, {1000, 10000}, {2000, 0}, {2000, 10000});
    const std::vector<BYTE> head = Ints({128, 1, 0, 0, 1, 500, 200, 0, 0, 0, 5, 5, 0, 0, 0, 1});
    const std::vector<BYTE> full = Stored([&](CArchive& ar) { knife->StoreSize(1, ar, 0); });
    EXPECT_TRUE(std::equal(head.begin(), head.end(), full.begin()));
    CPleatParams params;
    knife->GetParams(&params);
    params.lengths = {0, 4000, 0};
    knife->SetParams(params);
    const std::vector<BYTE> cut = Stored([&](CArchive& ar) { knife->StoreSize(1, ar, 0); });
    const std::vector<BYTE> cutHead = Ints({128, 1, 1, 0, 1, 500, 200, 0, 0, 0, 5, 0, 0, 0, 1});
    EXPECT_TRUE(std::equal(cutHead.begin(), cutHead.end(), cut.begin()));
}

// A shape record with empty lists: the knife's six points and four counts are
// 16 ints; mirrored about x = 0 every x is negated and the counts stay.
TEST_F(DartPleatFileTest, ShapeRecords) {
    EXPECT_EQ(Stored([](CArchive& ar) { CGKnifePleatShape().Write(ar); }), std::vector<BYTE>(16 * 4, 0));
    EXPECT_EQ(Stored([](CArchive& ar) { CGBoxPleatShape().Write(ar); }), std::vector<BYTE>((28 + 9) * 4, 0));
    CGKnifePleatShape s;
    s.P1 = CPoint(10, 20);
    s.C = CPointList{{30, 40}, {50, 60}};
    s.slashes.AddTail(CSlash{{1, 2}, {3, 4}});
    EXPECT_EQ(Stored([&](CArchive& ar) { s.WriteMirrored(ar, 1.0, 0.0, 0.0); }),
              Ints({-10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -30, 40, -50, 60, 1, -1, 2, -3, 4}));
    // A copy is independent of its original.
    CGKnifePleatShape copy = s;
    copy.C.AddTail(CPoint(7, 7));
    EXPECT_EQ(s.C.GetCount(), 2);
    CGInnerDartShape inner;
    inner.waistPosition = CPoint(5, 6);
    EXPECT_EQ(Stored([&](CArchive& ar) { inner.Write(ar); }), Ints({0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}));
}

// The two shape slots of an item on a border: the shape on the border, the
// shape carried out to the cut line, or nothing, by the border's state.
TEST_F(DartPleatFileTest, ShapeSlotTable) {
    CGBorder* plain = Square();
    CGBorder* allowance = Square(20000);
    Allowance(allowance, 1000);
    auto* inner = Square<CGInnerBorder>(5000);
    Allowance(inner, 500);
    CGBorder* paired = Square(30000);
    auto* line = Square<CGSeamLine>(32000);
    line->SetBorder(paired, 1);
    paired->SetSeamLinePartner(line);
    m_piece->RefreshSeamSides();
    for (CGPCurve* c : std::initializer_list<CGPCurve*>{plain, allowance, inner}) c->EnsureRebuilt(1);
    struct Case {
        const char* name;
        CGPCurve* border;
        int first, second;
    };
    const Case cases[] = {
        {"no pair, no allowance", plain, 0, 1},
        {"no pair, allowance outside", allowance, 1, 2},
        {"no pair, allowance inside", inner, 2, 1},
        {"pair, the border keeps the net line", paired, 1, 0},
        {"pair, the seam line holds the cut line", line, 0, 1},
        {"no border", nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int first = -1, second = -1;
        ChooseShapeSlots(c.border, &first, &second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

// The reduced record writes a dart only in the sizes where it is more than
// 1 mm wide and deep, a pleat where it is more than 1 mm wide at either end.
template <class Kind>
class CStoreCounting : public Kind {
public:
    using Kind::Kind;
    int StoreSize(int size, CArchive& ar, int mirrored) override {
        m_sizes.push_back(size);
        return Kind::StoreSize(size, ar, mirrored);
    }
    std::vector<int> m_sizes;
};

TEST_F(DartPleatFileTest, SizeTestOfTheReducedRecord) {
    CGBorder* border = Square();
    // Mouths and widths of 1 mm in size 0, 1.5 mm in size 1, 2 mm in size 2.
    auto* dart = Add(new CStoreCounting<CGVDart>(m_piece));
    CGDPPoint *a = Pt(4000, 0), *b = Pt(4100, 0, 50), *x = Pt(4050, 5000);
    dart->SetParams(CVDartParams{border, a, b, x, Line({a, x}), 1500});
    auto* knife = Add(new CStoreCounting<CGKnifePleat>(m_piece, 1));
    CPleatParams params;
    params.firstBorder = border;
    params.lineStart1 = Pt(1000, 0);
    params.lineEnd1 = Pt(1000, 5000);
    params.lineStart2 = Pt(1100, 0, 50);
    params.lineEnd2 = Pt(1100, 5000, 50);
    params.pleatLine = Line({params.lineStart1, params.lineEnd1});
    knife->SetParams(params);
    // A pleat 1 mm wide at one end only is kept.
    auto* wedge = Add(new CStoreCounting<CGKnifePleat>(m_piece, 1));
    params.lineStart2 = Pt(7100, 0);
    params.lineEnd2 = Pt(7300, 5000);
    params.lineStart1 = Pt(7000, 0);
    params.lineEnd1 = Pt(7000, 5000);
    params.pleatLine = Line({params.lineStart1, params.lineEnd1});
    wedge->SetParams(params);
    Stored([&](CArchive& ar) { m_piece->WriteCompatCode(ar); });
    EXPECT_EQ(dart->m_sizes, (std::vector<int>{1, 2}));
    EXPECT_EQ(knife->m_sizes, (std::vector<int>{1, 2}));
    EXPECT_EQ(wedge->m_sizes, (std::vector<int>{0, 1, 2}));
}

// ---- files of older versions -------------------------------------------------------------

// A style of two sizes with one piece, built byte by byte: a square border
// (elements 0 to 3) and a knife pleat ending inside (elements 4 to 7, from
// version 103 its pleat line, element 8, and lengths of 40 mm).
std::vector<BYTE> OldPleatFile(int version) {
    CByteBuilder b;
    b.Int(0x564C4745).Int(version).Int(0).Int(100);
    for (int i = 0; i < 5; ++i) b.Text("");
    if (version >= 102) b.Dword(0xFFFFFF);
    b.Int(0);  // preview
    b.Int(0);  // materials
    b.Int(2).Text("S").Dword(0).Int(1).Text("").Int(0).Text("M").Dword(0).Int(1).Text("").Int(0);
    b.Int(0).Dword(0xA95491EA);
    b.Int(0).Int(0);  // measurement rows, length records
    b.Int(350).Int(0).Int(0).Int(0).Int(400);
    for (int i = 0; i < 8; ++i) b.Byte(0);
    b.Text("Sans");
    if (version >= 110) b.Dword(0xA8585AA5);
    b.Int(0);  // drafting elements
    if (version >= 110) b.Dword(0xA55A5AA5);
    b.Int(1);  // pieces
    for (int i = 0; i < 3; ++i) b.Text("");
    b.Double(0.0).Double(0.0).Int(0).Int(2).Int(0).Int(0).Double(0.0).Int(0).Int(0).Int(0);
    const CPoint points[] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000},
                             {3000, 0}, {2000, 6000}, {4000, 0}, {3000, 6000}};
    b.Int(version >= 103 ? 9 : 8);
    for (const CPoint& p : points) b.Int(DP_POINT).Dword(0).Int(0).Point(p.x, p.y).Point(p.x, p.y).Double(0.0);
    if (version >= 103) {
        b.Int(DP_LINE).Dword(0xFFFFFF).Int(1).Int(0).Int(0).Int(1).Int(1).Int(0).Int(0).Int(0).Int(2);
        for (int node : {4, 5}) {
            b.Int(NODE_CORNER).Int(node).Int(-1).Int(-1).Int(1).Int(0);
            if (version >= 112) b.Int(0);
        }
    }
    b.Int(2);  // primitives
    b.Int(PK_BORDER).Int(4);
    for (int i = 0; i < 4; ++i) {
        b.Int(CPT_CORNER).Int(i).Int(-1).Int(-1).Int(0).Int(0).Int(0).Int(0).Int(0);
        if (version >= 112) b.Int(0);
    }
    if (version >= 104) b.Int(-1);
    b.Int(PK_PLEAT).Int(PLEAT_KNIFE).Int(1).Int(0).Int(1).Int(500).Int(200).Int(0).Int(0).Int(0).Int(0).Int(0);
    b.Int(0).Int(-1).Int(4).Int(5).Int(6).Int(7);
    if (version >= 103) b.Int(8).Int(2).Int(4000).Int(4000);
    if (version >= 104) b.Int(-1);
    for (int s = 0; s < 2; ++s) b.Int(2).Int(0).Int(1);
    b.Int(0).Int(0).Int(1);
    for (int i = 0; i < 6; ++i) b.Int(-1);
    b.Int(0).Int(-1).Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    for (int i = 0; i < 5; ++i) b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    b.Double(1.0).Point(0, 0).Point(0, 0);
    for (int i = 0; i < 5; ++i) b.Int(0).Double(1.0).Point(0, 0).Point(0, 0);
    b.Int(1).Int(1);
    const int trailing = static_cast<int>(b.m_bytes.size());
    b.Dword(0xD395EBDC).Int(0).Int(trailing).Dword(0xAA456E64);
    return b.m_bytes;
}

// Version 102 kept no pleat line and no lengths: the pleat gets a straight
// line from its first leg's start to its end, and lengths of 0. Version 103
// has both; neither has partners. Either rewrites as the current version and
// reads back the same.
TEST_F(DartPleatFileTest, OlderVersionsOfThePleatBody) {
    for (int version : {102, 103, 104, 112}) {
        SCOPED_TRACE(version);
        CReadResult code;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(OldPleatFile(version), &code);
        ASSERT_TRUE(style) << code.code;
        CGPattern* piece = style->GetPatternAt(0);
        auto* knife = dynamic_cast<CGKnifePleat*>(piece->GetPrimitiveAt(1));
        ASSERT_TRUE(knife);
        EXPECT_EQ(knife->GetSeamLinePartner(), nullptr);
        CGDPLine* line = knife->GetPleatLine();
        ASSERT_TRUE(line);
        CPointList course;
        line->BuildSizePolyline(1, &course);
        EXPECT_EQ(Pts(course), (std::vector<CPoint>{{3000, 0}, {2000, 6000}}));
        const int length = version >= 103 ? 4000 : 0;
        EXPECT_EQ(knife->GetPleatLength(0), length);
        EXPECT_EQ(knife->GetPleatLength(1), length);
        EXPECT_EQ(piece->GetCtrlPointCount(), 9 + 2);  // and the two reference points
        const std::vector<BYTE> rewritten = WriteStyleBytes(*style, 1);
        std::unique_ptr<CGStyle> again = ReadStyleBytes(rewritten, &code);
        ASSERT_TRUE(again) << code.code;
        EXPECT_EQ(WriteStyleBytes(*again, 1), rewritten);
    }
}

// ---- the reader's mends ---------------------------------------------------------------------

// A piece of the fixture with one item of every class, written to bytes; each
// case patches one field of one item's body.
class ReaderMendTest : public DartPleatFileTest {
public:
    void SetUp() override {
        DartPleatFileTest::SetUp();
        m_border = Square();
        m_vDart = VDart(m_border, {4000, 0}, {6000, 0}, {5000, 5000});
        m_knife = Pleat<CGKnifePleat>(m_border, m_border, {1000, 0}, {1000, 10000}, {2000, 0}, {2000, 10000});
        m_knife->SetLineAttributes(611, 2, 1711);
        m_inner = Add(new CGInnerTaperedDart(m_piece));
        CGDPPoint *a = Pt(7000, 5000), *b = Pt(7000, 8000), *w = Pt(7300, 6500);
        m_inner->SetParams(CInnerTaperedDartParams{a, b, w, Line({w, a}), Line({w, b}), 333, 222});
        m_tapered = TaperedDart(m_border, {6500, 0}, {8000, 0}, {6900, 3000}, {7200, 6000});
        m_bytes = WriteStyleBytes(*m_style, 1);
    }
    // The byte offset of an item's stored body in the file.
    std::size_t At(CGPPrimitive* item) {
        m_style->NumberCtrlPoints();
        m_piece->NumberCtrlPoints();
        const std::vector<BYTE> body = Stored([&](CArchive& ar) { item->Store(ar); });
        m_piece->ClearCtrlPointNumbers();
        m_style->ClearCtrlPointNumbers();
        const std::size_t at = Find(m_bytes, body);
        EXPECT_LT(at, m_bytes.size());
        return at;
    }
    std::vector<BYTE> Patched(CGPPrimitive* item, int field, int value) {
        std::vector<BYTE> bytes = m_bytes;
        const std::size_t at = At(item) + 4 * static_cast<std::size_t>(field);
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    }
    CGBorder* m_border = nullptr;
    CGVDart* m_vDart = nullptr;
    CGKnifePleat* m_knife = nullptr;
    CGInnerTaperedDart* m_inner = nullptr;
    CGTaperedDart* m_tapered = nullptr;
    std::vector<BYTE> m_bytes;
};

// A pleat-length count other than the size count, or a length, distance,
// radius, depth or width beyond the model's range, is a damaged file.
TEST_F(ReaderMendTest, DamagedBodies) {
    struct Case {
        const char* name;
        CGPPrimitive* item;
        int field, value;
    };
    const int big = (1 << 28) + 1;
    const Case cases[] = {
        {"pleat-length count", m_knife, 19, 2},     {"pleat-length count too high", m_knife, 19, 4},
        {"pleat length", m_knife, 21, -big},        {"pleat notch depth", m_knife, 5, big},
        {"pleat notch width", m_knife, 6, big},     {"slash interval", m_knife, 7, big},
        {"slash start", m_knife, 9, -big},          {"dart drill radius", m_vDart, 5, big},
        {"dart notch depth", m_vDart, 8, big},      {"dart notch width", m_vDart, 9, -big},
        {"dart drill distance", m_vDart, 15, big},  {"inner dart radius", m_inner, 4, big},
        {"inner dart distance", m_inner, 11, -big}, {"tapered waist distance", m_tapered, 18, big},
    };
    CReadResult code;
    ASSERT_TRUE(ReadStyleBytes(m_bytes, &code));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadStyleBytes(Patched(c.item, c.field, c.value), &code));
        EXPECT_EQ(code.code, kReadDamaged);
    }
    // The limit itself still reads.
    EXPECT_TRUE(ReadStyleBytes(Patched(m_vDart, 15, 1 << 28), &code));
}

// A dart or pleat whose border, design point or line is missing, or is of
// another kind, is removed after reading (a V dart written without its line
// stays: its line may be absent), and the read says once how many
// went; a pleat's missing line is made again, its missing second border is
// none, and a partner of another class is none.
TEST_F(ReaderMendTest, LostReferences) {
    const int vIndex = 1, knifeIndex = 2;  // primitive positions (the border is 0)
    struct Case {
        const char* name;
        CGPPrimitive* item;
        int field, value;
        int removed;  // how many items went
    };
    const Case cases[] = {
        {"dart border missing", m_vDart, 10, -1, 1},
        {"dart border of another kind", m_vDart, 10, knifeIndex, 1},
        {"dart point missing", m_vDart, 12, 9999, 1},
        {"dart point is a line", m_vDart, 13, 9, 1},
        {"dart line is a point", m_vDart, 14, 4, 1},
        {"dart written without its line", m_vDart, 14, -1, 0},
        {"tapered lower line missing", m_tapered, 16, -1, 1},
        {"inner dart line missing", m_inner, 9, -1, 1},
        {"pleat border missing", m_knife, 12, -1, 1},
        {"pleat point missing", m_knife, 15, -1, 1},
        {"pleat line missing", m_knife, 18, -1, 0},
        {"pleat second border missing", m_knife, 13, -1, 0},
        {"dart partner of another class", m_vDart, 16, knifeIndex, 0},
        {"pleat partner is itself", m_knife, 23, knifeIndex, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReadResult code;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(Patched(c.item, c.field, c.value), &code);
        ASSERT_TRUE(style) << code.code;
        EXPECT_EQ(code.code, 1);
        CGPattern* piece = style->GetPatternAt(0);
        EXPECT_EQ(piece->GetPrimitiveCount(), 5 - c.removed);
        // The notice goes with the result, for the document to show once.
        EXPECT_EQ(m_reporter.Count(), 0u);
        if (c.removed) {
            EXPECT_EQ(code.Caption(), "File Error");
            EXPECT_EQ(code.Message(),
                      "1 item of the file names nothing it can stand on and was removed.");
        } else {
            EXPECT_TRUE(code.Message().empty());
        }
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = piece->GetNextPrimitive(pos);
            EXPECT_TRUE(p->HasRequiredRefs());
            if (auto* dart = dynamic_cast<CGVDart*>(p)) {
                EXPECT_EQ(dart->GetSeamLinePartner(), nullptr);
            }
            if (auto* pleat = dynamic_cast<CGKnifePleat*>(p)) {
                EXPECT_TRUE(pleat->GetPleatLine());
                EXPECT_EQ(pleat->GetSeamLinePartner(), nullptr);
            }
        }
        std::unique_ptr<CGStyle> again = ReadStyleBytes(WriteStyleBytes(*style, 1), &code);
        EXPECT_TRUE(again) << code.code;
    }
    (void)vIndex;
}

// ---- the rich style ---------------------------------------------------------------------------

// Every dart and pleat class of the rich style comes back from the file and
// from each copy wired to its own piece: elements, border and both partner
// directions; a clipboard copy of the piece rewrites byte-identical too.
TEST_F(DartPleatFileTest, RichStyleHoldsEveryClassAndBothPartnerDirections) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*source, 1), &code);
    ASSERT_TRUE(read) << code.code;
    auto copy = std::make_unique<CGStyle>();
    copy->CopyFrom(read.get());
    CGStyle clip;
    CList<CGPattern*> chosen;
    chosen.AddTail(read->GetPatternAt(1));
    clip.CopySelectedPatterns(read.get(), chosen);
    for (CGStyle* style : {read.get(), copy.get(), &clip}) {
        SCOPED_TRACE(style == &clip ? "clipboard" : style == copy.get() ? "copy" : "read");
        CGPattern* back = style == &clip ? style->GetPatternAt(0) : style->GetPatternAt(1);
        std::vector<std::string> classes;
        int partners = 0, sources = 0;
        for (POSITION pos = back->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = back->GetNextPrimitive(pos);
            if (!(p->GetKind() & (PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT))) continue;
            classes.push_back(std::to_string(p->GetKind()) + "/" + std::to_string(p->GetSubKind()));
            EXPECT_TRUE(p->HasRequiredRefs());
            CGDPPrimitiveList elements;
            p->GetElements(&elements);
            for (CGDPPrimitive* e : elements) EXPECT_EQ(e->GetOwnerPattern(), back);
            CGPCurve *first = nullptr, *second = nullptr;
            if (GetFoldBorders(p, &first, &second)) {
                EXPECT_EQ(first->GetPattern(), back);
            }
            if (auto* d = dynamic_cast<CGVDart*>(p)) partners += d->GetSeamLinePartner() != nullptr;
            if (auto* d = dynamic_cast<CGSeamLineVDart*>(p)) sources += d->GetSource() != nullptr;
            if (auto* d = dynamic_cast<CGTaperedDart*>(p)) partners += d->GetSeamLinePartner() != nullptr;
            if (auto* d = dynamic_cast<CGSeamLineTaperedDart*>(p)) sources += d->GetSource() != nullptr;
            if (auto* k = dynamic_cast<CGKnifePleat*>(p)) partners += k->GetSeamLinePartner() != nullptr;
            if (auto* k = dynamic_cast<CGSeamLineKnifePleat*>(p)) sources += k->GetSource() != nullptr;
            if (auto* k = dynamic_cast<CGBoxPleat*>(p)) partners += k->GetSeamLinePartner() != nullptr;
            if (auto* k = dynamic_cast<CGSeamLineBoxPleat*>(p)) sources += k->GetSource() != nullptr;
        }
        EXPECT_EQ(classes, (std::vector<std::string>{"64/1", "65536/1", "64/4", "65536/4", "64/2", "64/8", "64/16",
                                                     "128/1", "131072/1", "128/2", "131072/2", "128/2"}));
        EXPECT_EQ(partners, 4);
        EXPECT_EQ(sources, 4);
    }
    const std::vector<BYTE> clipBytes = WriteStyleBytes(clip, 1);
    std::unique_ptr<CGStyle> clipRead = ReadStyleBytes(clipBytes, &code);
    ASSERT_TRUE(clipRead) << code.code;
    EXPECT_EQ(WriteStyleBytes(*clipRead, 1), clipBytes);
}

// Found while flipping bytes of the rich style: a dart line with a node of a
// type no program writes made the line's segment walk cut the same run for
// ever. The walk now moves on past such a node.
TEST_F(DartPleatFileTest, UnknownNodeTypeInADartLineRewrites) {
    CFile file(std::string(std::getenv("VL_TEST_DATA") ? std::getenv("VL_TEST_DATA") : "tests/fixtures") +
                   "/gtz/unknown-node-type-in-dart-line.gtz",
               CFile::modeRead);
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    std::vector<BYTE> out, again;
    ASSERT_EQ(RoundTripStyleBytes(bytes, &out, nullptr), 1);
    EXPECT_EQ(RoundTripStyleBytes(out, &again, nullptr), 1);
    EXPECT_EQ(again, out);
}

}  // namespace
