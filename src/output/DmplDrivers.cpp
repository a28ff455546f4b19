// The DMPL drivers, read from their dialect table.
#include "output/DmplDrivers.h"

#include "output/PlotFormat.h"

namespace {
using D = CDmplDialect;

// The string is complete with its line end, so callers write it as it stands. A type outside 0 to
// 3 gives an empty string, and the device then keeps the line type it had.
const char* LineTypeCommand(int lineType) {
    switch (lineType) {
    case 0: return "L0,\r\n";
    case 1: return "L5,\r\n";
    case 2: return "L2,\r\n";
    case 3: return "L7,\r\n";
    default: return "";
    }
}
}  // namespace

// At 1000 / 25.4 units a millimetre, 10 mm comes to about 394 units here, against 400 in the
// dialects below.
const CDmplDialect kDmplZllDialect{1000.0 / 25.4, true, ";:H A L0 EC1 U V10 ", D::kSilent, D::kFeed};
const CDmplDialect kDmplIs110Dialect{40.0, true, ";:H A L0 ECN U V10 ", D::kEveryCall, D::kFeedHome};
const CDmplDialect kDmplSnartracDialect{40.0, true, ";:H A L0 ECN U V10 ", D::kEveryCall, D::kFeed};
const CDmplDialect kDmplPcutDialect{40.0, true, ";:H A L0 ECN U V10 ", D::kSilent, D::kFeed};
const CDmplDialect kDmplDotDialect{40.0, false, ";:ECNA\r\n", D::kDotted, D::kFeed};
const CDmplDialect kDmplDialect{40.0, false, ";:ECNA\r\n", D::kOnChange, D::kFeed};

CDmplDriver::CDmplDriver(CPlotOutput& output, const CPlotJobInfo* job, const CDmplDialect& dialect)
    : CRollPlotDriver(output, job), m_dialect(dialect) {
    MarkNoSelection();
}

// The separator follows the dialect: "U", 10, 20 gives "U10,20 " on a roll and "U10,20,\r\n" on
// pages. No offset is added here, so callers pass final coordinates.
std::string CDmplDriver::Point(const char* command, int x, int y) const {
    return command + PlotInt(x) + "," + PlotInt(y) + (m_dialect.roll ? " " : ",\r\n");
}

// A negative pen selects nothing: nothing written, nothing stored.
void CDmplDriver::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    if (pen < 0) return;
    switch (m_dialect.pens) {
    case CDmplDialect::kSilent: break;
    case CDmplDialect::kEveryCall: Out(LineTypeCommand(lineType)); break;
    case CDmplDialect::kDotted: Out("L1,\r\n"); break;
    case CDmplDialect::kOnChange:
        // The comparison needs the previous line type, so it has to stay ahead of the base call
        // that takes over the new selection.
        if (lineType != m_nLineType) Out(LineTypeCommand(lineType));
        break;
    }
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CDmplDriver::SelectKnife(int pen, int lineType, double widthMM, double patternMM) {
    if (m_dialect.pens != CDmplDialect::kEveryCall) {
        CPlotDriver::SelectKnife(pen, lineType, widthMM, patternMM);
        return;
    }
    // Any type but 0 is cut as L2. The base is bypassed on this path, so the knife flag is set by
    // hand and the stored pen and line type stay as they were.
    Out(lineType == 0 ? "L0,\r\n" : "L2,\r\n");
    m_bKnife = 1;
}

void CDmplDriver::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    if (!m_dialect.roll) {
        Out(m_dialect.start);
        return;
    }
    if (IsFirstPage()) Out(m_dialect.start);
    // Needed on every tile, also where no start text is written, because MoveTo and LineTo add
    // m_nStartOffset. NewPage does the same for the tiles it begins.
    AdvanceOffsets();
}

void CDmplDriver::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    if (m_dialect.roll) AdvanceOffsets();
}

void CDmplDriver::NextFrame() {
    if (!m_dialect.roll) {
        Out("UF" + PlotInt(m_nPageLength) + "\r\n");
        return;
    }
    // The pause: four trips across the paper at the edge of the tile just drawn.
    if (!m_nPausePerPage) return;
    // Even steps go to y = 0 and odd ones to the page width, so the pen ends at the far side,
    // still up.
    for (int i = 0; i < 8; ++i) Out(Point("U", m_nEndOffset, i % 2 ? m_nPageWidth : 0));
}

void CDmplDriver::EndPlot() {
    CPlotDriver::EndPlot();
    if (!m_dialect.roll) {
        Out("UF" + PlotInt(m_nPageLength) + "\r\n@\r\n");
        return;
    }
    if (!IsLastPage()) return;
    // With an end offset of 12000 the two endings are "U12000,0 F12000 H@" and "U12000,0 F @ ".
    const std::string end = "U" + PlotInt(m_nEndOffset) + ",0 F";
    Out(m_dialect.close == CDmplDialect::kFeedHome ? end + PlotInt(m_nEndOffset) + " H@" : end + " @ ");
}

// With a start offset of 5000, tile x 100 is written as 5100; y is never shifted.
void CDmplDriver::MoveTo(int x, int y) { Out(Point("U", x + m_nStartOffset, y)); }
void CDmplDriver::LineTo(int x, int y) { Out(Point("D", x + m_nStartOffset, y)); }
