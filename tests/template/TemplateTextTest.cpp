// Drafting texts: the turned box, the lines drawn and plotted, both height
// rules, the stored record and the purge of hidden and empty texts.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/elements/TplText.h"

#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

namespace {

using TemplateTextTest = TemplateTest;

// The escapement is in tenths of a degree, as Windows counts it, so 900 is a quarter turn
// anticlockwise on the screen. The orientation gets the same value so that the letters turn with
// their line.
LOGFONT TextFont(int height, int width = 0, int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.SetFaceName("Arial");
    return lf;
}

TEST_F(TemplateTextTest, BoxTurnsWithTheEscapement) {
    auto style = ThreeSizes();
    // The stand-in metrics: "ABCD" at height 100 is 200 wide.
    auto* upright = Add<CTplText>(*style, CPoint(1000, 2000), std::string("ABCD"), TextFont(100));
    auto* quarter = Add<CTplText>(*style, CPoint(1000, 2000), std::string("ABCD"), TextFont(100, 0, 900));
    CPoint tr, br, bl;
    upright->GetCorners(tr, br, bl);
    // The anchor is the top left corner, and y grows downwards: the width goes to the right and
    // the height down.
    EXPECT_EQ(tr, CPoint(1200, 2000));
    EXPECT_EQ(bl, CPoint(1000, 2100));
    EXPECT_EQ(br, CPoint(1200, 2100));
    quarter->GetCorners(tr, br, bl);
    // After the quarter turn the width of 200 runs up from the anchor and the height of 100 runs
    // to the right. The corner named top right is now the upper left one on the screen.
    EXPECT_EQ(tr, CPoint(1000, 1800));
    EXPECT_EQ(bl, CPoint(1100, 2000));
    EXPECT_EQ(br, CPoint(1100, 1800));
    // The bounds are put in order again, with the smaller y as top, although the turned box begins
    // at its lower left.
    EXPECT_EQ(quarter->GetBounds(0), CRect(1000, 1800, 1100, 2000));
    EXPECT_EQ(quarter->ContainsPoint(1050, 1900), 1);
    // This spot would be inside the upright box, so the test has to use the turned one.
    EXPECT_EQ(quarter->ContainsPoint(1050, 2010), 0);

    // 45 degrees: the bounds reach every corner, right and bottom included.
    auto* slant = Add<CTplText>(*style, CPoint(0, 0), std::string("ABCD"), TextFont(100, 0, 450));
    slant->GetCorners(tr, br, bl);
    const CRect bounds = slant->GetBounds(2);
    for (const CPoint& p : {CPoint(0, 0), tr, br, bl}) {
        EXPECT_GE(p.x, bounds.left);
        EXPECT_LE(p.x, bounds.right);
        EXPECT_GE(p.y, bounds.top);
        EXPECT_LE(p.y, bounds.bottom);
    }
    // The bounds are also tight: they end exactly on the outermost corner, with no extra unit. The
    // 0 is the coordinate of the anchor.
    EXPECT_EQ(bounds.right, std::max({tr.x, br.x, bl.x, 0}));
    EXPECT_EQ(bounds.top, std::min({tr.y, br.y, bl.y, 0}));

    // An empty text collapses to its anchor.
    auto* empty = Add<CTplText>(*style, CPoint(5, 5), std::string(), TextFont(100));
    EXPECT_EQ(empty->GetBounds(1), CRect(5, 5, 5, 5));
}

TEST_F(TemplateTextTest, LinesAreSpacedEvenlyAlongTheTurnedSide) {
    auto style = ThreeSizes();
    const struct {
        int escapement;
        std::vector<CPoint> at;
    } rows[] = {{0, {{100, 100}, {100, 110}, {100, 120}}}, {900, {{100, 100}, {110, 100}, {120, 100}}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.escapement);
        // Both a CR LF pair and a lone CR end a line, and the pair counts once, so there are three
        // lines and no empty one between them.
        auto* text = Add<CTplText>(*style, CPoint(1000, 1000), std::string("One\r\nTwo\rThree"),
                                   TextFont(100, 0, r.escapement));
        CRecordingDC dc;
        // Ten units make one pixel: the anchor at 1000 lands on 100 and the height of 100 becomes
        // 10, which is also the step between lines. Upright, the step goes down in y, after a
        // quarter turn to the right in x.
        text->Draw(1, &dc, CViewTransform(10.0, CPoint()));
        const CWritten w = Written(dc);
        EXPECT_EQ(w.lines, (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(w.at, r.at);
        EXPECT_EQ(w.height, 10);
    }
    // Nothing is written for an empty text.
    auto* empty = Add<CTplText>(*style, CPoint(0, 0), std::string(), TextFont(100));
    CRecordingDC dc;
    empty->Draw(1, &dc, CViewTransform());
    EXPECT_TRUE(Written(dc).lines.empty());
}

TEST_F(TemplateTextTest, HeightRules) {
    auto style = ThreeSizes();
    auto* tiny = Add<CTplText>(*style, CPoint(0, 0), std::string("a"), TextFont(10, 5));
    auto* negative = Add<CTplText>(*style, CPoint(0, 0), std::string("a"), TextFont(-10));
    auto* huge = Add<CTplText>(*style, CPoint(0, 0), std::string("a"), TextFont(100000000));
    const CViewTransform far(30.0, CPoint());
    // At 30 units to the pixel a height of 10 is a third of a pixel. With the true size off, the
    // minimum height applies and keeps the sign, so -10 gives -4. The huge text would be over
    // three million pixels high and is held at 32000.
    const struct {
        int trueSize;
        CTplText* text;
        LONG height;
        LONG width;
    } rows[] = {
        {1, tiny, 1, 0},       // true size: below a pixel drawn at 1
        {1, negative, 1, 0},   // rounded to 0 first, so no sign is left
        {0, tiny, 4, 2},       // 1 mm on 96 dpi: 3.78 units, the width in proportion
        {0, negative, -4, 0},
        {0, huge, 32000, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.trueSize << " " << r.height);
        g_TplSettings.textTrueSize = r.trueSize;
        g_TplSettings.textMinHeight = 100;
        CRecordingDC dc(1024, 768, 96);
        r.text->Draw(1, &dc, far);
        const CWritten w = Written(dc);
        EXPECT_EQ(w.height, r.height);
        EXPECT_EQ(w.width, r.width);
    }
    // The settings are global, so the changes made by the rows would otherwise carry over into
    // later tests.
    SetTemplateDefaults();
}

TEST_F(TemplateTextTest, PlotsWithTheStrokeFont) {
    auto style = ThreeSizes();
    auto* text = Add<CTplText>(*style, CPoint(0, 0), std::string("AB\nCD"), TextFont(100));
    CRecordingPlotJob job;
    text->Plot(1, &job, CViewTransform(10.0, CPoint()));
    // Asserted before the calls are indexed, since a shorter list would be read past its end.
    ASSERT_GE(job.m_calls.size(), 4u);
    EXPECT_EQ(job.m_calls[1], "SetPen 1 0 0.35 3");
    // Only the operation and the position are compared. The remaining arguments are left open
    // here.
    EXPECT_EQ(job.m_calls[2].substr(0, 12), "TextOut 0 0 ");
    EXPECT_EQ(job.m_calls.size(), 4u);
}

TEST_F(TemplateTextTest, CloneStoreAndThePurgeAfterReading) {
    auto style = ThreeSizes();
    auto* text = Add<CTplText>(*style, CPoint(-30, 40), std::string("Back\r\nCut 2"), TextFont(-250, 80, 300));
    text->SetVisible(0);
    std::unique_ptr<CTplElement> copy(text->Clone());
    // The copy is visible although its source was hidden just before.
    EXPECT_EQ(copy->IsVisible(), 1);

    CMemFile file;
    {
        // The inner scope ends the storing archive, whose destructor flushes its buffer into the
        // file. Reading before that could find a record cut short.
        CArchive ar(&file, CArchive::store);
        text->Store(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int kind = 0;
    // The record begins with its kind, which has to be taken off the archive first, as `Load`
    // continues after it.
    ar >> kind;
    EXPECT_EQ(kind, 8);
    CTplText back(style.get(), 0);
    back.Load(ar);
    CPoint pos;
    std::string words;
    LOGFONT lf;
    back.GetAll(pos, words, lf);
    EXPECT_EQ(pos, CPoint(-30, 40));
    EXPECT_EQ(words, "Back\r\nCut 2");
    EXPECT_EQ(lf.lfHeight, -250);
    EXPECT_EQ(lf.lfWidth, 80);
    EXPECT_EQ(lf.lfEscapement, 300);
    EXPECT_EQ(lf.FaceName(), "Arial");
    // Unlike cloning, storing keeps the hidden state.
    EXPECT_EQ(back.IsVisible(), 0);
    EXPECT_EQ(back.GetBounds(0), text->GetBounds(0));

    // After reading, hidden and empty texts are gone.
    CTksFile f;
    f.Text(0, 0, "Kept", 100);
    f.Text(0, 0, "Hidden", 100, 0, 0);
    f.Text(0, 0, "", 100);
    auto read = ReadTks(f.Bytes());
    ASSERT_TRUE(read);
    // The one remaining text is at index 0. Indices counted in the file need not hold once texts
    // have been purged.
    ASSERT_EQ(read->GetElementCount(), 1);
    EXPECT_EQ(static_cast<CTplText*>(read->GetElementAt(0))->GetText(), "Kept");
}

}  // namespace
