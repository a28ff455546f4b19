// Template pieces converted into a style of the template's three sizes
// (base 1), and the look-ups the piece tests share.
#pragma once

#include "legacy/convert/StyleConverter.h"

#include "template/TksWriter.h"
#include "template/TplFixtures.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct CConvertedPieces {
    std::unique_ptr<CTplStyle> tpl;
    std::unique_ptr<CGStyle> style;
    int result = 0;
    std::vector<CGPattern*> pieces;
    // What the conversion left out, piece by piece.
    std::vector<CStyleConverter::CLeftOutPiece> leftOut;
};

// `settings` runs after the defaults are set, before the conversion.
inline CConvertedPieces ConvertPieces(const CTksFile& f, CPoint offset = {0, 0}, void (*settings)() = nullptr) {
    SetDefaultSettings();
    SetTemplateDefaults();
    if (settings) settings();
    CConvertedPieces c;
    c.tpl = ReadTks(f.Bytes());
    EXPECT_TRUE(c.tpl);
    if (!c.tpl) return c;
    c.style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < c.tpl->GetSizeCount(); ++i)
        c.style->InsertSize(i, c.tpl->GetSizeAt(i)->GetName(), 0, 1, "M", i == 1 ? 1 : 0);
    c.style->SetBaseSize(1);
    CStyleConverter converter(c.style.get(), nullptr);
    c.result = converter.ConvertTemplate(c.tpl.get(), offset.x, offset.y, 0);
    c.leftOut = converter.GetLeftOut();
    for (POSITION pos = c.style->GetFirstPatternPosition(); pos;) c.pieces.push_back(c.style->GetNextPattern(pos));
    return c;
}

inline CGPCurve* BorderOf(const CGPattern* piece) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == PK_BORDER) return static_cast<CGPCurve*>(p);
    }
    return nullptr;
}

inline std::vector<CGPCtrlPoint*> CtrlPoints(const CGPCurve* border) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
    return out;
}

// The base-size positions of a border's control points, in order.
inline std::vector<CPoint> Outline(const CGPCurve* border, int size = 1) {
    std::vector<CPoint> out;
    for (const CGPCtrlPoint* c : CtrlPoints(border)) out.push_back(c->m_pPoint->GetPos(size));
    return out;
}

// The same ring read from any start, in either direction.
inline bool SameRing(std::vector<CPoint> ring, const std::vector<CPoint>& expected) {
    if (ring.size() != expected.size()) return false;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t shift = 0; shift < ring.size(); ++shift) {
            bool same = true;
            for (std::size_t i = 0; i < ring.size() && same; ++i) same = ring[(i + shift) % ring.size()] == expected[i];
            if (same) return true;
        }
        std::reverse(ring.begin(), ring.end());
    }
    return false;
}

inline double SignedArea(const std::vector<CPoint>& ring) {
    double a = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CPoint p = ring[i];
        const CPoint q = ring[(i + 1) % ring.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a / 2.0;
}

// The graded square of points 0-3 and sides 4-7, scale 100 (one to one).
inline CTksFile Square() {
    CTksFile f;
    f.mode = 2;
    GradedSquareCorners(f);
    GradedSquareSides(f);
    return f;
}

template <class T>
std::vector<T*> PrimitivesOf(const CGPattern* piece) {
    std::vector<T*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* p = dynamic_cast<T*>(piece->GetNextPrimitive(pos))) out.push_back(p);
    return out;
}

// The square with dart points after its sides: 8 and 9 on the graded top
// edge at x = 4500 and 5500, 10 its middle, 11 (5000, 3000), 12 (5000,
// 2500), 13 (2000, 6000), 14 (3000, 7000) and 15 (4500, 1000), 10 mm off
// the border.
inline CTksFile SquareWithDartPoints() {
    CTksFile f = Square();
    f.version = 123;
    for (int x : {4500, 5500, 5000}) f.FreePoint(x, 0, 0, 5, OnGradedTop(x));
    for (auto [x, y] : {std::pair{5000, 3000}, {5000, 2500}, {2000, 6000}, {3000, 7000}, {4500, 1000}})
        f.FreePoint(x, y, 0, 5, FixedInThreeSizes(x, y));
    return f;
}

// A dart record: its sub-kind, references, formulas (a constant each) and values.
inline void DartItem(CTksFile& f, int subKind, const std::vector<int>& refs, const std::vector<int>& widths,
                     const std::vector<int>& values) {
    f.pieces.I32(32).I32(subKind);
    for (int r : refs) f.pieces.I32(r);
    for (int w : widths) {
        CTksFormula formula;
        formula.constant = w;
        CTksFile::FormulaInto(f.pieces, formula);
    }
    for (int v : values) f.pieces.I32(v);
}

inline const std::vector<int> kBorderValues = {1, 0, 3, 0, 501, 41, 1, 0, 2, 301, 101};
inline const std::vector<int> kInnerValues = {0, 5, 0, 301, 41, 2, 0, 101, 31};

}  // namespace
