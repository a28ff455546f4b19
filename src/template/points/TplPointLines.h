// The points where a construction line through a point crosses a drafting
// line (taken as the infinite line through its ends): sub-kind 28 runs
// perpendicular to a direction, 29 at a stored angle (with an angle label),
// 30 vertical, 31 horizontal, 32 along a direction turned by a stored angle
// (with an angle label). None has a point head.
#pragma once

#include "template/elements/TplLabel.h"
#include "template/points/TplPointFormulas.h"

// Pointers are all this header needs of the line; the source file includes the full class.
class CTplLine;

// The angle label of a point placed at an angle from `vertex`: the angle the
// drafting way round, its zero ray along x at the point's distance (or along
// the direction from -> to), all at the base size.
void AngleLabelAlongX(CTplPoint* self, CTplPoint* vertex, double angle, std::string& text, CPoint& a, CPoint& b,
                      CPoint& c, int& flag);
void AngleLabelAlongDirection(CTplPoint* self, CTplPoint* vertex, CTplPoint* from, CTplPoint* to, double angle,
                              std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag);

// Takes its direction from two points and stores no angle, so it has neither label nor formula and
// derives from the plain construction base.
class CTplPointPerpLine : public CTplPointConstruction {
public:
    // Leaves the references null and the indices at -1, ready for Load or CopyFrom, and recomputes
    // nothing.
    CTplPointPerpLine(CTplStyle* style, WORD color) : CTplPointConstruction(28, style, color) {}
    CTplPointPerpLine(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom, CTplPoint* dirTo,
                      CTplLine* line);

    int IsOnLine(const CTplElement* line) const override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // Each entry holds the addresses of a pointer and of its index, so that the base can read and
    // write both. A new reference must be added here as well as to Load and Store.
    std::vector<SReference> References() override {
        return {{&m_pThrough, &m_nIdxThrough}, {&m_pDirFrom, &m_nIdxDirFrom}, {&m_pDirTo, &m_nIdxDirTo},
                {&m_pLine, &m_nIdxLine}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    // Needs all four references to be non-null; ConstructPosition checks them before calling.
    int CrossingAt(int size, int& x, int& y);

    // This class does not delete the points or the line, and clones share them.
    CTplPoint* m_pThrough = nullptr;
    CTplPoint* m_pDirFrom = nullptr;
    CTplPoint* m_pDirTo = nullptr;
    CTplLine* m_pLine = nullptr;
    // Filled by Load; -1 stands until then.
    int m_nIdxThrough = -1;
    int m_nIdxDirFrom = -1;
    int m_nIdxDirTo = -1;
    int m_nIdxLine = -1;
};

// Sub-kinds 29, 30 and 31; never made itself.
class CTplPointAngleLine : public CTplPointFormulas {
public:
    CTplPointAngleLine(int subKind, CTplStyle* style, WORD color, double angle)
        : CTplPointFormulas(subKind, style, color), m_dAngle(angle) {}

    // Replaces all three inputs at once and recomputes after that, so no position is worked out
    // from a mix of old and new values.
    void SetConstruction(CTplPoint* through, double angle, CTplLine* line);
    double GetAngle() const { return m_dAngle; }
    int IsOnLine(const CTplElement* line) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pThrough, &m_nIdxThrough}, {&m_pLine, &m_nIdxLine}}; }
    // The angle is a plain number and not a formula, so measure and dimension notices find nothing
    // to do here and return 0.
    std::vector<CTplFormula*> Formulas() override { return {}; }
    int ConstructPosition(int size, int& x, int& y) override;
    // For the records that hold only the two references, as those of sub-kinds 30 and 31 do.
    int LoadReferences(CArchive& ar);
    int StoreReferences(CArchive& ar) const;

    CTplPoint* m_pThrough = nullptr;
    // In degrees. Sub-kind 29 writes it to its record; for 30 and 31 it follows from the sub-kind
    // and is not stored.
    double m_dAngle = 0.0;
    CTplLine* m_pLine = nullptr;
    int m_nIdxThrough = -1;
    int m_nIdxLine = -1;
};

// The one sub-kind of the three whose angle can be edited through a label, so it alone overrides
// Labels() and the label value functions.
class CTplPointAngleLine29 : public CTplPointAngleLine {
public:
    CTplPointAngleLine29(CTplStyle* style, WORD color);
    CTplPointAngleLine29(CTplStyle* style, WORD color, CTplPoint* through, double angle, CTplLine* line);

    CTplLabel& GetLabel() { return m_label; }
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelValue(const CTplLabel* label, double value) override;
    // There is a single label, so the argument is not looked at.
    double GetLabelValue(const CTplLabel*) const override { return m_dAngle; }
    void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag) override;

protected:
    // Listing the label here is what brings it into the base's drawing, plotting, hit tests and
    // bounds.
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }

private:
    // Held by value and initialised with this point's address, so a clone fills its own label
    // through Assign.
    CTplLabel m_label;
};

// 90 degrees: parallel to the y axis.
class CTplPointAngleLine30 : public CTplPointAngleLine {
public:
    CTplPointAngleLine30(CTplStyle* style, WORD color) : CTplPointAngleLine(30, style, color, 90.0) {}
    CTplElement* Clone() const override;
    // The record carries no angle; the 90 from the constructor stands after loading.
    int Load(CArchive& ar) override { return LoadReferences(ar); }
    int Store(CArchive& ar) const override { return StoreReferences(ar); }
};

// 0 degrees: parallel to the x axis.
class CTplPointAngleLine31 : public CTplPointAngleLine {
public:
    // Inherits the empty Labels(), so it reports its labels as not shown.
    CTplPointAngleLine31(CTplStyle* style, WORD color) : CTplPointAngleLine(31, style, color, 0.0) {}
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override { return LoadReferences(ar); }
    int Store(CArchive& ar) const override { return StoreReferences(ar); }
};

// Combines the two-point direction of sub-kind 28 with the stored angle and label of 29. It
// derives from the formula base for the label handling, though it lists no formulas.
class CTplPointRotDirLine : public CTplPointFormulas {
public:
    // Initialises the label only; the other constructor delegates to this one before it sets the
    // references.
    CTplPointRotDirLine(CTplStyle* style, WORD color);
    CTplPointRotDirLine(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom, CTplPoint* dirTo,
                        double angle, CTplLine* line);

    CTplLabel& GetLabel() { return m_label; }
    int IsOnLine(const CTplElement* line) const override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelValue(const CTplLabel* label, double value) override;
    double GetLabelValue(const CTplLabel*) const override { return m_dAngle; }
    void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pThrough, &m_nIdxThrough}, {&m_pDirFrom, &m_nIdxDirFrom}, {&m_pDirTo, &m_nIdxDirTo},
                {&m_pLine, &m_nIdxLine}};
    }
    std::vector<CTplFormula*> Formulas() override { return {}; }
    // The pointer leads into this object and is valid only as long as the point lives.
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pThrough = nullptr;
    CTplPoint* m_pDirFrom = nullptr;
    CTplPoint* m_pDirTo = nullptr;
    // The turn in degrees from the direction m_pDirFrom to m_pDirTo; 0 leaves the line parallel to
    // it.
    double m_dAngle = 0.0;
    CTplLine* m_pLine = nullptr;
    CTplLabel m_label;
    // The order of the index fields follows the record: through, direction start, direction end,
    // line.
    int m_nIdxThrough = -1;
    int m_nIdxDirFrom = -1;
    int m_nIdxDirTo = -1;
    int m_nIdxLine = -1;
};
