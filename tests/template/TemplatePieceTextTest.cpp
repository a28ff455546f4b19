// Texts on template pieces: the record read field by field, the turned box
// for hits and bounds, the lines drawn and plotted plain and placed, the
// shape record, and what the conversion reads of them.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceText.h"

#include "geometry/Placement.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace {

using TemplatePieceTextTest = TemplateTest;

// Escapement and orientation get the same value, in tenths of a degree. Fields not set here keep
// LOGFONT's own defaults, and the byte comparison in the store test expects those to be 0.
LOGFONT PieceFont(int height, int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.SetFaceName("Arial");
    return lf;
}

// Gives the piece's text item, or null if FindItem reports none. The cast holds because the item
// was looked up by the text kind; callers check for null before they use it.
CTplPieceText* TextOf(const CTplPiece* piece) {
    CTplPieceItem* item = nullptr;
    return piece->FindItem(CTplPieceItem::kText, item) ? static_cast<CTplPieceText*>(item) : nullptr;
}

}  // namespace

TEST_F(TemplatePieceTextTest, TextRecordReadsEveryFieldAndKeepsItsBox) {
    CTksFile f;
    f.FreePoint(0, 0);
    // The second argument is the number of item records that follow, so it has to go along with
    // the TextItem calls below when one is added or removed.
    f.Piece({}, 2);
    f.TextItem(1000, 2000, "ABCD\n\nEF", 100, 0, "A face name longer than thirty-one characters");
    f.TextItem(1000, 2000, "ABCD", 100, 900);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    const CTplPiece* piece = style->GetPieceAt(0);
    ASSERT_EQ(piece->GetItemCount(), 2);
    // The items are taken by place, which relies on the piece keeping them in the order of the
    // file.
    auto* two = static_cast<CTplPieceText*>(piece->Items()[0]);
    auto* turned = static_cast<CTplPieceText*>(piece->Items()[1]);
    CPoint pos;
    std::string text;
    LOGFONT lf;
    two->GetParams(pos, text, lf);
    EXPECT_EQ(pos, CPoint(1000, 2000));
    EXPECT_EQ(text, "ABCD\n\nEF");
    EXPECT_EQ(lf.lfHeight, 100);
    // Weight, italic and pitch are not passed to TextItem above; the writer puts the same values
    // in every text record, so a change there shows up here.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfPitchAndFamily, 8);
    // A LOGFONT face name has room for 32 characters with the terminator, so the longer name is
    // cut after 31, right behind the hyphen.
    EXPECT_EQ(lf.FaceName(), "A face name longer than thirty-");
    // Two lines (two LFs are one break): 200 wide, 200 high with the stand-in metrics.
    CPoint tr, br, bl;
    // The position is the top left corner and GetCorners gives the other three. A letter is half
    // the height wide: four letters at height 100 make 4 * 50 = 200, so the right edge is at 1200.
    two->GetCorners(tr, br, bl);
    EXPECT_EQ(tr, CPoint(1200, 2000));
    EXPECT_EQ(bl, CPoint(1000, 2200));
    EXPECT_EQ(br, CPoint(1200, 2200));
    // Turned a quarter: the box runs up the screen from the position.
    EXPECT_EQ(turned->GetBounds(0), CRect(1000, 1800, 1100, 2000));
    // Size 2 gives the same box as size 0, because a text has one position and one font for all
    // sizes.
    EXPECT_EQ(turned->GetBounds(2), CRect(1000, 1800, 1100, 2000));
    // Turned back about the position it is upright again.
    EXPECT_EQ(turned->GetRotatedBounds(1, 1000, 2000, 1.0, 0.0), CRect(1000, 2000, 1200, 2100));

    // The box is 1000 to 1200 by 2000 to 2200 and its edges belong to it. The last two points lie
    // 5 outside, one to the right and one above, and miss even with a tolerance of 1000: the
    // tolerance does not widen a text's box.
    struct Hit {
        CPoint at;
        double tolerance;
        int hits;
    } hits[] = {{{1100, 2100}, 0.0, 1}, {{1200, 2200}, 0.0, 1}, {{1000, 2000}, 0.0, 1}, {{1205, 2100}, 1000.0, 0},
                {{1100, 1995}, 1000.0, 0}};
    for (const Hit& h : hits) {
        // Starts at a value no hit gives, so the 0.0 below proves that HitTest wrote the distance.
        double distance = -1.0;
        EXPECT_EQ(two->HitTest(h.at.x, h.at.y, h.tolerance, &distance), h.hits) << h.at.x << "," << h.at.y;
        if (h.hits) {
            EXPECT_EQ(distance, 0.0);
        }
    }
    // Texts stay out of the piece's bounds and refer to nothing.
    EXPECT_TRUE(style->GetPieceAt(0)->GetBounds(1).IsRectEmpty());
    // The list starts with one entry, so finding it empty shows that GetElements clears what it is
    // given. The vertex list below is filled beforehand for the same reason.
    std::vector<CTplElement*> elements{nullptr};
    two->GetElements(elements);
    EXPECT_TRUE(elements.empty());
    int type = 0;
    CVertexList vertices;
    vertices.AddTail(COutlineVertex(1, 2, 3));
    two->GetOutlineVertices(1.0, type, vertices);
    EXPECT_EQ(type, 11);
    EXPECT_TRUE(vertices.IsEmpty());
}

TEST_F(TemplatePieceTextTest, StoreShapeAndCopyWriteEveryField) {
    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    // A negative height and a width of its own, so that the sign and a field that is often 0 are
    // both followed through the record.
    LOGFONT lf = PieceFont(-250, 300);
    lf.lfWidth = 80;
    lf.lfWeight = 400;
    lf.lfCharSet = 134;
    // The item is handed to the piece and not deleted here; the raw pointer is used until the end
    // of the test, while the piece is alive.
    auto* text = new CTplPieceText(&piece, CPoint(-30, 40), "Back\nCut 2", lf);
    piece.AddItem(text);

    CMemFile shape;
    {
        // The inner block ends the archive before the bytes are looked at, so nothing it buffers
        // is still on its way to the file.
        CArchive ar(&shape, CArchive::store);
        text->StoreShape(1, ar);
    }
    const std::vector<BYTE>& b = shape.GetData();
    // The record written by hand: the kind 8, the position, the text's length and its characters
    // without a terminator, then the font. The line feed counts as a character: 4 + 1 + 5 = 10.
    CTksBytes expected;
    expected.I32(8).Pt(-30, 40).I32(10);
    for (const char c : std::string("Back\nCut 2")) expected.U8(static_cast<unsigned char>(c));
    // The 300 stands twice because PieceFont sets escapement and orientation alike.
    expected.I32(-250).I32(80).I32(300).I32(300).I32(400);
    // The eight one-byte fields in LOGFONT's order; the character set is the fourth, after italic,
    // underline and strike-out.
    for (const int v : {0, 0, 0, 134, 0, 0, 0, 0}) expected.U8(v);
    expected.I32(5);
    for (const char c : std::string("Arial")) expected.U8(c);
    EXPECT_EQ(b, expected.bytes);

    // Stored and read back through the piece, and copied.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        piece.Store(ar);
    }
    CMemFile in(out.GetData());
    CArchive ar(&in, CArchive::load);
    CTplPiece back(style.get());
    ASSERT_EQ(back.Load(ar), 1);
    CTplPiece copy(style.get());
    // The copy is taken from the piece that was read back, not from the first one, so a field lost
    // in either step fails the checks below.
    copy.CopyFrom(back);
    for (const CTplPiece* p : {&back, &copy}) {
        CPoint pos;
        std::string words;
        LOGFONT font;
        ASSERT_TRUE(TextOf(p));
        TextOf(p)->GetParams(pos, words, font);
        EXPECT_EQ(pos, CPoint(-30, 40));
        EXPECT_EQ(words, "Back\nCut 2");
        EXPECT_EQ(font.lfWidth, 80);
        EXPECT_EQ(font.lfCharSet, 134);
        // Equal bounds also cover the height and the escapement, which are not compared one by
        // one: both shape the box.
        EXPECT_EQ(TextOf(p)->GetBounds(0), text->GetBounds(0));
    }
    // No per-size data: only the flags follow the sizes.
    text->InsertSize(1);
    // The size put in makes four slots out of three, and the new last size answers with the box of
    // the first.
    EXPECT_EQ(text->GetSizeSlots(), 4);
    EXPECT_EQ(text->GetBounds(3), text->GetBounds(0));
}

TEST_F(TemplatePieceTextTest, LinesDrawAlongTheEscapementInTheDevicesColour) {
    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    const struct {
        int escapement;
        std::vector<CPoint> at;
    } rows[] = {{0, {{100, 100}, {100, 110}, {100, 120}}}, {900, {{100, 100}, {110, 100}, {120, 100}}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.escapement);
        // A CR LF pair, a lone CR and a break at the end: each break ends one line, and the last
        // one does not add an empty fourth.
        CTplPieceText text(&piece, CPoint(1000, 1000), "One\r\nTwo\rThree\r\n", PieceFont(100, r.escapement));
        CRecordingDC dc;
        // At scale 10 the position 1000 becomes 100 and the height 100 becomes 10, which is also
        // the step between lines. Turned by 900, that step runs to the right instead of down.
        text.Draw(1, &dc, CViewTransform(10.0, CPoint()));
        const CWritten w = Written(dc);
        EXPECT_EQ(w.lines, (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(w.at, r.at);
        EXPECT_EQ(w.height, 10);
        EXPECT_EQ(w.escapement, r.escapement);
        EXPECT_EQ(w.transparent, 1);
        // Draw leaves the text colour to whoever set up the device, so no call that changes it may
        // be recorded.
        for (const SDCCall& c : dc.GetCalls()) EXPECT_NE(c.kind, SDCCall::EKind::SetTextColor);
    }
    // Height rules: the smallest height only when the text does not follow the zoom.
    CTplPieceText tiny(&piece, CPoint(0, 0), "a", PieceFont(10));
    for (const auto& [follows, height] : {std::pair{1, 1}, std::pair{0, 4}}) {
        g_TplSettings.textTrueSize = follows;
        CRecordingDC dc(1024, 768, 96);
        tiny.Draw(1, &dc, CViewTransform(30.0, CPoint()));
        EXPECT_EQ(Written(dc).height, height) << follows;
    }
    // The settings are global, so the changed one has to be put back before anything else draws.
    SetTemplateDefaults();
    // A damaged file's extremes: the drawn height is capped either way, and
    // nothing overflows (the sanitizers watch).
    for (const LOGFONT& lf : {PieceFont(-2000000000, INT_MIN), PieceFont(2000000000, INT_MAX)}) {
        CTplPieceText huge(&piece, CPoint(0, 0), std::string(3000, 'W') + "\n" + std::string(3000, 'W'), lf);
        CRecordingDC dc;
        huge.Draw(1, &dc, CViewTransform(0.001, CPoint()));
        EXPECT_EQ(std::abs(Written(dc).height), 32000);
        CRecordingPlotJob job;
        // Plot and GetBounds have no expected result here; they are called only so that an
        // overflow inside them is noticed.
        huge.Plot(1, &job, CViewTransform(0.001, CPoint()));
        huge.GetBounds(1);
    }
    // Empty texts and zero fonts draw and plot nothing.
    for (const LOGFONT& lf : {PieceFont(100), PieceFont(0)}) {
        CTplPieceText empty(&piece, CPoint(5, 5), "", lf);
        CRecordingDC dc;
        empty.Draw(1, &dc, CViewTransform());
        EXPECT_TRUE(Written(dc).lines.empty());
        CRecordingPlotJob job;
        empty.Plot(1, &job, CViewTransform(10.0, CPoint()));
        // Only text output is ruled out; font and pen calls may still be recorded for an empty
        // text.
        for (const std::string& call : job.m_calls) EXPECT_NE(call.substr(0, 7), "TextOut");
        // The box shrinks to the position itself instead of to (0, 0).
        EXPECT_EQ(empty.GetBounds(0), CRect(5, 5, 5, 5));
    }
}

TEST_F(TemplatePieceTextTest, PlotsLowerWhenTheStrokeFontIsWiderAndPlacedFormsTurn) {
    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    // Stroke letters 0.6 of the height wide against the screen's 0.5: k = 1.2;
    // the height 12 is plotted as 10, the line pitch stays 12.
    CTplPieceText text(&piece, CPoint(0, 0), "AB\nCD", PieceFont(120));
    CRecordingPlotJob job;
    text.Plot(1, &job, CViewTransform(10.0, CPoint()));
    EXPECT_EQ(job.m_calls, (std::vector<std::string>{"SetFont 10 0", "SetPen 1 0 0.35 3", "TextOut 0 0 AB",
                                                      "TextOut 0 12 CD"}));

    // Placed: a quarter turn of the piece adds 900 to the escapement and turns
    // each line's point about the turn's centre.
    piece.SetRotation(std::numbers::pi / 2);
    // The placement is built with the negative of the angle set on the piece, about (0, 0). With y
    // growing downwards, it takes the second line's point from (0, 12) to (12, 0).
    const CPlacement turn = CPlacement::FromAngle(CPoint(), CPoint(0, 0), -std::numbers::pi / 2);
    CRecordingPlotJob placed;
    text.PlotPlaced(1, &placed, CViewTransform(10.0, CPoint()), turn);
    EXPECT_EQ(placed.m_calls, (std::vector<std::string>{"SetFont 10 900", "SetPen 1 0 0.35 3", "TextOut 0 0 AB",
                                                         "TextOut 12 0 CD"}));
    CRecordingDC dc;
    // The screen has to show the text where the plotter puts it, so the line points and the
    // escapement are the same as in the placed plot above.
    text.DrawPlaced(1, &dc, CViewTransform(10.0, CPoint()), turn);
    const CWritten w = Written(dc);
    EXPECT_EQ(w.escapement, 900);
    EXPECT_EQ(w.at, (std::vector<CPoint>{{0, 0}, {12, 0}}));
    // Without a cutter the placed plot waits for one when items go to cutters only.
    g_TplSettings.plotItemsOnCutterOnly = 1;
    // A new job has no cutter. Not even the font or pen call is recorded then; the same job with
    // the cutter switched on gets its calls.
    CRecordingPlotJob pen;
    text.PlotPlaced(1, &pen, CViewTransform(10.0, CPoint()), turn);
    EXPECT_TRUE(pen.m_calls.empty());
    pen.m_bHasCutter = 1;
    text.PlotPlaced(1, &pen, CViewTransform(10.0, CPoint()), turn);
    EXPECT_FALSE(pen.m_calls.empty());
    CRecordingPlotJob plain;
    // Plain plotting does not look at the setting: this job has no cutter either and is still
    // written to.
    text.Plot(1, &plain, CViewTransform(10.0, CPoint()));
    EXPECT_FALSE(plain.m_calls.empty());
    SetTemplateDefaults();
}

// What the conversion into styles reads of a two-size template: the piece's
// texts and attributes, its outline item with both lists, each segment's
// stretch and each entry's five values, the grain line's ends per size and
// the text's parameters, against a record written by hand.
TEST_F(TemplatePieceTextTest, ConversionReadsWhatTheRecordHolds) {
    CTksFile f;
    f.sizes = {{"S", 1}, {"M", 2}};
    f.base = 0;
    f.FreePoint(0, 0);        // 0
    f.FreePoint(1000, 0);     // 1
    f.FreePoint(1000, 800);   // 2
    f.FreePoint(0, 800);      // 3
    f.Line(0, 1);             // 4
    f.Line(1, 2);             // 5
    f.Line(2, 3);             // 6
    f.Line(3, 0);             // 7
    CTksFile::CPieceHead h;
    h.text1 = "Back";
    h.text2 = "Back piece";
    h.text3 = "B2";
    h.count = 1;
    h.material = "Lining";
    h.grainDirection = 3;
    // References in the record are element indices, in the order of the calls above; the anchor 0
    // is the first free point.
    h.anchor = 0;
    f.Piece(h, 3);
    // The text comes first in the file although its kind, 8, is the highest of the three, so the
    // FindItem calls below have to search by kind and not by place.
    f.TextItem(100, 200, "Back\nLining", -120, 0);
    // The first list holds element, start point and end point, and the last segment returns to
    // point 0 to close the outline. The second holds a point and its start, end, corner and
    // extension; the entry for point 2 has four different numbers, so swapped fields show.
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {{0, 100, 100, 1, 0}, {2, 100, 50, 13, 25}});
    // Two common ends, then one pair for each size. The pairs differ, so reading the wrong size's
    // pair fails below.
    f.GrainLineItem({500, 100}, {500, 700}, {{{500, 100}, {500, 700}}, {{510, 90}, {510, 710}}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    ASSERT_EQ(style->GetSizeCount(), 2);
    const CTplPiece* p = style->GetPieceAt(0);
    EXPECT_EQ(p->GetText1(), "Back");
    EXPECT_EQ(p->GetText2(), "Back piece");
    EXPECT_EQ(p->GetText3(), "B2");
    EXPECT_EQ(p->GetCount(), 1);
    EXPECT_EQ(p->GetMaterial(), "Lining");
    EXPECT_EQ(p->GetGrainDirection(), 3);
    EXPECT_EQ(p->GetAnchorElement(), style->GetElementAt(0));

    CTplPieceItem* item = nullptr;
    ASSERT_EQ(p->FindItem(1, item), 1);
    auto* border = static_cast<CTplPieceBorder*>(item);
    const std::vector<std::pair<int, int>> ends = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    const std::vector<CPoint> at = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
    int k = 0;
    // GetNextSegment moves pos on itself and leaves -1 after the last segment; the loop header
    // only counts.
    for (int pos = border->GetFirstSegmentPosition(); pos != -1; ++k) {
        const CTplBorderSegment* seg = border->GetNextSegment(pos);
        CTplElement* e = nullptr;
        CTplPoint* s = nullptr;
        CTplPoint* t = nullptr;
        seg->Get(e, s, t);
        // The four points take the indices 0 to 3, so the k-th segment's line is element 4 + k.
        EXPECT_EQ(e, style->GetElementAt(4 + k));
        EXPECT_EQ(s, style->GetElementAt(ends[static_cast<std::size_t>(k)].first));
        EXPECT_EQ(t, style->GetElementAt(ends[static_cast<std::size_t>(k)].second));
        for (int size = 0; size < 2; ++size) {
            CPointList q;
            seg->GetPolyline(size, q);
            // A straight segment's polyline is just its two ends, in the direction of the segment.
            // Both sizes give the same points because the free points are not graded.
            EXPECT_EQ(Points(q), (std::vector<CPoint>{at[static_cast<std::size_t>(ends[static_cast<std::size_t>(k)].first)],
                                                     at[static_cast<std::size_t>(ends[static_cast<std::size_t>(k)].second)]}));
        }
    }
    // Without this count an outline that is too short, or empty, would pass the loop unnoticed.
    EXPECT_EQ(k, 4);
    struct CValues {
        CTplElement* point;
        int start, end, corner, extension;
        bool operator==(const CValues&) const = default;
    };
    std::vector<CValues> values;
    for (int pos = border->GetFirstOuterPosition(); pos != -1;) {
        // Get fills a CTplPoint pointer, while the values keep the base type so that they compare
        // with what GetElementAt returns.
        CTplPoint* point = nullptr;
        CValues v{};
        border->GetNextOuter(pos)->Get(point, v.start, v.end, v.corner, v.extension);
        v.point = point;
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<CValues>{{style->GetElementAt(0), 100, 100, 1, 0}, {style->GetElementAt(2), 100, 50, 13, 25}}));

    ASSERT_EQ(p->FindItem(2, item), 1);
    CPoint s;
    CPoint e;
    static_cast<CTplPieceGrainLine*>(item)->GetEnds(0, s, e);
    EXPECT_EQ(s, CPoint(500, 100));
    EXPECT_EQ(e, CPoint(500, 700));
    static_cast<CTplPieceGrainLine*>(item)->GetEnds(1, s, e);
    EXPECT_EQ(s, CPoint(510, 90));
    EXPECT_EQ(e, CPoint(510, 710));

    ASSERT_EQ(p->FindItem(8, item), 1);
    CPoint pos;
    std::string text;
    LOGFONT lf;
    static_cast<CTplPieceText*>(item)->GetParams(pos, text, lf);
    EXPECT_EQ(pos, CPoint(100, 200));
    EXPECT_EQ(text, "Back\nLining");
    EXPECT_EQ(lf.lfHeight, -120);
    EXPECT_EQ(lf.lfWeight, 700);
    // The quality 7 stands next to the pitch byte 8 in the record, so reading one byte too few or
    // too many shows.
    EXPECT_EQ(lf.lfQuality, 7);
    EXPECT_EQ(lf.FaceName(), "Arial");
}

// The seed holds mixed line breaks with empty lines at the end, a negative height with a turn of
// 45 degrees, and an empty text of height 0.
VL_FILE_WRITER_F(TemplatePieceTextTest, WriteSeedCorpus) {
    CTksFile f;
    f.FreePoint(0, 0);
    f.Piece({}, 3);
    f.TextItem(100, 200, "Front\r\nCut 2\n\n", 120, 0);
    f.TextItem(100, 200, "Turned", -200, 450);
    f.TextItem(0, 0, "", 0, 0);
    const std::vector<BYTE> bytes = f.Bytes();
    // Only bytes that the reader accepts are written out.
    ASSERT_TRUE(ReadTks(bytes));
    // Binary mode keeps line feed bytes as they are where a text stream would turn them into CR
    // LF.
    std::ofstream out(std::string(dir) + "/piece-texts-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
