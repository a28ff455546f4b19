// A recorded OpenGL drawing drawn again: whole, it gives the pixels and leaves
// the state the drawing itself gives; cut into bands of rows, each drawn under
// its scissor with only the primitives whose bounds meet it, the joined bands
// give the same pixels, whatever the primitives reaching across the cuts.
#include "common/GlFixture.h"
#include "geometry/GLRecord.h"
#include "geometry/MarkerText.h"
#include "geometry/ViewDraw.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kBack = RGB(250, 250, 245);

CDPointList RecordPoints(std::initializer_list<CDPoint> points) {
    CDPointList list;
    for (const CDPoint& p : points) list.AddTail(p);
    return list;
}

// A small picture of every kind of primitive, each placed across or just
// beside the cuts of 2, 3, 4 and 5 bands of a 120-row frame (rows 24, 30, 40,
// 48, 60, 72, 80, 90, 96): wide smoothed lines whose edge only reaches over a
// cut, a dashed zigzag through every band, big squares and dots, a text, fills
// with a hole and a circle.
void DrawPicture() {
    const CViewTransform pixels(1.0, CPoint(0, 0));
    for (const auto& [y, width] : {std::pair{26.5, 7.0f}, std::pair{44.6, 9.0f}, std::pair{62.0, 3.0f}}) {
        DrawPolyline(nullptr, RecordPoints({{5, y}, {150, y + 0.3}}), 0, width, RGB(200, 40, 40));
    }
    // Thin and wide lines whose centre stays off a cut (rows 29 | 30, 59 | 60)
    // by half their width and a little more: only their smoothed fringe reaches over.
    for (int i = 0; i < 4; ++i) {
        const double d = 0.4 + 0.35 * i;
        const float width = i % 2 ? 5.0f : 1.0f;
        const double x = 8 + 36 * i;
        DrawPolyline(nullptr, RecordPoints({{x, 29.5 - width / 2 - d}, {x + 30, 29.5 - width / 2 - d}}), 0, width,
                     RGB(0, 0, 0));
        DrawPolyline(nullptr, RecordPoints({{x, 59.5 + width / 2 + d}, {x + 30, 59.5 + width / 2 + d}}), 0, width,
                     RGB(0, 0, 0));
    }
    DrawPolyline(nullptr, RecordPoints({{10, 5}, {40, 115}, {70, 5}, {100, 115}, {130, 5}, {155, 110}}), 1, 2.0f,
                 RGB(30, 30, 200));
    DrawClosedPolyline(nullptr, RecordPoints({{20, 70}, {60, 74}, {55, 95}, {25, 92}}), 2, 1.0f, RGB(0, 120, 0));
    DrawSquareMarkerUnrotated(nullptr, 140, 35, RGB(120, 0, 120), pixels, 9);
    DrawDot(nullptr, 80, 58, RGB(0, 90, 160), pixels, 3);
    DrawDot(nullptr, 90, 79, RGB(160, 90, 0), pixels, 5);
    DrawCrossMarker(nullptr, 110, 48, RGB(0, 0, 0), pixels, 4, 0);
    DrawMultilineText(nullptr, 60, 84, GlTestFont(14), "Hg", RGB(10, 10, 10), pixels);
    CDPointListArray holed;
    holed.Add(RecordPoints({{95, 62}, {150, 62}, {150, 100}, {95, 100}}));
    holed.Add(RecordPoints({{110, 70}, {130, 70}, {130, 88}, {110, 88}}));
    FillPolygonSet(nullptr, holed, 0, 1.0f, RGB(40, 40, 40), RGB(150, 200, 230));
    FillPolygon(nullptr, RecordPoints({{5, 100}, {45, 88}, {30, 118}}), 3, 1.0f, RGB(90, 0, 0), RGB(230, 180, 120));
    DrawCircle(nullptr, CDPoint(20, 40), 12, 0, 1.0f, RGB(60, 60, 0), 1);
    DrawRectOutline(nullptr, 2, 21, 30, 33, 3, 1.0f, RGB(0, 60, 60), pixels);
}

class GlRecordTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
    }
    void TearDown() override { g_ViewClientRect = CRect(); }

    QImage Direct(const std::function<void()>& draw) {
        m_gl.Clear(kBack);
        draw();
        return m_gl.ReadPixels();
    }
    static int Differing(const QImage& a, const QImage& b) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        return differing;
    }
    void Record(CGLFrameRecord& record, const std::function<void()>& draw) {
        const CGLRecording recording(record);
        draw();
    }
    // The record drawn band by band, each under its scissor and culled to it,
    // into one frame; `drawn` counts the primitives the bands drew.
    QImage InBands(const CGLFrameRecord& record, int bands, std::size_t& drawn) {
        m_gl.Clear(RGB(0, 0, 0));
        drawn = 0;
        for (int b = 0; b < bands; ++b) {
            const int top = kHeight * b / bands, bottom = kHeight * (b + 1) / bands - 1;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, kHeight - 1 - bottom, kWidth, bottom - top + 1);
            m_gl.Clear(kBack);
            record.StartState().Apply();
            const CGLFrameRecord::STile tile{0, top, kWidth - 1, bottom};
            drawn += record.Draw(&tile);
            glDisable(GL_SCISSOR_TEST);
        }
        return m_gl.ReadPixels();
    }
};

TEST_F(GlRecordTest, RecordingDrawsNothingAndTheRecordDrawsThePicture) {
    const QImage blank = Direct([] {});
    const QImage direct = Direct(DrawPicture);
    const SGLDrawState after = SGLDrawState::OfCurrentContext();
    m_gl.ApplyViewState();
    m_gl.Clear(kBack);
    CGLFrameRecord record;
    Record(record, DrawPicture);
    EXPECT_TRUE(m_gl.ReadPixels() == blank) << "recording drew into the context";
    m_gl.ApplyViewState();
    EXPECT_GT(record.Primitives(), 10u);
    m_gl.Clear(kBack);
    EXPECT_EQ(record.Draw(), record.Primitives());
    EXPECT_TRUE(m_gl.ReadPixels() == direct);
    // The context is left as the drawing leaves it (stipple off, widths and
    // colour as the last primitive set them).
    EXPECT_TRUE(SGLDrawState::OfCurrentContext() == after);
}

// The recording starts from the context's own state: smoothing off in the
// context stays off in the record, and a guard that holds smoothing off
// reads the recorded state, not the context's.
TEST_F(GlRecordTest, TheRecordStartsFromTheContextsState) {
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smoothing on" : "smoothing off");
        m_gl.ApplyViewState();
        SetGLSmoothing(smooth);
        const QImage direct = Direct(DrawPicture);
        m_gl.ApplyViewState();
        SetGLSmoothing(smooth);
        CGLFrameRecord record;
        Record(record, DrawPicture);
        EXPECT_EQ(record.StartState().lineSmooth, smooth);
        m_gl.Clear(kBack);
        record.Draw();
        EXPECT_TRUE(m_gl.ReadPixels() == direct);
    }
}

TEST_F(GlRecordTest, BandsDrawnApartJoinIntoTheSamePixels) {
    const QImage direct = Direct(DrawPicture);
    m_gl.ApplyViewState();
    CGLFrameRecord record;
    Record(record, DrawPicture);
    for (const int bands : {1, 2, 3, 4, 5, 7, 16, 120}) {
        SCOPED_TRACE(std::to_string(bands) + " bands");
        m_gl.ApplyViewState();
        std::size_t drawn = 0;
        const QImage joined = InBands(record, bands, drawn);
        EXPECT_EQ(Differing(joined, direct), 0);
        // Each band draws only what can reach it: most primitives meet few bands.
        if (bands >= 4) {
            EXPECT_LT(drawn, record.Primitives() * bands / 2);
        }
    }
}

// A dashed strip goes whole to every band it meets: its pattern starts at its
// first point in each, so a band cut through a dash shows the dash as the
// frame drawn in one piece does.
TEST_F(GlRecordTest, ADashedStripCutByBandsKeepsItsDashes) {
    auto dashed = [] {
        CDPointList zigzag;
        for (int i = 0; i <= 40; ++i) zigzag.AddTail(CDPoint(4 + i * 3.8, i % 2 ? 8 : 112));
        DrawPolyline(nullptr, zigzag, 3, 1.0f, RGB(0, 0, 0));
    };
    const QImage direct = Direct(dashed);
    m_gl.ApplyViewState();
    CGLFrameRecord record;
    Record(record, dashed);
    ASSERT_EQ(record.Primitives(), 1u);
    for (const int bands : {3, 11}) {
        SCOPED_TRACE(std::to_string(bands) + " bands");
        m_gl.ApplyViewState();
        std::size_t drawn = 0;
        EXPECT_TRUE(InBands(record, bands, drawn) == direct);
        EXPECT_EQ(drawn, static_cast<std::size_t>(bands));
    }
}

// Long runs of primitives under one state, which the renderer joins into
// draws of its own: many outlines of one pen crossing each other and the
// bands' cuts (plain, smoothed and wide, dashed ones as arrays), marks of one
// colour and size, with a strip of another state between them, give the pixels
// of the drawing itself, whole and in bands that cull some members of a run.
TEST_F(GlRecordTest, RunsOfOneStateDrawWhatTheDrawingItselfDraws) {
    auto many = [] {
        const CViewTransform pixels(1.0, CPoint(0, 0));
        for (int i = 0; i < 24; ++i) {
            const double y = 3.3 + i * 4.7;
            DrawPolyline(nullptr, RecordPoints({{2.0 + i, y}, {60, y + 9.2}, {90.5, y - 6}, {150, y + 2.4}}), 0,
                         i < 12 ? 1.0f : 3.0f, RGB(20, 20, 120));
        }
        DrawPolyline(nullptr, RecordPoints({{5, 110}, {150, 10}}), 0, 2.0f, RGB(200, 0, 0));
        for (int i = 0; i < 16; ++i) {
            CDPointList zigzag;
            for (int k = 0; k <= 12; ++k) zigzag.AddTail(CDPoint(3 + i * 9 + (k % 2) * 6.5, 4 + k * 9.3));
            DrawPolyline(nullptr, zigzag, 1 + i % 3 / 2, 1.0f, RGB(0, 100, 0));
        }
        for (int i = 0; i < 30; ++i) DrawDot(nullptr, 7 + i * 5, 20 + (i * 37) % 90, RGB(160, 0, 160), pixels, 2);
        for (int i = 0; i < 20; ++i) DrawCrossMarker(nullptr, 9 + i * 7, 100 - (i * 23) % 80, RGB(0, 0, 0), pixels, 3, 0);
        for (int i = 0; i < 8; ++i)
            DrawClosedPolyline(nullptr, RecordPoints({{10.0 + 17 * i, 30}, {25.0 + 17 * i, 40}, {12.0 + 17 * i, 70}}),
                               0, 1.0f, RGB(90, 60, 0));
    };
    m_gl.ApplyViewState();
    const QImage direct = Direct(many);
    m_gl.ApplyViewState();
    CGLFrameRecord record;
    Record(record, many);
    for (const int bands : {1, 4, 7}) {
        SCOPED_TRACE(std::to_string(bands) + " bands");
        m_gl.ApplyViewState();
        std::size_t drawn = 0;
        const QImage joined = InBands(record, bands, drawn);
        EXPECT_EQ(Differing(joined, direct), 0);
    }
}


// A record of several times kFinishEvery vertices, whose drawing lets the
// renderer catch up at each run's end (fences, or a finish): smoothed and
// wide strips of two colours crossing each other over and over, so that any
// primitive lost, doubled or drawn out of order at a run's end shows, give
// the drawing's own pixels, whole and in bands.
TEST_F(GlRecordTest, ALargeRecordDrawnInRunsDrawsWhatTheDrawingItselfDraws) {
    constexpr int kStrips = 160;
    constexpr int kPoints = 700;
    static_assert(static_cast<std::size_t>(kStrips) * kPoints > 4 * CGLFrameRecord::kFinishEvery);
    auto large = [] {
        for (int i = 0; i < kStrips; ++i) {
            CDPointList strip;
            for (int k = 0; k < kPoints; ++k)
                strip.AddTail(CDPoint(2.0 + (k * 151 + i * 7) % 156 + 0.37 * (k % 3), 3.0 + (k * 13 + i * 29) % 114));
            DrawPolyline(nullptr, strip, 0, i % 3 == 0 ? 2.0f : 1.0f, i % 2 ? RGB(20, 20, 160) : RGB(190, 40, 0));
        }
    };
    m_gl.ApplyViewState();
    const QImage direct = Direct(large);
    m_gl.ApplyViewState();
    CGLFrameRecord record;
    Record(record, large);
    ASSERT_GT(record.Vertices(), 3 * CGLFrameRecord::kFinishEvery);
    // Then as a frame of a large style, in the shorter runs.
    for (const std::size_t expected : {std::size_t{0}, CGLFrameRecord::kFinishFinerPast + 1}) {
        record.ExpectVertices(expected);
        for (const int bands : {1, 3}) {
            SCOPED_TRACE(std::to_string(bands) + " bands, expecting " + std::to_string(expected));
            m_gl.ApplyViewState();
            std::size_t drawn = 0;
            EXPECT_EQ(Differing(InBands(record, bands, drawn), direct), 0);
        }
    }
}

// The frame's size that paces the drawing of the next one in the same room
// (a stream knows its own only as it is recorded): kept when the record is
// started again, handed on with the vertices' room, raised by an estimate,
// forgotten on Release.
TEST_F(GlRecordTest, TheVerticesExpectedOfAFrameComeFromTheFrameBefore) {
    auto strip = [] {
        CDPointList points;
        for (int k = 0; k < 500; ++k) points.AddTail(CDPoint(k % 150, k % 110));
        DrawPolyline(nullptr, points, 0, 1.0f, RGB(0, 0, 0));
    };
    CGLFrameRecord record, next;
    Record(record, strip);
    const std::size_t vertices = record.Vertices();
    ASSERT_GT(vertices, 0u);
    record.Clear();
    Record(record, [] {});
    EXPECT_EQ(record.ExpectedVertices(), vertices) << "cleared, then started again";
    Record(record, strip);
    record.GiveVerticesTo(next);
    Record(next, [] {});
    EXPECT_EQ(next.ExpectedVertices(), vertices) << "handed on";
    next.ExpectVertices(10 * vertices);
    EXPECT_EQ(next.ExpectedVertices(), 10 * vertices) << "estimate";
    next.ExpectVertices(1);
    EXPECT_EQ(next.ExpectedVertices(), 10 * vertices) << "a lower estimate";
    next.Release();
    EXPECT_EQ(next.ExpectedVertices(), 0u) << "released";
}


// Where a record differs from an earlier one of the frame: its part of the
// old picture cleared and drawn again from the new record, under a scissor
// and culled to it, gives the new picture; the part stays small for a local
// edit, is empty for an edit off the frame, and is the whole frame once the
// edit covers most of it.
TEST_F(GlRecordTest, APartWhereTwoRecordsDifferDrawnOverTheOldPictureGivesTheNew) {
    struct SLine {
        double x0, y0, x1, y1;
        COLORREF colour;
        float width;
    };
    using Lines = std::vector<SLine>;
    const Lines base = {
        {5, 10, 60, 20, RGB(200, 0, 0), 3.0f},       {20, 5, 40, 60, RGB(0, 0, 200), 1.0f},
        {30, 30, 90, 30, RGB(0, 150, 0), 5.0f},      {100, 10, 150, 100, RGB(0, 0, 0), 1.0f},
        {100, 100, 150, 10, RGB(120, 0, 120), 2.0f}, {10, 110, 50, 90, RGB(90, 90, 0), 1.0f},
    };
    auto drawn = [](const Lines& lines) {
        return [lines] {
            for (const SLine& l : lines)
                DrawPolyline(nullptr, RecordPoints({{l.x0, l.y0}, {l.x1, l.y1}}), 0, l.width, l.colour);
        };
    };
    enum Part { kNone, kSmall, kEmpty, kWhole };
    struct Case {
        const char* name;
        std::function<void(Lines& was, Lines& now)> edit;
        Part part;
    };
    const Case cases[] = {
        {"nothing", [](Lines&, Lines&) {}, kNone},
        {"a line moved", [](Lines&, Lines& v) { v[2].y1 = 36; }, kSmall},
        {"a line added between", [](Lines&, Lines& v) { v.insert(v.begin() + 3, {60, 70, 80, 80, 0, 2.0f}); },
         kSmall},
        {"a line deleted", [](Lines&, Lines& v) { v.erase(v.begin() + 1); }, kSmall},
        // Both on the left, the lines between them in the frame's order on the right.
        {"the first and the last changed",
         [](Lines&, Lines& v) {
             v[0].colour = RGB(0, 200, 200);
             v[5].x1 = 55;
         },
         kSmall},
        {"two crossing lines in the other order", [](Lines&, Lines& v) { std::swap(v[3], v[4]); }, kSmall},
        {"a line off the frame moved",
         [](Lines& was, Lines& now) {
             was.push_back({400, 300, 480, 300, 0, 1.0f});
             now.push_back({400, 400, 500, 410, 0, 1.0f});
         },
         kEmpty},
        {"a line across the frame added", [](Lines&, Lines& v) { v.push_back({0, 0, 159, 119, 0, 1.0f}); }, kWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines was = base, now = base;
        c.edit(was, now);
        const QImage expected = Direct(drawn(now));
        m_gl.ApplyViewState();
        CGLFrameRecord wasRecord, nowRecord;
        Record(wasRecord, drawn(was));
        Record(nowRecord, drawn(now));
        CGLFrameRecord::STile damage;
        const bool differs = CGLFrameRecord::Damage(wasRecord, nowRecord, kWidth, kHeight, &damage);
        EXPECT_EQ(differs, c.part != kNone);
        // The old record kept only to be compared (its vertices' room given
        // away, as the view keeps it) tells the same part.
        {
            CGLFrameRecord room;
            wasRecord.GiveVerticesTo(room);
            CGLFrameRecord::STile kept;
            EXPECT_EQ(CGLFrameRecord::Damage(wasRecord, nowRecord, kWidth, kHeight, &kept), differs);
            if (differs) {
                EXPECT_TRUE(kept.left == damage.left && kept.top == damage.top && kept.right == damage.right &&
                            kept.bottom == damage.bottom);
            }
        }
        if (!differs) continue;
        const long long area = std::max(0, damage.right - damage.left + 1) * 1LL *
                               std::max(0, damage.bottom - damage.top + 1);
        const long long whole = static_cast<long long>(kWidth) * kHeight;
        switch (c.part) {
            case kSmall: EXPECT_TRUE(area > 0 && area * 2 <= whole) << area; break;
            case kEmpty: EXPECT_EQ(area, 0); break;
            case kWhole: EXPECT_EQ(area, whole); break;
            case kNone: break;
        }
        // The old picture, then the part drawn again from the new record.
        Direct(drawn(was));
        m_gl.ApplyViewState();
        if (area > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(damage.left, kHeight - 1 - damage.bottom, damage.right - damage.left + 1,
                      damage.bottom - damage.top + 1);
            m_gl.Clear(kBack);
            nowRecord.StartState().Apply();
            nowRecord.Draw(&damage);
            glDisable(GL_SCISSOR_TEST);
        }
        EXPECT_TRUE(m_gl.ReadPixels() == expected);
    }
}

// Strips longer than a block of the record's vertices, and strips across
// the blocks' ends: drawn whole and in bands they give the drawing's pixels;
// recorded again into the same record they take no more room, and a record
// given another's room takes no room of its own for the same frame, while the
// one that gave it holds a small part of what it held.
TEST_F(GlRecordTest, StripsLongerThanABlockAndAcrossItsEndsDrawTheDrawingsPixels) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    // Drawn as arrays, every vertex kept (a polyline's drawing leaves out
    // those closer than a pixel to the one before).
    auto strip = [](std::size_t points, int seed, float width, COLORREF colour) {
        std::vector<GLdouble> xy;
        for (std::size_t k = 0; k < points; ++k) {
            xy.push_back(2.0 + static_cast<double>((k * 151 + seed * 7) % 156) + 0.25 * static_cast<double>(k % 4));
            xy.push_back(3.0 + static_cast<double>((k * 13 + seed * 29) % 114));
        }
        gldraw::Colour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        gldraw::LineWidth(width);
        gldraw::LineStripArray(xy.data(), points);
    };
    auto picture = [&] {
        // A short strip first, so that the long one starts inside a block.
        strip(5, 0, 1.0f, RGB(0, 0, 0));
        strip(3 * kBlock + 5, 1, 1.0f, RGB(190, 40, 0));
        // Then strips of a size that ends blocks in their middle, and one
        // that starts a block and outgrows it.
        for (int i = 0; i < 40; ++i)
            strip(3001, 2 + i, i % 3 == 0 ? 2.0f : 1.0f, i % 2 ? RGB(20, 20, 160) : RGB(0, 130, 60));
        strip(kBlock + 1, 50, 1.0f, RGB(120, 0, 120));
        DrawDot(nullptr, 80, 58, RGB(0, 90, 160), CViewTransform(1.0, CPoint(0, 0)), 5);
    };
    m_gl.ApplyViewState();
    const QImage direct = Direct(picture);
    m_gl.ApplyViewState();
    CGLFrameRecord record;
    Record(record, picture);
    const std::size_t vertices = 5 + (3 * kBlock + 5) + 40 * 3001 + (kBlock + 1);
    ASSERT_GE(record.Vertices(), vertices);
    ASSERT_GE(record.Primitives(), 43u);
    for (const int bands : {1, 3}) {
        SCOPED_TRACE(std::to_string(bands) + " bands");
        m_gl.ApplyViewState();
        std::size_t drawn = 0;
        EXPECT_EQ(Differing(InBands(record, bands, drawn), direct), 0);
    }
    const std::size_t held = record.HeldBytes();
    CGLFrameRecord again;
    Record(again, picture);
    CGLFrameRecord::STile damage;
    EXPECT_FALSE(CGLFrameRecord::Damage(record, again, kWidth, kHeight, &damage));
    Record(record, picture);
    EXPECT_LE(record.HeldBytes(), held) << "the same frame again in the room kept";
    EXPECT_FALSE(CGLFrameRecord::Damage(again, record, kWidth, kHeight, &damage));
    CGLFrameRecord taker;
    record.GiveVerticesTo(taker);
    EXPECT_FALSE(record.HoldsVertices());
    EXPECT_LT(record.HeldBytes(), held / 10);
    EXPECT_EQ(record.Draw(), 0u);
    // The lists of primitives and states stay with the record that gave the
    // room: a few kilobytes here, less than a block of vertices.
    const std::size_t given = taker.HeldBytes();
    EXPECT_GT(given, held / 2);
    Record(taker, picture);
    EXPECT_LT(taker.HeldBytes(), given + kBlock) << "the frame in the room given";
    EXPECT_FALSE(CGLFrameRecord::Damage(record, taker, kWidth, kHeight, &damage));
    m_gl.ApplyViewState();
    std::size_t drawn = 0;
    EXPECT_EQ(Differing(InBands(taker, 1, drawn), direct), 0);
}

// The digest a kept record is compared by tells apart strips that differ in
// one vertex by the least a float can, in two vertices swapped, in their
// direction, by a vertex more, or in one vertex of a strip longer than a
// block; strips that are the same compare the same wherever their vertices
// lie in the records' blocks.
TEST_F(GlRecordTest, AKeptRecordTellsApartStripsThatDifferInOneVertex) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    auto points = [](std::size_t n) {
        std::vector<CDPoint> v;
        for (std::size_t k = 0; k < n; ++k)
            v.emplace_back(5.0 + static_cast<double>(k % 150) + 0.125 * static_cast<double>(k % 8),
                           10.0 + static_cast<double>((k * 7) % 100));
        return v;
    };
    auto offFrame = [](std::size_t n) {
        std::vector<CDPoint> v;
        for (std::size_t k = 0; k < n; ++k) v.emplace_back(1000.0 + static_cast<double>(k % 90), 500.0);
        return v;
    };
    // As one array, the vertices as they are (a polyline's drawing leaves out
    // those closer than a pixel to the one before).
    auto strip = [](const std::vector<CDPoint>& v) {
        std::vector<GLdouble> xy;
        for (const CDPoint& p : v) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        gldraw::LineStripArray(xy.data(), v.size());
    };
    struct Case {
        const char* name;
        std::size_t points;
        std::function<void(std::vector<CDPoint>&)> edit;
        bool differs;
    };
    const Case cases[] = {
        {"the same", 40, [](std::vector<CDPoint>&) {}, false},
        {"a vertex by the least step", 40,
         [](std::vector<CDPoint>& v) { v[17].x = std::nextafter(static_cast<float>(v[17].x), 1e9f); }, true},
        {"two vertices swapped", 40, [](std::vector<CDPoint>& v) { std::swap(v[3], v[4]); }, true},
        {"its direction", 40, [](std::vector<CDPoint>& v) { std::reverse(v.begin(), v.end()); }, true},
        {"a vertex more", 40, [](std::vector<CDPoint>& v) { v.push_back(v.back()); }, true},
        {"a long strip the same", kBlock + 300, [](std::vector<CDPoint>&) {}, false},
        {"a long strip's vertex past a block", kBlock + 300,
         [](std::vector<CDPoint>& v) { v[kBlock + 7].y += 1.0 / 64; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CDPoint> was = points(c.points);
        std::vector<CDPoint> now = was;
        c.edit(now);
        CGLFrameRecord wasRecord, nowRecord, room;
        Record(wasRecord, [&] { strip(was); });
        wasRecord.GiveVerticesTo(room);
        Record(nowRecord, [&] { strip(now); });
        CGLFrameRecord::STile damage;
        EXPECT_EQ(CGLFrameRecord::Damage(wasRecord, nowRecord, kWidth, kHeight, &damage), c.differs);
        // After strips off the frame of other lengths, so that the old one
        // lies past a block's end and the new one at a block's start: only
        // the strips off the frame differ besides, which touch no pixel.
        CGLFrameRecord shiftedWas, shiftedNow;
        Record(shiftedWas, [&] {
            strip(offFrame(kBlock - 20));
            strip(was);
        });
        shiftedWas.GiveVerticesTo(room);
        Record(shiftedNow, [&] {
            strip(offFrame(7));
            strip(now);
        });
        ASSERT_TRUE(CGLFrameRecord::Damage(shiftedWas, shiftedNow, kWidth, kHeight, &damage));
        EXPECT_EQ(damage.Pixels() > 0, c.differs) << "placed elsewhere in the blocks";
    }
}

}  // namespace
