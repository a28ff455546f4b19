// Every dart and pleat class drawn through OpenGL (a null device context), read
// back from the framebuffer: each lights the pixels of its lines and leaves
// the rest of the view alone.
#include "DartPleatFixtures.h"

#include "common/GlFixture.h"
#include "settings/Settings.h"

#include <functional>
#include <string>

namespace {

// Serves both as the clear colour and as the test for "nothing drawn here", so the ink must differ
// from it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
// One pixel is one millimetre: the square border of 100 mm fills the view.
constexpr double kScale = 100.0;

// The piece builders of the model tests, used here outside a test of their own.
class CPieceMaker : public DartPleatTest {
public:
    using DartPleatTest::TearDown;
    // googletest's TestBody is pure virtual, so this empty body is what lets the class be created
    // as a plain member.
    void TestBody() override {}
};

// googletest runs SetUp and TearDown only on the fixture of the running test, so this one has to
// pass both on to m_piece by hand.
class DartPleatGlTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        m_piece.SetUp();
    }
    void TearDown() override { m_piece.TearDown(); }
    // Whether some pixel within one of (x, y) (model units) shows ink.
    bool Inked(CPoint model) const {
        // Division then truncation picks the pixel: (4500, 3500) becomes (45, 35). The one-pixel
        // margin below absorbs rounding in the drawn line.
        const int x = static_cast<int>(model.x / kScale), y = static_cast<int>(model.y / kScale);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (m_gl.PixelAt(x + dx, y + dy) != kWhite) return true;
        // Reached only when the whole 3 by 3 block is white, so an "off" point needs more than a
        // pixel of clearance from any line.
        return false;
    }
    int InkedPixels() const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += m_gl.PixelAt(x, y) != kWhite;
        // The comparison binds before the +=, so each non-white pixel adds one.
        return n;
    }
    CPieceMaker m_piece;
};

TEST_F(DartPleatGlTest, EveryClassDrawsItsLines) {
    struct Case {
        const char* name;
        std::function<CGPPrimitive*(DartPleatTest&, CGBorder*)> make;
        // Unshifted piece coordinates; the checks add the view offset themselves.
        std::vector<CPoint> on;   // model points on drawn lines
        std::vector<CPoint> off;  // model points away from every line
    };
    // The points are worked out by hand, mostly as midpoints of lines. For the V dart, (4000, 0)
    // to (5000, 5000) gives (4500, 2500), and the other leg from (6000, 0) gives (5500, 2500).
    const Case cases[] = {
        {"V dart", [](DartPleatTest& t, CGBorder* b) { return t.VDart(b, {4000, 0}, {6000, 0}, {5000, 5000}); },
         {{4500, 2500}, {5500, 2500}}, {{5000, 2000}, {2000, 6000}}},
        {"seam-line V dart",
         [](DartPleatTest& t, CGBorder* b) { return t.VDart<CGSeamLineVDart>(b, {4000, 0}, {6000, 0}, {5000, 5000}); },
         {{4500, 2500}}, {{2000, 6000}}},
        {"tapered dart",
         [](DartPleatTest& t, CGBorder* b) {
             // Only the left waist (4400, 3000) is passed in. Mirrored about x = 5000 it is (5600,
             // 3000), so the right upper line has its midpoint at (5800, 1500).
             return t.TaperedDart(b, {4000, 0}, {6000, 0}, {4400, 3000}, {5000, 6000});
         },
         {{4200, 1500}, {4700, 4500}, {5800, 1500}}, {{5000, 2000}}},
        {"seam-line tapered dart",
         [](DartPleatTest& t, CGBorder* b) {
             return t.TaperedDart<CGSeamLineTaperedDart>(b, {4000, 0}, {6000, 0}, {4400, 3000}, {5000, 6000});
         },
         {{4700, 4500}}, {{2000, 6000}}},
        {"inner V dart",
         [](DartPleatTest& t, CGBorder*) -> CGPPrimitive* {
             CGDPPoint *a = t.Pt(3000, 3000), *b = t.Pt(5000, 3000), *x = t.Pt(4000, 8000);
             auto* d = t.Add(new CGInnerVDart(t.m_piece));
             d->SetParams(CInnerVDartParams{a, b, x, t.Line({a, x}), 1500, 300});
             return d;
         },
         {{3500, 5500}, {4500, 5500}}, {{4000, 5000}}},
        {"diamond dart",
         [](DartPleatTest& t, CGBorder*) -> CGPPrimitive* {
             // The waist mirrors about x = 4000 to (4500, 5000), which puts (4750, 4000) halfway
             // along the upper line on the far side.
             CGDPPoint *a = t.Pt(3000, 3000), *b = t.Pt(5000, 3000), *w = t.Pt(3500, 5000), *x = t.Pt(4000, 9000);
             auto* d = t.Add(new CGDiamondDart(t.m_piece));
             d->SetParams(CDiamondDartParams{a, b, w, x, t.Line({a, w}), t.Line({w, x}), 1000, 300, 300});
             return d;
         },
         {{3250, 4000}, {3750, 7000}, {4750, 4000}}, {{4000, 6000}}},
        {"inner tapered dart",
         [](DartPleatTest& t, CGBorder*) -> CGPPrimitive* {
             // Here a and b are the two tips and the waist lies to one side. Its mirror image is
             // (3000, 6000), hence the points at x = 3500; the "off" point sits on the axis
             // between the tips.
             CGDPPoint *a = t.Pt(4000, 2000), *b = t.Pt(4000, 10000), *w = t.Pt(5000, 6000);
             auto* d = t.Add(new CGInnerTaperedDart(t.m_piece));
             d->SetParams(CInnerTaperedDartParams{a, b, w, t.Line({w, a}), t.Line({w, b}), 500, 300});
             return d;
         },
         {{4500, 4000}, {3500, 4000}, {3500, 8000}}, {{4000, 6000}}},
        {"knife pleat",
         [](DartPleatTest& t, CGBorder* b) {
             // The null second border makes the builder pass 1 to the constructor; the last
             // argument sets hidden. x = 4000 is midway between the pleat lines at 3000 and 5000.
             auto* p = t.Pleat<CGKnifePleat>(b, nullptr, {3000, 0}, {3000, 8000}, {5000, 0}, {5000, 8000}, 0, 1);
             p->SetLineAttributes(1000, 3, 2000);
             return p;
         },
         {{3000, 5000}, {4000, 5000}, {5000, 7000}}, {{7000, 5000}}},
        {"seam-line knife pleat",
         [](DartPleatTest& t, CGBorder* b) {
             return t.Pleat<CGSeamLineKnifePleat>(b, nullptr, {3000, 0}, {3000, 8000}, {5000, 0}, {5000, 8000});
         },
         {{3000, 5000}}, {{7000, 5000}}},
        {"box pleat",
         [](DartPleatTest& t, CGBorder* b) {
             // The points at 2500 and 5500 lie outside the strip between the pleat lines, so marks
             // beyond it are checked too.
             auto* p = t.Pleat<CGBoxPleat>(b, nullptr, {3000, 0}, {3000, 8000}, {5000, 0}, {5000, 8000});
             p->SetLineAttributes(1000, 2, 2000);
             return p;
         },
         {{2500, 6000}, {3500, 6000}, {4000, 6000}, {5500, 6000}}, {{7000, 5000}}},
        {"seam-line box pleat",
         [](DartPleatTest& t, CGBorder* b) {
             return t.Pleat<CGSeamLineBoxPleat>(b, nullptr, {3000, 0}, {3000, 8000}, {5000, 0}, {5000, 8000}, 0, 1);
         },
         {{3000, 5000}, {4000, 5000}}, {{7000, 5000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh style and piece. The first pass tears down what the fixture's
        // SetUp built, and the last piece is left for its TearDown, so the calls stay paired.
        m_piece.TearDown();
        m_piece.SetUp();
        CGBorder* border = m_piece.Square();
        CGPPrimitive* item = c.make(m_piece, border);
        // Without this, ink from the previous case could satisfy an "on" point or spoil an "off"
        // one.
        m_gl.Clear(kWhite);
        // Draws size 1, the middle of three; the builders' dx is left at 0, so the points are the
        // same in every size. The view origin of -1000 moves the drawing 10 pixels along y, which
        // the + 1000 below matches.
        item->DrawWithColor(nullptr, CPlacement(), 1, kInk, CViewTransform(kScale, CPoint(0, -1000)));
        for (CPoint p : c.on) EXPECT_TRUE(Inked(CPoint(p.x, p.y + 1000))) << p.x << "," << p.y;
        for (CPoint p : c.off) EXPECT_FALSE(Inked(CPoint(p.x, p.y + 1000))) << p.x << "," << p.y;
        // A few stray pixels near the sampled points are not enough to pass.
        EXPECT_GT(InkedPixels(), 20);
    }
}

}  // namespace
