// Knife runs with bridges: where the knife perforates and where it cuts
// through, read back as runs of one knife with their lengths (40 units a
// millimetre, bridges of 3 mm, cuts of 8 mm unless a case says otherwise).
#include "output/KnifeRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct CKnifeStretch {
    bool perforate;
    double length;
    CPoint from, to;
};

// Joins the segments of one knife that follow each other into stretches.
struct CKnifeRecorder : CKnifeSink {
    void RequestKnife(bool perforate) override { m_bPerforate = perforate; }
    void MoveTo(CPoint p) override {
        m_pt = p;
        m_bJoined = false;
    }
    void LineTo(CPoint p) override {
        const double s = std::hypot(double(p.x) - m_pt.x, double(p.y) - m_pt.y);
        if (m_bJoined && !m_stretches.empty() && m_stretches.back().perforate == m_bPerforate) {
            m_stretches.back().length += s;
            m_stretches.back().to = p;
        } else {
            m_stretches.push_back({m_bPerforate, s, m_pt, p});
        }
        m_segments.push_back({m_bPerforate, s, m_pt, p});
        m_pt = p;
        m_bJoined = true;
    }
    // "P120 S250 ..." with lengths rounded to units.
    std::string Pattern() const {
        std::string s;
        for (const CKnifeStretch& k : m_stretches)
            s += (s.empty() ? "" : " ") + std::string(k.perforate ? "P" : "S") + std::to_string(std::lround(k.length));
        return s;
    }
    bool PerforatedInto(CPoint p) const {
        for (const CKnifeStretch& k : m_segments)
            if (k.to == p) return k.perforate;
        ADD_FAILURE() << "no stroke reaches " << p.x << "," << p.y;
        return false;
    }

    bool m_bPerforate = false;
    bool m_bJoined = false;
    CPoint m_pt;
    std::vector<CKnifeStretch> m_stretches;
    std::vector<CKnifeStretch> m_segments;
};

std::string Cut(const std::vector<CPoint>& run, double fixedMM = 3, double cutMM = 8, CKnifeRecorder* keep = nullptr) {
    CKnifeRecorder r;
    CKnifeLengths lengths;
    lengths.fixed = fixedMM * 40;
    lengths.cut = cutMM * 40;
    lengths.unitsPerMM = 40;
    CutPolyline(run.data(), static_cast<int>(run.size()), lengths, r);
    if (keep) *keep = r;
    return r.Pattern();
}

TEST(KnifeRun, BridgePatterns) {
    struct Case {
        const char* name;
        std::vector<CPoint> run;
        double fixedMM;
        std::string pattern;
    };
    const Case cases[] = {
        {"bridges off: one solid cut", {{0, 0}, {1600, 0}, {1600, 800}}, 0, "S2400"},
        {"four bridge lengths: perforated whole", {{0, 0}, {480, 0}}, 3, "P480"},
        {"a little longer: end zones and a cut between", {{0, 0}, {484, 0}}, 3, "P120 S244 P120"},
        // 34 mm between the end zones: 4 cuts of 6.25 mm and 3 bridges.
        {"an open run of 40 mm", {{0, 0}, {1600, 0}}, 3, "P120 S250 P120 S250 P120 S250 P120 S250 P120"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cut(c.run, c.fixedMM), c.pattern) << c.name;
}

// 100 mm x 50 mm, closed: a zone of 3 mm centred on every corner, each 50 mm
// side cut in 5 cuts of 7 mm with 4 bridges; the walk starts at the first
// zone and comes back to it.
TEST(KnifeRun, ClosedRectangle) {
    CKnifeRecorder r;
    Cut({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}, {0, 0}}, 3, 8, &r);
    ASSERT_FALSE(r.m_stretches.empty());
    EXPECT_EQ(r.m_stretches.front().from, CPoint(3940, 0));
    EXPECT_EQ(r.m_stretches.back().to, CPoint(3940, 0));
    EXPECT_EQ(r.Pattern().rfind("P120 S280 P120 S280 P120 S280 P120 S280 P120 S280 P120 S324 P120 ", 0), 0u)
        << r.Pattern();
    double total = 0;
    int zones = 0, cuts = 0;
    for (const CKnifeStretch& k : r.m_stretches) {
        total += k.length;
        cuts += !k.perforate;
        // A corner zone is the only perforation that turns.
        zones += k.perforate && k.from.x != k.to.x && k.from.y != k.to.y;
    }
    EXPECT_NEAR(total, 12000, 1e-6);
    EXPECT_EQ(zones, 4);
    EXPECT_EQ(cuts, 2 * 5 + 2 * 9);  // a 100 mm side: Round(100 / 11) = 9 cuts
}

TEST(KnifeRun, CornersTurnByMoreThan45Degrees) {
    for (const auto& [degrees, corner] : {std::pair{40.0, false}, std::pair{50.0, true}}) {
        const double a = degrees * M_PI / 180;
        const CPoint vertex(3000, 0);
        CKnifeRecorder r;
        Cut({{0, 0}, vertex, {static_cast<int>(std::lround(3000 + 4000 * std::cos(a))),
                              static_cast<int>(std::lround(4000 * std::sin(a)))}},
            3, 8, &r);
        EXPECT_EQ(r.PerforatedInto(vertex), corner) << degrees;
    }
}

TEST(KnifeRun, NearCornersShareAZone) {
    CKnifeRecorder merged;
    Cut({{0, 0}, {4000, 0}, {4000, 80}, {0, 80}}, 3, 8, &merged);
    bool found = false;
    for (const CKnifeStretch& k : merged.m_stretches) {
        if (k.from != CPoint(3940, 0)) continue;
        found = true;
        EXPECT_TRUE(k.perforate);
        EXPECT_EQ(k.to, CPoint(3940, 80));
        EXPECT_NEAR(k.length, 200, 1e-9);
    }
    EXPECT_TRUE(found) << merged.Pattern();
    // 1 mm apart: the first corner's zone covers the second and ends 0.5 mm
    // after it.
    CKnifeRecorder covered;
    Cut({{0, 0}, {4000, 0}, {4000, 40}, {0, 40}}, 3, 8, &covered);
    found = false;
    for (const CKnifeStretch& k : covered.m_stretches) {
        if (k.from != CPoint(3940, 0)) continue;
        found = true;
        EXPECT_TRUE(k.perforate);
        EXPECT_EQ(k.to, CPoint(3980, 40));
    }
    EXPECT_TRUE(found) << covered.Pattern();
}

TEST(KnifeRun, DegenerateRuns) {
    EXPECT_EQ(Cut({{5, 5}}), "");
    EXPECT_EQ(Cut({}), "");
    // Repeated points and a cut length of 0 still end.
    EXPECT_EQ(Cut({{0, 0}, {0, 0}, {1600, 0}, {1600, 0}}, 3, 0).substr(0, 4), "P120");
}

}  // namespace
