// CTDistanceOfTwoPoints: straight distances between pairs of points in every
// size. A first group of pairs is added, a second (after a right click)
// subtracted; per size the tool keeps the total and its horizontal and
// vertical parts, shown in a measurement window, and can keep the
// measurement in the style as a length record. It has no command: the view
// finds it in the tool catalog by its class name.
#pragma once

#include "model/elements/GLengthRecord.h"
#include "tools/TKSTool.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGStyle;
class CTDistanceOfTwoPoints;

// The window's contents: one entry per size of the style, in model units.
struct CMeasureValues {
    std::vector<int> m_Distance, m_Horizontal, m_Vertical;
    std::vector<std::vector<int>> m_Added, m_Subtracted;  // one list per whole pair
};

// The measurement window as the tool sees it. The program installs a factory
// that makes it; without one (headless) the tool works without a window.
class IMeasureWindow {
public:
    virtual ~IMeasureWindow() = default;
    // The tool refilled its values: the window shows them again.
    virtual void Refresh() = 0;
    virtual bool IsHidden() const = 0;
    virtual void ShowWindow() = 0;
};
using MeasureWindowFactory = std::function<std::unique_ptr<IMeasureWindow>(CTDistanceOfTwoPoints&)>;
void SetMeasureWindowFactory(MeasureWindowFactory factory);

// The name of a new length record: the first of "★☆▲△◆◇■□○●◎" that no record
// of the style carries, else empty.
std::string NextFreeLengthRecordName(const CGStyle& style);

class CTDistanceOfTwoPoints : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTDistanceOfTwoPoints";
    enum : int { MODE_NONE = 0, MODE_DRAFTING = 1, MODE_PIECES = 2 };

    CTDistanceOfTwoPoints();
    ~CTDistanceOfTwoPoints() override;

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep == 1; }
    void Draw(CDC* dc) override;

    // Fills the values from the picked pairs (a pending half pair left out).
    void ComputeMeasurement(CMeasureValues* values);
    // Recomputes the kept values and refreshes the window.
    void UpdateWindow();
    // Keeps the measurement as a length record of the style (one undo entry),
    // then resets the tool; the points it used become the model's.
    void RecordMeasurement();

    const CMeasureValues& GetValues() const { return m_Values; }
    int IsRecordAllowed() const { return m_bRecordAllowed; }
    int GetMode() const { return m_nMode; }
    const std::vector<CGDPPoint*>& GetAddedPoints() const { return m_Added; }
    const std::vector<CGDPPoint*>& GetSubtractedPoints() const { return m_Subtracted; }
    IMeasureWindow* GetWindow() const { return m_pWindow.get(); }

private:
    // The design point a pick stands for: an existing one, or a new one that
    // no owner lists yet (it goes to the temporary list); null for none.
    CGDPPoint* MakePickPoint(const CPickInfo& pick);
    // A notch record's first point, or a hole of a row (its anchor point
    // when it sits on one), followed in every size.
    CGDPPoint* MakeItemPoint(const CPickInfo& pick);
    // The notch record or the hole of a row along a line that a piece
    // element pick stands for; -1 for any other pick.
    static int PickedItemIndex(const CPickInfo& pick);
    // A point no owner lists, on the temporary list.
    CGDPPoint* NewTemporaryPoint(CGPattern* piece, const std::vector<CPoint>& positions);
    void DeleteTemporaryPoints();
    void SetPickFilter();
    // The pair's two points in P1's frame in a size, turned as P1's piece lies
    // in the work area.
    bool PairInSize(CGDPPoint* a, CGDPPoint* b, int size, int* d, int* dx, int* dy);
    // Makes the points of whole pairs the model's and the record's items.
    void RecordPairs(const std::vector<CGDPPoint*>& points, int sign, CGLengthRecord* record,
                     CGLengthItemList* items);

    int m_nMode = MODE_NONE;
    int m_bShiftHeld = 0;
    int m_bRecordAllowed = 1;
    int m_nSize = 0;
    CGPattern* m_pPiece = nullptr;
    std::unique_ptr<IMeasureWindow> m_pWindow;
    std::vector<CGDPPoint*> m_Added, m_Subtracted, m_Temporary;
    CMeasureValues m_Values;
};
