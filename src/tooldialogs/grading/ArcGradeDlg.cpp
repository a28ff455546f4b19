/*
 * Grades a circular arc through a grid that shows its radius, swept angle and arc length for each
 * size. The arc is held by three points; LoadArc turns their positions into one record per size,
 * and ApplyValues moves the points so that they give the records asked for. In between, EditCell
 * keeps the three values of a line consistent after one of them changes. The grid may show either
 * whole values or grade steps, but m_records and m_applied hold whole values in both cases. The
 * model points stay untouched until OnOK, whereas a size's visibility and colour are written to
 * the style at once.
 */
#include "tooldialogs/grading/ArcGradeDlg.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "widgets/grid/GridCell.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles and lengths use the program's value of pi throughout, so that an
// angle shown, typed back and applied gives the arc it showed.
constexpr double kCircleDegPerRad = 180.0 / kPi;
// Tolerance for the polyline that LoadArc lays along an open arc. The arc length shown is measured
// on that polyline.
constexpr double kCircleArcTolerance = 0.5;
constexpr int kCircleOneGroupStyle = 107;
constexpr int kCircleGroupsStyle = 105;
constexpr int kCircleTitleStyle = 108;
constexpr COLORREF kCircleLineColour = RGB(236, 233, 235);
constexpr COLORREF kCircleLockedBack = RGB(236, 233, 216);
constexpr COLORREF kCircleBaseBack = RGB(128, 128, 128);
constexpr UINT IDS_CIRCLE_SIZE_COLUMN = 20148;
constexpr UINT IDS_CIRCLE_RADIUS_COLUMN = 20264;
constexpr UINT IDS_CIRCLE_LENGTH_COLUMN = 20263;
// The three value columns must stay adjacent and in this order, because loops run from the radius
// to the length column and range tests treat anything below the radius column as not editable
// here.
constexpr int kCircleRadiusCol = 2;
constexpr int kCircleAngleCol = 3;
constexpr int kCircleLengthCol = 4;

// Takes one turn off an angle above 360, so 400 becomes 40. Exactly 360 is kept, since it stands
// for the full circle and not for an empty arc.
double ReduceCircleTurn(double angle) { return angle > 360.0 ? angle - 360.0 : angle; }

CPoint RoundCirclePoint(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Turns p about c, towards growing angles for positive radians. The result is rounded to whole
// units, so the distance to the centre can change slightly.
CPoint TurnAboutCentre(CPoint p, CPoint c, double radians) {
    const double dx = p.x - c.x, dy = p.y - c.y, cs = std::cos(radians), sn = std::sin(radians);
    return RoundCirclePoint(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
}

// The angle swept from a to b about c in the arc's sense (growing angles for
// sense > 0), in [0, 2 pi).
double SweptCircleAngle(CPoint a, CPoint b, CPoint c, int sense) {
    // With a at 0 and b at 90 degrees, a positive sense gives 90. A negative sense flips the
    // difference to -90, and the loop below brings it up to 270.
    double d = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    if (sense < 0) d = -d;
    while (d < 0) d += 2 * M_PI;
    while (d >= 2 * M_PI) d -= 2 * M_PI;
    return d;
}

// The arc may be an assistant curve, which holds its segment in a separate line that can be
// absent, or a piece curve, which answers for itself. Any other primitive counts as not a whole
// circle.
bool IsWholeCircleArc(const CGPPrimitive* arc) {
    int type = 0;
    if (const auto* assistant = dynamic_cast<const CGAssistantCurve*>(arc))
        return assistant->GetLine() && assistant->GetLine()->GetSingleSegmentType(&type) && type == SEG_CIRCLE;
    if (const auto* curve = dynamic_cast<const CGPCurve*>(arc)) return curve->GetSingleSegmentType(&type) && type == SEG_CIRCLE;
    return false;
}

}  // namespace

CArcGradeDlg::CArcGradeDlg() : CSizeGridDialog(IDD_CIRCLE_GRADE) {}

CArcGradeDlg::~CArcGradeDlg() { Close(); }

CGStyle* CArcGradeDlg::Style() const { return GetCurrentStyle(); }

// Falls back to 100 units per millimetre when there is no style or its scale is not positive, so
// the text conversions get a usable scale.
int CArcGradeDlg::Units() const {
    const CGStyle* style = Style();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

void CArcGradeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_CIRCLE_GRADE_EQUAL, m_bAllEqual);
    DDX_Check(pDX, IDC_CIRCLE_GRADE_STEPS, m_bGradeSteps);
}

void CArcGradeDlg::Repaint(bool erase) const {
    if (m_fnRepaint) m_fnRepaint(erase);
}

// The arc and its three points must be set before this call, since LoadArc does nothing without
// them. When the window is already open it is kept and only its contents are loaded again.
void CArcGradeDlg::Open() {
    if (!IsModelessOpen()) {
        m_bOpen = 1;
        // m_bOpen is set before the window is created and taken back if that fails.
        if (!CreateModeless()) {
            m_bOpen = 0;
            return;
        }
    }
    LoadArc();
}

// The destructor runs this as well, so there may be no grid yet. Once it has run m_pGrid is null,
// which the methods working on the grid test for.
void CArcGradeDlg::Close() {
    m_bOpen = 0;
    if (m_pGrid) m_pGrid->DeleteAllRows();
    m_pGrid = nullptr;
    CloseGrid();
    DestroyWindow();
}

// Each new window starts with the end point as the moving one and both boxes off. m_bLoaded stays
// 0 until LoadArc has read every size, and ApplyValues refuses to work before that.
BOOL CArcGradeDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    m_nMovingEnd = 1;
    m_bWholeCircle = 0;
    m_bAllEqual = 0;
    m_bGradeSteps = 0;
    m_bLoaded = 0;
    m_pGrid = AdoptNewGrid<CArcGradeGrid>(this);
    m_pGrid->SetCheckToggle(1)->SetColorPick(0);
    UpdateData(FALSE);
    return TRUE;
}

// Rebuilds the grid from the style's size groups, with row 0 for the titles: three groups give
// four rows. The highlighted row is therefore the base group's index plus one, and never the title
// row.
void CArcGradeDlg::SetupGrid() {
    CGStyle* style = Style();
    if (!m_pGrid || !style || style->GetSizeCount() <= 0) return;
    m_pGrid->DeleteAllRows();
    const int groups = std::max(1, style->GetGroupCount());
    m_pGrid->Setup(groups + 1, 5, 1, CELL_EDIT, groups == 1 ? kCircleOneGroupStyle : kCircleGroupsStyle, kCircleTitleStyle,
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kCircleLineColour, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kCircleLineColour);
    m_pGrid->BuildRows();
    for (int col = kCircleRadiusCol; col <= kCircleLengthCol; ++col) m_pGrid->SetTitleCellKind(col, CELL_READ_ONLY);
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(0);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_CIRCLE_SIZE_COLUMN));
    m_pGrid->SetCellText(0, kCircleRadiusCol, 0, LoadResString(IDS_CIRCLE_RADIUS_COLUMN));
    m_pGrid->SetCellText(0, kCircleAngleCol, 0, LoadResString(IDS_CIRCLE_GRADE_ANGLE));
    m_pGrid->SetCellText(0, kCircleLengthCol, 0, LoadResString(IDS_CIRCLE_LENGTH_COLUMN));
    // Wide enough for each title ("Arc Length" does not fit 50 pixels).
    for (int col = groups == 1 ? 1 : 0; col <= 4; ++col)
        m_pGrid->SetColumnWidth(col, TitleFitWidth(m_pGrid, col, groups == 1 ? 60 : 50));
    ShowSizeGroupNames(m_pGrid, *style);
    m_pGrid->RecalcLayout();
}

// Callers treat a negative result as a cell without a size and skip it.
int CArcGradeDlg::SizeOfCell(int row, int line) const { return SizeOfGroupLine(Style(), row, line); }

void CArcGradeDlg::LoadArc() {
    CGStyle* style = Style();
    if (!m_pArc || !m_pStart || !m_pMiddle || !m_pEnd || !style) return;
    SetupGrid();
    // Cleared before anything is read, so leaving early below also blocks ApplyValues.
    m_bLoaded = 0;
    m_bWholeCircle = IsWholeCircleArc(m_pArc) ? 1 : 0;
    if (!m_pGrid) return;
    // The angle of a whole circle is fixed at 360 degrees, so its column is locked and coloured as
    // such. Radius and length remain editable and determine each other.
    if (m_bWholeCircle) {
        m_pGrid->SetColumnCellKind(kCircleAngleCol, CELL_READ_ONLY);
        for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
            for (int line = 0; line < m_pGrid->GetRowLineCount(row); ++line)
                m_pGrid->SetCellColors(row, kCircleAngleCol, line, RGB(0, 0, 0), kCircleLockedBack);
    }
    const int baseRow = m_pGrid->GetHighlightRow();
    m_pGrid->SetRowLineColors(baseRow, m_pGrid->GetRowCurrentLine(baseRow), RGB(0, 0, 0), kCircleBaseBack);
    const int sizes = style->GetSizeCount();
    // Filled apart from m_records, which is replaced only after every size has given a circle.
    std::vector<CArcGradeRecord> loaded(static_cast<std::size_t>(sizes));
    for (int s = 0; s < sizes; ++s) {
        const CPoint a = m_pStart->GetPos(s), m = m_pMiddle->GetPos(s), e = m_pEnd->GetPos(s);
        CPoint centre;
        int r = 0;
        // A size without a circle through its points leaves nothing to grade:
        // the grid stays empty and Apply does nothing, rather than showing and
        // applying another size's arc.
        if (!CircleFrom3Points(a, m, e, centre, r) || r == 0) {
            m_records.clear();
            m_applied.clear();
            m_pGrid->HideInPlace();
            GridChanged();
            return;
        }
        CArcGradeRecord& rec = loaded[static_cast<std::size_t>(s)];
        rec.centre = centre;
        // The sign of r tells which way the arc runs. Only its size matters here; ApplyValues
        // works out the direction again from the moved points.
        rec.radius = std::abs(static_cast<double>(r));
        if (m_bWholeCircle) {
            rec.arcLength = 2.0 * rec.radius * kPi;
        } else {
            CPointList arc;
            ArcPolylineThrough3Points(a.x, a.y, m.x, m.y, e.x, e.y, arc, kCircleArcTolerance);
            PolylineLengthEx(arc, rec.arcLength);
        }
        // The angle comes from the measured length: a length of 1571 on a radius of 1000 gives
        // about 90 degrees.
        rec.angle = m_bWholeCircle ? 360.0 : rec.arcLength * kCircleDegPerRad / rec.radius;
    }
    // Both start out equal. Edits then change m_records, while m_applied keeps what the points
    // hold, so that ApplyValues can tell which sizes were altered.
    m_records = m_applied = loaded;
    m_ptCentre = m_records[static_cast<std::size_t>(std::clamp(style->GetBaseSizeIndex(), 0, sizes - 1))].centre;
    m_bLoaded = 1;
    m_pGrid->HideInPlace();
    WriteGrid(m_bGradeSteps ? ToSteps(m_records) : m_records);
}

// Returns what the grid's text says, rounded as shown, and in steps mode these are steps that the
// caller has to convert. Sizes without a line keep a default record, so the result still has one
// entry per size.
std::vector<CArcGradeRecord> CArcGradeDlg::ReadGrid() const {
    const CGStyle* style = Style();
    std::vector<CArcGradeRecord> out(style ? static_cast<std::size_t>(style->GetSizeCount()) : 0);
    if (!m_pGrid) return out;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLineCount(row); ++line) {
            const int s = SizeOfCell(row, line);
            if (s < 0 || s >= static_cast<int>(out.size())) continue;
            CArcGradeRecord& rec = out[static_cast<std::size_t>(s)];
            rec.radius = TextToLengthCurrent(m_pGrid->GetCellText(row, kCircleRadiusCol, line));
            rec.angle = DialogTextNumber(m_pGrid->GetCellText(row, kCircleAngleCol, line));
            rec.arcLength = TextToLengthCurrent(m_pGrid->GetCellText(row, kCircleLengthCol, line));
            // The centre has no column, so it is carried over from the loaded record.
            if (s < static_cast<int>(m_records.size())) rec.centre = m_records[static_cast<std::size_t>(s)].centre;
        }
    return out;
}

// Writes values or steps just as they are given, and leaves m_records alone. Radius and length are
// rounded to whole model units before they become text.
void CArcGradeDlg::WriteGrid(const std::vector<CArcGradeRecord>& values) {
    if (!m_pGrid) return;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLineCount(row); ++line) {
            const int s = SizeOfCell(row, line);
            if (s < 0 || s >= static_cast<int>(values.size())) continue;
            const CArcGradeRecord& rec = values[static_cast<std::size_t>(s)];
            m_pGrid->SetCellText(row, kCircleRadiusCol, line, LengthToTextCurrent(RoundClamp(rec.radius), Units()));
            m_pGrid->SetCellText(row, kCircleAngleCol, line, DoubleToText2(rec.angle));
            m_pGrid->SetCellText(row, kCircleLengthCol, line, LengthToTextCurrent(RoundClamp(rec.arcLength), Units()));
        }
    GridChanged();
}

namespace {

// Applies a per-size conversion to each of the three values of the records.
template <class F>
std::vector<CArcGradeRecord> EachArcValue(const std::vector<CArcGradeRecord>& in, F convert) {
    std::vector<CArcGradeRecord> out = in;
    // The radius, angle and length of all sizes are each converted as a series of their own. The
    // centre passes through unchanged with the copy.
    for (double CArcGradeRecord::*field : {&CArcGradeRecord::radius, &CArcGradeRecord::angle, &CArcGradeRecord::arcLength}) {
        std::vector<double> from, to;
        for (const CArcGradeRecord& rec : in) from.push_back(rec.*field);
        convert(from, &to);
        // A conversion that returns a different number of entries is dropped for that field, which
        // then keeps its input.
        if (to.size() != out.size()) continue;
        for (std::size_t i = 0; i < out.size(); ++i) out[i].*field = to[i];
    }
    return out;
}

}  // namespace

// Length follows from radius and angle for whole values only, not for steps. This is why EditCell
// goes back to values before it calculates.
std::vector<CArcGradeRecord> CArcGradeDlg::ToSteps(const std::vector<CArcGradeRecord>& values) const {
    const CGStyle* style = Style();
    return EachArcValue(values, [style](const std::vector<double>& in, std::vector<double>* out) {
        GradeValuesToStepsDbl(in, out, style);
    });
}

std::vector<CArcGradeRecord> CArcGradeDlg::ToValues(const std::vector<CArcGradeRecord>& steps) const {
    const CGStyle* style = Style();
    return EachArcValue(steps, [style](const std::vector<double>& in, std::vector<double>* out) {
        GradeStepsToValuesDbl(in, out, style);
    });
}

void CArcGradeDlg::OnGradeSteps() {
    m_bGradeSteps = m_bGradeSteps ? 0 : 1;
    // The two modes exclude each other: switching one on switches the other off, here and in
    // OnAllEqual.
    if (m_bAllEqual) {
        m_bAllEqual = 0;
        CheckDlgButton(IDC_CIRCLE_GRADE_EQUAL, 0);
    }
    CheckDlgButton(IDC_CIRCLE_GRADE_STEPS, static_cast<UINT>(m_bGradeSteps));
    // The grid still holds the previous form at this point, so the conversion goes towards the
    // mode just chosen.
    const std::vector<CArcGradeRecord> shown = ReadGrid();
    WriteGrid(m_bGradeSteps ? ToSteps(shown) : ToValues(shown));
    if (m_pGrid) m_pGrid->HideInPlace();
}

void CArcGradeDlg::OnAllEqual() {
    m_bAllEqual = m_bAllEqual ? 0 : 1;
    // The copied text has to mean the same value for every size, so steps are turned into values
    // before anything is copied.
    if (m_bGradeSteps) {
        WriteGrid(ToValues(ReadGrid()));
        m_bGradeSteps = 0;
        CheckDlgButton(IDC_CIRCLE_GRADE_STEPS, 0);
    }
    CheckDlgButton(IDC_CIRCLE_GRADE_EQUAL, static_cast<UINT>(m_bAllEqual));
    if (!m_bAllEqual || !m_pGrid || m_pGrid->GetRowCount() < 2) return;
    int row = -1, col = -1, line = -1;
    // Without a current value cell, the radius on the highlighted row's current line serves as the
    // source.
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || col < kCircleRadiusCol) {
        row = m_pGrid->GetHighlightRow();
        line = m_pGrid->GetRowCurrentLine(row);
        col = kCircleRadiusCol;
        m_pGrid->SetCurrentCell(row, col, line);
    }
    // This call must come before the loop: it spreads the current cell's text over the column.
    // Starting with the loop would spread the first line's text instead. The loop then works out
    // the dependent values of each line.
    EditCell(row, col, line);
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
        for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) EditCell(r, col, l);
    m_pGrid->HideInPlace();
}

void CArcGradeDlg::OnSwitchEnd() {
    // 1 moves the end point when the angle changes, 0 the start point. It takes effect at the next
    // ApplyValues.
    m_nMovingEnd = m_nMovingEnd ? 0 : 1;
    Repaint(false);
}

// Takes the text of one cell as the new value and derives the others on its line. A changed radius
// keeps the angle and a changed angle keeps the radius. A changed length keeps the radius and
// alters the angle, except on a whole circle, where it alters the radius.
void CArcGradeDlg::EditCell(int row, int col, int line) {
    if (!m_pGrid || col < kCircleRadiusCol || col > kCircleLengthCol) return;
    const int s = SizeOfCell(row, line);
    // This also stops edits after a failed load, when m_records is empty.
    if (s < 0 || s >= static_cast<int>(m_records.size())) return;
    if (m_bAllEqual) {
        // Only the text is copied to the other lines. The calculation below is for the line of
        // this call, which is why OnAllEqual follows with a call for each line.
        const std::string text = m_pGrid->GetCellText(row, col, line);
        for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
            for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) m_pGrid->SetCellText(r, col, l, text);
    } else if (m_bGradeSteps) {
        WriteGrid(ToValues(ReadGrid()));
    }
    // No branch below changes rec.angle. It remains the angle the points have now, and ApplyValues
    // needs it to find how far to turn them.
    CArcGradeRecord& rec = m_records[static_cast<std::size_t>(s)];
    const int units = Units();
    if (col == kCircleRadiusCol) {
        const double radius = TextToLengthCurrent(m_pGrid->GetCellText(row, kCircleRadiusCol, line));
        const double angle = DialogTextNumber(m_pGrid->GetCellText(row, kCircleAngleCol, line));
        // A radius of 2000 at 90 degrees gives a length of about 3142; a whole circle of that
        // radius gives about 12566.
        const double length = m_bWholeCircle ? radius * 2.0 * kPi : radius * angle * kPi / 180.0;
        rec.radius = radius;
        rec.arcLength = length;
        m_pGrid->SetCellText(row, kCircleLengthCol, line, LengthToTextCurrent(RoundClamp(length), units));
    } else if (col == kCircleAngleCol && !m_bWholeCircle) {
        const double typed = DialogTextNumber(m_pGrid->GetCellText(row, kCircleAngleCol, line));
        const double angle = ReduceCircleTurn(typed);
        if (angle != typed) m_pGrid->SetCellText(row, kCircleAngleCol, line, DoubleToText2(angle));
        // Uses the radius in the record, which may be more exact than the rounded one in the cell.
        const double length = rec.radius * angle * kPi / 180.0;
        m_pGrid->SetCellText(row, kCircleLengthCol, line, LengthToTextCurrent(RoundClamp(length), units));
    } else if (col == kCircleLengthCol) {
        const double length = TextToLengthCurrent(m_pGrid->GetCellText(row, kCircleLengthCol, line));
        if (m_bWholeCircle) {
            rec.radius = length / (2.0 * kPi);
            rec.arcLength = length;
            m_pGrid->SetCellText(row, kCircleRadiusCol, line, LengthToTextCurrent(RoundClamp(rec.radius), units));
        } else {
            // A length equal to the radius gives about 57.3 degrees. A radius of 0 gives angle 0
            // instead of a division by zero.
            const double angle = rec.radius > 0 ? ReduceCircleTurn(length * kCircleDegPerRad / rec.radius) : 0.0;
            rec.arcLength = length;
            m_pGrid->SetCellText(row, kCircleAngleCol, line, DoubleToText2(angle));
        }
    }
    // Undoes the switch to whole values made above, so the grid shows steps again.
    if (m_bGradeSteps) WriteGrid(ToSteps(ReadGrid()));
    GridChanged();
}

void CArcGradeDlg::OnGridEdit() {
    int row = -1, col = -1, line = -1;
    // Changes in the title row or in the columns before the radius are not values of the arc.
    if (!m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || col < kCircleRadiusCol) return;
    EditCell(row, col, line);
    // One changed step can alter the values of other sizes too, so each line is worked out again
    // from the same column.
    if (m_bGradeSteps)
        for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
            for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) EditCell(r, col, l);
}

void CArcGradeDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) OnGridEdit();
}

void CArcGradeDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    // OnGridEdit works on the current cell, so the cell that received the input has to become
    // current first.
    m_pGrid->SetCurrentCell(row, col, line);
    OnGridEdit();
    m_pGrid->HideInPlace();
}

// Writes straight to the size in the style, without waiting for OK. A negative line, or a cell
// without a size, is ignored.
void CArcGradeDlg::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    CGStyle* style = Style();
    const int s = grid == m_pGrid && line >= 0 ? SizeOfCell(row, line) : -1;
    if (!style || s < 0) return;
    style->GetSize(s)->SetShown(state);
    Repaint(true);
}

void CArcGradeDlg::OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) {
    CGStyle* style = Style();
    const int s = grid == m_pGrid ? SizeOfCell(row, line) : -1;
    if (!style || s < 0) return;
    style->GetSize(s)->SetColor(colour);
    Repaint(true);
}

// Applies the values and leaves the window open.
void CArcGradeDlg::OnOK() {
    UpdateData(TRUE);
    std::vector<CArcGradeRecord> values = ReadGrid();
    if (m_bGradeSteps) values = ToValues(values);
    // A radius of 0 has no arc (and the angle would divide by it): refused as
    // a negative one is, by showing the arc as the model holds it.
    const bool refused = std::any_of(values.begin(), values.end(), [](const CArcGradeRecord& rec) {
        return rec.radius <= 0.0 || rec.arcLength < 0.0;
    });
    // One unusable size refuses the whole input: nothing is applied, and loading the arc again
    // discards the other edits too.
    if (refused) {
        LoadArc();
        return;
    }
    ApplyValues(values);
    if (m_pGrid) m_pGrid->HideInPlace();
}

// Sends the exact record through the same rounding and text as the grid before comparing. An exact
// length of 1570.8, for instance, would otherwise differ from its own rounded display and look
// like an edit.
bool CArcGradeDlg::ReadsAsShown(const CArcGradeRecord& shown, const CArcGradeRecord& typed) const {
    const auto length = [this](double v) { return TextToLengthCurrent(LengthToTextCurrent(RoundClamp(v), Units())); };
    return length(shown.radius) == typed.radius && length(shown.arcLength) == typed.arcLength &&
           DialogTextNumber(DoubleToText2(shown.angle)) == typed.angle;
}

void CArcGradeDlg::ApplyValues(const std::vector<CArcGradeRecord>& values) {
    if (!m_bLoaded || !m_pArc || !m_pStart || !m_pMiddle || !m_pEnd || values.size() != m_records.size()) return;
    // The undo step is taken before the first point moves, once for all sizes.
    if (m_fnPushUndo) m_fnPushUndo();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int s = static_cast<int>(i);
        CArcGradeRecord& rec = m_records[i];
        // The grid shows rounded values: a size left as shown keeps its
        // points instead of going onto the rounded circle.
        if (i < m_applied.size() && ReadsAsShown(m_applied[i], values[i])) continue;
        const CPoint c = rec.centre;
        const double r = values[i].radius;
        // Moves a point along its ray from the centre to the new radius, keeping its direction.
        // With the centre at (0, 0) and radius 1000, the point (300, 400) goes to (600, 800). A
        // point on the centre has no direction and is put to the right of it.
        auto onto = [&](CGDPPoint* point) {
            const CPoint p = point->GetPos(s);
            const double dx = p.x - c.x, dy = p.y - c.y, d = std::hypot(dx, dy);
            const CPoint q = d > 0 ? RoundCirclePoint(c.x + dx / d * r, c.y + dy / d * r) : CPoint(c.x + RoundClamp(r), c.y);
            point->SetPos(s, q.x, q.y);
            return q;
        };
        // All three points go onto the new circle first, with their directions kept. The change of
        // angle is applied afterwards as a separate turn.
        CPoint a = onto(m_pStart), m = onto(m_pMiddle), e = onto(m_pEnd);
        CPoint centre;
        int signedRadius = 0;
        CircleFrom3Points(a, m, e, centre, signedRadius);
        // The arc runs towards growing angles when the signed radius is negative.
        const int sense = signedRadius < 0 ? 1 : -1;
        // The change in degrees against the angle the points had before, positive when the arc
        // grows. The swept angles below are in radians.
        double d = values[i].angle - rec.angle;
        const double whole = SweptCircleAngle(a, e, c, sense);
        if (m_nMovingEnd) {
            // Growing the arc moves its end further along its own direction, which is a negative
            // turn when the arc runs towards falling angles.
            if (signedRadius >= 0) d = -d;
            // The middle point turns by its share of the sweep and so keeps its relative place: if
            // it lies halfway and the end turns by 20 degrees, it turns by 10. An arc without any
            // sweep counts it as halfway.
            const double share = whole > 0 ? SweptCircleAngle(a, m, c, sense) / whole : 0.5;
            e = TurnAboutCentre(e, c, d / kCircleDegPerRad);
            m = TurnAboutCentre(m, c, d * share / kCircleDegPerRad);
            m_pEnd->SetPos(s, e.x, e.y);
            m_pMiddle->SetPos(s, m.x, m.y);
        } else {
            // The start moves against the arc's direction to make it grow, so the sign rule is the
            // reverse of the one for the end, and the middle's share is counted from the end,
            // which stays put.
            if (signedRadius <= 0) d = -d;
            const double share = whole > 0 ? SweptCircleAngle(m, e, c, sense) / whole : 0.5;
            a = TurnAboutCentre(a, c, d / kCircleDegPerRad);
            m = TurnAboutCentre(m, c, d * share / kCircleDegPerRad);
            m_pStart->SetPos(s, a.x, a.y);
            m_pMiddle->SetPos(s, m.x, m.y);
        }
        // The record now describes the moved points, so the next change of angle is measured from
        // here. The copy in m_applied lets an unchanged size be skipped next time.
        rec.angle = values[i].angle;
        rec.radius = r;
        rec.arcLength = values[i].arcLength;
        if (i < m_applied.size()) m_applied[i] = rec;
    }
    // The piece is told only after all sizes have their new positions. An arc that belongs to no
    // piece needs just the repaint.
    if (CGPattern* piece = m_pArc->GetPattern())
        for (CGDPPoint* point : {m_pStart, m_pMiddle, m_pEnd}) piece->UpdateCtrlPoint(point);
    Repaint(false);
}
