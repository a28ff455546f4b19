// The design view drawing a style, read back from the window: the OpenGL path,
// the GDI path when smooth curves are off, and a print, which takes the GDI
// path whatever the screen uses.
#include "DrawTestStyle.h"
#include "AppTestSupport.h"

#include "app/DesignView.h"
#include "template/TksWriter.h"
#include "template/TplFixtures.h"
#include "geometry/ViewDraw.h"
#include "model/ModelDocument.h"
#include "model/edit/PieceShadows.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "platform/QtPainterDC.h"
#include "tools/curves/Curve.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SetupPageInterface.h"
#include "settings/ui/SystemSetupSheet.h"
#include "platform/AppFolders.h"
#include "platform/ScriptDialogRunner.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace draw_test;

class DesignViewDrawTest : public ::testing::Test {
protected:
    DesignViewDrawTest() : m_doc(m_style.style.get()), m_area(&m_doc) {
        SetDefaultSettings();
        g_ViewBackColor = kWhite;
        g_FillPieces = 0;
        m_area.resize(320, 240);
        m_area.show();
        QElapsedTimer waited;
        waited.start();
        while (!View().isValid() && waited.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        QApplication::processEvents();
    }
    ~DesignViewDrawTest() override { SetDefaultSettings(); }

    CDesignView& View() { return *m_area.View(); }

    CTestStyle m_style;
    CShownStyleDocument m_doc;
    CDesignViewArea m_area;
};

TEST_F(DesignViewDrawTest, DrawsEveryShownSizeOnTheScreenWithAndWithoutOpenGL) {
    ASSERT_TRUE(View().isValid());
    const COLORREF colours[3] = {kRed, kBlue, kGreen};
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        for (const bool all : {true, false}) {
            SCOPED_TRACE(all ? "all sizes" : "base size only");
            m_style.ShowSizes(all, true, all);
            const QImage frame = View().grabFramebuffer();
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE("size " + std::to_string(s));
                const COLORREF expected = all || s == 1 ? colours[s] : kWhite;
                const COLORREF got = PixelOf(frame, kEdgeX[s], kEdgeY);
                // Smoothed lines blend a little with the background.
                if (smooth) EXPECT_TRUE(Near(got, expected, 60)) << Hex(got);
                else EXPECT_EQ(Hex(got), Hex(expected));
            }
            // The OpenGL clear colour divides by 256: white is fefefe there.
            EXPECT_TRUE(Near(PixelOf(frame, 100, 100), kWhite, 1)) << Hex(PixelOf(frame, 100, 100));
        }
    }
}

// The view fills pieces by the program's piece selection.
TEST_F(DesignViewDrawTest, FillsTheSelectedPieceInItsColour) {
    ASSERT_TRUE(View().isValid());
    g_FillPieces = 1;
    g_UseSmoothCurves = 0;
    m_style.ShowSizes(false, true, false);
    struct Case {
        const char* name;
        bool selected;
        COLORREF fill;
    } cases[] = {{"not selected", false, g_PieceColor}, {"selected", true, g_SelectedPieceColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_PatternSelection.SelectOnly(c.selected ? m_style.piece : nullptr);
        const QImage frame = View().grabFramebuffer();
        // Inside the border, outside the inner border's hole.
        EXPECT_EQ(Hex(PixelOf(frame, 25, 25)), Hex(c.fill));
    }
    g_PatternSelection.Clear();
}

TEST_F(DesignViewDrawTest, APrintTakesTheGdiPathEvenWithSmoothCurves) {
    g_UseSmoothCurves = 1;
    QImage page(View().width(), View().height(), QImage::Format_RGB32);
    page.fill(Qt::black);
    CQtPainterDC dc(static_cast<QPaintDevice*>(&page), true);
    ASSERT_TRUE(dc.IsPrinting());
    View().OnDraw(&dc);
    dc.End();
    // The background is painted and every line lies on whole pixels.
    EXPECT_EQ(Hex(PixelOf(page, 100, 100)), Hex(kWhite));
    EXPECT_EQ(Hex(PixelOf(page, kEdgeX[0], kEdgeY)), Hex(kRed));
    EXPECT_EQ(Hex(PixelOf(page, kEdgeX[1], kEdgeY)), Hex(kBlue));
    EXPECT_EQ(g_InViewDraw, 0);
}

TEST_F(DesignViewDrawTest, PaperBandBreaksAndOutsideMark) {
    // No plotset.ini: an 890 mm band under the extent, a break every 500 mm
    // from its left edge. The piece reaches 10 mm below the band.
    m_doc.SetExtent(CRect(1000, 2000, 7000, 5000));
    View().ReadPlotPaper();
    EXPECT_EQ(View().GetPlotPaper(), CPlotPaper{});
    View().OnShowPaperRange();
    // Switching the band on fits the view: back to one pixel a millimetre.
    View().SetScaleAndOrigin(kScale, 0, 0, TRUE);
    EXPECT_EQ(View().GetBandBottom(), 5000);
    EXPECT_EQ(View().GetBandTop(), 5000 - 89000);
    for (const int smooth : {0, 1}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        const QImage frame = View().grabFramebuffer();
        auto red = [&frame](int x, int y) { return Near(PixelOf(frame, x, y), kRed, 90); };
        int breakPixels = 0, edgePixels = 0;
        for (int y = 5; y < 45; ++y) breakPixels += red(10, y);
        for (int x = 80; x < 320; ++x) edgePixels += red(x, 50);
        EXPECT_GT(breakPixels, 10);  // dashed
        EXPECT_GT(edgePixels, 100);
        EXPECT_FALSE(red(11 + 3, 25));  // the break is one line only
        // The mark: a red dot on the grain line's middle.
        EXPECT_TRUE(red(40, 57)) << Hex(PixelOf(frame, 40, 57));
    }
    View().OnShowPaperRange();
    const QImage off = View().grabFramebuffer();
    EXPECT_TRUE(Near(PixelOf(off, 10, 25), kWhite, 1)) << Hex(PixelOf(off, 10, 25));
    EXPECT_FALSE(Near(PixelOf(off, 40, 57), kRed, 90));
}

// A template placed by automatic pattern making floats under the mouse with
// its curves, not its straight lines only: a circle of the template is drawn
// round the cursor, where the underlay's transform puts its rim, with and
// without OpenGL, and its inside stays clear.
TEST_F(DesignViewDrawTest, AFloatingTemplateShowsItsCurves) {
    ASSERT_TRUE(View().isValid());
    const int perMM = m_doc.GetUnitsPerMM();
    const double scale = View().GetScale();
    const int radius = static_cast<int>(std::lround(60 * scale));  // 60 pixels
    CTksFile tks;
    tks.scale = perMM;  // the template's units are the style's
    tks.sizes = {{"M", 1}};
    tks.base = 0;
    const int centre = tks.FreePoint(0, 0, 0);
    const int rim = tks.FreePoint(radius, 0, 0);
    tks.RoundCurve(8, {centre, rim});
    std::unique_ptr<CTplStyle> tpl = ReadTks(tks.Bytes());
    ASSERT_TRUE(tpl);
    const CRect bounds = tpl->GetBounds(tpl->GetBaseSizeIndex());
    const CPoint middle((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    const QPoint cursor(160, 120);
    QCursor::setPos(View().mapToGlobal(cursor));
    QApplication::processEvents();
    ASSERT_EQ(View().GetCursorPos(), CPoint(cursor.x(), cursor.y()));
    View().BeginPlaceTemplate(tpl.release());
    // Where the model point lands on the screen: the bounds' centre under the cursor.
    const auto screen = [&](double x, double y) {
        return QPoint(cursor.x() + static_cast<int>(std::lround((x - middle.x) / scale)),
                      cursor.y() + static_cast<int>(std::lround((y - middle.y) / scale)));
    };
    const auto inked = [](const QImage& frame, QPoint at) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!Near(PixelOf(frame, at.x() + dx, at.y() + dy), kWhite, 60)) return true;
        return false;
    };
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        const QImage frame = View().grabFramebuffer();
        for (int degrees = 0; degrees < 360; degrees += 45) {
            SCOPED_TRACE(degrees);
            const double a = degrees * M_PI / 180.0;
            EXPECT_TRUE(inked(frame, screen(radius * std::cos(a), radius * std::sin(a))));
            // Halfway in lies nothing: a ring, not a fill or a chord.
            EXPECT_FALSE(inked(frame, screen(radius / 2.0 * std::cos(a), radius / 2.0 * std::sin(a))));
        }
    }
    View().DropFloatingObject();
}

// A piece inside the band is marked when the shadow it shows reaches out of
// the band, and only while it shows it; a shadow inside marks nothing.
TEST_F(DesignViewDrawTest, APieceIsMarkedWhenTheShadowItShowsReachesOutOfTheBand) {
    // The band's lower edge 10 mm below the piece (which ends at 6000).
    m_doc.SetExtent(CRect(1000, 2000, 7000, 7000));
    View().ReadPlotPaper();
    g_UseSmoothCurves = 0;
    m_style.ShowSizes(false, true, false);
    CGPattern* shadow = CreateShadow(m_style.style.get(), m_style.piece);
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(m_style.piece->IsShadowShown());
    const auto moveShadow = [shadow](int dy) {
        for (POSITION pos = shadow->GetFirstCtrlPointPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(shadow->GetNextCtrlPoint(pos)))
                for (int s = 0; s < 3; ++s) p->SetPos(s, p->GetPos(s).x, p->GetPos(s).y + dy);
        for (POSITION pos = shadow->GetFirstPrimitivePosition(); pos;) shadow->GetNextPrimitive(pos)->SetModified(-1);
        shadow->UpdateViewCache(-1);
    };
    View().OnShowPaperRange();
    View().SetScaleAndOrigin(kScale, 0, 0, TRUE);
    ASSERT_EQ(View().GetBandBottom(), 7000);
    const auto marked = [this] {
        View().RedrawAll();
        const QImage frame = View().grabFramebuffer();
        return Near(PixelOf(frame, 40, 57), kRed, 90);
    };
    EXPECT_FALSE(marked()) << "piece and shadow inside";
    moveShadow(2000);  // the shadow's border now ends 10 mm below the band
    EXPECT_TRUE(marked()) << "the shown shadow reaches out";
    m_style.piece->SetShadowShown(0);
    EXPECT_FALSE(marked()) << "the shadow is not shown";
    m_style.piece->SetShadowShown(1);
    moveShadow(-2000);
    EXPECT_FALSE(marked()) << "the shadow back inside";
    View().OnShowPaperRange();
}

// The tools reach the drawn style through the model's document.
class CDrawnModelDocument : public CModelDocument {
public:
    explicit CDrawnModelDocument(CGStyle* style) : m_pStyle(style) {}
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle;
};

// A tool whose graphics is a rubber band from (10, 10) to its corner (pixels).
class CBandTool : public CTKSTool {
public:
    CPoint m_corner{100, 80};
    void Draw(CDC* dc) override {
        const int x = m_corner.x * 100, y = m_corner.y * 100;
        CPointList band;
        for (const CPoint& p : {CPoint(1000, 1000), CPoint(x, 1000), CPoint(x, y), CPoint(1000, y), CPoint(1000, 1000)})
            band.AddTail(p);
        ::DrawPointList(dc, band, 0, 1.0f, RGB(200, 0, 200), CViewTransform(kScale, CPoint(0, 0)));
    }
};

constexpr UINT kBandToolCmd = 0xFF01;

class DesignViewKeptFrameTest : public DesignViewDrawTest {
protected:
    DesignViewKeptFrameTest() {
        auto tool = std::make_unique<CBandTool>();
        m_pBand = tool.get();
        View().InstallTool(kBandToolCmd, std::move(tool));
        View().SwitchTool(m_pBand, kBandToolCmd, View().GetCursorId(), true, false);
    }
    ~DesignViewKeptFrameTest() override {
        if (!m_pModel) return;
        View().SwitchTool(m_pBand, kBandToolCmd, View().GetCursorId(), true, false);
        SetModelDocument(nullptr);
    }
    // The curve tool current in the view under a command of its own, reaching
    // the style through the model's document for the rest of the test.
    void UseCurveTool(UINT command) {
        m_pModel = std::make_unique<CDrawnModelDocument>(m_style.style.get());
        SetModelDocument(m_pModel.get());
        auto curve = std::make_unique<CTCurve>();
        CTKSTool* tool = curve.get();
        View().InstallTool(command, std::move(curve));
        View().SwitchTool(tool, command, View().GetCursorId(), true, false);
    }
    // A repaint of everything, the kept frame dropped first.
    QImage FullFrame() {
        View().RedrawFromNothing();
        const int before = View().GetFullFrameCount();
        QImage frame = View().grabFramebuffer();
        EXPECT_EQ(View().GetFullFrameCount(), before + 1);
        return frame;
    }
    // A copy of the shown style drawn in full: its screen forms (strips, pixels,
    // marks) are all made anew.
    QImage FromNothing() {
        CGStyle* style = m_style.style.get();
        CGStyle copy("", "drawing", "", "", "", CGStyle::kCurrentVersion, 100);
        copy.CopyFrom(style);
        copy.SetViewport(style->GetViewport());
        m_doc.Show(&copy);
        QImage frame = FullFrame();
        m_doc.Show(style);
        View().RedrawAll();
        return frame;
    }
    // A point of the drafting at (x, y) in every size.
    CGDPPoint* DraftingPoint(int x, int y) {
        CGStyle* style = m_style.style.get();
        auto* p = new CGDPPoint(style, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, x, y);
        style->AddCtrlPoint(p);
        return p;
    }
    // The piece's placement moved by (dx, dy).
    void MovePiece(int dx, int dy) {
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        m_style.piece->GetPlacement(&shown, &offset, &centre, &angle);
        m_style.piece->SetPlacement(shown, CPoint(offset.x + dx, offset.y + dy), centre, angle);
    }
    // After `step` the repaint draws the style again or not, as given, and
    // shows what the view's frame from nothing shows; the picture shown.
    QImage ExpectRepaintAsFromNothing(const std::function<void()>& step, bool drawsAgain) {
        // The kept frame is the style's again (a copy's frame may have been last).
        View().grabFramebuffer();
        const int before = View().GetFullFrameCount();
        step();
        const QImage shown = View().grabFramebuffer();
        EXPECT_EQ(View().GetFullFrameCount(), before + (drawsAgain ? 1 : 0));
        EXPECT_TRUE(shown == FullFrame()) << "the view's frame from nothing differs";
        return shown;
    }
    struct CChange {
        const char* name;
        std::function<void()> change, restore;
    };
    // On both paths each change shows at once, as a copy drawn from nothing shows it.
    void ExpectEachShownAsFromNothing(const std::vector<CChange>& changes) {
        for (const int smooth : {1, 0}) {
            SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
            g_UseSmoothCurves = smooth;
            for (const CChange& c : changes) {
                SCOPED_TRACE(c.name);
                ExpectShownAtOnce(c.change, [&] { return FromNothing(); });
                c.restore();
            }
        }
    }
    // A change shows in the next repaint, and that picture equals the reference.
    void ExpectShownAtOnce(const std::function<void()>& change, const std::function<QImage()>& reference) {
        const QImage before = FullFrame();
        change();
        const QImage shown = View().grabFramebuffer();
        EXPECT_FALSE(shown == before) << "the change made no difference to the picture";
        EXPECT_TRUE(shown == reference()) << "something kept hid the change";
    }
    CBandTool* m_pBand = nullptr;
    std::unique_ptr<CDrawnModelDocument> m_pModel;
};

TEST_F(DesignViewKeptFrameTest, KeptFrameWithAMovingBandEqualsAFullRedraw) {
    ASSERT_TRUE(View().isValid());
    g_FillPieces = 1;
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        m_pBand->m_corner = CPoint(100, 80);
        FullFrame();
        // Across the piece, out of it, back over where the band was.
        for (const CPoint corner : {CPoint(30, 40), CPoint(55, 62), CPoint(200, 150), CPoint(31, 41)}) {
            SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
            m_pBand->m_corner = corner;
            View().InvalidateToolGraphics();
            const int before = View().GetFullFrameCount();
            const QImage kept = View().grabFramebuffer();
            EXPECT_EQ(View().GetFullFrameCount(), before) << "the kept frame was not used";
            const QImage full = FullFrame();
            EXPECT_TRUE(kept == full);
            // The band shows where it is now.
            EXPECT_TRUE(Near(PixelOf(kept, corner.x, 20), RGB(200, 0, 200), 90)) << Hex(PixelOf(kept, corner.x, 20));
        }
    }
}

// A full frame drawn as screen tiles on worker threads equals the frame the
// view draws in its own context, the fill and the tool's band included, and
// its kept frame serves the band's repaints as before.
TEST_F(DesignViewKeptFrameTest, AFrameDrawnAsTilesEqualsTheFrameDrawnInTheViewsContext) {
    ASSERT_TRUE(View().isValid());
    g_UseSmoothCurves = 1;
    g_FillPieces = 1;
    g_PatternSelection.SelectOnly(m_style.piece);
    const int tiles = View().GetFrameTiles();
    View().SetFrameTiles(1);
    const QImage own = FullFrame();
    EXPECT_FALSE(View().WasLastFrameTiled());
    m_pBand->m_corner = CPoint(55, 62);
    View().InvalidateToolGraphics();
    const QImage ownBand = View().grabFramebuffer();
    for (const int count : {2, 5}) {
        SCOPED_TRACE(std::to_string(count) + " tiles");
        View().SetFrameTiles(count);
        m_pBand->m_corner = CPoint(100, 80);
        EXPECT_TRUE(FullFrame() == own);
        EXPECT_TRUE(View().WasLastFrameTiled());
        m_pBand->m_corner = CPoint(55, 62);
        View().InvalidateToolGraphics();
        const int before = View().GetFullFrameCount();
        EXPECT_TRUE(View().grabFramebuffer() == ownBand);
        EXPECT_EQ(View().GetFullFrameCount(), before) << "the kept frame was not used";
    }
    m_pBand->m_corner = CPoint(100, 80);
    View().SetFrameTiles(tiles);
    g_PatternSelection.Clear();
}

// An open lets go of what the replaced style's frames held (records of every
// primitive, in tiles or not, and the pieces' fills kept for the repaints),
// and the band workers draw the next frame as before.
TEST_F(DesignViewKeptFrameTest, AnOpenReleasesTheReplacedStylesFrames) {
    ASSERT_TRUE(View().isValid());
    g_UseSmoothCurves = 1;
    g_FillPieces = 1;
    const int tiles = View().GetFrameTiles();
    for (const int count : {1, 4}) {
        SCOPED_TRACE(std::to_string(count) + " tiles");
        View().SetFrameTiles(count);
        const QImage before = FullFrame();
        // A pan by a pixel compares the records: both are held then.
        const CPoint origin = View().GetOrigin();
        View().SetScaleAndOrigin(View().GetScale(), origin.x + 1, origin.y, FALSE);
        View().grabFramebuffer();
        View().SetScaleAndOrigin(View().GetScale(), origin.x, origin.y, FALSE);
        View().grabFramebuffer();
        EXPECT_GT(View().HeldFrameBytes(), 0u);
        View().ResetAfterOpen();
        EXPECT_EQ(View().HeldFrameBytes(), 0u);
        EXPECT_TRUE(FullFrame() == before);
    }
    View().SetFrameTiles(tiles);
}

// A style just read has nothing built: its first frame builds the curves of
// the shown sizes only, and shows what a later frame of the same style shows.
TEST_F(DesignViewKeptFrameTest, FirstFrameAfterAnOpenEqualsALaterFrame) {
    ASSERT_TRUE(View().isValid());
    g_FillPieces = 1;
    m_style.ShowSizes(true, true, false);
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        CReadResult result;
        std::unique_ptr<CGStyle> opened = ReadStyleBytes(WriteStyleBytes(*m_style.style, 1), &result);
        ASSERT_TRUE(opened) << result.code;
        m_doc.Show(opened.get());
        const QImage first = FullFrame();
        CGPattern* piece = opened->GetPatternAt(0);
        int curves = 0;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos));
            if (!curve) continue;
            ++curves;
            EXPECT_FALSE(curve->NeedsBuild(0) || curve->NeedsBuild(1));
            EXPECT_TRUE(curve->NeedsBuild(2)) << "a hidden size was built";
        }
        EXPECT_EQ(curves, 2);
        const QImage later = FullFrame();
        EXPECT_TRUE(first == later);
        // And the frame of the style it was read from, built long before.
        m_doc.Show(m_style.style.get());
        EXPECT_TRUE(FullFrame() == first);
    }
}

TEST_F(DesignViewKeptFrameTest, EveryChangeUnderTheKeptFrameShowsAtOnce) {
    ASSERT_TRUE(View().isValid());
    CGStyle* style = m_style.style.get();
    struct Case {
        const char* name;
        std::function<void()> change, restore;
    } cases[] = {
        {"shown sizes", [&] { m_style.ShowSizes(true, true, true); }, [&] { m_style.ShowSizes(false, true, false); }},
        {"view transform", [&] { m_doc.SetViewport(CViewTransform(kScale * 1.5, CPoint(-500, 0))); },
         [&] { m_doc.SetViewport(CViewTransform(kScale, CPoint(0, 0))); }},
        {"pieces hidden", [] { g_ShowPieces = 0; }, [] { g_ShowPieces = 1; }},
        {"fills", [] { g_FillPieces = 1; }, [] { g_FillPieces = 0; }},
        {"selection",
         [&] {
             g_FillPieces = 1;
             g_PatternSelection.SelectOnly(m_style.piece);
         },
         [] {
             g_PatternSelection.Clear();
             g_FillPieces = 0;
         }},
        {"background", [] { g_ViewBackColor = RGB(230, 230, 160); }, [] { g_ViewBackColor = kWhite; }},
        {"line thickness", [] { g_LineThickness = 1.0f; }, [] { g_LineThickness = 0.0f; }},
        {"piece moved", [&] { m_style.piece->SetPlacement(1, CPoint(-1500, -700), CPoint(0, 0), 0.0); },
         [&] { m_style.piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0); }},
        {"window size",
         [&] {
             m_area.resize(300, 200);
             QApplication::processEvents();
         },
         [&] {
             m_area.resize(320, 240);
             QApplication::processEvents();
         }},
        // Not in the key: an edit shows because the tools ask for a full redraw.
        {"size colour edited",
         [&] {
             style->GetSize(1)->SetColor(kGreen);
             View().InvalidateView();
         },
         [&] { style->GetSize(1)->SetColor(kBlue); }},
    };
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        m_style.ShowSizes(false, true, false);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectShownAtOnce(c.change, [&] { return FullFrame(); });
            c.restore();
        }
    }
}

// The border curve of the test piece.
CGPCurve* BorderOf(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() == PK_BORDER) return dynamic_cast<CGPCurve*>(primitive);
    }
    return nullptr;
}

// Edits of an outline or of the points on it show with the tools' next
// redraw, exactly as a copy of the edited style shows, whose screen forms
// (strips, marks) are all made anew: none of them outlives the edit.
TEST_F(DesignViewKeptFrameTest, OutlineAndMarkEditsShowAtOnceAsFromNothing) {
    ASSERT_TRUE(View().isValid());
    CGPattern* piece = m_style.piece;
    CGPCurve* border = BorderOf(piece);
    ASSERT_NE(border, nullptr);
    // The far corner (60, 60 in the base size) and a grade point on the top edge.
    CGDPPoint* corner = border->GetCtrlPointByIndex(2)->m_pPoint;
    CGDPPoint* onEdge = m_style.Point(4000, 2000, 0);
    CGPCtrlPoint* added = nullptr;
    auto edited = [&] {
        border->SetModified(-1);
        View().InvalidateView();
    };
    auto addPoint = [&] {
        added = new CGPCtrlPoint(border);
        added->m_nType = CPT_CORNER;
        added->m_bGrading = 1;  // a square mark, wider than the line
        added->m_pPoint = onEdge;
        border->AddCtrlPointTail(added, 0);
        edited();
    };
    auto removePoint = [&] {
        border->RemoveCtrlPoint(added);
        added = nullptr;
        edited();
    };
    const std::vector<CChange> cases = {
        {"corner moved",
         [&] {
             corner->SetPos(-1, 6600, 6300);
             piece->UpdateCtrlPoint(corner);
             View().InvalidateView();
         },
         [&] {
             corner->SetPos(-1, 6000, 6000);
             piece->UpdateCtrlPoint(corner);
         }},
        // The second takes back the first.
        {"point added on an edge", addPoint, [] {}},
        {"point on an edge removed", removePoint, [] {}},
        {"only grade points shown", [] { g_ShowNonGradePoints = 0; }, [] { g_ShowNonGradePoints = 1; }},
    };
    ExpectEachShownAsFromNothing(cases);
}

// A redraw request after which nothing changed repaints from the kept frame;
// a tool's request (the tools ask after a change) and an edit of the style
// followed by a plain request draw the style again, as a full redraw does.
TEST_F(DesignViewKeptFrameTest, ARedrawRequestThatChangesNothingKeepsTheFrame) {
    ASSERT_TRUE(View().isValid());
    CGPattern* piece = m_style.piece;
    CGDPPoint* corner = BorderOf(piece)->GetCtrlPointByIndex(2)->m_pPoint;
    auto moveCorner = [&](CPoint to) {
        corner->SetPos(-1, to.x, to.y);
        piece->UpdateCtrlPoint(corner);
    };
    const struct {
        const char* what;
        std::function<void()> request;
        bool drawsAgain;
    } cases[] = {
        {"nothing changed", [&] { View().RedrawAll(); }, false},
        {"a tool's request", [&] { View().InvalidateView(); }, true},
        {"a corner moved",
         [&] {
             moveCorner({6600, 6300});
             View().RedrawAll();
         },
         true},
        {"and back", [&] { moveCorner({6000, 6000}); View().RedrawAll(); }, true},
    };
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        FullFrame();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ExpectRepaintAsFromNothing(c.request, c.drawsAgain);
        }
    }
}

// A line of corner nodes through the points, in the style's drafting or on a piece.
template <class Owner>
CGDPLine* CornerLine(Owner* owner, std::initializer_list<CGDPPoint*> points) {
    auto* line = new CGDPLine(owner, kRed, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nType = NODE_CORNER;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    owner->AddCtrlPoint(line);
    return line;
}

// The drafting lines and the pieces' assistant lines keep their screen forms
// (the OpenGL strips, the GDI pixels) from frame to frame: moving a point,
// which keeps the count of points, shows at once and as a copy of the edited
// style drawn from nothing shows it.
TEST_F(DesignViewKeptFrameTest, LineEditsShowAtOnceAsFromNothing) {
    ASSERT_TRUE(View().isValid());
    CGStyle* style = m_style.style.get();
    CGPattern* piece = m_style.piece;
    CGDPPoint* draftEnd = DraftingPoint(30000, 3000);
    CGDPLine* drafting = CornerLine(style, {DraftingPoint(15000, 1000), draftEnd});
    CGDPPoint* assistEnd = m_style.Point(5500, 5000, 0);
    CGDPLine* assistLine = CornerLine(piece, {m_style.Point(2500, 5000, 0), assistEnd});
    auto* assistant = new CGAssistantCurve(piece, assistLine);
    piece->AddPrimitive(assistant);
    piece->AddToSize(-1, assistant);
    auto moveTo = [&](CGDPPoint* point, CPoint at, const std::function<void()>& changed) {
        point->SetPos(-1, at.x, at.y);
        changed();
        View().InvalidateView();
    };
    const std::vector<CChange> cases = {
        {"drafting line's end moved", [&] { moveTo(draftEnd, {30000, 9000}, [&] { drafting->Invalidate(); }); },
         [&] { moveTo(draftEnd, {30000, 3000}, [&] { drafting->Invalidate(); }); }},
        {"assistant line's end moved",
         [&] {
             moveTo(assistEnd, {5500, 5400}, [&] {
                 assistLine->Invalidate();
                 assistant->SetModified(-1);
             });
         },
         [&] {
             moveTo(assistEnd, {5500, 5000}, [&] {
                 assistLine->Invalidate();
                 assistant->SetModified(-1);
             });
         }},
    };
    ExpectEachShownAsFromNothing(cases);
}

// Wide drafting lines meet in the view as on paper: the outside of a
// line's corner and the meeting of two lines that end at one point show the
// line's colour, not the white of the background, on every pixel within half
// the line's width of the meeting point.
TEST_F(DesignViewKeptFrameTest, WideDraftingLinesMeetWithoutAGapAtCornersAndEnds) {
    ASSERT_TRUE(View().isValid());
    g_UseSmoothCurves = 1;
    CGStyle* style = m_style.style.get();
    const CPoint corner(200, 100), meeting(220, 200);
    // Hidden points, as the pen leaves them: no dot of a point covers the
    // meeting of its lines.
    const auto at = [this](CPoint px) {
        CGDPPoint* point = DraftingPoint(px.x * 100, px.y * 100);
        point->SetVisible(0);
        return point;
    };
    CGDPLine* lines[] = {CornerLine(style, {at({100, 100}), at(corner), at({200, 180})}),
                         CornerLine(style, {at({120, 200}), at(meeting)}),
                         CornerLine(style, {at(meeting), at({180, 230})})};
    for (CGDPLine* line : lines) line->SetLineWidth(3);
    const QImage frame = FullFrame();
    const double reach = (3 + g_LineThickness) / 2.0;
    for (const CPoint join : {corner, meeting}) {
        SCOPED_TRACE(testing::Message() << "join at " << join.x << "," << join.y);
        int checked = 0;
        for (int y = join.y - 3; y <= join.y + 3; ++y)
            for (int x = join.x - 3; x <= join.x + 3; ++x) {
                if (std::hypot(x - join.x, y - join.y) > reach) continue;
                ++checked;
                const COLORREF got = PixelOf(frame, x, y);
                EXPECT_LE(GetGValue(got), 100) << "pixel " << x << "," << y << ": " << Hex(got);
            }
        EXPECT_GE(checked, 9);
    }
}

// A change of the style's content draws only the part of the anchored frame
// where the frame's record differs from the kept frame's: the primitives
// between the two records' common start and end, both records' ones. Each
// picture equals the view's frame from nothing and a copy's, drawn in the
// view's own context and over a frame drawn in tiles; a change over most of
// the frame draws it whole.
TEST_F(DesignViewKeptFrameTest, ALocalChangeDrawsOnlyItsPartAsFromNothing) {
    ASSERT_TRUE(View().isValid());
    g_UseSmoothCurves = 1;
    g_FillPieces = 1;
    ASSERT_TRUE(View().IsFrameAnchored());
    CGStyle* style = m_style.style.get();
    // Two lines crossing right of the piece; the second blue, over the first.
    CGDPPoint* end = DraftingPoint(25000, 20000);
    CGDPLine* first = CornerLine(style, {DraftingPoint(9000, 3000), end});
    CGDPLine* second = CornerLine(style, {DraftingPoint(9000, 20000), DraftingPoint(25000, 3000)});
    second->SetColor(kBlue);
    CGDPLine* added = nullptr;
    auto toTheEnd = [&](CGDPLine* line) {
        style->RemoveCtrlPointAt(style->FindCtrlPoint(line));
        style->AddCtrlPoint(line);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int drawn;
    };
    const Case cases[] = {
        {"a line's end moved", [&] { end->SetPos(-1, 26000, 21500); first->Invalidate(); }, CDesignView::kDrewPart},
        {"and back", [&] { end->SetPos(-1, 25000, 20000); first->Invalidate(); }, CDesignView::kDrewPart},
        {"the piece moved", [&] { MovePiece(450, 1230); }, CDesignView::kDrewPart},
        {"and back", [&] { MovePiece(-450, -1230); }, CDesignView::kDrewPart},
        {"a line added", [&] { added = CornerLine(style, {DraftingPoint(2000, 16000), DraftingPoint(6000, 21000)}); },
         CDesignView::kDrewPart},
        {"that line deleted", [&] { style->DeleteCtrlPoint(added); }, CDesignView::kDrewPart},
        {"a colour changed", [&] { second->SetColor(second->GetColor() == kGreen ? kBlue : kGreen); },
         CDesignView::kDrewPart},
        {"the crossing lines' order changed", [&] { toTheEnd(first); }, CDesignView::kDrewPart},
        {"and back", [&] { toTheEnd(second); }, CDesignView::kDrewPart},
        {"a line over the whole frame added", [&] {
             added = CornerLine(style, {DraftingPoint(-20000, -20000), DraftingPoint(60000, 50000)});
         }, CDesignView::kDrewWhole},
        {"that line deleted", [&] { style->DeleteCtrlPoint(added); }, CDesignView::kDrewWhole},
    };
    const int tiles = View().GetFrameTiles();
    for (const int count : {1, 3}) {
        SCOPED_TRACE(std::to_string(count) + " tiles");
        View().SetFrameTiles(count);
        FullFrame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The kept frame is the style's again (the copy's frame was last).
            const QImage before = View().grabFramebuffer();
            c.change();
            View().InvalidateView();
            const QImage shown = View().grabFramebuffer();
            EXPECT_FALSE(shown == before) << "the change made no difference to the picture";
            EXPECT_EQ(View().GetLastFramePart(), c.drawn);
            EXPECT_TRUE(shown == FullFrame()) << "the view's frame from nothing differs";
            EXPECT_TRUE(shown == FromNothing()) << "a copy drawn from nothing differs";
        }
    }
    View().SetFrameTiles(tiles);
}

// A pan, by whole pixels or by a part of one, and a moved piece keep the
// screen forms made for the last origin and draw them moved; a zoom makes them
// again. Each picture equals a copy of the style drawn from nothing there.
TEST_F(DesignViewKeptFrameTest, PansZoomsAndMovedPiecesShowAsFromNothing) {
    ASSERT_TRUE(View().isValid());
    CGStyle* style = m_style.style.get();
    auto* from = new CGDPPoint(style, 0, 1);
    auto* to = new CGDPPoint(style, 0, 1);
    for (int s = 0; s < 3; ++s) {
        from->SetPos(s, 7000, 1000);
        to->SetPos(s, 14000, 9000 + 500 * s);
    }
    style->AddCtrlPoint(from);
    style->AddCtrlPoint(to);
    CornerLine(style, {from, to});
    m_style.ShowSizes(true, true, true);
    const CViewTransform home = style->GetViewport();
    const double scale = home.Scale();
    auto viewTo = [&](double s, CPoint origin) {
        View().SetScaleAndOrigin(s, origin.x, origin.y, FALSE);
    };
    auto panBy = [&](int dx, int dy) {
        return [=] { viewTo(scale, CPoint(home.Origin().x + dx, home.Origin().y + dy)); };
    };
    const auto back = panBy(0, 0);
    auto movePiece = [&](int dx, int dy) {
        MovePiece(dx, dy);
        View().InvalidateView();
    };
    const int pixel = static_cast<int>(scale);
    const std::vector<CChange> cases = {
        {"panned by whole pixels", panBy(3 * pixel, -2 * pixel), back},
        {"panned by a part of a pixel", panBy(pixel * 7 / 3, pixel / 3), back},
        {"panned twice", [&] { panBy(pixel, 0)(); panBy(5 * pixel, 4 * pixel)(); }, back},
        {"piece moved", [&] { movePiece(450, 1230); }, [&] { movePiece(-450, -1230); }},
        {"zoomed", [&] { viewTo(scale * 0.8, home.Origin()); }, back},
    };
    ExpectEachShownAsFromNothing(cases);
}

// A pan by whole pixels inside the anchored frame's margin shows another
// window of the kept frame and draws nothing; leaving the margin, a part of a
// pixel, a zoom or a real change during the pan draws anew. Every picture
// equals the view's frame from nothing and a copy's, in the view's own
// context and in tiles.
TEST_F(DesignViewKeptFrameTest, APanByWholePixelsShowsTheKeptFrameMovedAsFromNothing) {
    ASSERT_TRUE(View().isValid());
    g_UseSmoothCurves = 1;
    g_FillPieces = 1;
    ASSERT_TRUE(View().IsFrameAnchored());
    CGStyle* style = m_style.style.get();
    m_style.ShowSizes(true, true, true);
    const CViewTransform home = style->GetViewport();
    const int pixel = static_cast<int>(home.Scale());
    const int half = CFrameAnchor::kMargin / 2;
    auto panTo = [&](int dx, int dy) {
        View().SetScaleAndOrigin(home.Scale(), home.Origin().x + dx, home.Origin().y + dy, FALSE);
    };
    struct Step {
        const char* name;
        std::function<void()> move;
        bool drawn;
    };
    // In turn from the home view, anchored half the margin before it.
    const std::vector<Step> steps = {
        {"3 pixels right, 2 up", [&] { panTo(3 * pixel, -2 * pixel); }, false},
        {"back", [&] { panTo(0, 0); }, false},
        {"to the margin's end", [&] { panTo(half * pixel, -half * pixel); }, false},
        {"a pixel past it", [&] { panTo((half + 1) * pixel, -half * pixel); }, true},
        {"on, inside the new margin", [&] { panTo((half + 40) * pixel, -half * pixel); }, false},
        {"a third of a pixel on", [&] { panTo((half + 40) * pixel + pixel / 3, -half * pixel); }, true},
        {"a pixel and a piece moved", [&] {
             panTo((half + 41) * pixel + pixel / 3, -half * pixel);
             MovePiece(700, 0);
         }, true},
        {"a pixel and the piece back", [&] {
             panTo((half + 42) * pixel + pixel / 3, -half * pixel);
             MovePiece(-700, 0);
         }, true},
        {"a pixel", [&] { panTo((half + 43) * pixel + pixel / 3, -half * pixel); }, false},
        {"zoomed", [&] { View().SetScaleAndOrigin(home.Scale() * 0.8, home.Origin().x, home.Origin().y, FALSE); },
         true},
    };
    const int tiles = View().GetFrameTiles();
    for (const int count : {1, 3}) {
        SCOPED_TRACE(std::to_string(count) + " tiles");
        View().SetFrameTiles(count);
        panTo(0, 0);
        FullFrame();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const QImage shown = ExpectRepaintAsFromNothing(step.move, step.drawn);
            EXPECT_TRUE(shown == FromNothing()) << "a copy drawn from nothing differs";
        }
    }
    View().SetFrameTiles(tiles);
    panTo(0, 0);
}

// A real tool's hover over the kept frame: the curve tool's mark on the
// point or line under the cursor comes and goes without a full redraw, and
// every picture equals a full redraw with the same mark.
TEST_F(DesignViewKeptFrameTest, AToolsHoverOverTheKeptFrameEqualsAFullRedraw) {
    ASSERT_TRUE(View().isValid());
    UseCurveTool(0xFF02);
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        View().OnMouseMove(0, CPoint(200, 150));
        const QImage idle = FullFrame();
        // On the border's corner, away from everything, on its left edge.
        for (const CPoint at : {CPoint(20, 20), CPoint(200, 150), CPoint(20, 40)}) {
            SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
            View().OnMouseMove(0, at);
            const int before = View().GetFullFrameCount();
            const QImage kept = View().grabFramebuffer();
            EXPECT_EQ(View().GetFullFrameCount(), before) << "the hover redrew the style";
            EXPECT_EQ(kept == idle, at == CPoint(200, 150)) << "the highlight does not follow the cursor";
            EXPECT_TRUE(kept == FullFrame());
        }
    }
}


// Esc and the undo of a step take back a line the curve tool has only drawn:
// the repaint draws the kept frame without the tool's graphics, as a full
// redraw would, and the style is not drawn again.
TEST_F(DesignViewKeptFrameTest, EscAndStepUndoOverTheKeptFrameEqualAFullRedraw) {
    ASSERT_TRUE(View().isValid());
    UseCurveTool(0xFF03);
    const std::vector<BYTE> saved = WriteStyleBytes(*m_style.style, 1);
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        auto click = [&](CPoint at) {
            View().OnMouseMove(0, at);
            View().OnLButtonDown(MK_LBUTTON, at);
            View().OnLButtonUp(0, at);
        };
        for (const bool esc : {true, false}) {
            SCOPED_TRACE(esc ? "Esc" : "step undo");
            click(CPoint(150, 100));
            click(CPoint(250, 180));
            View().OnMouseMove(0, CPoint(200, 150));
            const QImage drawing = FullFrame();
            const int before = View().GetFullFrameCount();
            if (esc) View().OnCancel();
            else View().OnUndo();
            const QImage after = View().grabFramebuffer();
            EXPECT_EQ(View().GetFullFrameCount(), before) << "the style was drawn again";
            EXPECT_FALSE(after == drawing);
            EXPECT_TRUE(after == FullFrame());
            View().OnCancel();
        }
    }
    EXPECT_TRUE(WriteStyleBytes(*m_style.style, 1) == saved);
}

// What the settings pages ask of the frame, with the frame's full redraw:
// the kept frame is keyed on neither of these settings' every use.
class CRedrawingSettingsFrame : public CSettingsFrame {
public:
    explicit CRedrawingSettingsFrame(CDesignView& view) : m_view(view) {}
    void RefreshRulers() override {}
    void RefreshUnitDisplays() override {}
    void UpdateUnitPane() override {}
    void RedrawBars() override { m_view.RedrawFromNothing(); }
    void LoadLanguageLibrary() override {}
    void RedrawPieceList() override {}
    void ApplyPieceListSide() override {}
    bool RebuildCustomToolBars() override { return true; }
    bool BuildToolPanel() override { return false; }
    void RenameCustomBarMenuItems() override {}
    void RefreshRulerPens() override {}
    void DropToolWorkingCopies() override {}
    void RefreshAfterStyleChange() override {}
    void RestartAutosaveTimer() override {}
    void RebuildGrainLines() override { m_view.RedrawFromNothing(); }

private:
    CDesignView& m_view;
};

// A view colour chosen on the colour settings sheet and the line thickness
// moved on the interface page show in the next frame over a kept frame.
TEST_F(DesignViewKeptFrameTest, SettingsPageChangesShowInTheNextFrame) {
    ASSERT_TRUE(View().isValid());
    std::string root = (std::filesystem::temp_directory_path() / "vl-redraw-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    SetDataRootOverride(root + "/");
    std::filesystem::create_directories(root + "/data");
    CRedrawingSettingsFrame frame(View());
    g_LineColorPalette[7] = RGB(230, 230, 160);
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth ? "OpenGL" : "GDI");
        g_UseSmoothCurves = smooth;
        ExpectShownAtOnce(
            [&] {
                CScriptDialogRunner runner;
                runner.ExpectDialog<CColorPropertySheet>(CPropertySheet::kSheetDialogId, [](CColorPropertySheet& s) {
                    s.SetActivePage(2);
                    s.m_pageView.m_nItem = 0;  // the view background
                    s.m_pageView.m_nPalette = 7;
                    s.m_pageView.OnSelChangePalette();
                    s.OnOK();
                });
                CColorPropertySheet sheet(&frame);
                sheet.DoModal();
            },
            [&] { return FullFrame(); });
        ExpectShownAtOnce(
            [&] {
                CScriptDialogRunner runner;
                runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [](CSystemSetupSheet& s) {
                    s.m_pageInterface.m_nThickness = 100;
                    s.m_pageInterface.OnLineThickness();
                    s.OnCancel();
                });
                CSystemSetupSheet sheet(&frame);
                sheet.DoModal();
            },
            [&] { return FullFrame(); });
        g_ViewBackColor = kWhite;
        g_LineThickness = 0.0f;
    }
    SetDataRootOverride("");
    std::filesystem::remove_all(root);
}


// The anchor a view's frame is drawn at: the view fits it at whole pixels
// inside the margin (to within a 32nd of a pixel, or the one unit the scroll
// bars round an origin by where that is at most a 16th), at the same scale.
TEST(FrameAnchorTest, AViewFitsItsAnchorAtWholePixelsInsideTheMargin) {
    constexpr int kMargin = 128;
    struct Case {
        const char* name;
        double scale;
        CPoint origin;  // from the anchor's (1000, -2000)
        double viewScale;
        bool fits;
        CPoint at;
    };
    const Case cases[] = {
        {"at the anchor", 100.0, {0, 0}, 100.0, true, {0, 0}},
        {"3 right, 5 down", 100.0, {300, 500}, 100.0, true, {3, 5}},
        {"at the margin's end", 100.0, {12800, 12800}, 100.0, true, {128, 128}},
        {"a pixel past it", 100.0, {12900, 0}, 100.0, false, {}},
        {"a pixel before the anchor", 100.0, {0, -100}, 100.0, false, {}},
        {"a third of a pixel", 100.0, {33, 0}, 100.0, false, {}},
        {"7 scroll steps at 267.3 a pixel", 267.3, {1871, 0}, 267.3, true, {7, 0}},
        {"a unit off at 20 a pixel", 20.0, {141, 0}, 20.0, true, {7, 0}},
        {"two units off at 40 a pixel", 40.0, {282, 0}, 40.0, false, {}},
        {"a unit off at 12 a pixel", 12.0, {85, 0}, 12.0, false, {}},
        {"another scale", 100.0, {300, 0}, 100.5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CViewTransform anchored(c.scale, CPoint(1000, -2000));
        const CViewTransform view(c.viewScale, CPoint(1000 + c.origin.x, -2000 + c.origin.y));
        CPoint at(-7, -7);
        EXPECT_EQ(CFrameAnchor::Fits(anchored, view, kMargin, &at), c.fits);
        if (c.fits) {
            EXPECT_EQ(at, c.at);
        }
    }
}

// A new anchor leaves half the margin either way, all of it in the way the
// view last moved; a pan by the scroll bars continuing one way keeps each
// anchor for the margin's pixels and one.
TEST(FrameAnchorTest, ANewAnchorLeavesRoomInTheWayTheViewMoves) {
    CFrameAnchor anchor;
    const int margin = anchor.Margin();
    const CViewTransform home(100.0, CPoint(5000, 7000));
    CFrameAnchor::SPlace place = anchor.For(home);
    EXPECT_EQ(place.at, CPoint(margin / 2, margin / 2));
    anchor.Use(place, home);
    struct Case {
        const char* name;
        CPoint origin;
        CPoint at;
    } cases[] = {
        {"inside", {5000 + 30 * 100, 7000 - 20 * 100}, {margin / 2 + 30, margin / 2 - 20}},
        {"past the end going right", {5000 + (margin / 2 + 1) * 100, 5000}, {0, margin / 2}},
        {"past the start going left", {5000 - 100, 5000}, {margin, margin / 2}},
        {"down past the end, x kept", {5000 - 100, 5000 + (margin / 2 + 1) * 100}, {margin / 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CViewTransform view(100.0, c.origin);
        place = anchor.For(view);
        EXPECT_EQ(place.at, c.at);
        CPoint at;
        EXPECT_TRUE(CFrameAnchor::Fits(place.anchored, view, margin, &at));
        anchor.Use(place, view);
    }
    // Zoomed far in, a scale whose margin does not round to whole pixels: the
    // anchor is the view itself.
    const CViewTransform fine(0.37, CPoint(5000, 7000));
    EXPECT_EQ(anchor.For(fine), (CFrameAnchor::SPlace{fine, CPoint(0, 0)}));

    // Scroll positions at 267.3 and at 23.7 units a pixel, origins rounded to units.
    for (const double scale : {267.3, 23.7}) {
        SCOPED_TRACE(scale);
        CFrameAnchor scrolled;
        std::vector<int> newAnchors;
        CViewTransform last;
        for (int pos = 0; pos <= 400; ++pos) {
            const CViewTransform view(scale, CPoint(-3000 + RoundClamp(pos * scale), 900));
            const CFrameAnchor::SPlace p = scrolled.For(view);
            CPoint at;
            ASSERT_TRUE(CFrameAnchor::Fits(p.anchored, view, margin, &at)) << pos;
            EXPECT_EQ(at, p.at) << pos;
            if (pos == 0 || !(p.anchored == last)) newAnchors.push_back(pos);
            last = p.anchored;
            scrolled.Use(p, view);
        }
        EXPECT_EQ(newAnchors, (std::vector<int>{0, margin / 2 + 1, margin / 2 + 1 + margin + 1,
                                                margin / 2 + 1 + 2 * (margin + 1)}));
    }
}
}  // namespace
