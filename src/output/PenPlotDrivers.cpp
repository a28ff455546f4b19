// The pen plotter drivers; the command strings are the devices' own.
#include "output/PenPlotDrivers.h"

#include "output/HpglCommands.h"
#include "output/PlotFormat.h"

#include <cmath>

using namespace HpglCommands;


// ---- HPGL_VL ---------------------------------------------------------------

CPlotDriver_HPGL_VL::CPlotDriver_HPGL_VL(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

// Ends a pending "PD" list. LineTo leaves its text without a semicolon, so whatever writes a
// different command must do this first, or the new mnemonic would run into the coordinate list. In
// state 0 it writes nothing, which avoids a stray semicolon.
void CPlotDriver_HPGL_VL::CloseCommand() {
    if (m_nOpenState != 0) Out(";");
    m_nOpenState = 0;
}

// Each pen number except 2 selects tool 1, negative numbers included. The open state is reset even
// though the position is kept, so the next draw starts a fresh "PD".
void CPlotDriver_HPGL_VL::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    if (m_nOpenState != 0) Out(";");
    Out(pen == 2 ? "SP2;" : "SP1;");
    // This compares against the selection remembered so far, so it has to run before the base call
    // below receives the new values. An unchanged type and dash writes no "LT".
    if (lineType != m_nLineType || !SameDash(patternMM, m_dPattern))
        Out(RoundedLineType(lineType, patternMM, "LT2,", "LT1,", "LT4,"));
    m_nOpenState = 0;
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

// Colour has no command here; the call only ends a pending draw list.
void CPlotDriver_HPGL_VL::SetPenColor(int, COLORREF) { CloseCommand(); }

void CPlotDriver_HPGL_VL::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out("IN;");
}

// The pending list is ended before anything else, because "IN" must not follow an open coordinate
// list. Resetting the state makes the first draw of the new page begin its own "PD".
void CPlotDriver_HPGL_VL::NewPage(int length, int width, int startPen) {
    if (m_nOpenState != 0) Out(";");
    CPlotDriver::NewPage(length, width, startPen);
    Out(PenPointCommand("IN;PU", 0, 0));
    m_nOpenState = 0;
}

// Lifts the pen to the given x and then feeds. The y is that of the last draw, which only LineTo
// records, so pen-up moves made since then do not affect it.
void CPlotDriver_HPGL_VL::FeedAt(int length) {
    CloseCommand();
    Out(PenPointCommand("PU", length, m_nLastDrawnY, ";PG;"));
}

void CPlotDriver_HPGL_VL::NextFrame() { FeedAt(m_nPageLength); }
void CPlotDriver_HPGL_VL::EndPlot() { FeedAt(m_nPageLength); }
void CPlotDriver_HPGL_VL::EndPlotAt(int length) { FeedAt(length); }
void CPlotDriver_HPGL_VL::NextFrameAt(int length) { FeedAt(length); }

// Breaks the draw list, since a pen-up move cannot be part of it. m_ptPrev stays as it was: the
// next LineTo takes the state 0 branch, which needs no angle, and then sets m_ptPrev to this
// point.
void CPlotDriver_HPGL_VL::MoveTo(int x, int y) {
    CloseCommand();
    Out(PenPointCommand("PU", x, y));
    m_ptLastPosition = m_ptLast = CPoint(x, y);
}

// Extends the open "PD" while the path bends gently and starts another one at a corner. From
// (0,0), draws to (100,0) and (200,0) have directions 0 and 0, so the second is appended after a
// comma. A following draw to (200,100) turns by about 1.57 radians and, if that reaches the limit,
// begins with ";PD".
void CPlotDriver_HPGL_VL::LineTo(int x, int y) {
    // Pen plotters slow down at every command end; joining gentle turns keeps
    // curves moving. Inside a glyph the turns are sharper, so the angle grows.
    double t = m_dCornerAngle;
    // The limit is in radians, as it is compared with atan2 results; a corner angle of 0.1 becomes
    // 0.7 while the flag is set.
    if (m_nStateFlag) t *= 7.0;
    if (m_nOpenState == 0) {
        // The empty tail leaves the command unterminated so that later points can follow after a
        // comma.
        Out(PenPointCommand("PD", x, y, ""));
        m_nOpenState = 1;
    } else {
        // The kept angle is reused only if its end points are exactly those of the previous
        // segment; otherwise it is worked out from m_ptPrev to m_ptLast. After a MoveTo the points
        // normally differ, so an old direction is not carried over. The conversion to double comes
        // before the subtraction, so large coordinates cannot overflow int.
        const double a1 = m_bAngleKept && m_ptAngleFrom == m_ptPrev && m_ptAngleTo == m_ptLast
                              ? m_dAngle
                              : std::atan2(double(m_ptLast.y) - m_ptPrev.y, double(m_ptLast.x) - m_ptPrev.x);
        const double a2 = std::atan2(double(y) - m_ptLast.y, double(x) - m_ptLast.x);
        m_bAngleKept = true;
        m_ptAngleFrom = m_ptLast;
        m_ptAngleTo = CPoint(x, y);
        m_dAngle = a2;
        double d = a1 - a2;
        // Only a continued command wraps the turn; the first draw of a command
        // compares the raw difference (so 179 to -179 degrees starts anew there).
        if (m_nOpenState == 2) {
            // Brings the turn into the range from -pi to pi. Directions of 179 and -179 degrees
            // differ by 358, which becomes -2 and so counts as a gentle turn.
            constexpr double kPi = 3.14159265;
            while (d > kPi) d -= 2 * kPi;
            while (d < -kPi) d += 2 * kPi;
        }
        // Because the test is "at least", a limit of 0 joins nothing. Restarting puts the state
        // back to 1, so the next turn is again compared without wrapping.
        if (std::fabs(d) >= t) {
            Out(PenPointCommand(";PD", x, y, ""));
            m_nOpenState = 1;
        } else {
            Out(PenPointCommand(",", x, y, ""));
            m_nOpenState = 2;
        }
    }
    m_ptLastPosition = CPoint(x, y);
    // m_ptPrev has to take the old end point before m_ptLast is overwritten, since the two
    // together give the direction of the segment just drawn.
    m_ptPrev = m_ptLast;
    m_ptLast = CPoint(x, y);
    m_nLastDrawnY = y;
}

// ---- HPGL_VL_MJ ------------------------------------------------------------

CPlotDriver_HPGL_VL_MJ::CPlotDriver_HPGL_VL_MJ(CPlotOutput& output, const CPlotJobInfo* job)
    : CPlotDriver(output, job) {
    MarkNoSelection();
}

// No draw list is ever left open in this driver, so a selection can be written straight away. The
// comparison precedes the base call, as that call is given the new values.
void CPlotDriver_HPGL_VL_MJ::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    Out(pen == 2 ? "SP2;" : "SP1;");
    if (lineType != m_nLineType || !SameDash(patternMM, m_dPattern))
        Out(RoundedLineType(lineType, patternMM, "LT2,", "LT1,", "LT4,"));
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CPlotDriver_HPGL_VL_MJ::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out("IN;");
}

void CPlotDriver_HPGL_VL_MJ::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    Out(PenPointCommand("IN;PU", 0, 0));
}

// The feed position is the page length at y = 0, not the y of the last draw as in HPGL_VL.
void CPlotDriver_HPGL_VL_MJ::NextFrame() { Out(PenPointCommand("PU", m_nPageLength, 0, ";PG;")); }
void CPlotDriver_HPGL_VL_MJ::EndPlot() { Out(PenPointCommand("PU", m_nPageLength, 0, ";PG;")); }
void CPlotDriver_HPGL_VL_MJ::EndPlotAt(int length) { Out(PenPointCommand("PU", length, 0, ";PG;")); }
void CPlotDriver_HPGL_VL_MJ::NextFrameAt(int length) { Out(PenPointCommand("PU", length, 0, ";PG;")); }
void CPlotDriver_HPGL_VL_MJ::MoveTo(int x, int y) { Out(PenPointCommand("PU", x, y)); }
void CPlotDriver_HPGL_VL_MJ::LineTo(int x, int y) { Out(PenPointCommand("PD", x, y)); }

// ---- roll placement ----------------------------------------------------------

void CRollPlotDriver::AdvanceOffsets() {
    m_nStartOffset = m_nEndOffset;
    m_nEndOffset += m_nPageLength;
}

// Pen up and pen down at the same point mark a dot without a stroke. The offsets must have been
// advanced before; on the first page the start is then 0.
void CRollPlotDriver::WriteOriginDot() {
    Out(PenPointCommand("PU", m_nStartOffset, 0));
    Out(PenPointCommand("PD", m_nStartOffset, 0));
}

void CRollPlotDriver::WritePause() {
    if (m_nPausePerPage) Out("NR;");
}

// Callers pass coordinates relative to their page. With a start offset of 1000, x = 50 is written
// as 1050; y is never shifted.
void CRollPlotDriver::MoveTo(int x, int y) { Out(PenPointCommand("PU", x + m_nStartOffset, y)); }
void CRollPlotDriver::LineTo(int x, int y) { Out(PenPointCommand("PD", x + m_nStartOffset, y)); }

// ---- HPGL_ASC_137A and HPGL_GRAPHTEC ------------------------------------------

CPlotDriver_HPGL_ASC_137A::CPlotDriver_HPGL_ASC_137A(CPlotOutput& output, const CPlotJobInfo* job)
    : CRollPlotDriver(output, job) {
    MarkNoSelection();
}

// The virtual hooks let a derived driver change the scale and the long dash command. With the
// scale 0.1 a pattern of 5 is written as 0.5. A line type outside 0 to 3 writes nothing, so the
// device keeps the previous one.
void CPlotDriver_HPGL_ASC_137A::LineTypeCommand(int lineType, double patternMM) {
    const double dash = patternMM * PatternScale();
    switch (lineType) {
    case 0: Out("LT;"); break;
    case 1:
    case 2: Out(DashFixed("LT2,", dash)); break;
    case 3: Out(DashFixed(LongDashCommand(), dash)); break;
    default: break;
    }
}

// "SP" goes out on every selection: these devices forget the tool after a feed.
void CPlotDriver_HPGL_ASC_137A::FixedToolSelect(int tool, int lineType, double patternMM) {
    Out(tool == 2 ? "SP2;" : "SP1;");
    // A change of tool also forces the line type out again, even if type and dash are equal. The
    // three fields are updated only afterwards, because the test needs the earlier values.
    if (m_nPen != tool || lineType != m_nLineType || !SameDash(patternMM, m_dPattern))
        LineTypeCommand(lineType, patternMM);
    m_nPen = tool;
    m_nLineType = lineType;
    m_dPattern = patternMM;
}

void CPlotDriver_HPGL_ASC_137A::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    FixedToolSelect(1, lineType, patternMM);
    m_bKnife = 0;
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

// Records the selection through FixedToolSelect alone and does not call the base class; the pen
// number and width are ignored.
void CPlotDriver_HPGL_ASC_137A::SelectKnife(int, int lineType, double, double patternMM) {
    FixedToolSelect(2, lineType, patternMM);
    m_bKnife = 1;
}

// The offsets advance on each call, but the opening commands go out on the first page only, since
// a second "IN" would restart the device in the middle of the roll. "SP1" comes before the origin
// dot so that the pen, not the knife, makes it.
void CPlotDriver_HPGL_ASC_137A::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    AdvanceOffsets();
    if (IsFirstPage()) {
        Out(InitCommand());
        Out("SP1;PA;");
        m_nPen = 1;
        WriteOriginDot();
    }
}

void CPlotDriver_HPGL_ASC_137A::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    AdvanceOffsets();
}

void CPlotDriver_HPGL_ASC_137A::NextFrame() { WritePause(); }

// Pages before the last write nothing here. On the last one m_nEndOffset is the sum of the page
// lengths, so the final move reaches the end of the whole plot.
void CPlotDriver_HPGL_ASC_137A::EndPlot() {
    if (IsLastPage()) Out(PenPointCommand("PU", m_nEndOffset, 0, ClosingCommand()));
}

// ---- HPGL_SB -----------------------------------------------------------------


CPlotDriver_HPGL_SB::CPlotDriver_HPGL_SB(CPlotOutput& output, const CPlotJobInfo* job)
    : CRollPlotDriver(output, job) {
    MarkNoSelection();
}

// The commands are written on each call without comparing, so nothing depends on which selection
// was made before.
void CPlotDriver_HPGL_SB::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    Out(SbPenCommands(pen, lineType, patternMM));
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CPlotDriver_HPGL_SB::SelectKnife(int pen, int lineType, double, double) {
    Out(SbKnifeCommands(pen, lineType));
    m_bKnife = 1;
}

void CPlotDriver_HPGL_SB::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    AdvanceOffsets();
    if (IsFirstPage()) {
        Out("IN;");
        WriteOriginDot();
    }
}

void CPlotDriver_HPGL_SB::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    AdvanceOffsets();
}

void CPlotDriver_HPGL_SB::NextFrame() { WritePause(); }

// The page feed is held back until the last page; an earlier one would break up the roll that the
// x offsets rely on.
void CPlotDriver_HPGL_SB::EndPlot() {
    if (IsLastPage()) Out(PenPointCommand("PU", m_nEndOffset, 0, ";PG;"));
}

// ---- HPGL_EVOLUTION ----------------------------------------------------------

CPlotDriver_HPGL_EVOLUTION::CPlotDriver_HPGL_EVOLUTION(CPlotOutput& output, const CPlotJobInfo* job)
    : CRollPlotDriver(output, job) {
    MarkNoSelection();
}

// All overrides except LineTo call this before they write or pass control on. A new override that
// writes must do so too, or its text would land inside the coordinate list.
void CPlotDriver_HPGL_EVOLUTION::CloseCommand() {
    if (m_bOpen) Out(";");
    m_bOpen = 0;
}

void CPlotDriver_HPGL_EVOLUTION::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    CloseCommand();
    Out(SbPenCommands(pen, lineType, patternMM));
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CPlotDriver_HPGL_EVOLUTION::SelectKnife(int pen, int lineType, double, double) {
    CloseCommand();
    Out(SbKnifeCommands(pen, lineType));
    m_bKnife = 1;
}

void CPlotDriver_HPGL_EVOLUTION::SetPenColor(int pen, COLORREF colour) {
    CloseCommand();
    CPlotDriver::SetPenColor(pen, colour);
}

void CPlotDriver_HPGL_EVOLUTION::BeginPlot(int length, int width, int startPen) {
    CloseCommand();
    CPlotDriver::BeginPlot(length, width, startPen);
    AdvanceOffsets();
    if (IsFirstPage()) {
        Out("IN;DF;");
        Out("PA;");
        WriteOriginDot();
    }
}

void CPlotDriver_HPGL_EVOLUTION::NewPage(int length, int width, int startPen) {
    CloseCommand();
    CPlotDriver::NewPage(length, width, startPen);
    AdvanceOffsets();
}

void CPlotDriver_HPGL_EVOLUTION::NextFrame() {
    CloseCommand();
    WritePause();
}

// The list is closed on all pages, the final move and feed are written on the last page only, and
// "SP0" puts the pen away before the feed.
void CPlotDriver_HPGL_EVOLUTION::EndPlot() {
    CloseCommand();
    if (IsLastPage()) Out(PenPointCommand("PU", m_nEndOffset, 0, ";SP0;PG;"));
}

void CPlotDriver_HPGL_EVOLUTION::MoveTo(int x, int y) {
    CloseCommand();
    CRollPlotDriver::MoveTo(x, y);
}

// Appends without looking at the turn, unlike HPGL_VL. On a page starting at 1000, draws to
// (10,20) and (30,40) give "PD1010,20,1030,40", and the semicolon comes with the next
// CloseCommand.
void CPlotDriver_HPGL_EVOLUTION::LineTo(int x, int y) {
    Out(PenPointCommand(m_bOpen ? "," : "PD", x + m_nStartOffset, y, ""));
    m_bOpen = 1;
}

// ---- HPGL_MUTOH --------------------------------------------------------------

CPlotDriver_HPGL_MUTOH::CPlotDriver_HPGL_MUTOH(CPlotOutput& output, const CPlotJobInfo* job)
    : CRollPlotDriver(output, job) {
    MarkNoSelection();
}

void CPlotDriver_HPGL_MUTOH::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    bool changed = false;
    // A negative pen number keeps the current tool, although the line type below can still change.
    // A knife selection leaves 2 in m_nPen, so returning to another pen writes "SP" again.
    if (pen != m_nPen && pen >= 0) {
        Out("SP" + PlotInt(pen) + ";");
        m_nPen = pen;
        changed = true;
    }
    // A new tool resends the line type even if it is the same. The local flag is needed because
    // m_nPen has already been overwritten at this point.
    if (changed || lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
        Out(RoundedLineType(lineType, patternMM, "LT2,", "LT2,", "LT4,"));
        m_nLineType = lineType;
        m_dPattern = patternMM;
    }
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

// Both tests read m_nPen, so it may be set to 2 only after them. The dash length is a tenth of the
// pattern: 5 is written as 0.5. Types outside 0 to 3 write no "LT" but are still remembered.
void CPlotDriver_HPGL_MUTOH::SelectKnife(int, int lineType, double, double patternMM) {
    if (m_nPen != 2) Out("SP2;");
    if (m_nPen != 2 || lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
        const double dash = patternMM / 10.0;
        switch (lineType) {
        case 0: Out("LT;"); break;
        case 1:
        case 2: Out(DashFixed("LT2,", dash)); break;
        case 3: Out(DashFixed("LT4,", dash)); break;
        default: break;
        }
    }
    m_nPen = 2;
    m_nLineType = lineType;
    m_dPattern = patternMM;
    m_bKnife = 1;
}

void CPlotDriver_HPGL_MUTOH::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    // Without a job the total is 0 and the plot starts at x = 0.
    const int total = m_pJob ? m_pJob->GetTotalLength() : 0;
    // The start is set directly, as AdvanceOffsets would begin at 0. A total of 3000 with pages of
    // 1000 gives -1500 to -500 here; NewPage then continues with -500 to 500 and 500 to 1500,
    // centred on the device's origin.
    m_nStartOffset = Round(-total / 2.0);
    m_nEndOffset = m_nStartOffset + m_nPageLength;
    m_nFurthestX = 0;
    if (IsFirstPage()) {
        Out("IN;DF;");
        Out("PA;PU;PS" + PlotInt(total) + ";");
        // The number wraps at 8, so pen 9 becomes "SP1" and 8 becomes "SP0". A negative start pen
        // writes no selection and leaves m_nPen alone.
        if (startPen >= 0) {
            m_nPen = startPen % 8;
            Out("SP" + PlotInt(m_nPen) + ";");
        }
    }
}

void CPlotDriver_HPGL_MUTOH::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    AdvanceOffsets();
    // The furthest x is relative to the page, so it starts again at 0 with each new one.
    m_nFurthestX = 0;
}

void CPlotDriver_HPGL_MUTOH::NextFrame() { WritePause(); }

void CPlotDriver_HPGL_MUTOH::EndPlot() {
    // Ends at the furthest point reached on the last page rather than at the page end: a start of
    // 500 and a furthest x of 320 give 820. With nothing to the right of 0 it ends at the page
    // start.
    if (IsLastPage()) Out(PenPointCommand("PU", m_nStartOffset + m_nFurthestX, 0, ";SP0;PG;"));
}

// Pen-up moves count towards the furthest x as well as draws. Half the width is taken from y
// because the origin is the middle of the paper: a width of 900 maps 0 to 900 onto -450 to 450.
// For an odd width the half is rounded down.
void CPlotDriver_HPGL_MUTOH::MoveTo(int x, int y) {
    if (x > m_nFurthestX) m_nFurthestX = x;
    Out(PenPointCommand("PU", x + m_nStartOffset, y - m_nPageWidth / 2));
}

void CPlotDriver_HPGL_MUTOH::LineTo(int x, int y) {
    if (x > m_nFurthestX) m_nFurthestX = x;
    Out(PenPointCommand("PD", x + m_nStartOffset, y - m_nPageWidth / 2));
}

// ---- HPGL_GRAPHTEC_NEW -------------------------------------------------------

CPlotDriver_HPGL_GRAPHTEC_NEW::CPlotDriver_HPGL_GRAPHTEC_NEW(CPlotOutput& output, const CPlotJobInfo* job)
    : CRollPlotDriver(output, job) {
    MarkNoSelection();
}

// Each pen number uses tool 1. The pattern length only decides whether the command is sent again;
// its text stays the same. All state is recorded here, as the base SelectPen is not called.
void CPlotDriver_HPGL_GRAPHTEC_NEW::SelectPen(int, int lineType, double, double patternMM) {
    if (m_nPen != 1) Out("SP1;");
    if (m_nPen != 1 || lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
        switch (lineType) {
        case 0: Out("LT;"); break;
        case 1: Out("LT3,40;"); break;
        case 2: Out("LT2,20;"); break;
        case 3: Out("LT5,50;"); break;
        default: break;
        }
    }
    m_nPen = 1;
    m_nLineType = lineType;
    m_dPattern = patternMM;
    m_bKnife = 0;
}

// The knife works with the plain "LT" whatever line type is asked for, so 0 is remembered and a
// repeated knife selection writes nothing.
void CPlotDriver_HPGL_GRAPHTEC_NEW::SelectKnife(int, int, double, double patternMM) {
    if (m_nPen != 2) Out("SP2;LT;");
    m_nPen = 2;
    m_nLineType = 0;
    m_dPattern = patternMM;
    m_bKnife = 1;
}

void CPlotDriver_HPGL_GRAPHTEC_NEW::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    AdvanceOffsets();
    if (IsFirstPage()) {
        Out("IN;");
        // "IP" and "SC" span the same 0 to 1000 in both directions, so one user unit equals one
        // plotter unit and coordinates pass through unscaled.
        Out("IP0,0,1000,1000;");
        Out("SC0,1000,0,1000;");
        Out("SP1;LT;");
        m_nPen = 1;
        WriteOriginDot();
    }
}

void CPlotDriver_HPGL_GRAPHTEC_NEW::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    AdvanceOffsets();
}

void CPlotDriver_HPGL_GRAPHTEC_NEW::NextFrame() { WritePause(); }

void CPlotDriver_HPGL_GRAPHTEC_NEW::EndPlot() {
    if (IsLastPage()) Out(PenPointCommand("PU", m_nEndOffset, 0, ";PG;"));
}

// ---- WILD --------------------------------------------------------------------

CPlotDriver_WILD::CPlotDriver_WILD(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

void CPlotDriver_WILD::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    // A negative pen leaves both the device and the remembered selection untouched.
    if (pen < 0) return;
    if (m_nPen != 2) Out("SP2\r\n");
    if (lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
        switch (lineType) {
        case 0: Out("LT\r\n"); break;
        case 1:
        case 2: Out(DashRounded("LT2,", patternMM, ",1\r\n")); break;
        case 3: Out(DashRounded("LT5,", patternMM, ",1\r\n")); break;
        default: break;
        }
    }
    // The base class is given 2 instead of the caller's number, because the check above compares
    // m_nPen with the device's tool.
    CPlotDriver::SelectPen(2, lineType, widthMM, patternMM);
}

void CPlotDriver_WILD::SelectKnife(int, int lineType, double, double patternMM) {
    if (m_nPen != 1) Out("SP1;");
    if (m_nPen != 1 || lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
        static const char* const kKnifeTypes[] = {"LT;", "LT3;", "LT1;", "LT4;"};
        // The range check guards the table index. Type 2 gives "LT1;", while a type outside 0 to 3
        // writes nothing but is still remembered below.
        if (lineType >= 0 && lineType <= 3) Out(kKnifeTypes[lineType]);
    }
    m_nPen = 1;
    m_nLineType = lineType;
    m_dPattern = patternMM;
    m_bKnife = 1;
}

// Deliberately empty, so that a colour change sends nothing and does not reach the base class.
void CPlotDriver_WILD::SetPenColor(int, COLORREF) {}

void CPlotDriver_WILD::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out("IN;DF;\r\n");
}

void CPlotDriver_WILD::BeginCutPlot(int length, int width, int startPen) {
    CPlotDriver::BeginCutPlot(length, width, startPen);
    Out("IN;DF;\r\n");
}

void CPlotDriver_WILD::NewPage(int length, int width, int startPen) { CPlotDriver::NewPage(length, width, startPen); }

// The feed length is written before "FF", which then advances the paper by it.
void CPlotDriver_WILD::NextFrame() {
    Out("FL " + PlotInt(m_nPageLength) + "\r\n");
    Out("FF;\r\n");
}

void CPlotDriver_WILD::EndPlot() {
    Out(PenPointCommand("PU", m_nPageLength, 0, ";\r\n"));
    Out("NR;");
}

void CPlotDriver_WILD::MoveTo(int x, int y) { Out(PenPointCommand("PU", x, y, "\r\n")); }
void CPlotDriver_WILD::LineTo(int x, int y) { Out(PenPointCommand("PD", x, y, "\r\n")); }

// ---- DMPL_SB -----------------------------------------------------------------

CPlotDriver_DMPL_SB::CPlotDriver_DMPL_SB(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

void CPlotDriver_DMPL_SB::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    if (pen < 0) return;
    // Only the line type matters to the device here: pen numbers and pattern lengths cause no
    // output. Type 1 becomes "L5,", and types outside 0 to 3 write nothing.
    if (lineType != m_nLineType) {
        static const char* const kTypes[] = {"L0,", "L5,", "L2,", "L7,"};
        if (lineType >= 0 && lineType <= 3) Out(kTypes[lineType]);
    }
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CPlotDriver_DMPL_SB::SetPenColor(int pen, COLORREF colour) {
    if (pen >= 0) CPlotDriver::SetPenColor(pen, colour);
}

void CPlotDriver_DMPL_SB::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out(";:H A L0 EC1 U,");
}

void CPlotDriver_DMPL_SB::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
}

void CPlotDriver_DMPL_SB::NextFrame() { Out("UF,"); }
void CPlotDriver_DMPL_SB::EndPlot() { Out("UF,@"); }
void CPlotDriver_DMPL_SB::MoveTo(int x, int y) { Out(PenPointCommand("U", x, y, ",")); }
void CPlotDriver_DMPL_SB::LineTo(int x, int y) { Out(PenPointCommand("D", x, y, ",")); }

// ---- ACCUPLOT ----------------------------------------------------------------

CPlotDriver_ACCUPLOT::CPlotDriver_ACCUPLOT(CPlotOutput& output, const CPlotJobInfo* job)
    : CPlotDriver(output, job) {
    MarkNoSelection();
}

// One packet: ENQ, the length + 32, "N", the characters and a 16-bit sum of
// everything after the ENQ, high byte first.
void CPlotDriver_ACCUPLOT::WritePacket(std::string_view chars) {
    // The text must not exceed kPacketSize: 1 to 94 characters give length bytes 33 to 126, which
    // are all printable.
    const auto lengthByte = static_cast<unsigned char>(chars.size() + 32);
    // 78 is the code of "N". For "PU;" the sum is 35 + 78 + 80 + 85 + 59 = 337, or 0x151, sent as
    // the bytes 0x01 and 0x51. The casts to unsigned char keep codes above 127 from being added as
    // negative numbers.
    unsigned sum = lengthByte + 78u;
    for (char c : chars) sum += static_cast<unsigned char>(c);
    std::string packet;
    packet += '\x05';
    packet += static_cast<char>(lengthByte);
    packet += 'N';
    packet.append(chars);
    packet += static_cast<char>((sum >> 8) & 0xFF);
    packet += static_cast<char>(sum & 0xFF);
    Out(packet);
}

// Writes full packets and holds back the rest, so a command may be split between two packets. With
// 90 characters waiting, 10 more give one packet of 94 and leave 6.
void CPlotDriver_ACCUPLOT::Send(const std::string& text) {
    m_buffer += text;
    while (m_buffer.size() >= kPacketSize) {
        WritePacket(std::string_view(m_buffer).substr(0, kPacketSize));
        m_buffer.erase(0, kPacketSize);
    }
}

void CPlotDriver_ACCUPLOT::SendClosing(const std::string& text) {
    Send(text);
    // When the text has just filled its last packet exactly, there is nothing to close and no
    // padding is sent.
    if (m_buffer.empty()) return;
    // The padding follows the checksum and counts in neither the length nor the sum. For "PU;"
    // alone it is 91 spaces. The buffer is cleared last because its size is still needed for that.
    WritePacket(m_buffer);
    // The device reads whole packets: the short one is padded to full length.
    Out(std::string(kPacketSize - m_buffer.size(), ' '));
    m_buffer.clear();
}

void CPlotDriver_ACCUPLOT::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    // Each type other than 0 becomes "LT1;". A pen change or a new pattern length alone sends
    // nothing.
    if (lineType != m_nLineType) {
        Send(lineType == 0 ? "LT0;" : "LT1;");
        m_nLineType = lineType;
    }
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

namespace {
std::string AccuplotWindow(int length, int width) {
    return "IN;IW0,0," + PlotInt(length) + "," + PlotInt(width) + ";SP0;";
}
}  // namespace

// This only fills the buffer. For 1000 by 800 the string has 22 characters, so both copies
// together stay below one packet and wait for the commands that follow.
void CPlotDriver_ACCUPLOT::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Send(AccuplotWindow(m_nPageLength, m_nPageWidth));
    Send(AccuplotWindow(m_nPageLength, m_nPageWidth));
}

void CPlotDriver_ACCUPLOT::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    Send(AccuplotWindow(m_nPageLength, m_nPageWidth));
}

// The first call flushes the waiting draws with the pen-up, so the second one starts in a packet
// of its own.
void CPlotDriver_ACCUPLOT::NextFrame() {
    SendClosing("PU;");
    SendClosing("IW" + PlotInt(m_nPageLength) + ",0;PG;SP0;");
}

void CPlotDriver_ACCUPLOT::EndPlot() {
    SendClosing("PU;");
    // The length is widened before 1 is added, so the largest int cannot overflow. Only the last
    // page ends with "EF;"; the others put the pen away.
    SendClosing("IW" + PlotInt(static_cast<long long>(m_nPageLength) + 1) + ",0;PG;" + (IsLastPage() ? "EF;" : "SP0;"));
}

// Coordinates have to go through Send: written directly with Out they would overtake text still in
// the buffer or fall between a short packet and its padding.
void CPlotDriver_ACCUPLOT::MoveTo(int x, int y) { Send(PenPointCommand("PU", x, y)); }
void CPlotDriver_ACCUPLOT::LineTo(int x, int y) { Send(PenPointCommand("PD", x, y)); }
