// Reading test templates from bytes, and the settings every template test starts from.
#pragma once

#include "template/TplSettings.h"
#include "template/TplFormula.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPointConstructions.h"

#include "geometry/PointListOps.h"

#include "settings/Settings.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The style when it read (Read answered 1), else none; the result out.
inline std::unique_ptr<CTplStyle> ReadTks(const std::vector<BYTE>& bytes, CReadResult* result = nullptr) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    auto style = std::make_unique<CTplStyle>();
    CReadResult read;
    const int ok = style->Read(ar, &read);
    if (result) *result = read;
    if (ok != 1) return nullptr;
    EXPECT_EQ(read.code, 1);
    return style;
}

// A style of three sizes, base size 1.
inline std::unique_ptr<CTplStyle> ThreeSizes() {
    auto style = std::make_unique<CTplStyle>();
    style->AddSize(0, "S", 1, 1);
    style->AddSize(1, "M", 2, 1);
    style->AddSize(2, "L", 3, 1);
    style->SetBaseSizeIndex(1);
    return style;
}

// A new element of colour 5 in the style, which owns it.
template <class T, class... Args>
T* Add(CTplStyle& style, Args&&... args) {
    T* e = new T(&style, WORD(5), std::forward<Args>(args)...);
    style.AddElement(e);
    return e;
}

inline std::vector<CPoint> Points(const CPointList& list) { return PointListToVector(list); }

// A curve whose full polyline is its points' positions, so that the walks
// run on a known outline; it counts its builds.
template <class Base>
class CPolyCurve : public Base {
public:
    CPolyCurve(CTplStyle* style, WORD color, std::vector<CTplPoint*> points, int lineType = 0, int penWidth = 1)
        : Base(Base::kSubKind, style, color, lineType, penWidth), m_points(std::move(points)) {
        this->SetTrims(m_points.front(), Base::kSubKind == 5 ? m_points.back() : m_points.front(), 1);
    }
    void GetPoints(std::vector<CTplPoint*>& out) const override { out = m_points; }
    int builds = 0;
    using CTplCurve::SetUntrimmed;

protected:
    int ComputePolyline(int size, CPointList& out) override {
        ++builds;
        int ok = 1;
        for (CTplPoint* p : m_points) {
            CPoint at;
            ok = p->GetPosition(size, at) && ok;
            out.AddTail(at);
        }
        return ok;
    }

private:
    std::vector<CTplPoint*> m_points;
};

struct COpenShape : CTplCurveOpen {
    static constexpr int kSubKind = 5;
    using CTplCurveOpen::CTplCurveOpen;
};
struct CClosedShape : CTplCurveClosed {
    static constexpr int kSubKind = 6;
    using CTplCurveClosed::CTplCurveClosed;
};
using COpenPoly = CPolyCurve<COpenShape>;
using CClosedPoly = CPolyCurve<CClosedShape>;

inline std::vector<CTplPoint*> FreePoints(CTplStyle& style, std::initializer_list<CPoint> at) {
    std::vector<CTplPoint*> points;
    for (const CPoint& p : at) points.push_back(Add<CTplPointFree>(style, p));
    return points;
}

// A point with its own position in each size (stored, not constructed).
inline CTplPointFree* GradedPoint(CTplStyle& style, CPoint base, CPoint shift) {
    auto* p = Add<CTplPointFree>(style, base);
    p->SetParametric(0);
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        const int k = s - style.GetBaseSizeIndex();
        p->SetStoredPosition(s, base.x + k * shift.x, base.y + k * shift.y);
    }
    return p;
}

// A point with a place of its own in each of the three sizes.
inline CTplPointFree* Placed(CTplStyle& style, CPoint s, CPoint m, CPoint l) {
    auto* p = Add<CTplPointFree>(style, m);
    p->SetParametric(0);
    p->SetStoredPosition(0, s.x, s.y);
    p->SetStoredPosition(1, m.x, m.y);
    p->SetStoredPosition(2, l.x, l.y);
    return p;
}

// A constant formula.
inline CTplFormula Length(CTplStyle* style, int value) {
    CTplFormula f(style);
    f.SetAll(style, {}, value, 1.0, 1.0, 0);
    return f;
}

struct CAt {
    int result = 0;
    CPoint p;
};

// The position worked out afresh, with its result.
inline CAt Solve(CTplPoint* point, int size) {
    point->MarkDirty(size);
    CAt at;
    at.result = point->GetPosition(size, at.p);
    return at;
}

// Every size moves the reference points by this much a size from the base.
constexpr CPoint kShift(10, 20);

inline CPoint Shifted(CPoint p, int size) { return {p.x + (size - 1) * kShift.x, p.y + (size - 1) * kShift.y}; }

// The point's record stored and read back, a copy made for another style and
// a clone, each placed where the point is in every size.
inline void ExpectWrittenReadCopiedAndClonedAt(CTplStyle& style, CTplPoint* point, CPoint expected) {
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        ASSERT_EQ(point->Store(out), 1);
    }
    CMemFile back(file.Detach());
    CArchive in(&back, CArchive::load);
    int kind = 0;
    int subKind = 0;
    in >> kind >> subKind;
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(subKind, point->GetSubKind());
    std::unique_ptr<CTplElement> read(style.MakeElement(kind, subKind));
    // Store always writes the colour: read it as a newer file would.
    const int was = style.GetVersion();
    style.SetVersion(123);
    read->Load(in);
    style.SetVersion(was);
    EXPECT_EQ(back.GetPosition(), back.GetLength());
    read->LinkReferences();
    std::unique_ptr<CTplElement> copied(style.MakeElement(kind, subKind));
    copied->CopyFrom(point);
    copied->LinkReferences();
    std::unique_ptr<CTplElement> cloned(point->Clone());
    for (CTplElement* e : {read.get(), copied.get(), cloned.get()}) {
        EXPECT_EQ(e->GetColor(), point->GetColor());
        for (int s = 0; s < style.GetSizeCount(); ++s) EXPECT_EQ(Solve(static_cast<CTplPoint*>(e), s).p, expected);
    }
}

// The text lines a device was given, with the font they were written in.
struct CWritten {
    std::vector<CPoint> at;
    std::vector<std::string> lines;
    LONG height = 0;
    LONG width = 0;
    LONG escapement = 0;
    int transparent = 0;  // the background mode was set to transparent
};

inline CWritten Written(const CRecordingDC& dc) {
    CWritten w;
    LOGFONT current;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectFont) current = c.font;
        if (c.kind == SDCCall::EKind::SetBkMode && c.value == TRANSPARENT) w.transparent = 1;
        if (c.kind == SDCCall::EKind::TextOut) {
            w.height = current.lfHeight;
            w.width = current.lfWidth;
            w.escapement = current.lfEscapement;
            w.at.push_back(c.points.front());
            w.lines.push_back(c.text);
        }
    }
    return w;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        SetTemplateDefaults();
    }
};

// The fold point of a mouth ending at `leg` on a straight outline running on
// in (along, alongY): the outline's direction mirrored across the leg, met
// with the centre line x = cx.
inline CPoint ExpectedFold(CPoint leg, CPoint apex, double along, int cx, double alongY = 0.0) {
    const double ux = static_cast<double>(apex.x) - leg.x;
    const double uy = static_cast<double>(apex.y) - leg.y;
    const double ul = std::hypot(ux, uy);
    const double dot = (along * ux + alongY * uy) / ul;
    const double mx = 2.0 * dot * ux / ul - along;
    const double my = 2.0 * dot * uy / ul - alongY;
    const double t = (cx - leg.x) / mx;
    return CPoint(static_cast<int>(std::lround(leg.x + mx * t)), static_cast<int>(std::lround(leg.y + my * t)));
}

// The piece's first item of a class.
template <class T>
T* FirstOf(const CTplPiece* piece) {
    for (CTplPieceItem* item : piece->Items())
        if (auto* t = dynamic_cast<T*>(item)) return t;
    return nullptr;
}

// What an item writes, as 32-bit words.
inline std::vector<int> Words(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    std::vector<int> out;
    const std::vector<BYTE> bytes = file.GetData();
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        out.push_back(int(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | unsigned(bytes[i + 3]) << 24));
    return out;
}

// A formula of one constant value in every size, using the measure when given.
inline CTplFormula ConstantFormula(CTplStyle* style, int value, CTplMeasure* m = nullptr) {
    CTplFormula f(style);
    CTplTermList terms;
    if (m) {
        CTplFormulaTerm t;
        t.m_bAdd = 1;
        t.m_pMeasure = m;
        terms.push_back(t);
    }
    f.SetAll(style, terms, value, 1.0, 1.0, 0);
    return f;
}

// A border added to the piece that runs through the points in order, closed
// by a line back to the first; each side a line of its own in the style.
inline CTplPieceBorder* AddRingBorder(CTplStyle& style, CTplPiece& piece, const std::vector<CTplPoint*>& points) {
    auto* border = new CTplPieceBorder(&piece);
    piece.AddItem(border);
    for (std::size_t i = 0; i < points.size(); ++i) {
        CTplPoint* a = points[i];
        CTplPoint* b = points[(i + 1) % points.size()];
        border->AddSegment(Add<CTplLine>(style, 0, 1, a, b), a, b);
    }
    return border;
}
