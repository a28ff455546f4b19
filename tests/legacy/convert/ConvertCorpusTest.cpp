// Every readable seed template (versions 101 to 123) converts into a style
// that saves, reads back and saves to the same bytes; the every-kind
// template's outlines follow its pieces' seam lines in every size and its
// darts lie where the template's own shapes put them.
#include "legacy/convert/StyleConverter.h"

#include "template/TplFixtures.h"

#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/kinds/GDartPleat.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every point of a template dart's shape in a size.
std::vector<CPoint> DartShapePoints(CTplPieceDart* item, int size) {
    if (auto* d = dynamic_cast<CTplPieceBorderVDart*>(item)) {
        CTplDartShape s;
        if (d->GetShape(size, s)) return {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2};
    } else if (auto* d = dynamic_cast<CTplPieceInnerVDart*>(item)) {
        CTplDartShape s;
        if (d->GetShape(size, s)) return {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2};
    } else if (auto* d = dynamic_cast<CTplPieceInnerTaperedDart*>(item)) {
        CTplInnerTaperedDartShape s;
        if (d->GetShape(size, s)) return {s.Tip1, s.Guide, s.Tip2, s.Side1, s.Side2};
    } else {
        CTplQuadDartShape s;
        bool ok = false;
        if (auto* t = dynamic_cast<CTplPieceTaperedDart*>(item)) ok = t->GetShape(size, s);
        if (auto* t = dynamic_cast<CTplPieceDiamondDart*>(item)) ok = t->GetShape(size, s);
        if (ok) return {s.MouthPoint, s.BendPoint, s.Apex, s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.CapPoint};
    }
    return {};
}

std::vector<BYTE> ReadSeed(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<CGStyle> NewStyle() {
    return std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
}

TEST(ConvertCorpus, EveryReadableSeedConvertsAndSavesTheSameBytesTwice) {
    SetDefaultSettings();
    SetTemplateDefaults();
    int converted = 0;
    std::set<std::string> refused, farPieceLeftOut;
    for (const auto& entry : std::filesystem::directory_iterator(VL_TKS_SEEDS)) {
        SCOPED_TRACE(entry.path().filename().string());
        auto tpl = ReadTks(ReadSeed(entry.path()));
        if (!tpl) continue;
        auto style = NewStyle();
        CStyleConverter converter(style.get(), nullptr);
        if (!converter.ConvertTemplateIntoNewStyle(tpl.get())) {
            refused.insert(entry.path().filename().string());
            continue;
        }
        for (const CStyleConverter::CLeftOutPiece& row : converter.GetLeftOut())
            if (row.counts[CStyleConverter::kLeftPastRange] > 0) farPieceLeftOut.insert(entry.path().filename().string());
        EXPECT_EQ(style->GetSizeCount(), tpl->GetSizeCount());
        // What is left saves as a save writes it.
        EXPECT_NO_THROW(WriteStyleBytes(*style, 1));
        const std::vector<BYTE> first = WriteStyleBytes(*style, 0);
        CReadResult read;
        auto again = ReadStyleBytes(first, &read);
        ASSERT_TRUE(again);
        EXPECT_EQ(read.code, 1);
        EXPECT_EQ(again->GetPatternCount(), style->GetPatternCount());
        EXPECT_TRUE(WriteStyleBytes(*again, 0) == first);
        ++converted;
    }
    EXPECT_GE(converted, 30);
    // Three hostile seeds hold values far beyond what a design file holds; one
    // of them first converts an assistant curve hundreds of metres long, whose
    // fit must not hold the open for minutes. Two are refused; the third holds
    // its far value in a piece, which is left out while the rest converts.
    EXPECT_EQ(refused, (std::set<std::string>{"regress-long-curve-fit.tks", "regress-text-height.tks"}));
    EXPECT_EQ(farPieceLeftOut, std::set<std::string>{"regress-text-escapement.tks"});
}

TEST(ConvertCorpus, TheEveryKindPiecesOutlinesFollowTheirSeamLines) {
    SetDefaultSettings();
    SetTemplateDefaults();
    const std::vector<BYTE> bytes = ReadSeed(std::filesystem::path(VL_TKS_SEEDS) / "every-kind-123.tks");
    auto tpl = ReadTks(bytes);
    ASSERT_TRUE(tpl);
    // The template's own seam lines, before the conversion takes its pieces.
    auto reference = ReadTks(bytes);
    ASSERT_TRUE(reference);
    auto style = NewStyle();
    CStyleConverter converter(style.get(), nullptr);
    ASSERT_EQ(converter.ConvertTemplateIntoNewStyle(tpl.get()), 1);
    ASSERT_EQ(style->GetPatternCount(), reference->GetPieceCount());
    const double s = static_cast<double>(style->GetUnitsPerMM()) / reference->GetScale();
    int piece = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos; ++piece) {
        const CGPattern* pattern = style->GetNextPattern(pos);
        const CGPCurve* border = nullptr;
        for (POSITION p = pattern->GetFirstPrimitivePosition(); p && !border;) {
            CGPPrimitive* primitive = pattern->GetNextPrimitive(p);
            if (primitive->GetKind() == PK_BORDER) border = static_cast<const CGPCurve*>(primitive);
        }
        ASSERT_TRUE(border);
        ASSERT_GE(border->GetCtrlPointCount(), 3);
        for (int size = 0; size < style->GetSizeCount(); ++size) {
            SCOPED_TRACE(size);
            CPointList seam;
            reference->GetPieceAt(piece)->GetBorderPolyline(size, seam);
            for (POSITION q = seam.GetHeadPosition(); q;) {
                CPoint& p = seam.GetNext(q);
                p = CPoint(static_cast<int>(p.x * s), static_cast<int>(p.y * s));
            }
            for (POSITION q = border->GetFirstCtrlPointPosition(); q;) {
                const CPoint p = border->GetNextCtrlPoint(q)->m_pPoint->GetPos(size);
                EXPECT_LE(DistanceToPolyline(p.x, p.y, seam), 2.0) << p.x << "," << p.y;
            }
            // Every control point in its place along the square: walked in the
            // border's order they go round it once, without turning back.
            std::vector<CPoint> ring;
            for (POSITION q = border->GetFirstCtrlPointPosition(); q;)
                ring.push_back(border->GetNextCtrlPoint(q)->m_pPoint->GetPos(size));
            double walked = 0.0;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const CPoint a = ring[i], b = ring[(i + 1) % ring.size()];
                walked += std::hypot(b.x - a.x, b.y - a.y);
            }
            const double top = (500 - 500 * size) * s;
            EXPECT_NEAR(walked, 2 * 10000 * s + 2 * (10000 * s - top), 4.0);
            // The outline from its segments alone, before darts and pleats fold in.
            CPointList plain;
            POSITION stop = nullptr;
            POSITION at = border->FindFirstCorner(&stop);
            CCtrlPointList segment;
            for (int type; (type = border->GetNextSegment(stop, &at, &segment)) != 0;) {
                CPointList part;
                border->BuildSegmentPolyline(type, size, segment, &part);
                plain.AddTail(part);
            }
            ASSERT_GE(plain.GetCount(), 4);
            for (POSITION q = plain.GetHeadPosition(); q;) {
                const CPoint p = plain.GetNext(q);
                EXPECT_LE(DistanceToPolyline(p.x, p.y, seam), 0.5 * style->GetUnitsPerMM()) << p.x << "," << p.y;
            }
        }
        // Each dart's points lie on its template item's shape, in every size.
        std::vector<CTplPieceDart*> items;
        for (CTplPieceItem* item : reference->GetPieceAt(piece)->Items())
            if (item->GetKind() == CTplPieceItem::kDart) items.push_back(static_cast<CTplPieceDart*>(item));
        std::vector<CGDart*> darts;
        for (POSITION p = pattern->GetFirstPrimitivePosition(); p;)
            if (auto* d = dynamic_cast<CGDart*>(pattern->GetNextPrimitive(p))) darts.push_back(d);
        ASSERT_EQ(darts.size(), items.size());
        for (std::size_t k = 0; k < darts.size(); ++k) {
            SCOPED_TRACE(items[k]->GetSubKind());
            CGDPPrimitiveList elements;
            darts[k]->GetElements(&elements);
            int checked = 0;
            for (CGDPPrimitive* e : elements) {
                const auto* point = dynamic_cast<const CGDPPoint*>(e);
                if (!point) continue;
                ++checked;
                for (int size = 0; size < style->GetSizeCount(); ++size) {
                    const std::vector<CPoint> shape = DartShapePoints(items[k], size);
                    ASSERT_FALSE(shape.empty());
                    double nearest = 1e18;
                    for (CPoint q : shape)
                        nearest = std::min(nearest, std::hypot(point->GetPos(size).x - q.x * s, point->GetPos(size).y - q.y * s));
                    EXPECT_LE(nearest, 2.0) << "size " << size;
                }
            }
            EXPECT_GE(checked, 3);
        }
        // Each pleat's four points are the line ends of one template pleat's
        // shape in every size, and the border opens at them: at both lines'
        // ends for a through pleat, also where a pleat starts inside a
        // V-dart's mouth (the darts fold that stretch out of the outline).
        std::vector<CTplPiecePleat*> pleatItems;
        for (CTplPieceItem* item : reference->GetPieceAt(piece)->Items())
            if (item->GetKind() == CTplPieceItem::kPleat) pleatItems.push_back(static_cast<CTplPiecePleat*>(item));
        auto lineEnds = [](CTplPiecePleat* item, int size, CPoint* out) {
            bool ok = false;
            if (auto* box = dynamic_cast<CTplPleatBetweenPoints<CTplBoxPleatShape>*>(item)) {
                CTplBoxPleatShape shape;
                ok = box->GetShape(size, shape);
                for (int i = 0; ok && i < 4; ++i) out[i] = shape.GetPoint(i + 2);
            } else if (auto* knife = dynamic_cast<CTplPleatBetweenPoints<CTplPleatShape>*>(item)) {
                CTplPleatShape shape;
                ok = knife->GetShape(size, shape);
                for (int i = 0; ok && i < 4; ++i) out[i] = shape.GetPoint(i + 2);
            }
            return ok;
        };
        std::set<int> unmatched;
        for (CTplPiecePleat* item : pleatItems) unmatched.insert(item->GetSubKind());
        for (POSITION p = pattern->GetFirstPrimitivePosition(); p;) {
            auto* pleat = dynamic_cast<CGPleat*>(pattern->GetNextPrimitive(p));
            if (!pleat) continue;
            CPleatParams params;
            pleat->GetParams(&params);
            const CGDPPoint* ends[4] = {params.lineStart1, params.lineEnd1, params.lineStart2, params.lineEnd2};
            const CTplPiecePleat* match = nullptr;
            for (CTplPiecePleat* item : pleatItems) {
                bool same = true;
                for (int size = 0; same && size < style->GetSizeCount(); ++size) {
                    CPoint shape[4];
                    same = lineEnds(item, size, shape);
                    for (int i = 0; same && i < 4; ++i)
                        same = std::hypot(ends[i]->GetPos(size).x - shape[i].x * s,
                                          ends[i]->GetPos(size).y - shape[i].y * s) <= 2.0;
                }
                if (same && unmatched.count(item->GetSubKind())) match = item;
            }
            ASSERT_TRUE(match);
            const int sub = match->GetSubKind();
            SCOPED_TRACE(sub);
            unmatched.erase(sub);
            const bool through = sub == 1 || sub == 4 || sub == 16;
            EXPECT_EQ(pleat->GetParam(), through ? 0 : 1);
            EXPECT_EQ(params.secondBorder, through ? border : nullptr);
            int opening = 0;
            for (const CGDPPoint* end : ends)
                if (const CGPCtrlPoint* c = border->FindCtrlPointByPoint(end)) {
                    EXPECT_TRUE(c->m_nType == CPT_OPENING_FIRST || c->m_nType == CPT_OPENING_SECOND);
                    ++opening;
                }
            EXPECT_EQ(opening, through ? 4 : 2);
        }
        EXPECT_TRUE(unmatched.empty()) << unmatched.size() << " pleats made nothing";
    }
}

}  // namespace
