// Small element classes of the container's tests: a point with a position per
// size (and, when asked, labels and a measurement its formula uses), derived
// points, a line (the format's own line over two points) and a polyline curve
// over points that counts its recomputes.
#pragma once

#include "legacy/style/OldStyle.h"

#include "geometry/PolylineLocate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class CTestPoint : public COldPoint {
public:
    CTestPoint(COldStyle* style, int x, int y, int visible = 1, int subKind = 1) : COldPoint(style, 0, subKind) {
        m_at = CPoint(x, y);
        SetVisibleFlag(visible);
    }
    // Worked out on every call: the size stays dirty.
    int ComputePosition(int size, int& x, int& y) const override {
        x = m_at.x + size * m_grade;
        y = m_at.y;
        return 1;
    }
    void SetGrade(int step) { m_grade = step; }
    void Move(int x, int y) { m_at = CPoint(x, y); }
    void SetPosition(int x, int y) override { Move(x, y); }
    CRect GetBounds(int size) const override {
        CPoint p;
        GetPosition(size, p);
        return CRect(p.x - 5, p.y - 5, p.x + 5, p.y + 5);
    }
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override {
        CPoint p;
        GetPosition(size, p);
        const double d = std::hypot(double(x) - p.x, double(y) - p.y);
        if (d > tolerance) return 0;
        if (at) *at = p;
        if (distance) *distance = d;
        return 1;
    }
    // Labels: shown with these bounds when set.
    CRect m_label;
    int IsLabelShown() const override { return !m_label.IsRectEmpty(); }
    CRect GetLabelBounds() const override { return m_label; }
    // A formula over one measurement row (-1: none).
    int m_measure = -1;
    int MeasureChanged(int index, int) override { return index == m_measure ? (MarkDirty(-1), 1) : 0; }
    int FreezeMeasure(int index, int) override {
        if (index != m_measure) return 0;
        m_measure = -1;
        return 1;
    }
    int m_changed = 0;
    void OnChanged() override { ++m_changed; }
    // The style's label switch as last given (-1: never).
    int m_labelsVisible = -1;
    void SetLabelsVisible(int flag) override { m_labelsVisible = flag; }

private:
    CPoint m_at;
    int m_grade = 0;
};

// A derived point of a sub-kind (13, 14, 26, 27, 33, 34) over a base point;
// sub-kind 33 also names its first direction point.
class CTestDerivedPoint : public CTestPoint {
public:
    CTestDerivedPoint(COldStyle* style, int subKind, COldElement* base, COldElement* direction = nullptr)
        : CTestPoint(style, 0, 0, 0, subKind), m_base(base), m_direction(direction) {}
    COldElement* GetBasePoint() const override { return m_base; }
    COldElement* GetFirstDirectionPoint() const override { return m_direction; }
    int RefersTo(const COldElement* e) const override { return e && (e == m_base || e == m_direction); }

private:
    COldElement* m_base;
    COldElement* m_direction;
};

// A point mirrored (sub-kind 13) about the axis through two points.
class CTestMirrorPoint : public CTestPoint {
public:
    CTestMirrorPoint(COldStyle* style, COldElement* base, COldElement* a1, COldElement* a2)
        : CTestPoint(style, 0, 0, 1, 13), m_base(base), m_a1(a1), m_a2(a2) {}
    int RefersTo(const COldElement* e) const override { return e && (e == m_base || e == m_a1 || e == m_a2); }
    int UsesAsMirrorAxis(const COldElement* e) const override { return e && (e == m_a1 || e == m_a2); }

private:
    COldElement* m_base;
    COldElement* m_a1;
    COldElement* m_a2;
};

// A point of sub-kind 38 over a curve, at a fixed place.
class CTestCurvePoint : public COldPointCurveVertex {
public:
    CTestCurvePoint(COldStyle* style, COldElement* curve) : COldPointCurveVertex(style, 0) { SetCurve(curve); }
};

class CTestLine : public COldLine {
public:
    CTestLine(COldStyle* style, COldElement* a, COldElement* b, int visible = 1)
        : COldLine(style, 0, 0, 1, static_cast<COldPoint*>(a), static_cast<COldPoint*>(b)) {
        SetVisibleFlag(visible);
    }
};

// A polyline over its points (sub-kind 5), open.
class CTestCurve : public COldCurveOpen {
public:
    CTestCurve(COldStyle* style, std::vector<COldElement*> points, int visible = 1, int subKind = 5)
        : COldCurveOpen(style, 0, subKind), m_points(std::move(points)) {
        SetVisibleFlag(visible);
        if (!m_points.empty())
            SetEndPointsRaw(static_cast<COldPoint*>(m_points.front()), static_cast<COldPoint*>(m_points.back()));
    }
    int BuildPolyline(int size, CPointList& out) const override {
        out.RemoveAll();
        for (COldElement* p : m_points) {
            CPoint at;
            static_cast<COldPoint*>(p)->GetPosition(size, at);
            out.AddTail(at);
        }
        return 1;
    }
    int RefersTo(const COldElement* e) const override {
        return e && std::find(m_points.begin(), m_points.end(), e) != m_points.end();
    }
    void GetControlPoints(COldElementList& out) const override {
        out.RemoveAll();
        for (COldElement* p : m_points) out.AddTail(p);
    }
    void SetControlPoints(const COldElementList& points) override { m_points = ListToVector(points); }
    int m_rebuilt = 0;
    void Recompute() override { ++m_rebuilt; }
    void RegisterAsDependant() override {
        for (COldElement* p : m_points) p->AddDependant(this);
    }
    void MarkReferencedUsed() override {
        for (COldElement* p : m_points) p->SetUsed(1);
    }

private:
    std::vector<COldElement*> m_points;
};

class CTestDerivedCurve : public CTestCurve {
public:
    CTestDerivedCurve(COldStyle* style, std::vector<COldElement*> points, COldElement* base)
        : CTestCurve(style, std::move(points)), m_base(base) {}
    int IsDerived() const override { return 1; }
    COldElement* GetBaseCurve() const override { return m_base; }

private:
    COldElement* m_base;
};

inline LOGFONT OldTestStyleFont() {
    LOGFONT f;
    f.lfHeight = -100;
    f.SetFaceName("Song");
    return f;
}

// A container of three sizes S, M (base), L with two measurements.
inline std::unique_ptr<COldStyle> ThreeSizeStyle(int mode = 1) {
    auto s = std::make_unique<COldStyle>("o", "n", "c", "d", "p", OldTestStyleFont(), 162, mode, 100);
    s->AddSize(0, "S", 1, 0);
    s->AddSize(1, "M", 2, 1);
    s->AddSize(2, "L", 3, 0);
    s->SetBaseSizeIndex(1);
    COldMeasure* bust = s->AddMeasure("Bust");
    COldMeasure* waist = s->AddMeasure("Waist");
    for (int i = 0; i < 3; ++i) {
        bust->SetValue(i, 880 + 40 * i);
        waist->SetValue(i, 700 + 40 * i);
    }
    return s;
}
