// Scans recognised by themselves, end to end on synthetic scans of known
// outlines: a colour scan of two filled pieces, the same blurred, noisy and
// unevenly lit as a JPEG, the pieces drawn in lines as a grey picture and as
// a 1-bit BMP; blank paper and a piece too small fail with the message and
// hold nothing. Each outline must lie within 6 picture pixels (0.51 mm at
// 300 dpi) of the known one and back, its area within 1 %, and each known
// corner within that of a fixed corner vertex.
#include "common/QtTestApp.h"
#include "digitize/BmpWriter.h"
#include "digitize/OutlineMeasures.h"
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/OPRTools.h"
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoConvert.h"
#include "digitize/photo/recognition/PolylineMeasures.h"
#include "geometry/Distances.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"
#include "settings/CommandIds.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

namespace {

// The known outlines in picture pixels, as the scan drew them (pixel centres
// lie half a pixel inside the edge the fill follows).
synth::Poly KnownInPixels(const synth::Scene& s, const synth::Poly& mm) {
    const synth::SheetMap m = synth::MapOf(s);
    synth::Poly out;
    for (const synth::Pt& p : mm) {
        const synth::Pt q = m(p);
        out.push_back({q.x - 0.5, q.y - 0.5});
    }
    return out;
}

class PhotoRecognition : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
        g_PhotoOption1 = 0;  // scanner
        g_PhotoOption2 = 1;  // pattern drawing
        g_PhotoOption5 = g_PhotoOption6 = 300;
    }
    void TearDown() override {
        SetDataRootOverride("");
        SetDefaultSettings();
    }
    // Loads the file, clicks the ground at (x, y) and recognises.
    void Recognise(COPRWnd& wnd, const std::string& file, int x = 20, int y = 20) {
        wnd.LoadPhotoFile(dir.Path(file));
        ASSERT_GT(wnd.m_PictureWidth, 0) << file;
        wnd.m_bPictureOpen = 1;
        wnd.SelectTool(OPR_TOOL_BACKGROUND);
        wnd.GetTool(OPR_TOOL_BACKGROUND)->OnLButtonDown(0, x, y);
        ASSERT_EQ(wnd.m_bRecogniseRequest, 1);
        wnd.RecognisePhoto();
    }
    // Every known piece matched by one outline within the tolerance.
    void ExpectPieces(const COPRWnd& wnd, const synth::Scene& scene, const std::string& what) {
        ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), static_cast<int>(scene.pieces.size())) << what;
        ASSERT_EQ(wnd.m_Outlines.GetSize(), wnd.m_OutlineVertices.GetSize());
        EXPECT_EQ(wnd.m_NotchPositions.GetSize(), wnd.m_OutlineVertices.GetSize());
        EXPECT_EQ(wnd.m_GrainLines.GetSize(), wnd.m_OutlineVertices.GetSize());
        for (const synth::Piece& piece : scene.pieces) {
            const synth::Poly known = KnownInPixels(scene, piece.outline);
            double best = 1e300;
            int found = -1;
            for (int i = 0; i < wnd.m_Outlines.GetSize(); ++i) {
                synth::Poly got;
                for (const CPoint& p : wnd.m_Outlines[i]) got.push_back({double(p.x), double(p.y)});
                const double h = synth::Hausdorff(got, known);
                if (h < best) best = h, found = i;
            }
            ASSERT_GE(found, 0);
            EXPECT_LE(best, 6.0) << what << ": outline " << found << " from the known one";
            synth::Poly got;
            for (const CPoint& p : wnd.m_Outlines[found]) got.push_back({double(p.x), double(p.y)});
            EXPECT_NEAR(synth::Area(got) / synth::Area(known), 1.0, 0.01) << what;
            // Known corners sharper than 150 degrees have a fixed corner near.
            for (std::size_t k = 0; k < piece.outline.size(); ++k) {
                const synth::Pt& a = known[(k + known.size() - 1) % known.size()];
                const synth::Pt& c = known[k];
                const synth::Pt& b = known[(k + 1) % known.size()];
                const double turn = std::acos(std::clamp(((a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y)) /
                                                             (std::hypot(a.x - c.x, a.y - c.y) * std::hypot(b.x - c.x, b.y - c.y)),
                                                         -1.0, 1.0));
                if (turn >= 2.6179938779916667) continue;
                double near = 1e300;
                for (const COPRVertex& v : wnd.m_OutlineVertices[found])
                    if (v.kind == 0 && v.fixed) near = std::min(near, std::hypot(v.x - c.x, v.y - c.y));
                EXPECT_LE(near, 6.0) << what << ": corner " << k;
            }
        }
    }
    CTempDir dir;
    CRecordingReporter reporter;
};

TEST_F(PhotoRecognition, ScansOfPiecesBecomeOutlinesWithinHalfAMillimetre) {
    synth::Scene s1 = synth::ScanTwoPieces();
    synth::Scene s2 = s1;
    s2.blur = 1.5, s2.noise = 4, s2.lightFall = 0.2;
    synth::Scene s3 = s1;
    for (synth::Piece& p : s3.pieces) p.filled = false;
    ASSERT_TRUE(SavePicture(dir.Path("s1.png"), synth::Render(s1), nullptr, PICTURE_PNG, 0));
    ASSERT_TRUE(SavePicture(dir.Path("s2.jpg"), synth::Render(s2), nullptr, PICTURE_JPEG, 85));
    const std::vector<COLORREF> greys = synth::GreyPalette();
    ASSERT_TRUE(SavePicture(dir.Path("s3.tif"), synth::ToGrey(synth::Render(s3)), &greys, PICTURE_TIFF, 0));
    const struct {
        const char* file;
        const synth::Scene* scene;
    } kCases[] = {{"s1.png", &s1}, {"s2.jpg", &s2}, {"s3.tif", &s3}};
    for (const auto& c : kCases) {
        COPRWnd wnd;
        Recognise(wnd, c.file);
        ExpectPieces(wnd, *c.scene, c.file);
        EXPECT_EQ(wnd.m_bRecogniseRequest, 0);
    }
    EXPECT_EQ(reporter.Count(), 0u);
}

TEST_F(PhotoRecognition, AOneBitScanOfDrawnPiecesIsRecognisedAlike) {
    synth::Scene s4 = synth::ScanTwoPieces();
    for (synth::Piece& p : s4.pieces) p.filled = false;
    const CPixelImage grey = synth::ToGrey(synth::Render(s4));
    CBmpFields f;
    f.width = grey.GetWidth();
    f.height = grey.GetHeight();
    f.bitCount = 1;
    f.table = {0x00000000u, 0x00FFFFFFu};
    const int stride = BmpStride(f.width, 1);
    f.pixels.assign(static_cast<std::size_t>(stride) * f.height, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (GetRValue(grey.GetPixel(x, y)) >= 128)
                f.pixels[static_cast<std::size_t>(f.height - 1 - y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    const std::vector<uint8_t> bytes = WriteBmp(f);
    std::ofstream(dir.Path("s4.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    COPRWnd wnd;
    Recognise(wnd, "s4.bmp");
    ExpectPieces(wnd, s4, "s4.bmp");
}

TEST_F(PhotoRecognition, AStructureDrawingsLinesAreFoundAndStraightOnesKeepTwoVertices) {
    g_PhotoOption2 = 0;  // structure drawing
    synth::Scene s5;
    s5.lines.push_back({{{30, 30}, {180, 30}}, false});
    s5.lines.push_back({{{30, 60}, {30, 250}}, false});
    s5.lines.push_back({{{60, 80}, {170, 200}}, false});
    const std::vector<COLORREF> greys = synth::GreyPalette();
    ASSERT_TRUE(SavePicture(dir.Path("s5.png"), synth::ToGrey(synth::Render(s5)), &greys, PICTURE_PNG, 0));
    COPRWnd wnd;
    Recognise(wnd, "s5.png");
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 3);
    EXPECT_EQ(wnd.m_Lines.GetSize(), 3);
    const double k = 300 / 25.4;
    for (const synth::Line& known : s5.lines) {
        const synth::Pt a{known.points[0].x * k, known.points[0].y * k}, b{known.points[1].x * k, known.points[1].y * k};
        bool matched = false;
        for (int i = 0; i < wnd.m_LineVertices.GetSize() && !matched; ++i) {
            const std::vector<COPRVertex> v = ListToVector(wnd.m_LineVertices[i]);
            if (v.size() != 2) continue;
            const auto near = [&](const COPRVertex& p, const synth::Pt& q) { return std::hypot(p.x - q.x, p.y - q.y) <= 6.0; };
            matched = (near(v[0], a) && near(v[1], b)) || (near(v[0], b) && near(v[1], a));
            if (matched) {
                EXPECT_TRUE(v[0].fixed && v[1].fixed);
            }
        }
        EXPECT_TRUE(matched) << known.points[0].x << "," << known.points[0].y;
    }
    // A second run on the same picture adds its lines to those held (a new
    // click on the ground clears them first).
    wnd.RecognisePhoto();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 6);
}

TEST_F(PhotoRecognition, BlankPaperAndTinyPiecesFailAndHoldNothing) {
    synth::Scene blank = synth::ScanTwoPieces();
    blank.pieces.clear();
    synth::Scene tiny = blank;
    tiny.pieces.push_back({synth::Offset(synth::Rectangle(2, 2), 50, 50), true});
    ASSERT_TRUE(SavePicture(dir.Path("blank.png"), synth::Render(blank), nullptr, PICTURE_PNG, 0));
    ASSERT_TRUE(SavePicture(dir.Path("tiny.png"), synth::Render(tiny), nullptr, PICTURE_PNG, 0));
    for (const char* file : {"blank.png", "tiny.png"}) {
        reporter.Clear();
        COPRWnd wnd;
        Recognise(wnd, file);
        EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty()) << file;
        ASSERT_EQ(reporter.Count(), 1u) << file;
        EXPECT_EQ(reporter.Last().text, LoadResString(21091)) << file;
    }
}

TEST_F(PhotoRecognition, ARunOnAPictureReplacedMeanwhilePublishesNothing) {
    synth::Scene s1 = synth::ScanTwoPieces();
    ASSERT_TRUE(SavePicture(dir.Path("s1.png"), synth::Render(s1), nullptr, PICTURE_PNG, 0));
    COPRWnd wnd;
    wnd.LoadPhotoFile(dir.Path("s1.png"));
    wnd.m_bPictureOpen = 1;
    wnd.GetTool(OPR_TOOL_BACKGROUND)->OnLButtonDown(0, 20, 20);
    // The picture finished before the run publishes: nothing is held.
    wnd.m_bPictureOpen = 0;
    wnd.RecognisePhoto();
    EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty());
    EXPECT_EQ(reporter.Count(), 0u);
}

// ---- Camera pictures: a 1000 x 750 mm locating frame photographed with
// perspective; outlines compared in millimetres from corner A after the
// locating correction, within 1.7 mm (6 pixels at 3.6 pixels a millimetre).

class CCameraHost : public COPRHost {
public:
    void EnableButton(UINT id, bool on) override { enabled[id] = on; }
    void CheckButton(UINT, bool) override {}
    void EnableManualCheck(bool) override {}
    void RunToolCommand(UINT id) override { tool = id; }
    CSize ClientSize() const override { return {1000, 750}; }
    std::map<UINT, bool> enabled;
    UINT tool = 0;
};

class PhotoCamera : public PhotoRecognition {
protected:
    void SetUp() override {
        PhotoRecognition::SetUp();
        g_PhotoOption1 = 1;  // camera
        g_PhotoValue1 = 1000;
        g_PhotoValue2 = 750;
        g_PhotoOption3 = g_PhotoOption4 = 4;
    }
    // The scene's mark centres in picture pixels, in frame order.
    static synth::Poly MarkPixels(const synth::Scene& s) {
        const synth::SheetMap m = synth::MapOf(s);
        synth::Poly out;
        for (const synth::Mark& k : s.marks) out.push_back(m(k.centre));
        return out;
    }
    // The window's outline i in sheet millimetres: its polyline through the
    // locating correction, from corner A at (50, 50).
    static synth::Poly OutlineInMM(const COPRWnd& wnd, int i) {
        CPointListArray one;
        one.Add(wnd.m_Outlines[i]);
        COPRVertexListArray v;
        PointListsToVertexLists(one, v);
        ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, v);
        double px = 0, py = 0;
        wnd.GetPixelsPerMM(px, py);
        synth::Poly out;
        for (const COPRVertex& p : v[0])
            out.push_back({50 + (p.X - wnd.m_CornerA.x) / px, 50 + (p.Y - wnd.m_CornerA.y) / py});
        return out;
    }
    void ExpectMarks(const COPRWnd& wnd, const synth::Scene& s, const std::string& what) {
        const synth::Poly known = MarkPixels(s);
        const std::vector<CPoint> got = ListToVector(wnd.m_MarkCentres);
        ASSERT_EQ(got.size(), known.size()) << what;
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_LE(std::hypot(got[k].x - known[k].x, got[k].y - known[k].y), 6.0) << what << ": mark " << k;
    }
    void ExpectPiecesInMM(const COPRWnd& wnd, const synth::Scene& s, const std::string& what) {
        ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), static_cast<int>(s.pieces.size())) << what;
        EXPECT_EQ(wnd.m_NotchPositions.GetSize(), wnd.m_OutlineVertices.GetSize());
        for (const synth::Piece& piece : s.pieces) {
            double best = 1e300;
            synth::Poly match;
            for (int i = 0; i < wnd.m_Outlines.GetSize(); ++i) {
                const synth::Poly got = OutlineInMM(wnd, i);
                const double h = synth::Hausdorff(got, piece.outline);
                if (h < best) best = h, match = got;
            }
            EXPECT_LE(best, 1.7) << what;
            EXPECT_NEAR(synth::Area(match) / synth::Area(piece.outline), 1.0, 0.01) << what;
        }
    }
    // The picture loaded, the ground clicked and recognised.
    void RecogniseCamera(COPRWnd& wnd, CCameraHost& host, const std::string& path, CPoint ground = CPoint(20, 20)) {
        wnd.SetHost(&host);
        wnd.LoadPhotoFile(path);
        ASSERT_GT(wnd.m_PictureWidth, 0) << path;
        wnd.m_bPictureOpen = 1;
        wnd.SelectTool(OPR_TOOL_BACKGROUND);
        wnd.GetTool(OPR_TOOL_BACKGROUND)->OnLButtonDown(0, ground.x, ground.y);
        ASSERT_EQ(wnd.m_bRecogniseRequest, 1);
        wnd.RecognisePhoto();
    }
    static const synth::Scene& C1() {
        static const synth::Scene s = synth::CameraFrame();
        return s;
    }
    // Rendered once for every case that starts from it.
    const std::string& C1File() {
        static std::string path;
        if (path.empty()) {
            static CTempDir keep;
            path = keep.Path("c1.jpg");
            EXPECT_TRUE(SavePicture(path, synth::Render(C1()), nullptr, PICTURE_JPEG, 85));
        }
        return path;
    }
};

TEST_F(PhotoCamera, APhotographInItsFrameGivesItsMarksInOrderAndPiecesWithinTheTolerance) {
    COPRWnd wnd;
    CCameraHost host;
    RecogniseCamera(wnd, host, C1File());
    ASSERT_EQ(reporter.Count(), 0u) << reporter.Last().text;
    ExpectMarks(wnd, C1(), "C1");
    ExpectPiecesInMM(wnd, C1(), "C1");
    EXPECT_EQ(host.tool, ID_PHOTO_MODIFY_LINE);
    EXPECT_EQ(wnd.m_SourceMesh.GetSize(), 16);
    EXPECT_EQ(wnd.m_TargetMesh.GetSize(), 16);
    // The window's picture keeps its marks: a second click (after its
    // question) finds them again.
    reporter.Answer(IDYES);
    wnd.GetTool(OPR_TOOL_BACKGROUND)->OnLButtonDown(0, 20, 20);
    ASSERT_EQ(wnd.m_bRecogniseRequest, 1);
    wnd.RecognisePhoto();
    EXPECT_EQ(reporter.Count(), 1u);
    ExpectPiecesInMM(wnd, C1(), "C1 again");
}

TEST_F(PhotoCamera, TheUsersLocatingPointsAreConfirmedAndUsed) {
    // The 25 grid points, 3 pixels off, row by row from the top.
    const synth::SheetMap m = synth::MapOf(C1());
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> off(-3, 3);
    CPointList points;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const synth::Pt p = m({50 + 250.0 * j, 50 + 187.5 * i});
            const int dx = off(rng), dy = off(rng);
            points.AddTail(CPoint(static_cast<int>(std::lround(p.x)) + dx, static_cast<int>(std::lround(p.y)) + dy));
        }
    g_PhotoOption7 = 1;
    g_PhotoPoints = points;
    COPRWnd wnd;
    CCameraHost host;
    RecogniseCamera(wnd, host, C1File());
    EXPECT_EQ(reporter.Count(), 0u);
    ExpectPiecesInMM(wnd, C1(), "C2");
    // A list of another size than the frame's fails: no frame is found.
    g_PhotoPoints.RemoveTail();
    COPRWnd short_;
    RecogniseCamera(short_, host, C1File());
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_TRUE(reporter.Last().text.starts_with(LoadResString(62300))) << reporter.Last().text;
}

TEST_F(PhotoCamera, TheUsersPointsOnTheFrameTakeTheMarksWhicheverWayTheyAreOff) {
    // The frame's 16 side points 3 pixels off the worst ways (all one way,
    // or outwards from the frame's middle), the 9 inner ones (no mark
    // there) as placed: the frame is the marks' own, so the pieces come out
    // as from the marks.
    COPRWnd byMarks;
    CCameraHost host;
    RecogniseCamera(byMarks, host, C1File());
    const std::vector<CPoint> marks = ListToVector(byMarks.m_MarkCentres);
    ASSERT_EQ(marks.size(), 16u);
    const synth::SheetMap m = synth::MapOf(C1());
    const struct {
        int dx, dy;
        bool outwards;
    } kOffsets[] = {{3, 3, false}, {-3, -3, false}, {3, -3, false}, {3, 3, true}};
    for (const auto& o : kOffsets) {
        CPointList points;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const synth::Pt p = m({50 + 250.0 * j, 50 + 187.5 * i});
                const bool side = i == 0 || i == 4 || j == 0 || j == 4;
                const int sx = o.outwards ? (j < 2 ? -1 : j > 2 ? 1 : 0) : 1, sy = o.outwards ? (i < 2 ? -1 : i > 2 ? 1 : 0) : 1;
                points.AddTail(CPoint(static_cast<int>(std::lround(p.x)) + (side ? o.dx * sx : 0),
                                      static_cast<int>(std::lround(p.y)) + (side ? o.dy * sy : 0)));
            }
        g_PhotoOption7 = 1;
        g_PhotoPoints = points;
        COPRWnd wnd;
        RecogniseCamera(wnd, host, C1File());
        const std::string what = "C2 " + std::to_string(o.dx) + "," + std::to_string(o.dy) + (o.outwards ? " outwards" : "");
        EXPECT_EQ(reporter.Count(), 0u) << what;
        EXPECT_EQ(ListToVector(wnd.m_MarkCentres), marks) << what;
        ExpectPiecesInMM(wnd, C1(), what);
    }
}

TEST_F(PhotoCamera, AGreyPhotographOfDrawnPiecesAndRingMarksIsRecognisedByItsContours) {
    // C1's light falls by a fifth across the picture: its far ground lies
    // some 46 grey levels below the clicked one.
    synth::Scene c3 = C1();
    for (synth::Piece& p : c3.pieces) p.filled = false;
    c3.lineWidth = 1.0;
    for (synth::Mark& k : c3.marks) k.innerDiameter = 9;
    const std::vector<COLORREF> greys = synth::GreyPalette();
    const CPixelImage grey = synth::ToGrey(synth::Render(c3));
    CBmpFields f;
    f.width = grey.GetWidth();
    f.height = grey.GetHeight();
    f.bitCount = 8;
    for (COLORREF g : greys) f.table.push_back(g);
    const int stride = BmpStride(f.width, 8);
    f.pixels.assign(static_cast<std::size_t>(stride) * f.height, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            f.pixels[static_cast<std::size_t>(f.height - 1 - y) * stride + x] = GetRValue(grey.GetPixel(x, y));
    const std::vector<uint8_t> bytes = WriteBmp(f);
    std::ofstream(dir.Path("c3.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    COPRWnd wnd;
    CCameraHost host;
    RecogniseCamera(wnd, host, dir.Path("c3.bmp"));
    EXPECT_EQ(reporter.Count(), 0u);
    ExpectMarks(wnd, c3, "C3");
    ExpectPiecesInMM(wnd, c3, "C3");
    // The same from the user's points, the frame's 25 grid points row by
    // row: the corners are checked against the marks, and the side marks
    // are no pieces either.
    const std::vector<CPoint> m = ListToVector(wnd.m_MarkCentres);
    ASSERT_EQ(m.size(), 16u);
    const synth::SheetMap map = synth::MapOf(c3);
    CPointList points;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const synth::Pt p = map({50 + 250.0 * j, 50 + 187.5 * i});
            points.AddTail(CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
        }
    g_PhotoOption7 = 1;
    g_PhotoPoints = points;
    COPRWnd byPoints;
    RecogniseCamera(byPoints, host, dir.Path("c3.bmp"));
    EXPECT_EQ(reporter.Count(), 0u);
    ExpectPiecesInMM(byPoints, c3, "C3 from points");
}

// A camera host for the window's worker that holds the run at its first
// progress position until released, so the test acts while it runs.
class CHoldingHost : public CCameraHost {
public:
    void ShowProgress(int position) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (position < 0 || !m_hold) return;
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_hold; });
    }
    int ShowMessage(const std::string&, UINT) override { return Note(m_messages), IDOK; }
    void PictureLoaded() override { Note(m_loaded); }
    void RecognitionEnded() override { Note(m_recognised); }
    void Hold(bool on) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = on;
        m_changed.notify_all();
    }
    // Waits (bounded) until the run is held, or a count reaches n.
    bool WaitHeld() { return Wait([this] { return m_held; }); }
    bool WaitLoaded(int n) { return Wait([&] { return m_loaded >= n; }); }
    bool WaitRecognised(int n) { return Wait([&] { return m_recognised >= n; }); }
    int Messages() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

private:
    void Note(int& count) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++count;
        m_changed.notify_all();
    }
    template <class Pred>
    bool Wait(Pred pred) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), pred);
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false, m_held = false;
    int m_messages = 0, m_loaded = 0, m_recognised = 0;
};

TEST_F(PhotoCamera, ARunOnTheWorkerIsDroppedWhenTheWindowClosesOrNewPicturesAreChosen) {
    // A second picture, told apart by its size.
    const std::string second = dir.Path("second.png");
    ASSERT_TRUE(SavePicture(second, CPixelImage(300, 200, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    for (const bool close : {true, false}) {
        const std::string what = close ? "closed" : "new pictures";
        CHoldingHost host;
        COPRWnd wnd;
        wnd.SetHost(&host);
        wnd.StartWorker();
        CList<std::string> files;
        files.AddTail(C1File());
        wnd.SetPictureFiles(files);
        ASSERT_TRUE(host.WaitLoaded(1)) << what;
        host.Hold(true);
        {
            std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
            wnd.GetTool(OPR_TOOL_BACKGROUND)->OnLButtonDown(0, 20, 20);
        }
        ASSERT_TRUE(host.WaitHeld()) << what;
        EXPECT_EQ(wnd.m_bRecognising, 1) << what;
        if (close) {
            // The dialog's close: the picture finished and the worker
            // stopped; the run goes on to its end and is dropped.
            wnd.FinishPicture();
            wnd.RequestStopWorker();
            host.Hold(false);
            wnd.StopWorker();
            EXPECT_FALSE(wnd.WorkerRunning());
        } else {
            // 24583 chose another picture while the run was under way.
            CList<std::string> next;
            next.AddTail(second);
            wnd.SetPictureFiles(next);
            host.Hold(false);
            ASSERT_TRUE(host.WaitRecognised(1)) << what;
            ASSERT_TRUE(host.WaitLoaded(2)) << what;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
            EXPECT_EQ(wnd.m_bRecognising, 0) << what;
            EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty()) << what;
            EXPECT_TRUE(wnd.m_Outlines.IsEmpty()) << what;
            EXPECT_TRUE(wnd.m_MarkCentres.IsEmpty()) << what;
            EXPECT_TRUE(wnd.m_SourceMesh.IsEmpty()) << what;
            if (!close) {
                EXPECT_EQ(wnd.m_PictureWidth, 300) << what;
                EXPECT_EQ(wnd.m_bPictureOpen, 1) << what;
            }
        }
        EXPECT_EQ(host.Messages(), 0) << what;  // no failure reported either
        EXPECT_EQ(host.tool, 0u) << what;        // nor a tool chosen
        wnd.StopWorker();
        wnd.SetHost(nullptr);
    }
}

TEST_F(PhotoCamera, AMissingMarkOrTooFewContoursFailAndAFrameWithoutPiecesGoesToTheBorderTool) {
    // C4: one mark covered with the ground.
    synth::Scene c4 = C1();
    c4.marks.erase(c4.marks.begin() + 5);
    ASSERT_TRUE(SavePicture(dir.Path("c4.jpg"), synth::Render(c4), nullptr, PICTURE_JPEG, 85));
    // C5: a palette picture of 2 x 1 divisions with 6 ring marks and no
    // piece: 6 contours, 7 needed. Six could be the marks or five marks and
    // a piece, so the message names neither: click the ground again.
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    synth::Scene c5 = synth::CameraFrame(2, 1, false);
    for (synth::Mark& k : c5.marks) k.innerDiameter = 9;
    c5.pictureWidth = 1000;
    c5.pictureHeight = 750;
    c5.corners = {{30, 22}, {970, 35}, {962, 715}, {35, 732}};
    const std::vector<COLORREF> greys = synth::GreyPalette();
    ASSERT_TRUE(SavePicture(dir.Path("c5.png"), synth::ToGrey(synth::Render(c5)), &greys, PICTURE_PNG, 0));
    const struct {
        const char* file;
        UINT message;
    } runs[] = {{"c5.png", 21091}, {"c4.jpg", 62300}};
    for (const auto& [file, message] : runs) {
        reporter.Clear();
        COPRWnd wnd;
        CCameraHost host;
        RecogniseCamera(wnd, host, dir.Path(file));
        EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty()) << file;
        ASSERT_EQ(reporter.Count(), 1u) << file;
        // C4: the message says the frame's marks were not found.
        EXPECT_TRUE(reporter.Last().text.starts_with(LoadResString(message))) << reporter.Last().text << file;
        EXPECT_FALSE(host.enabled[ID_PHOTO_MODIFY_LINE]) << file;
        g_PhotoOption3 = g_PhotoOption4 = 4;
    }
    // C6: the frame alone is found and the user draws the border, told
    // that the marks were found but no piece against the ground.
    const synth::Scene c6 = synth::CameraFrame(4, 4, false);
    ASSERT_TRUE(SavePicture(dir.Path("c6.jpg"), synth::Render(c6), nullptr, PICTURE_JPEG, 85));
    reporter.Clear();
    COPRWnd wnd;
    CCameraHost host;
    RecogniseCamera(wnd, host, dir.Path("c6.jpg"));
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().text, LoadResString(62301));
    EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty());
    EXPECT_EQ(host.tool, ID_PHOTO_BORDER);
    ExpectMarks(wnd, c6, "C6");
}

// ---------------------------------------------------------------------------
// The pictures a new user made: a dark piece (grey 55) of 2000 x 1500 pixels
// with one corner cut off by 300 pixels, on a light ground of levels 195 to
// 218 at random, inside a frame of twelve dark discs of radius 22 pixels (AB
// 1000 mm in 4 divisions, BC 700 mm in 2, at 2.5 pixels a millimetre), in a
// picture of 2900 x 2150. Written pixel by pixel, as grey JPEG, grey PNG and
// RGB PNG; each is recognised in camera and in scanner mode.

namespace newuser {

constexpr int kWidth = 2900, kHeight = 2150;
constexpr double kPxPerMM = 2.5;
constexpr double kAx = 200, kAy = 200;  // corner A in pixels

// The piece in pixels, clockwise from its upper left corner.
synth::Poly PiecePixels() {
    const double x0 = 450, y0 = 325, x1 = x0 + 2000, y1 = y0 + 1500;
    return {{x0, y0}, {x1 - 300, y0}, {x1, y0 + 300}, {x1, y1}, {x0, y1}};
}

// The disc centres in frame order: A to B, B to C, C to D, D to A.
synth::Poly DiscCentres() {
    const double ab = 1000 * kPxPerMM, bc = 700 * kPxPerMM;
    synth::Poly c;
    for (int j = 0; j < 4; ++j) c.push_back({kAx + ab * j / 4, kAy});
    for (int i = 0; i < 2; ++i) c.push_back({kAx + ab, kAy + bc * i / 2});
    for (int j = 4; j > 0; --j) c.push_back({kAx + ab * j / 4, kAy + bc});
    for (int i = 2; i > 0; --i) c.push_back({kAx, kAy + bc * i / 2});
    return c;
}

bool InPolygon(const synth::Poly& p, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

CPixelImage Picture() {
    CPixelImage out(kWidth, kHeight);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> ground(195, 218);
    COLORREF* bits = out.Bits();
    auto put = [bits](int x, int y, int v) { bits[static_cast<std::size_t>(y) * kWidth + x] = RGB(v, v, v); };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) put(x, y, ground(rng));
    const synth::Poly piece = PiecePixels();
    for (int y = 300; y < 1850; ++y)
        for (int x = 400; x < 2500; ++x)
            if (InPolygon(piece, x + 0.5, y + 0.5)) put(x, y, 55);
    for (const synth::Pt& d : DiscCentres())
        for (int y = static_cast<int>(d.y) - 23; y <= static_cast<int>(d.y) + 23; ++y)
            for (int x = static_cast<int>(d.x) - 23; x <= static_cast<int>(d.x) + 23; ++x)
                if (std::hypot(x + 0.5 - d.x, y + 0.5 - d.y) <= 22) put(x, y, 40);
    return out;
}

// The files, written once: grey JPEG, grey PNG, RGB PNG, and two more
// grey forms written by Qt itself: a 16-bit grey PNG and a palette PNG
// whose grey entries are not in level order.
const std::vector<std::string>& Files() {
    static std::vector<std::string> files;
    if (files.empty()) {
        static CTempDir keep;
        const CPixelImage p = Picture();
        const std::vector<COLORREF> greys = synth::GreyPalette();
        files = {keep.Path("grey.jpg"), keep.Path("grey.png"), keep.Path("rgb.png"), keep.Path("grey16.png"),
                 keep.Path("palette.png")};
        EXPECT_TRUE(SavePicture(files[0], p, &greys, PICTURE_JPEG, 90));
        EXPECT_TRUE(SavePicture(files[1], p, &greys, PICTURE_PNG, 0));
        EXPECT_TRUE(SavePicture(files[2], p, nullptr, PICTURE_PNG, 0));
        QImage deep(kWidth, kHeight, QImage::Format_Grayscale16);
        QImage indexed(kWidth, kHeight, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int k = 0; k < 256; ++k) table.append(qRgb(255 - k, 255 - k, 255 - k));
        indexed.setColorTable(table);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<quint16*>(deep.scanLine(y));
            uchar* index = indexed.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                const int v = GetRValue(p.Pixels()[static_cast<std::size_t>(y) * kWidth + x]);
                line[x] = static_cast<quint16>(v * 257);
                index[x] = static_cast<uchar>(255 - v);
            }
        }
        EXPECT_TRUE(deep.save(QString::fromStdString(files[3]), "PNG"));
        EXPECT_TRUE(indexed.save(QString::fromStdString(files[4]), "PNG"));
    }
    return files;
}

}  // namespace newuser

class PhotoNewUser : public PhotoCamera {
protected:
    void SetUp() override {
        PhotoCamera::SetUp();
        g_PhotoValue1 = 1000;
        g_PhotoValue2 = 700;
        g_PhotoOption3 = 4;
        g_PhotoOption4 = 2;
        g_PhotoOption5 = g_PhotoOption6 = 64;
    }
    // The window's outline nearest the known piece, in millimetres from A
    // (camera: through the locating correction) or in pixels over 2.5
    // (scanner); the Hausdorff distance to it in millimetres.
    double PieceError(const COPRWnd& wnd, bool camera) const {
        synth::Poly known;
        for (const synth::Pt& p : newuser::PiecePixels())
            known.push_back({(p.x - newuser::kAx) / newuser::kPxPerMM, (p.y - newuser::kAy) / newuser::kPxPerMM});
        double best = 1e300;
        for (int i = 0; i < wnd.m_Outlines.GetSize(); ++i) {
            synth::Poly got;
            if (camera) {
                for (const synth::Pt& p : OutlineInMM(wnd, i)) got.push_back({p.x - 50, p.y - 50});
            } else {
                for (const CPoint& p : wnd.m_Outlines[i])
                    got.push_back({(p.x + 0.5 - newuser::kAx) / newuser::kPxPerMM,
                                   (p.y + 0.5 - newuser::kAy) / newuser::kPxPerMM});
            }
            best = std::min(best, synth::Hausdorff(got, known));
        }
        return best;
    }
    // Each picture in camera and in scanner mode: the piece within a millimetre
    // and the modify-line tool ready, without a message.
    void ExpectThePiece(bool camera) {
        const char* kNames[] = {"grey JPEG", "grey PNG", "RGB PNG", "16-bit grey PNG", "grey palette PNG"};
        g_PhotoOption1 = camera ? 1 : 0;
        for (std::size_t f = 0; f < newuser::Files().size(); ++f) {
            const std::string what = kNames[f];
            reporter.Clear();
            COPRWnd wnd;
            CCameraHost host;
            RecogniseCamera(wnd, host, newuser::Files()[f]);
            EXPECT_EQ(reporter.Count(), 0u) << what << ": " << (reporter.Count() ? reporter.Last().text : "");
            EXPECT_FALSE(wnd.m_Outlines.IsEmpty()) << what;
            EXPECT_LE(PieceError(wnd, camera), 1.0) << what;
            EXPECT_EQ(host.tool, ID_PHOTO_MODIFY_LINE) << what;
        }
    }
};

TEST_F(PhotoNewUser, AGreyOrColourPhotographOfADarkPieceInItsFrameGivesThePieceWithinAMillimetre) {
    ExpectThePiece(true);
    // A click that lands on the piece itself: the piece still stands out
    // against the ground measured inside the frame.
    reporter.Clear();
    COPRWnd wnd;
    CCameraHost host;
    RecogniseCamera(wnd, host, newuser::Files()[1], CPoint(1400, 1000));
    EXPECT_EQ(reporter.Count(), 0u);
    EXPECT_LE(PieceError(wnd, true), 1.0);
}

TEST_F(PhotoNewUser, AGreyOrColourScanOfADarkPieceGivesThePieceWithinAMillimetre) { ExpectThePiece(false); }

}  // namespace
