// Outlines built on first use after a read, many at once on worker threads:
// every curve and size ends as a plain walk and the style it was saved from
// leave it, the first save after the read writes the bytes of the save before
// it, and a scope of sizes and pieces builds that and nothing else.
#include "DesignFileFixtures.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/OutlineBuild.h"
#include "model/piece/SeamCorners.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Sizes graded unevenly, pieces of star-shaped random borders with seam
// records of every corner type, some of whose linked corners follow a square
// corner of another piece (links), and every third piece folded about an axis.
std::unique_ptr<CGStyle> MakeRandomBuildStyle(unsigned seed, int minPieces = 3, int maxPieces = 7, bool links = true) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto style = std::make_unique<CGStyle>("", "random", "", "", "", CGStyle::kCurrentVersion, 100);
    const int sizes = pick(2, 5);
    for (int s = 0; s < sizes; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(s, 0, 0), 1, "", 0);
    style->SetBaseSize(sizes / 2);
    const int u = style->GetUnitsPerMM();
    std::vector<CGSeamAllowance*> squares;
    std::vector<CGSeamAllowance*> linked;
    const int pieces = pick(minPieces, maxPieces);
    for (int k = 0; k < pieces; ++k) {
        auto* piece = new CGPattern(style.get());
        style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        const CPoint centre((k % 3) * 60000, (k / 3) * 60000);
        const int n = pick(4, 24);
        const double radius = pick(80, 200) * u;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * 3.14159265358979 * (i + 0.3 * pick(0, 2)) / n;
            const double r = radius * (0.7 + 0.01 * pick(0, 60));
            auto* point = new CGDPPoint(piece, 0, 0);
            const int gx = pick(-300, 300), gy = pick(-300, 300);
            for (int s = 0; s < sizes; ++s)
                point->SetPos(s, centre.x + static_cast<int>(r * std::cos(a)) + gx * s,
                              centre.y + static_cast<int>(r * std::sin(a)) + gy * s);
            piece->AddCtrlPoint(point);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = pick(0, 2) == 0 ? CPT_CORNER : CPT_CURVE;
            c->m_pPoint = point;
            if (pick(0, 2) == 0) {
                const int type = pick(1, 13);
                c->m_pSeam = new CGSeamAllowance(c, pick(3, 15) * u, pick(3, 15) * u, type, pick(0, 20) * u, nullptr);
                if (IsSquareCorner(type)) squares.push_back(c->m_pSeam);
                if (IsLinkedCorner(type)) linked.push_back(c->m_pSeam);
            }
            border->AddCtrlPointTail(c, 0);
        }
        if (k % 3 == 2) {
            auto* a = new CGDPPoint(piece, 0, 0);
            auto* b = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < sizes; ++s) {
                a->SetPos(s, centre.x, centre.y - 3 * static_cast<int>(radius));
                b->SetPos(s, centre.x, centre.y + 3 * static_cast<int>(radius));
            }
            piece->AddCtrlPoint(a);
            piece->AddCtrlPoint(b);
            piece->SetSymmetryAxis(a, b);
        }
        border->SetModified(-1);
    }
    for (CGSeamAllowance* seam : linked)
        if (links && !squares.empty() && pick(0, 1) == 0) seam->m_pLink = squares[static_cast<std::size_t>(pick(0, static_cast<int>(squares.size()) - 1))];
    return style;
}

template <class F>
void ForEachBuildCurve(const CGStyle& style, F f) {
    for (POSITION at = style.GetFirstPatternPosition(); at;) {
        const CGPattern* piece = style.GetNextPattern(at);
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos))) f(curve);
    }
}

// A curve and size at a time, every size in order: what a save did before
// the builds went to threads.
void BuildByPlainWalk(const CGStyle& style) {
    ForEachBuildCurve(style, [&](CGPCurve* curve) {
        for (int s = 0; s < style.GetSizeCount(); ++s) curve->EnsureRebuilt(s);
    });
}

template <class List>
void AppendList(std::vector<long long>& out, const List& list) {
    long long count = 0;
    for ([[maybe_unused]] const auto& p : list) ++count;
    out.push_back(count);
    for (const auto& p : list) {
        if constexpr (requires { p.m_points; }) {
            out.push_back(p.m_nType);
            AppendList(out, p.m_points);
        } else if constexpr (requires { p.kind; }) {
            out.insert(out.end(), {p.x, p.y, p.kind});
        } else {
            out.insert(out.end(), {p.x, p.y});
        }
    }
}

// Everything a curve derives in every size, and the linked extensions that
// a rebuild leaves in its seam records (which the file stores).
struct CBuiltOutlines {
    std::vector<long long> outlines;
    std::vector<int> extensions;
    int unbuilt = 0;
};

CBuiltOutlines ReadBuiltOutlines(const CGStyle& style) {
    CBuiltOutlines out;
    ForEachBuildCurve(style, [&](CGPCurve* curve) {
        for (int s = 0; s < style.GetSizeCount(); ++s) {
            out.unbuilt += curve->NeedsBuild(s) ? 1 : 0;
            AppendList(out.outlines, curve->PolylineRef(s));
            AppendList(out.outlines, curve->SeamPolylineRef(s));
            AppendList(out.outlines, curve->TypedPointsRef(s));
            AppendList(out.outlines, curve->UnfoldedPolylineRef(s));
            AppendList(out.outlines, curve->UnfoldedSeamPolylineRef(s));
            AppendList(out.outlines, curve->StitchLinesRef(s));
            AppendList(out.outlines, curve->MirroredStitchLinesRef(s));
            const CRect bounds = curve->GetBounds(s);
            out.outlines.insert(out.outlines.end(), {bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;)
            if (const CGSeamAllowance* seam = curve->GetNextCtrlPoint(pos)->m_pSeam) out.extensions.push_back(seam->m_nExtension);
    });
    return out;
}

class OutlineBuildTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};

TEST_F(OutlineBuildTest, BuiltAfterAReadOnThreadsEqualsThePlainWalkAndTheSavedStyle) {
    struct Case {
        std::string name;
        std::unique_ptr<CGStyle> style;
    };
    std::vector<Case> cases;
    cases.push_back({"rich style", MakeRichStyle()});
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) cases.push_back({"random " + std::to_string(seed), MakeRandomBuildStyle(seed)});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildByPlainWalk(*c.style);
        const CBuiltOutlines eager = ReadBuiltOutlines(*c.style);
        const std::vector<BYTE> saved = WriteStyleBytes(*c.style, 1);
        CReadResult result;
        std::unique_ptr<CGStyle> threaded = ReadStyleBytes(saved, &result);
        std::unique_ptr<CGStyle> plain = ReadStyleBytes(saved, &result);
        std::unique_ptr<CGStyle> untouched = ReadStyleBytes(saved, &result);
        ASSERT_TRUE(threaded && plain && untouched) << result.code;
        // The first save after the read: the bytes of the save before it.
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*untouched, 1), saved));

        BuildOutlines(*threaded, {}, {}, 4);
        BuildByPlainWalk(*plain);
        const CBuiltOutlines built = ReadBuiltOutlines(*threaded);
        EXPECT_EQ(built.unbuilt, eager.unbuilt) << "a size was left to build";
        EXPECT_EQ(built.outlines, eager.outlines);
        EXPECT_EQ(built.outlines, ReadBuiltOutlines(*plain).outlines);
        EXPECT_EQ(built.extensions, ReadBuiltOutlines(*plain).extensions);
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*threaded, 1), saved));
    }
}

// Each curve and size built alone, on demand, in a shuffled order: the same
// outlines as the style built whole.
TEST_F(OutlineBuildTest, SizesBuiltOneByOneOnDemandEqualTheWholeBuild) {
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        std::unique_ptr<CGStyle> style = MakeRandomBuildStyle(seed);
        const std::vector<BYTE> saved = WriteStyleBytes(*style, 1);
        const CBuiltOutlines whole = ReadBuiltOutlines(*style);
        CReadResult result;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(saved, &result);
        ASSERT_TRUE(read);
        std::vector<std::pair<CGPCurve*, int>> asks;
        ForEachBuildCurve(*read, [&](CGPCurve* curve) {
            for (int s = 0; s < read->GetSizeCount(); ++s) asks.emplace_back(curve, s);
        });
        std::shuffle(asks.begin(), asks.end(), std::mt19937(seed));
        for (auto& [curve, s] : asks) {
            EXPECT_TRUE(curve->NeedsBuild(s));
            curve->SeamPolylineRef(s);
            EXPECT_FALSE(curve->NeedsBuild(s));
        }
        EXPECT_EQ(ReadBuiltOutlines(*read).outlines, whole.outlines);
    }
}

// The view's scope: only the sizes and pieces asked for are built, with the
// progress told from the start to the last piece.
TEST_F(OutlineBuildTest, AScopeBuildsItsSizesAndPiecesOnly) {
    std::unique_ptr<CGStyle> source = MakeRandomBuildStyle(7);
    CReadResult result;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(WriteStyleBytes(*source, 1), &result);
    ASSERT_TRUE(style);
    const CGPattern* skipped = style->GetPatternAt(1);
    COutlineBuildScope scope;
    scope.sizes = {style->GetSizeCount() - 1, 0};
    scope.wanted = [skipped](const CGPattern* piece) { return piece != skipped; };
    const int pieces = style->GetPatternCount() - 1;
    EXPECT_EQ(CountUnbuiltOutlines(*style, scope), pieces * 2);
    std::vector<std::pair<int, int>> told;
    BuildOutlines(*style, scope, [&](int done, int total) { told.emplace_back(done, total); }, 3);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), std::make_pair(0, pieces));
    EXPECT_EQ(told.back().first, pieces);
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].first, told[i - 1].first);
    EXPECT_EQ(CountUnbuiltOutlines(*style, scope), 0);
    for (POSITION at = style->GetFirstPatternPosition(); at;) {
        const CGPattern* piece = style->GetNextPattern(at);
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos));
            if (!curve) continue;
            for (int s = 0; s < style->GetSizeCount(); ++s) {
                const bool asked = piece != skipped && (s == 0 || s == style->GetSizeCount() - 1);
                EXPECT_EQ(curve->NeedsBuild(s), !asked) << "size " << s;
            }
        }
    }
    // Nothing left: no second round of progress.
    told.clear();
    BuildOutlines(*style, scope, [&](int done, int total) { told.emplace_back(done, total); });
    EXPECT_TRUE(told.empty());
}

// Built ahead of a caller: the base size of every piece first, nothing more
// until the caller lets the rest go, then every piece whole with `after` run
// once for it; the outlines those of a plain walk, the save the bytes of the
// save read. A piece following another, or a build too small, is built whole
// at once instead, and `after` never runs.
TEST_F(OutlineBuildTest, BuiltAheadGivesTheFirstSizesFirstThenTheWholeBuild) {
    struct Case {
        unsigned seed;
        bool links, first, ahead;
        int pieces;
    };
    for (const Case& c : {Case{21, false, true, true, 40}, Case{22, false, false, true, 40}, Case{23, false, true, true, 60},
                          Case{24, true, true, false, 40}, Case{25, false, true, false, 3}}) {
        SCOPED_TRACE(c.seed);
        std::unique_ptr<CGStyle> source = MakeRandomBuildStyle(c.seed, c.pieces, c.pieces, c.links);
        BuildByPlainWalk(*source);
        const CBuiltOutlines whole = ReadBuiltOutlines(*source);
        const std::vector<BYTE> saved = WriteStyleBytes(*source, 1);
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(saved, &result);
        ASSERT_TRUE(style);
        bool follows = false;
        for (POSITION at = style->GetFirstPatternPosition(); at;) follows = FollowsOtherPiece(style->GetNextPattern(at)) || follows;
        // A link drawn at random: the case needs one piece following another.
        ASSERT_EQ(follows, c.links);
        const int base = style->GetBaseSizeIndex();
        std::mutex lock;
        std::multiset<const CGPattern*> after;
        {
            COutlineBuildAhead ahead(*style, {}, c.first ? std::vector<int>{base} : std::vector<int>{},
                                     [&](CGPattern* piece) {
                                         const std::lock_guard guard(lock);
                                         after.insert(piece);
                                     });
            ASSERT_EQ(ahead.IsAhead(), c.ahead);
            if (c.ahead && c.first) {
                for (POSITION at = style->GetFirstPatternPosition(); at;) ahead.WaitFirst(style->GetNextPattern(at));
                // Every piece in the base size, no piece in another.
                ForEachBuildCurve(*style, [&](CGPCurve* curve) {
                    for (int s = 0; s < style->GetSizeCount(); ++s) EXPECT_EQ(curve->NeedsBuild(s), s != base) << s;
                });
                const std::lock_guard guard(lock);
                EXPECT_TRUE(after.empty());
            }
            const CGPattern* last = style->GetPatternAt(style->GetPatternCount() - 1);
            ahead.Wait(last);
            for (POSITION pos = last->GetFirstPrimitivePosition(); pos;) {
                if (auto* curve = dynamic_cast<CGPCurve*>(last->GetNextPrimitive(pos))) {
                    for (int s = 0; s < style->GetSizeCount(); ++s) EXPECT_FALSE(curve->NeedsBuild(s)) << s;
                }
            }
            ahead.WaitAll();
        }
        const CBuiltOutlines built = ReadBuiltOutlines(*style);
        EXPECT_EQ(built.unbuilt, 0);
        EXPECT_EQ(built.outlines, whole.outlines);
        EXPECT_EQ(built.extensions, whole.extensions);
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 1), saved));
        if (c.ahead) {
            EXPECT_EQ(after.size(), static_cast<std::size_t>(style->GetPatternCount()));
            for (POSITION at = style->GetFirstPatternPosition(); at;) EXPECT_EQ(after.count(style->GetNextPattern(at)), 1u);
        } else {
            EXPECT_TRUE(after.empty());
        }
    }
}

// A failure on a worker reaches the caller at its next wait, once the piece
// it waits for cannot come; the workers stop and the build ends.
TEST_F(OutlineBuildTest, AFailureAheadIsThrownByTheWait) {
    std::unique_ptr<CGStyle> source = MakeRandomBuildStyle(31, 40, 40, false);
    CReadResult result;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(WriteStyleBytes(*source, 1), &result);
    ASSERT_TRUE(style);
    const CGPattern* failing = style->GetPatternAt(7);
    COutlineBuildAhead ahead(*style, {}, {style->GetBaseSizeIndex()}, [failing](CGPattern* piece) {
        if (piece == failing) throw std::runtime_error("no room");
    });
    ASSERT_TRUE(ahead.IsAhead());
    EXPECT_NO_THROW(ahead.WaitFirst(style->GetPatternAt(39)));
    EXPECT_THROW(ahead.WaitAll(), std::runtime_error);
    EXPECT_THROW(ahead.Wait(style->GetPatternAt(39)), std::runtime_error);
}

}  // namespace
