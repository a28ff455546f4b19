// The HP-GL/2 drivers.
#include "output/HPGL2Drivers.h"

#include "output/PlotFormat.h"

namespace {
// The CR LF ends the command, so no semicolon follows. Coordinates are plotter units at 40 per
// millimetre: x = 400, y = 0 with "PU" gives "PU400,0", a pen-up move to 10 mm.
std::string Hpgl2Point(const char* command, int x, int y) {
    return command + PlotInt(x) + "," + PlotInt(y) + "\r\n";
}

// The head already holds the mnemonic, the type number and a comma. The final 1 tells HP-GL/2 to
// read the pattern length as millimetres, so "LT2," with 3.0 becomes "LT2,3,1".
std::string Hpgl2Dash(const char* head, double patternMM) {
    return head + PlotInt(CPlotDriver::Round(patternMM)) + ",1\r\n";
}

std::string PenWidthCommand(double widthMM) { return "PW" + PlotFixed(widthMM, 2, 4) + "\r\n"; }
}  // namespace

CPlotDriver_HPGL2::CPlotDriver_HPGL2(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

// Types 1 and 2 share one pattern here. Callers pass the result straight to Out, so an unknown
// type adds no text rather than failing.
std::string CPlotDriver_HPGL2::LineTypeCommand(int lineType, double patternMM) const {
    switch (lineType) {
    case 0: return "LT\r\n";
    case 1:
    case 2: return Hpgl2Dash("LT2,", patternMM);
    case 3: return Hpgl2Dash("LT5,", patternMM);
    default: return {};
    }
}

// Pen, line type and width go out together, but only when pen, line type or
// dash changed: a change of width alone is not sent.
void CPlotDriver_HPGL2::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    // A negative pen leaves both the output and the remembered selection alone.
    if (pen < 0) return;
    if (pen != m_nPen || lineType != m_nLineType || patternMM != m_dPattern) {
        Out("SP" + PlotInt(pen) + "\r\n");
        Out(LineTypeCommand(lineType, patternMM));
        Out(PenWidthCommand(widthMM));
    }
    // The base call comes last because the test above must still see the previous selection.
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

// The knife sits in stall 4 whatever pen number the job asks for.
void CPlotDriver_HPGL2::SelectKnife(int, int lineType, double, double patternMM) {
    Out("SP4\r\n");
    if (lineType != m_nLineType || patternMM != m_dPattern) Out(LineTypeCommand(lineType, patternMM));
    // With pen 4 remembered, a later SelectPen for another number sees a change and sends its own
    // SP.
    m_nPen = 4;
    m_bKnife = 1;
}

void CPlotDriver_HPGL2::SetPenColor(int pen, COLORREF colour) {
    if (pen < 0) return;
    // Negative pens must be gone before this cast, which would turn -1 into a huge index. In the
    // next line the size test comes first, so m_penColours is not read past its end.
    const auto at = static_cast<std::size_t>(pen);
    const bool same = at < m_penColours.size() && pen == m_nPen && !m_penColourUnset[at] && m_penColours[at] == colour;
    if (!same) {
        // COLORREF keeps red in its low byte: pen 1 with 0x0000FF gives "PC1,255,0,0".
        Out("PC" + PlotInt(pen) + "," + PlotInt(GetRValue(colour)) + "," + PlotInt(GetGValue(colour)) + "," +
            PlotInt(GetBValue(colour)) + "\r\n");
    }
    CPlotDriver::SetPenColor(pen, colour);
}

void CPlotDriver_HPGL2::BeginPlot(int length, int width, int startPen) {
    // The base call goes first; the page commands below read the page members, not the parameters.
    CPlotDriver::BeginPlot(length, width, startPen);
    // The escape sequence switches the device to HP-GL/2; BP then begins the plot and IN resets
    // it. A later IN would undo the settings that follow.
    Out("\033%-1BBPIN\r\n");
    Out("PS" + PlotInt(m_nPageLength) + "," + PlotInt(m_nPageWidth) + "\r\n");
    // A page wider than long would be fed crosswise: turn the coordinates.
    if (m_nPageLength < m_nPageWidth) Out("RO90\r\n");
    Out("DFPAPU\r\n");
    // The remainder keeps a non-negative pen within 0 to 7: pen 9 selects 1.
    Out("SP" + PlotInt(startPen % 8) + "\r\n");
    Out("PU0,0PD0,0\r\n");
}

void CPlotDriver_HPGL2::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    // Only the defaults and the pen are sent again; the mode switch, IN and page size come from
    // BeginPlot alone.
    Out("DFSP" + PlotInt(startPen % 8) + "\r\n");
}

void CPlotDriver_HPGL2::NextFrame() { Out("PU;FR;\r\n"); }
// SP0 puts the pen away before PG ends the page.
void CPlotDriver_HPGL2::EndPlot() { Out("PUSP0PG;\r\n"); }
void CPlotDriver_HPGL2::MoveTo(int x, int y) { Out(Hpgl2Point("PU", x, y)); }
void CPlotDriver_HPGL2::LineTo(int x, int y) { Out(Hpgl2Point("PD", x, y)); }

// ---- roll drivers ------------------------------------------------------------

void CRollHPGL2Driver::SelectKnife(int pen, int lineType, double widthMM, double patternMM) {
    // Bypasses the parent's version, so its fixed SP4 is not sent from there.
    CPlotDriver::SelectKnife(pen, lineType, widthMM, patternMM);
}

void CRollHPGL2Driver::SetPenColor(int pen, COLORREF colour) { CPlotDriver::SetPenColor(pen, colour); }

// Unlike the parent's SelectPen, a change of width alone sends PW here. Any change of pen selects
// pen 1, whatever number was asked for.
void CRollHPGL2Driver::SelectEach(int pen, int lineType, double widthMM, double patternMM) {
    if (pen != m_nPen) Out("SP1\r\n");
    if (lineType != m_nLineType || patternMM != m_dPattern) Out(LineTypeCommand(lineType, patternMM));
    if (widthMM != m_dWidth) Out(PenWidthCommand(widthMM));
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CRollHPGL2Driver::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    // The tiles form one program, so the device is set up for the first one only; a reset later
    // would break into the running plot.
    if (IsFirstPage()) {
        Out(OpeningCommand());
        Out("DFPAPU\r\n");
        Out("SP" + PlotInt(startPen % 8) + "\r\n");
        Out("PU0,0PD0,0\r\n");
    }
    // The start must take the old end before the end grows. With tiles of 1000 and 800 units, the
    // offsets run 0 to 1000, then 1000 to 1800, and x = 50 on the second tile is sent as 1050.
    m_nStartOffset = m_nEndOffset;
    m_nEndOffset += m_nPageLength;
}

void CRollHPGL2Driver::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    m_nStartOffset = m_nEndOffset;
    m_nEndOffset += m_nPageLength;
}

// Sends no frame advance: the x offset already places the next tile.
void CRollHPGL2Driver::NextFrame() {}

void CRollHPGL2Driver::EndPlot() {
    if (IsLastPage()) Out("PUSP0PG;\r\n");
}

void CRollHPGL2Driver::MoveTo(int x, int y) { Out(Hpgl2Point("PU", x + m_nStartOffset, y)); }
void CRollHPGL2Driver::LineTo(int x, int y) { Out(Hpgl2Point("PD", x + m_nStartOffset, y)); }

void CPlotDriver_HPGL2_PROJET::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    if (pen < 0) return;
    SelectEach(pen, lineType, widthMM, patternMM);
}

void CPlotDriver_HPGL2_STREAMJET::SelectPen(int pen, int lineType, double, double patternMM) {
    if (pen < 0) return;
    // The fixed 0.1 replaces the job's width both in the comparison and in what is remembered.
    SelectEach(pen, lineType, 0.1, patternMM);
}

std::string CPlotDriver_HPGL2_STREAMJET::LineTypeCommand(int lineType, double patternMM) const {
    switch (lineType) {
    case 0: return "LT\r\n";
    case 1: return Hpgl2Dash("LT2,", patternMM);
    case 2: return Hpgl2Dash("LT7,", patternMM);
    case 3: return Hpgl2Dash("LT4,", patternMM);
    default: return {};
    }
}
