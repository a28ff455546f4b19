// Notches and assistant curves in the design file: hand-built files of the
// older layouts read with their defaults, the reader's removal of empty
// notches and of items that name nothing they can stand on, damaged values,
// and the variants of the rich style through rewrites and copies.
#include "HandBuiltFile.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class NotchFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_SizeVariableFont = LOGFONT();
        g_SizeVariableFont.lfHeight = 35000;
        g_SizeVariableFont.lfWeight = 400;
        g_SizeVariableFont.SetFaceName("Sans");
    }
};

// One size "M" and one piece. Elements: 0-3 the corners of a 100 x 50 mm
// rectangle, 4-5 the reference points, 6-7 two points, 8 a line between them.
// Primitives: 0 the border, 1 a notch, 2 a seam-line notch made from it,
// 3 an assistant curve on the line, 4 a grain line.
struct CNotchFile {
    int version = 112;
    CNotchBody notch;
    int partner = 2;
    CNotchBody seamNotch;
    int sourceFlag = 1, source = 1;
    CAssistantBody assistant;

    CNotchFile() {
        notch.distances = {3000};
        notch.ratios = {0.0};
        seamNotch.pointA = 1;
        seamNotch.mode = 2;
        seamNotch.distances = {0};
        seamNotch.ratios = {0.0};
        assistant.line = 8;
        const int notchValues[6] = {1, 1, 1, 1, 500, 300};
        std::copy(std::begin(notchValues), std::end(notchValues), assistant.notch);
    }

    std::vector<BYTE> Bytes() const {
        CByteBuilder b;
        AddHead(b, version);
        AddSizes(b, version, {"M"}, 0);
        b.Int(0).Int(0);
        AddFont(b);
        if (version >= 110) b.Dword(0xA8585AA5);
        b.Int(0);
        if (version >= 110) b.Dword(0xA55A5AA5);
        b.Int(1);
        AddPieceHead(b, "P", 1);
        b.Int(9);
        for (CPoint p : {CPoint(0, 0), CPoint(10000, 0), CPoint(10000, 5000), CPoint(0, 5000)}) AddPoint(b, 0, 1, {p});
        AddReferencePoints(b, 1);
        AddPoint(b, 0, 1, {CPoint(3000, 2000)});
        AddPoint(b, 0, 1, {CPoint(3000, 4000)});
        AddCornerLine(b, version, 0, 0, 0, 1, {1, 0, 0, 0}, {6, 7});
        b.Int(5);
        AddBorderCurve(b, version, 1, {0, 1, 2, 3}, nullptr, -1);
        AddNotch(b, version, notch, partner);
        AddSeamLineNotch(b, version, seamNotch, sourceFlag, source);
        AddAssistant(b, version, assistant);
        AddGrainLine(b, 6, 7, 0);
        AddPieceTail(b, {{0, 1, 2, 3, 4}}, 4, 5);
        AddViewAndTail(b, 1, 1);
        const int trailing = static_cast<int>(b.m_bytes.size());
        b.Dword(0xD395EBDC).Int(0).Int(trailing).Dword(0xAA456E64);
        return b.m_bytes;
    }
};

// The bases of a notch's drawn records in size 0.
std::string Bases(CGNotchBase* notch) {
    CGNotchGeometryList list;
    notch->GetGeometry(0, &list);
    std::string s;
    for (const CGNotchGeometry& g : list)
        s += (s.empty() ? "" : " ") + std::to_string(g.m_Base.x) + "," + std::to_string(g.m_Base.y);
    return s;
}

template <class T>
T* Find(CGStyle& style, int kind) {
    CGPPrimitive* found = nullptr;
    style.GetPatternAt(0)->FindInSize(0, kind, &found);
    return dynamic_cast<T*>(found);
}

// Older layouts: no back-edge flag before 101 (the arriving edge), no
// partner before 104, no end notches before 105, no one-way flag before 108.
TEST_F(NotchFileTest, OlderVersionsReadWithTheirDefaults) {
    for (const int version : {100, 103, 104, 107, 108, 112}) {
        SCOPED_TRACE(version);
        CRecordingReporter reporter;
        CNotchFile f;
        f.version = version;
        f.notch.oneWay = 1;
        CReadResult code;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(f.Bytes(), &code);
        ASSERT_TRUE(style) << code.code;
        auto* notch = Find<CGNotch>(*style, PK_NOTCH);
        auto* copy = Find<CGSeamLineNotch>(*style, PK_SEAM_LINE_NOTCH);
        auto* assistant = Find<CGAssistantCurve>(*style, PK_ASSISTANT_CURVE);
        ASSERT_TRUE(notch && copy && assistant);
        CNotchPlacement p;
        notch->GetPlacement(&p);
        EXPECT_EQ(p.backEdge, version >= 101 ? 0 : 1);
        EXPECT_EQ(p.oneWay, version >= 108 ? 1 : 0);
        EXPECT_EQ(notch->GetSeamLinePartner(), version >= 104 ? copy : nullptr);
        EXPECT_EQ(copy->GetSource(), notch);
        EXPECT_EQ(copy->GetSourceFlag(), 1);
        EXPECT_EQ(assistant->HasEndNotches(), version >= 105 ? 1 : 0);
        EXPECT_EQ(Bases(notch), "3000,0");
        // Written again in the current layout, with every field.
        const std::vector<BYTE> again = WriteStyleBytes(*style, 1);
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(again, &code);
        ASSERT_TRUE(reread) << code.code;
        EXPECT_EQ(WriteStyleBytes(*reread, 1), again);
        EXPECT_EQ(reporter.Count(), 0u);
    }
}

// The hand-built current file is what the writer writes, its trailing block
// aside (built empty here).
TEST_F(NotchFileTest, CurrentLayoutRewritesItsRecords) {
    const std::vector<BYTE> bytes = CNotchFile().Bytes();
    CReadResult code;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &code);
    ASSERT_TRUE(style) << code.code;
    const std::vector<BYTE> again = WriteStyleBytes(*style, 0);
    const std::size_t body = bytes.size() - 16;
    ASSERT_GE(again.size(), body);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(body), again.begin()));
}

// What the reader does with each damaged or unusable value: a damaged file
// is refused; items that name nothing they can stand on go, and the result
// says once how many.
TEST_F(NotchFileTest, Mends) {
    enum { DAMAGED, REMOVED, KEPT };
    struct Case {
        const char* name;
        std::function<void(CNotchFile&)> change;
        int outcome;
        int primitivesLeft;
        const char* message;
    };
    const std::string one = "1 item of the file names nothing it can stand on and was removed.";
    const Case cases[] = {
        {"per-size count of another style", [](CNotchFile& f) { f.notch.distances = {1, 2}, f.notch.ratios = {0, 0}; },
         DAMAGED, 0, ""},
        {"distance beyond the model", [](CNotchFile& f) { f.notch.distances = {1 << 29}; }, DAMAGED, 0, ""},
        {"spacing beyond the model", [](CNotchFile& f) { f.notch.spacing = -(1 << 29); }, DAMAGED, 0, ""},
        {"depth beyond the model", [](CNotchFile& f) { f.seamNotch.depth = 1 << 30; }, DAMAGED, 0, ""},
        {"width beyond the model", [](CNotchFile& f) { f.notch.width = 0x7FFFFFFF; }, DAMAGED, 0, ""},
        {"end-notch depth beyond the model", [](CNotchFile& f) { f.assistant.notch[4] = 1 << 29; }, DAMAGED, 0, ""},
        {"the model's limit", [](CNotchFile& f) { f.notch.width = 1 << 28; }, KEPT, 5, ""},
        {"curve is a grain line", [](CNotchFile& f) { f.notch.curve = 4; }, REMOVED, 4, one.c_str()},
        {"curve out of range", [](CNotchFile& f) { f.notch.curve = 70; }, REMOVED, 4, one.c_str()},
        {"no point A", [](CNotchFile& f) { f.seamNotch.pointA = -1; }, REMOVED, 4, one.c_str()},
        {"point A is a line", [](CNotchFile& f) { f.notch.pointA = 8; }, REMOVED, 4, one.c_str()},
        {"assistant curve without a line", [](CNotchFile& f) { f.assistant.line = -1; }, REMOVED, 4, one.c_str()},
        {"assistant curve on a point", [](CNotchFile& f) { f.assistant.line = 6; }, REMOVED, 4, one.c_str()},
        {"two unusable items",
         [](CNotchFile& f) {
             f.notch.curve = -1;
             f.assistant.line = 99;
         },
         REMOVED, 3, "2 items of the file name nothing they can stand on and were removed."},
        {"partner of another class", [](CNotchFile& f) { f.partner = 4; }, KEPT, 5, ""},
        {"source of another class", [](CNotchFile& f) { f.source = 0; }, KEPT, 5, ""},
        {"point B of another class", [](CNotchFile& f) { f.notch.pointB = 8; }, KEPT, 5, ""},
        {"tie primitive of another class",
         [](CNotchFile& f) {
             f.assistant.ties[0][0] = 2;
             f.assistant.ties[0][1] = 4;
         },
         KEPT, 5, ""},
        {"tie element of another class",
         [](CNotchFile& f) {
             f.assistant.ties[1][0] = 4;
             f.assistant.ties[1][2] = 8;
         },
         KEPT, 5, ""},
        // Empty notches go without a word: the format's own rule.
        {"notch count 0", [](CNotchFile& f) { f.notch.count = 0; }, KEPT, 4, ""},
        {"no per-size data", [](CNotchFile& f) { f.seamNotch.distances.clear(), f.seamNotch.ratios.clear(); }, KEPT, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingReporter reporter;
        CNotchFile f;
        c.change(f);
        CReadResult code;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(f.Bytes(), &code);
        if (c.outcome == DAMAGED) {
            EXPECT_EQ(code.code, kReadDamaged);
            EXPECT_FALSE(style);
            continue;
        }
        ASSERT_TRUE(style) << code.code;
        EXPECT_EQ(style->GetPatternAt(0)->GetPrimitiveCount(), c.primitivesLeft);
        // The reader shows nothing itself: its notice is in the result.
        EXPECT_EQ(reporter.Count(), 0u);
        EXPECT_EQ(code.code, 1);
        EXPECT_EQ(code.Message(), c.message);
        EXPECT_EQ(code.Caption(), c.outcome == REMOVED ? "File Error" : "");
        // Whatever is left wires to itself and rewrites.
        const std::vector<BYTE> again = WriteStyleBytes(*style, 1);
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(again, &code);
        ASSERT_TRUE(reread) << code.code;
        EXPECT_EQ(WriteStyleBytes(*reread, 1), again);
    }
}

}  // namespace

namespace {

// The rich style's back piece after a read or a copy: every notch and
// assistant curve names objects of its own piece, as the original did.
void ExpectNotchesWired(CGPattern* back) {
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetPrimitiveCount(), 14 + kRichBackTextsAndMarks + kRichDartPleatPrimitives + kRichHolePrimitives +
                                             kRichQuiltPrimitives);
    const auto at = [&](int i) { return back->GetPrimitiveAt(i); };
    auto* byDistance = dynamic_cast<CGNotch*>(at(3));
    auto* byRatio = dynamic_cast<CGNotch*>(at(4));
    auto* atCorner = dynamic_cast<CGNotch*>(at(5));
    auto* onInner = dynamic_cast<CGNotch*>(at(6));
    auto* copy = dynamic_cast<CGSeamLineNotch*>(at(8));
    auto* withoutSource = dynamic_cast<CGSeamLineNotch*>(at(9));
    ASSERT_TRUE(byDistance && byRatio && atCorner && onInner && copy && withoutSource);
    CNotchPlacement p;
    byDistance->GetPlacement(&p);
    EXPECT_EQ(p.curve, at(1));
    EXPECT_EQ(p.pointA->GetOwnerPattern(), back);
    EXPECT_EQ(p.distances, (std::vector<int>{500, 600, 700}));
    EXPECT_EQ(p.oneWay, 1);
    EXPECT_EQ(byDistance->IsPolylinePlacement(), 1);
    EXPECT_EQ(byDistance->GetSeamLinePartner(), copy);
    EXPECT_EQ(byDistance->GetNotchAttributes().angle, 15.0);
    byRatio->GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_BY_RATIO);
    ASSERT_TRUE(p.pointB);
    EXPECT_EQ(p.pointB->GetOwnerPattern(), back);
    EXPECT_EQ(p.ratios, (std::vector<double>{0.25, 0.5, 0.75}));
    atCorner->GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_AT_CTRL_POINT);
    EXPECT_EQ(p.backEdge, 1);
    EXPECT_EQ(onInner->GetCurve(), at(2));
    EXPECT_EQ(copy->GetCurve(), at(7));
    EXPECT_EQ(copy->GetSource(), byDistance);
    EXPECT_EQ(copy->GetSourceFlag(), 1);
    EXPECT_EQ(withoutSource->GetSource(), nullptr);
    int outputs = 0, temporary = 0, withNotches = 0;
    for (int i = 10; i < 14; ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(at(i));
        ASSERT_TRUE(curve && curve->GetLine());
        EXPECT_EQ(curve->GetLine()->GetOwnerPattern(), back);
        outputs = outputs * 10 + curve->GetLineStyle();
        temporary = temporary * 10 + curve->IsTemporary();
        withNotches = withNotches * 10 + curve->HasEndNotches();
    }
    EXPECT_EQ(outputs, 120);
    EXPECT_EQ(temporary, 101);
    EXPECT_EQ(withNotches, 110);
    CAssistantEnd start, end;
    dynamic_cast<CGAssistantCurve*>(at(12))->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, 4);
    EXPECT_EQ(start.m_pPrimitive, at(1));
    EXPECT_EQ(end.m_nType, 8);
    ASSERT_TRUE(end.m_pElement1 && end.m_pElement2);
    EXPECT_EQ(end.m_pElement2->GetOwnerPattern(), back);
    dynamic_cast<CGAssistantCurve*>(at(13))->GetParams(&start, &end);
    EXPECT_EQ(start.m_pPrimitive, at(2));
    EXPECT_EQ(end, CAssistantEnd());
}

TEST_F(NotchFileTest, RichVariantsThroughReadAndCopies) {
    ExpectRichStyleSurvivesReadAndCopies([](CGPattern* piece) { ExpectNotchesWired(piece); });
}

}  // namespace
