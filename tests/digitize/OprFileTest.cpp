// The photo data file beside a scanned drawing: what the reader takes, what
// it refuses, and what reaches the window.
#include "digitize/OprWriter.h"
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/OprFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// At length 0 the vector's data() may be null, and the prefix test passes just that, so ReadOpr
// has to go by the size before it touches the pointer.
EOprRead Read(const std::vector<uint8_t>& bytes, COprContents* out) { return ReadOpr(bytes.data(), bytes.size(), out); }

// X and corrected get nonzero values on purpose. The round trip test expects 0 for both after a
// load, which would prove nothing if they started at 0.
COPRVertex Vertex(int x, int y, int fixed, int kind) {
    COPRVertex v;
    v.x = x;
    v.y = y;
    v.fixed = fixed;
    v.kind = kind;
    v.X = 1.5;  // never written
    v.corrected = 1;
    return v;
}

// Three lines of three vertices each, with fixed ends and a free middle of another kind, so a
// swapped field or a lost vertex shows. For i = 2 the line runs (20,0), (25,50), (20,100). The
// points go from (0,0) to (4,-4), so negative coordinates are covered too.
COprContents Structure() {
    COprContents c;
    c.device = 0;
    c.dpi = 300;
    c.type = 0;
    for (int i = 0; i < 3; ++i) {
        COPRVertexList line;
        line.AddTail(Vertex(10 * i, 0, 1, 0));
        line.AddTail(Vertex(10 * i + 5, 50, 0, 1));
        line.AddTail(Vertex(10 * i, 100, 1, 0));
        c.lines.Add(line);
    }
    for (int k = 0; k < 5; ++k) c.points.AddTail(CPoint(k, -k));
    return c;
}

TEST(OprFile, FieldsReadAsWrittenFieldByField) {
    // After the head the ints are dpi 600, type 0, one line, its two vertices as x, y, fixed,
    // kind, which are (7,8,1,0) and (9,10,0,2), then one point (-3,-4). The counts come before
    // what they count, so one misread field shifts all that follow.
    COprContents c;
    // Scanner, structure drawing: one line of two vertices, one point.
    const auto scanner = COprWriter().Head(100, 0).Ints({600, 0, 1, 2, 7, 8, 1, 0, 9, 10, 0, 2, 1, -3, -4}).Bytes();
    ASSERT_EQ(Read(scanner, &c), EOprRead::kRead);
    EXPECT_EQ(c.dpi, 600);
    ASSERT_EQ(c.lines.GetSize(), 1);
    EXPECT_EQ(c.lines[0].GetCount(), 2);
    EXPECT_EQ(c.lines[0].GetTail().kind, 2);
    EXPECT_EQ(c.points, (CPointList{CPoint(-3, -4)}));

    // The camera case holds two sizes, 1 x 1 divisions, four marks as x, y pairs and then the
    // type. The last two cases leave ints unread after the part the reader knows, and that is
    // still kRead, not damage.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int device, type;
    } kCases[] = {
        {"version 0, pattern drawing", COprWriter().Head(0, 0).Ints({300, 1}).Bytes(), 0, 1},
        {"camera", COprWriter().Head(100, 1).Ints({1000, 800, 1, 1, 4, 0, 0, 9, 0, 9, 9, 0, 9, 1}).Bytes(), 1, 1},
        {"device 7 reads nothing more", COprWriter().Head(100, 7).Ints({1, 2, 3}).Bytes(), 7, 1},
        {"type 5 reads nothing more", COprWriter().Head(100, 0).Ints({300, 5, 99}).Bytes(), 0, 5},
    };
    for (const auto& k : kCases) {
        COprContents r;
        ASSERT_EQ(Read(k.bytes, &r), EOprRead::kRead) << k.name;
        EXPECT_EQ(r.device, k.device) << k.name;
        EXPECT_EQ(r.type, k.type) << k.name;
    }
}

// Below four bytes the magic is incomplete, so the answer is kNotOpr. From four bytes on the file
// is known as ours and any shortfall is kDamaged. The window tests rely on the difference: the
// first is silent, the second is reported.
TEST(OprFile, EveryPrefixAndCountBombIsRefusedWhole) {
    const std::vector<BYTE> whole = WriteOpr(Structure());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        COprContents c;
        // A dpi that no file here holds. If the reader filled the output before it had checked the
        // whole file, the longer prefixes would overwrite it with 300.
        c.dpi = -1;
        const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const EOprRead r = Read(prefix, &c);
        EXPECT_EQ(r, n < 4 ? EOprRead::kNotOpr : EOprRead::kDamaged) << n;
        EXPECT_EQ(c.dpi, -1) << n;  // nothing applied
    }
    // Each count promises more than the bytes that follow. A vertex takes 16 bytes, so 0x10000000
    // of them is 2^32 bytes, which wraps to 0 in 32-bit arithmetic and would pass a size check
    // done that way. The count of 1000 points would need 8000 bytes where none are left.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } kBombs[] = {
        {"lines", COprWriter().Head(100, 0).Ints({300, 0, INT_MAX}).Bytes()},
        {"vertices", COprWriter().Head(100, 0).Ints({300, 0, 1, 0x10000000}).Bytes()},
        {"negative vertices", COprWriter().Head(100, 0).Ints({300, 0, 1, -1, 0}).Bytes()},
        {"points", COprWriter().Head(100, 0).Ints({300, 0, 0, 1000}).Bytes()},
        {"marks", COprWriter().Head(100, 1).Ints({1000, 1000, 4, 4, INT_MAX}).Bytes()},
    };
    for (const auto& b : kBombs) {
        COprContents c;
        EXPECT_EQ(Read(b.bytes, &c), EOprRead::kDamaged) << b.name;
    }
    COprContents c;
    // Everything after the magic is a well-formed scanner file, so the last letter alone decides
    // the answer.
    EXPECT_EQ(Read(COprWriter().Magic("VLOX").Ints({100, 0, 0, 300, 1}).Bytes(), &c), EOprRead::kNotOpr);
}

// A dot in a folder name, as in /scan.v2/front, is not an extension, so .opr is appended there
// instead of replacing from that dot.
TEST(OprFile, NamesReplaceOnlyTheLastComponentsExtension) {
    const struct {
        const char* picture;
        const char* opr;
    } kCases[] = {{"/scan/front.bmp", "/scan/front.opr"}, {"/scan/front.tar.jpg", "/scan/front.tar.opr"},
                  {"/scan.v2/front", "/scan.v2/front.opr"}, {"front", "front.opr"}, {"D:\\scan\\front.bmp", "D:\\scan\\front.opr"}};
    for (const auto& c : kCases) EXPECT_EQ(OprFileName(c.picture), c.opr) << c.picture;
}

class OprWindow : public ::testing::Test {
protected:
    // The settings are globals that outlive a test, so they start from the defaults here and go
    // back to them in TearDown. SaveOprFile and LoadOprFile depend on them: the tests below change
    // them between the two calls to bring about a mismatch.
    void SetUp() override {
        SetDefaultSettings();
        g_PhotoOption1 = 0;  // scanner
        g_PhotoOption2 = 0;  // structure drawing
        g_PhotoOption5 = 300;
    }
    void TearDown() override { SetDefaultSettings(); }
    CTempDir dir;
    CRecordingReporter reporter;
};

TEST_F(OprWindow, StructureLinesAndPointsRoundTrip) {
    const std::string picture = dir.Path("front.bmp");
    COPRWnd saved;
    const COprContents c = Structure();
    saved.m_LineVertices = c.lines;
    saved.m_PointMarks.Add(c.points);
    ASSERT_EQ(saved.SaveOprFile(picture), 1);
    EXPECT_FALSE(dir.ReadFile("front.opr").empty());

    COPRWnd wnd;
    ASSERT_EQ(wnd.LoadOprFile(picture), 1);
    EXPECT_EQ(reporter.Count(), 0u);
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 3);
    ASSERT_EQ(wnd.m_Lines.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        // GetNext returns the vertex at the position and moves it on, so the saved list is walked
        // in step with the loaded one.
        POSITION a = c.lines[i].GetHeadPosition();
        for (const COPRVertex& v : wnd.m_LineVertices[i]) {
            const COPRVertex& w = c.lines[i].GetNext(a);
            EXPECT_EQ(v.Point(), w.Point());
            EXPECT_EQ(v.fixed, w.fixed);
            EXPECT_EQ(v.kind, w.kind);
            EXPECT_EQ(v.X, 0.0);
            EXPECT_EQ(v.corrected, 0);
        }
        // m_Lines was never set by the test. The load builds it from the vertices, one line of
        // plain points for each vertex list.
        EXPECT_EQ(wnd.m_Lines[i].GetHead(), c.lines[i].GetHead().Point());
        EXPECT_EQ(wnd.m_Lines[i].GetTail(), c.lines[i].GetTail().Point());
    }
    EXPECT_EQ(wnd.m_PointMarks[0], c.points);
}

TEST_F(OprWindow, MismatchesAndDamageAreSaidAndChangeNothing) {
    const std::string picture = dir.Path("back.bmp");
    COPRWnd saved;
    saved.m_LineVertices = Structure().lines;
    ASSERT_EQ(saved.SaveOprFile(picture), 1);

    g_PhotoOption5 = 600;
    COPRWnd wnd;
    // One line of its own, against three in the file, so a size still at 1 shows that a refused
    // load neither replaced nor added anything.
    wnd.m_LineVertices.Add(COPRVertexList{Vertex(1, 1, 0, 0)});
    EXPECT_EQ(wnd.LoadOprFile(picture), 0);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().text, LoadResString(20346));
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 1);

    // Cut short: damaged, said once, nothing taken.
    g_PhotoOption5 = 300;
    // The resolution matches again by now, so only the cut can cause the refusal. Six bytes is one
    // int32 and a half, so the file ends in the middle of a field.
    std::string bytes = dir.ReadFile("back.opr");
    dir.WriteFile("back.opr", bytes.substr(0, bytes.size() - 6));
    EXPECT_EQ(wnd.LoadOprFile(picture), 0);
    ASSERT_EQ(reporter.Count(), 2u);
    EXPECT_NE(reporter.Last().text.find("back.opr"), std::string::npos);
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 1);

    // Missing, empty or foreign: silent.
    for (const char* content : {"", "GIF89a not ours"}) {
        dir.WriteFile("back.opr", content);
        EXPECT_EQ(wnd.LoadOprFile(picture), 0);
    }
    EXPECT_EQ(wnd.LoadOprFile(dir.Path("none.bmp")), 0);
    EXPECT_EQ(reporter.Count(), 2u);

    // A camera block for other divisions.
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    // The file says 3 x 1 divisions, against the 2 x 1 set above, with no marks and type 1.
    dir.WriteFile("cam.opr", [] {
        const auto b = COprWriter().Head(100, 1).Ints({1000, 1000, 3, 1, 0, 1}).Bytes();
        return std::string(b.begin(), b.end());
    }());
    EXPECT_EQ(wnd.LoadOprFile(dir.Path("cam.jpg")), 0);
    EXPECT_EQ(reporter.Last().text, LoadResString(20345));
}

// The window saves the marks walked round the frame, 2 x (a + b) of them: a
// camera file it saved opens again whatever the divisions, its corners where
// they were; other divisions are a mismatch.
TEST_F(OprWindow, ACameraFileTheWindowSavedOpensAgain) {
    g_PhotoOption1 = 1;
    g_PhotoValue1 = 300;
    g_PhotoValue2 = 200;
    const struct {
        int a, b;
    } grids[] = {{3, 2}, {4, 4}, {2, 1}};
    // For 3 x 2, w is 300 and h is 200, and the walk gives 2 x (3 + 2) = 10 marks. The corners A,
    // B, C, D fall at indexes 0, 3, 5 and 8. Each loop stops short of its end corner because the
    // next one starts there, so no corner is stored twice.
    for (const auto& g : grids) {
        SCOPED_TRACE(testing::Message() << g.a << " x " << g.b);
        g_PhotoOption3 = g.a;
        g_PhotoOption4 = g.b;
        const int w = 100 * g.a, h = 100 * g.b;
        COPRWnd saved;
        // A, along the top to B, down to C, back along the bottom to D, up to A.
        for (int i = 0; i < g.a; ++i) saved.m_MarkCentres.AddTail(CPoint(100 * i, 0));
        for (int i = 0; i < g.b; ++i) saved.m_MarkCentres.AddTail(CPoint(w, 100 * i));
        for (int i = 0; i < g.a; ++i) saved.m_MarkCentres.AddTail(CPoint(w - 100 * i, h));
        for (int i = 0; i < g.b; ++i) saved.m_MarkCentres.AddTail(CPoint(0, h - 100 * i));
        saved.m_LineVertices = Structure().lines;
        const std::string picture = dir.Path("cam.jpg");
        ASSERT_EQ(saved.SaveOprFile(picture), 1);

        COPRWnd wnd;
        ASSERT_EQ(wnd.LoadOprFile(picture), 1);
        EXPECT_EQ(reporter.Count(), 0u);
        EXPECT_EQ(wnd.m_MarkCentres.GetCount(), saved.m_MarkCentres.GetCount());
        EXPECT_EQ(wnd.m_CornerA, CPoint(0, 0));
        EXPECT_EQ(wnd.m_CornerB, CPoint(w, 0));
        EXPECT_EQ(wnd.m_CornerC, CPoint(w, h));
        EXPECT_EQ(wnd.m_CornerD, CPoint(0, h));
        EXPECT_EQ(wnd.m_LineVertices.GetSize(), 3);

        // Changed only after the save, so the file keeps the old count, such as 3 against 4 now.
        // The next pass sets it afresh from the grid.
        ++g_PhotoOption3;
        COPRWnd other;
        EXPECT_EQ(other.LoadOprFile(picture), 0);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, LoadResString(20345));
        EXPECT_TRUE(other.m_LineVertices.IsEmpty());
        // The next pass expects a count of 0 after its own good load, so the mismatch reported
        // here must not carry over.
        reporter.Clear();
    }
}

// With 2 x 1 divisions the six marks put the corners at indexes 0, 2, 3 and 5. The scale is the
// corner distance over the size: 200 / 400 across and 100 / 200 down, both 0.5. The file's type 1
// differs from g_PhotoOption2, still 0 from SetUp, and the load succeeds all the same.
TEST_F(OprWindow, CameraBlockSetsTheCorners) {
    g_PhotoOption1 = 1;
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    g_PhotoValue1 = 400;
    g_PhotoValue2 = 200;
    // Around the frame: A, top middle, B, C, bottom middle, D.
    const auto b = COprWriter()
                       .Head(100, 1)
                       .Ints({400, 200, 2, 1, 6, 0, 0, 100, 0, 200, 0, 200, 100, 100, 100, 0, 100, 1})
                       .Bytes();
    dir.WriteFile("cam.opr", std::string(b.begin(), b.end()));
    COPRWnd wnd;
    ASSERT_EQ(wnd.LoadOprFile(dir.Path("cam.png")), 1);
    EXPECT_EQ(wnd.m_CornerA, CPoint(0, 0));
    EXPECT_EQ(wnd.m_CornerB, CPoint(200, 0));
    EXPECT_EQ(wnd.m_CornerC, CPoint(200, 100));
    EXPECT_EQ(wnd.m_CornerD, CPoint(0, 100));
    EXPECT_DOUBLE_EQ(wnd.m_PixelsPerMMX, 0.5);
    EXPECT_DOUBLE_EQ(wnd.m_PixelsPerMMY, 0.5);
    EXPECT_EQ(reporter.Count(), 0u);
}

}  // namespace
