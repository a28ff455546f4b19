// Draws a two-size early piece with a curve of every kind drawn here (the
// assistant contour and line in their line styles, the derived and stored cut
// lines, straight lines, T-marked segments, notch and circle marks; the
// outline, grain lines in the four arrow styles, the hole shapes, drill holes,
// the buttonhole styles, a text) into a PNG under offscreen Qt (built with the
// tests, never installed). Plotted kinds are plotted onto the same picture.
#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/QtPainterDC.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using XY = std::pair<int, int>;

// A point run: size 0, then size 1 moved by the grade.
void Run(COldEarlyCurve& c, int word, XY p, XY grade = {0, 0}) {
    c.NewTail(p.first, p.second, word, 0);
    c.NewTail(p.first + grade.first, p.second + grade.second, kOldSizeCopy, 0);
}

template <class T>
T* Add(COldEarlyPiece& piece) {
    auto* c = new T();
    COldEarlyCurve* base = c;
    piece.AddCurve(base);
    return c;
}

// A plot job that also draws its strokes on a device context, each size in
// its pen colour.
class CPictureJob : public CRecordingPlotJob {
public:
    explicit CPictureJob(CDC& dc) : m_dc(dc) {}
    ~CPictureJob() override {
        if (m_pen) m_dc.SelectObject(m_old);
    }
    void SetPenColor(int pen, COLORREF colour) override {
        CRecordingPlotJob::SetPenColor(pen, colour);
        if (m_pen) m_dc.SelectObject(m_old);
        m_pen = std::make_unique<CPen>(PS_SOLID, 1, colour);
        m_old = m_dc.SelectObject(m_pen.get());
    }
    void MoveTo(int x, int y) override { m_dc.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_dc.LineTo(x, y); }
    void Circle(int x, int y, int r) override { m_dc.Arc(x - r, y - r, x + r, y + r, x - r, y - r, x - r, y - r); }
    void Ellipse(int l, int t, int r, int b) override { m_dc.Arc(l, t, r, b, l, t, l, t); }
    void Arc(int l, int t, int r, int b, int sx, int sy, int ex, int ey) override { m_dc.Arc(l, t, r, b, sx, sy, ex, ey); }

private:
    CDC& m_dc;
    std::unique_ptr<CPen> m_pen;
    CPen* m_old = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: early-render OUT.png\n");
        return 1;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    InstallQtDrawing();
    SetEarlyDisplayDefaults();
    g_EarlyBlock.AddTailSize(new COldEarlySize("M", 0.0, 0.0, RGB(0, 0, 200), 1));
    g_EarlyBlock.AddTailSize(new COldEarlySize("L", 1.0, 0.0, RGB(200, 0, 0), 1));

    COldEarlyPiece piece;
    const XY g{400, 300};  // the larger size's growth at the far corner
    // Assistant contours in line styles 0-4, stacked; a dashed open line.
    for (int style = 0; style < 5; ++style) {
        auto* contour = Add<COldEarlyCurve8>(piece);
        contour->styleWord = style;
        const int y = 1000 + style * 1600;
        Run(*contour, 0, {1000, y});
        Run(*contour, 0, {5000, y}, {g.first, 0});
        Run(*contour, 1, {6000, y + 600}, {g.first, g.second / 2});
        Run(*contour, 0, {5000, y + 1200}, g);
        Run(*contour, 0, {1000, y + 1200}, {0, g.second});
        contour->RebuildCache();
    }
    auto* line = Add<COldEarlyCurve9>(piece);
    line->styleWord = 2;
    Run(*line, 0, {8000, 1000});
    Run(*line, 1, {9500, 3000}, {100, 100});
    Run(*line, 0, {8000, 5000}, {200, 200});
    line->RebuildCache();
    // Derived cut line and its stored counterpart (dotted).
    auto* cut = Add<COldEarlyCurve12>(piece);
    auto* stored = Add<COldEarlyCurve21>(piece);
    for (COldEarlySmoothCurve* c : {static_cast<COldEarlySmoothCurve*>(cut), static_cast<COldEarlySmoothCurve*>(stored)}) {
        const int dx = c == cut ? 0 : 200;
        Run(*c, 0, {700 + dx, 700 + dx});
        Run(*c, 0, {6500 + dx, 700 + dx}, {g.first, 0});
        Run(*c, 0, {6500 + dx, 9200 + dx}, g);
        Run(*c, 0, {700 + dx, 9200 + dx}, {0, g.second});
        c->RebuildCache();
    }
    // Straight lines: solid, derived (dotted), stored (dotted, with its end square).
    auto* straight = Add<COldEarlyCurve5>(piece);
    Run(*straight, 0, {8000, 6000});
    Run(*straight, 0, {10000, 6000}, {200, 0});
    auto* derived = Add<COldEarlyCurve17>(piece);
    Run(*derived, 0, {8000, 6500});
    Run(*derived, 0, {10000, 6500}, {200, 100});
    auto* counterpart = Add<COldEarlyCurve22>(piece);
    Run(*counterpart, 0, {8000, 7000});
    Run(*counterpart, 0, {10000, 7000}, {200, 200});
    // T-marked segments: both ends, and the first end only.
    auto* pleats = Add<COldEarlyCurve7>(piece);
    Run(*pleats, 0, {8000, 8000});
    Run(*pleats, 0, {10000, 8000}, {300, 0});
    auto* firstEnd = Add<COldEarlyCurve25>(piece);
    firstEnd->baseFlag = 1;
    Run(*firstEnd, 0, {8000, 9000});
    Run(*firstEnd, 0, {10000, 9000}, {300, 0});
    // Notch and circle marks (size 0, the base marks).
    auto* notches = Add<COldEarlyCurve13>(piece);
    Run(*notches, 0, {11000, 2000});
    Run(*notches, 1, {11000, 2300});
    auto* circles = Add<COldEarlyCurve10>(piece);
    Run(*circles, 0, {11000, 4000});
    Run(*circles, kOldValueNode, {300, 0}, {100, 0});

    // The outline round everything, graded at two corners.
    auto* outline = Add<COldEarlyCurve0>(piece);
    Run(*outline, 0, {300, 300});
    Run(*outline, 0, {19500, 300}, {g.first, 0});
    Run(*outline, 1, {20000, 6000}, {g.first, g.second / 2});
    Run(*outline, 0, {19500, 11500}, g);
    Run(*outline, 0, {300, 11500}, {0, g.second});
    outline->RebuildCache();
    // Grain lines in the four arrow styles (drawn with the piece's style each).
    for (int style = 0; style < 4; ++style) {
        auto* grain = Add<COldEarlyCurve1>(piece);
        grain->storedValue = style;  // which style to draw it with, below
        Run(*grain, 0, {12500, 1000 + style * 700});
        Run(*grain, 0, {16500, 1000 + style * 700}, {300, 0});
    }
    // Holes: circle, cross, circle and cross, long cross, rectangle; drill holes.
    auto* holes = Add<COldEarlyCurve2>(piece);
    for (int shape = 0; shape < 5; ++shape) {
        Run(*holes, shape << 8, {12500 + shape * 900, 4200}, {100, 100});
        holes->NewTail(200, 0, kOldFixedPaired, 0);
        holes->NewTail(400, 250, kOldFixedPaired, 0);
    }
    auto* drills = Add<COldEarlyCurve4>(piece);
    for (int shape = 0; shape < 4; ++shape) {
        Run(*drills, shape << 8, {12500 + shape * 900, 5100}, {100, 100});
        drills->NewTail(150, 0, kOldFixedPaired, 0);
        drills->NewTail(0, 0, kOldFixedPaired, 0);
    }
    // Buttonholes in every style, one curve per style.
    const int styles[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};
    for (int k = 0; k < 10; ++k) {
        auto* buttons = Add<COldEarlyCurve3>(piece);
        buttons->style = styles[k];
        buttons->barLength = 400;
        buttons->tackLength = 500;
        buttons->width = 200;
        buttons->innerRadius = 60;
        buttons->eyeRadius = 150;
        const int x = 12500 + (k % 2) * 3500, y = 6000 + (k / 2) * 900;
        Run(*buttons, 0, {x, y}, {0, 150});
        Run(*buttons, 0, {x + 2500, y}, {150, 150});
    }
    auto* text = Add<COldEarlyCurve11>(piece);
    text->x = 1000;
    text->y = 10000;
    text->SetText("Front 2x");

    // A second piece: an L-shaped outline running in the positive sense (its
    // allowances outside) with seam widths and corner types, its cut line
    // derived in both sizes (dotted).
    COldEarlyPiece cutPiece;
    auto* lOutline = Add<COldEarlyCurve0>(cutPiece);
    struct {
        XY p;
        XY grade;
        int type;
        int width;
    } corners[] = {{{22000, 1000}, {0, -300}, 0, 900},    {{26000, 1000}, {200, -300}, 19, 900},
                   {{26000, 6000}, {200, -150}, 6, 600},  {{31000, 6000}, {400, -150}, 7, 600},
                   {{31000, 11000}, {400, 0}, 16, 600},   {{22000, 11000}, {0, 0}, 12, 600}};
    for (const auto& c : corners) {
        Run(*lOutline, 0, c.p, c.grade);
        lOutline->NewTail(static_cast<int>((static_cast<unsigned>(c.width) << 16) | static_cast<unsigned>(c.width)),
                          c.type, kOldParameterNode, 0);
    }
    lOutline->RebuildCache();
    cutPiece.RebuildDerivedCurves(1);

    const int width = 2150;
    const int height = 820;
    const CViewTransform view(15.0, CPoint(0, 0));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    int drawn = 0;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount(); ++i, c = c->next, ++drawn) {
        const int k = c->GetKind();
        if (k == 1) piece.grainArrowStyle = c->storedValue;
        if (k == 22 || k == 17) c->DrawAlt(dc, view, &piece);
        else c->Draw(dc, view, &piece);
        if (k == 13 || k == 10 || k == 11) c->DrawBaseSelected(dc, view.Scale());
        if (k >= 2 && k <= 4) {
            CPictureJob job(dc);
            c->Plot(job, view, &piece);
        }
    }
    c = cutPiece.GetFirstCurve();
    for (int i = 0; i < cutPiece.GetCurveCount(); ++i, c = c->next, ++drawn) c->Draw(dc, view, &cutPiece);
    if (!image.save(argv[1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 2;
    }
    std::printf("%d curves drawn in 2 sizes\n", drawn);
    return 0;
}
