// CTplPoint: the drafting point base. Every construction computes the point's
// position in any size; the base caches one position per size, evaluated
// lazily through the dirty flags, and guards the evaluation: a size that is
// being evaluated, or nesting beyond kMaxTplNesting, fails as a missing
// reference does (result 0, the position handed in) and stays dirty, so a
// damaged file's cycles and very long chains cannot recurse without end.
#pragma once

#include "template/elements/TplElement.h"

#include "platform/NestingGuard.h"

#include <cstdint>

class CTplLine;

// Nested evaluations allowed at once: the one bound of every cached evaluation.
constexpr int kMaxTplNesting = kMaxEvalNesting;
// Positions beyond this bound are handed out as (0, 0).
constexpr int kTplPositionBound = 50000000;

// Degrees to radians as the stored angles were always turned: divided first,
// with this value of pi rather than the exact one.
inline double TplRadians(double degrees) { return degrees / 180.0 * 3.14159265359; }

// A sum of model coordinates formed in 64 bits and clamped as RoundClamp clamps.
int TplClampSum(std::int64_t sum);

// The plotted point marker about p (model units): four arms and an octagon
// half the marker size across, then an octagon a quarter across (with its own
// arms when innerArms is set). The caller sets the pen.
void PlotTplPointStar(CPlotJob* job, const CViewTransform& view, CPoint p, double scale, int innerArms);

class CTplPoint : public CTplElement {
public:
    CTplPoint(int subKind, CTplStyle* style, WORD color);

    int GetSubKind() const { return m_nSubKind; }
    int IsParametric() const { return m_bParametric; }
    void SetParametric(int parametric) { m_bParametric = parametric; }
    void SetStoredPosition(int size, int x, int y);
    CPoint GetStoredPosition(int size) const;
    // The position at a size; out starts at the size's cached position.
    int GetPosition(int size, CPoint& out);

    CRect GetBounds(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void RecomputeAll() override;
    int HitTest(int x, int y, double radius, int size, CPoint* position, double* distance) override;
    int PickHandle(int x, int y, double radius, int size, CTplElement** hit, double* distance) override;
    int PickDefiningPoint(int x, int y, double radius, int size, CTplElement** hit, double* distance) override;
    int HitTestShown(int x, int y, double radius, int size, CPoint* position, double* distance) override;
    int PickHandleShown(int x, int y, double radius, int size, CTplElement** hit, double* distance) override;
    int PickDefiningPointShown(int x, int y, double radius, int size, CTplElement** hit, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawHighlight(int size, CDC* dc, const CViewTransform& view) override { DrawMarker(size, dc, view); }
    // The marker with the pen and brush dc holds, visible or not.
    void DrawMarker(int size, CDC* dc, const CViewTransform& view);
    int Load(CArchive& ar) override;

    // The frame every construction computes in: a clean size gives its cache;
    // a dirty one is constructed (parametric or base size) or taken from the
    // stored entry, cached and cleared.
    virtual int ComputePosition(int size, int& x, int& y);
    virtual int IsOnLine(const CTplElement*) const { return 0; }
    virtual int IsOnCurve(const CTplElement*) const { return 0; }
    virtual int IsFixed() const { return 1; }
    virtual int IsIntersectionOf(const CTplElement*, const CTplElement*, int, int) { return 0; }
    virtual int IsShown() const { return IsVisible(); }
    // Files of version 108 or less store no direction along a curve: the
    // points that need one derive it from their stored references.
    virtual void ConvertOldDirection() {}

protected:
    // The construction's own rule for a dirty size (parametric or base size).
    virtual int ConstructPosition(int size, int& x, int& y) = 0;
    // The drafted position and the per-size block of sub-kinds 1 and 20.
    void LoadDraftedAndSizes(CArchive& ar, CPoint& drafted);
    // The same block as LoadDraftedAndSizes reads it back in this style.
    void StoreDraftedAndSizes(CArchive& ar, const CPoint& drafted) const;
    // The parametric flag and, for a point that keeps them, the per-size
    // positions of a point of another style with as many sizes.
    void CopyStoredPositions(const CTplPoint& source);
    // The element kind, sub-kind, visible flag and colour (always) of a record.
    void StoreRecordHead(CArchive& ar) const;
    // The visible flag and colour of a copy in another style.
    void CopyPointHead(const CTplPoint& source);
    // The index of a referenced element in this style (-1 for none).
    int IndexOf(const CTplElement* e) const;

private:
    // One slot per size: the cached position and whether the size is being
    // evaluated (one block, one allocation a point).
    struct SSizeSlot {
        CPoint position;
        std::uint8_t busy = 0;
    };

    int SlotCount() const { return static_cast<int>(m_aSlots.size()); }

    int m_nSubKind;
    int m_bParametric = 1;
    std::vector<SSizeSlot> m_aSlots;
};
