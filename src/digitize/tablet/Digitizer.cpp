/*
 * Turns the tablet's bytes into messages for the sink. Poll reads a chunk and feeds the decoder;
 * RunSample converts each complete sample to model units and uses it to teach the menu corners, to
 * hit a menu cell or to post a message through Dispatch. m_nLastKey links the samples: a key
 * counts as pressed only when it differs from the last one. The menu is kept as an origin, a far
 * corner and a rotation, which SetMenu works out and MenuCellAt applies. AddFabric stands apart
 * and enters piece counts in a fabric list.
 */
#include "digitize/tablet/Digitizer.h"

#include "digitize/tablet/TabletModels.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/Ticks.h"
#include "platform/Tone.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr UINT kIdsPortBusy = 20024;
constexpr UINT kIdsPortCannotOpen = 20025;
constexpr UINT kIdsPortDetail = 49800;    // device, reason, map file
constexpr UINT kIdsPortSetting = 49801;   // the setting the line refused
constexpr UINT kIdsUnknownModel = 49802;  // model number
constexpr UINT kIdsProductTitle = 0xE000;

int ClampModel(int v) { return std::clamp(v, -kModelValueLimit, kModelValueLimit); }

// Reported length / true length of a calibration in setting units; a value
// not above 0 (or one too small to reach a model unit) gives 1.0.
double Ratio(int calibration, int unitsPerMM, double trueMM) {
    if (calibration <= 0) return 1.0;
    const int units = SettingToUnits(calibration, unitsPerMM);
    if (units <= 0) return 1.0;
    // With 100 units per mm and a true length of 1000 mm, a calibration of 101000 units gives
    // 1.01. ToModel divides by this, so lengths reported too long are shrunk back.
    return units / (unitsPerMM * trueMM);
}

}  // namespace

// Numbers outside 1 to 16 give 0, which Dispatch takes as nothing to post. The order of the table
// is the numbering of the functions.
UINT DigitizerMessageOf(int function) {
    static constexpr UINT kMessages[17] = {0,
                                           DM_GRADE_CORNER,
                                           DM_CLOSE,
                                           DM_NOTCH,
                                           DM_UNDO,
                                           DM_NONGRADE_CURVE,
                                           DM_DART_PLEAT,
                                           DM_DRILL,
                                           DM_GRAIN_LINE,
                                           DM_GRADE_CURVE,
                                           DM_UNDEFINED,
                                           DM_BUTTONHOLE,
                                           DM_GRADE,
                                           DM_NONGRADE_CORNER,
                                           DM_CIRCLE,
                                           DM_READ_NEW,
                                           DM_AUX};
    return function >= 1 && function <= 16 ? kMessages[function] : 0;
}

CDigitizer::CDigitizer(IDigitizerSink* sink, int tabletSize, const CDigitizerSettings& settings, int unitsPerMM,
                       std::unique_ptr<IDigitizerPort> port)
    : m_pSink(sink),
      m_nTabletSize(tabletSize),
      m_nModel(settings.m_nModel),
      m_nUnitsPerMM(unitsPerMM > 0 ? unitsPerMM : 100),
      m_nKeyIndex0Function(settings.m_nKeyFunctions[0]),
      m_settings(settings),
      m_port(std::move(port)) {
    m_clock = GetTickCount32;
    m_nResolution = tablet::ResolutionOf(m_nModel, settings).m_nLinesPerMM;
    m_decoder = CTabletDecoder(CTabletDecoder::ConfigFrom(settings, tabletSize));
    // The calibration lengths are 1000 mm along x and 500 mm along y.
    m_fRatioX = Ratio(settings.m_nCalibrationX, m_nUnitsPerMM, 1000.0);
    m_fRatioY = Ratio(settings.m_nCalibrationY, m_nUnitsPerMM, 500.0);
    // A port passed in is used as it is. If opening one fails, m_port stays null and Poll returns
    // a negative value instead of reading.
    if (!m_port) OpenPort();
}

CDigitizer::~CDigitizer() = default;

// Sets m_port only after the device has opened, so a failure leaves the object without a port and
// the user with a message. An unknown model is refused before any device is touched.
bool CDigitizer::OpenPort() {
    const std::string caption = LoadResString(kIdsProductTitle);
    if (!tablet::IsModelKnown(m_nModel)) {
        VLMessageBox(FormatResString(kIdsUnknownModel, {std::to_string(m_nModel)}), MB_OK | MB_ICONERROR, caption);
        return false;
    }
    auto port = std::make_unique<CSerialDigitizerPort>();
    CSerialPort::EnsureMap();
    const int index = std::max(m_settings.m_nPort, 0);
    const std::string device = CSerialPort::DeviceOf(index);
    std::string why;
    const ESerialOpen result = port->Port().OpenDevice(device, tablet::LineOf(m_nModel, m_settings), &why);
    if (result != ESerialOpen::ok) {
        // For a refused setting, why holds just that setting, so it is put into a sentence of its
        // own before it goes into the detail line.
        if (result == ESerialOpen::badSetting) why = FormatResString(kIdsPortSetting, {why});
        const std::string text = LoadResString(result == ESerialOpen::busy ? kIdsPortBusy : kIdsPortCannotOpen) +
                                 "\n" +
                                 FormatResString(kIdsPortDetail, {CSerialPort::PortName(index) + " " + device, why,
                                                                  CSerialPort::MapPath()});
        VLMessageBox(text, MB_OK | MB_ICONERROR, caption);
        return false;
    }
    m_port = std::move(port);
    return true;
}

void CDigitizer::SetMenu(int x0, int y0, int x1, int y1, int x2, int y2) {
    const int values[CDigitizerSettings::kCornerValueCount] = {x0, y0, x1, y1, x2, y2};
    for (int i = 0; i < CDigitizerSettings::kCornerValueCount; ++i) {
        // Corners are stored in tenths of a millimetre: 2550 units at 100 per mm become 255, which
        // RestoreMenu turns back into 2550. Both this object's settings and the global ones are
        // written.
        const int tenths = RoundClamp(static_cast<double>(values[i]) / m_nUnitsPerMM * 10.0);
        m_settings.m_nMenuCorners[i] = tenths;
        g_DigitizerSettings.m_nMenuCorners[i] = tenths;
    }
    const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    double a = 0.0;
    // The angle is that of the side from the first to the second corner, measured from the y axis.
    // A side along +y needs no turn and one along +x gives -pi / 2; the rotation below brings
    // either onto +y.
    if (dx != 0.0)
        a = std::atan2(dy, dx) - 1.570796326795;
    else
        a = dy >= 0 ? 0.0 : -3.14159265359;
    m_fMenuSine = std::sin(-a);
    m_fMenuCosine = std::cos(a);
    const double ex = static_cast<double>(x2) - x0, ey = static_cast<double>(y2) - y0;
    m_ptMenuOrigin = CPoint(x0, y0);
    // The third corner is turned about the origin by the same rotation, so in the turned frame the
    // menu is an upright rectangle between m_ptMenuOrigin and m_ptMenuFar.
    m_ptMenuFar = CPoint(RoundClamp(x0 + ex * m_fMenuCosine - ey * m_fMenuSine + 0.5),
                         RoundClamp(y0 + ex * m_fMenuSine + ey * m_fMenuCosine + 0.5));
    if (m_pSink) m_pSink->Repaint(true);
}

// Goes through SetMenu so that the rotation and the far corner are worked out anew from the stored
// corners.
void CDigitizer::RestoreMenu() {
    int v[CDigitizerSettings::kCornerValueCount];
    for (int i = 0; i < CDigitizerSettings::kCornerValueCount; ++i)
        v[i] = RoundClamp(static_cast<double>(m_nUnitsPerMM) * m_settings.m_nMenuCorners[i] / 10.0);
    SetMenu(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Returns the cell counted row by row, or -1 if there is no menu or the point is not inside it. A
// point exactly on the edge counts as outside.
int CDigitizer::MenuCellAt(CPoint p) const {
    const int columns = m_settings.m_nMenuColumns, rows = m_settings.m_nMenuRows;
    if (columns <= 0 || rows <= 0 || !HasMenu()) return -1;
    const double px = static_cast<double>(p.x) - m_ptMenuOrigin.x, py = static_cast<double>(p.y) - m_ptMenuOrigin.y;
    const double u = px * m_fMenuCosine - py * m_fMenuSine;
    const double v = px * m_fMenuSine + py * m_fMenuCosine;
    // The sums are made in 64 bits, because an offset near the int limit plus the origin could
    // overflow.
    const long long U = static_cast<long long>(RoundClamp(u)) + m_ptMenuOrigin.x;
    const long long V = static_cast<long long>(RoundClamp(v)) + m_ptMenuOrigin.y;
    if (!(m_ptMenuOrigin.x < U && U < m_ptMenuFar.x && m_ptMenuOrigin.y < V && V < m_ptMenuFar.y)) return -1;
    const double cellWidth = (static_cast<double>(m_ptMenuFar.x) - m_ptMenuOrigin.x) / columns;
    const double cellHeight = (static_cast<double>(m_ptMenuFar.y) - m_ptMenuOrigin.y) / rows;
    // The quotients are limited before the cast, since converting a double too large for int is
    // undefined. With ten columns over 1000 units, u = 250 gives column 2, and in row 3 that is
    // cell 32.
    int row = static_cast<int>(std::min(v / cellHeight, static_cast<double>(rows)));
    int column = static_cast<int>(std::min(u / cellWidth, static_cast<double>(columns)));
    row = std::clamp(row, 0, rows - 1);
    column = std::clamp(column, 0, columns - 1);
    const long long cell = static_cast<long long>(row) * columns + column;
    return cell > INT_MAX ? INT_MAX : static_cast<int>(cell);
}

// Returns 1 for every point inside the menu, even if no cell is posted, so that RunSample does not
// treat it as a press on the drawing. A cell is posted only when the menu key has just gone down
// and the cell is below kMenuCells.
int CDigitizer::MenuHit(CPoint point, int function) {
    const int cell = MenuCellAt(point);
    if (cell < 0) return 0;
    if (function != m_nKeyIndex0Function || function == m_nLastKey) return 1;
    if (cell < kMenuCells && m_pSink) m_pSink->PostMenuCell(cell);
    return 1;
}

// Returns the number of bytes read or left over, 0 if the tablet was silent, and a negative value
// if there is no port or it is lost.
int CDigitizer::Poll() {
    if (!m_bStarted) {
        m_bStarted = true;
        if (m_pSink) {
            m_pSink->SetTabletActive();
            m_pSink->Repaint(true);
        }
    }
    int got = 0;
    // Bytes left by a poll a stop key ended run first; a new read follows only
    // once they are used up, so the buffer stays one chunk.
    if (m_nInputPos >= static_cast<int>(m_input.size())) {
        m_input.resize(kReadChunk);
        m_nInputPos = 0;
        got = m_port && !m_bPortLost ? m_port->Read(m_input.data(), kReadChunk) : -1;
        m_input.resize(got > 0 ? static_cast<size_t>(got) : 0);
        // Once the port is lost, later polls do not read from it until Reconnect succeeds.
        if (got < 0 && m_port) m_bPortLost = true;
        const std::uint32_t now = m_clock ? m_clock() : 0;
        if (got > 0) {
            // A new press needs both a silent poll and a long enough gap, so a late poll with
            // bytes already waiting does not count as one. The unsigned difference stays right
            // when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
            if (m_bQuiet &&
                static_cast<std::uint32_t>(now - m_nLastBytesAt) > static_cast<std::uint32_t>(ReleaseGapMs()))
                m_bNewPress = true;
            m_bQuiet = false;
            m_nLastBytesAt = now;
        } else if (got == 0) {
            m_bQuiet = true;
        }
    } else {
        got = static_cast<int>(m_input.size()) - m_nInputPos;
    }
    while (m_nInputPos < static_cast<int>(m_input.size())) {
        const unsigned char byte = m_input[static_cast<size_t>(m_nInputPos++)];
        if (m_decoder.Push(byte, &m_sample) && !RunSample()) break;
    }
    return got;
}

// Two poll intervals, but at least 100 ms: an interval of 80 gives 160, and one of 30 gives 100.
int CDigitizer::ReleaseGapMs() const { return std::max(100, 2 * tablet::PollIntervalOf(m_settings)); }

// After a reopened port, unread bytes and the decoder's state from before the loss are dropped,
// and a key that is down counts as a new press. If the port was not lost, nothing changes.
bool CDigitizer::Reconnect() {
    if (!m_bPortLost) return true;
    if (!m_port || !m_port->Reopen()) return false;
    m_bPortLost = false;
    m_decoder.Reset();
    m_input.clear();
    m_nInputPos = 0;
    m_bQuiet = false;
    m_bNewPress = true;
    return true;
}

// Scales counts by the resolution, then divides by the calibration ratio. With 40 lines per mm and
// 100 units per mm, 4000 counts are 10000 units, and a ratio of 1.01 makes them 9901. The result
// is kept within the model's limits.
CPoint CDigitizer::ToModel(const DigitizerSample& sample) const {
    const double perCount = static_cast<double>(m_nUnitsPerMM) / m_nResolution;
    const int x = RoundClamp(sample.m_nX * perCount);
    const int y = RoundClamp(sample.m_nY * perCount);
    return CPoint(ClampModel(RoundClamp(x / m_fRatioX)), ClampModel(RoundClamp(y / m_fRatioY)));
}

bool CDigitizer::RunSample() {
    int function = m_sample.m_nKey;
    // These two keys end the poll and leave m_nLastKey and m_ptLast as they were. Other keys above
    // 16 count as no key.
    if (function == 254 || function == 255) return false;
    if (function > 16) function = 0;
    // After a gap or lost bytes the key last seen may have been released
    // unseen: a key down now is a press of its own.
    if (m_decoder.TakeResync() || m_bNewPress) {
        m_nLastKey = 0;
        m_bNewPress = false;
    }
    const CPoint point = ToModel(m_sample);
    if (m_bMenuTeach) {
        // Only a fresh press of the menu key sets a corner, as a held key keeps sending samples
        // and would fill all three at once. During teaching nothing is dispatched; the third
        // corner sets the menu and ends the mode.
        if (function == m_nKeyIndex0Function && m_nLastKey == 0 && function != 0 && m_nTeachCount < 3) {
            m_ptTeach[m_nTeachCount++] = point;
            if (m_nTeachCount == 1)
                ToneRising();
            else if (m_nTeachCount == 2)
                ToneLow();
            else {
                ToneFalling();
                SetMenu(m_ptTeach[0].x, m_ptTeach[0].y, m_ptTeach[1].x, m_ptTeach[1].y, m_ptTeach[2].x,
                        m_ptTeach[2].y);
                m_nTeachCount = 0;
                m_bMenuTeach = 0;
                if (m_pSink) m_pSink->Repaint(true);
            }
        }
    } else if (MenuHit(point, function) == 0) {
        Dispatch(point, function);
    } else if (function == 2 && m_nKeyIndex0Function != 2) {
        // The close function works over the menu too, unless its key is the one that picks cells.
        Dispatch(point, function);
    }
    // Stored after the dispatch, which still compares with the previous sample. For model 22 it is
    // kept at 0, so every sample with a key counts as a new press.
    m_nLastKey = m_nModel == 22 ? 0 : function;
    m_ptLast = point;
    return true;
}

void CDigitizer::Dispatch(CPoint point, int function) {
    if (!m_pSink) return;
    const bool moved = point != m_ptLast;
    // No key, or a key still held, gives at most a move, and only if the point has changed since
    // the last sample.
    if (function == 0 || function == m_nLastKey) {
        if (moved) m_pSink->Post(DM_MOVE, point);
        return;
    }
    // Function 16 is refused while a border is being read; other functions are posted in either
    // state.
    if (function == 16 && m_pSink->IsReadingBorder()) {
        ToneRefused();
    } else if (const UINT message = DigitizerMessageOf(function)) {
        m_pSink->Post(message, point);
    }
    m_pSink->Repaint(function == 4);
}

// Enters a count for the named fabric in one size, or in all if size is negative or past the last
// one. An entry with the same name is updated; otherwise a new one is added at the end.
void CDigitizer::AddFabric(CGPattern* piece, int size, const std::string& name, const std::string& copies) {
    if (!piece) return;
    int count = g_DefaultPieceCount;
    if (!copies.empty()) {
        long long n = 0;
        // Reads leading digits only: "3x" gives 3 and "x3" gives 0. The value is capped after each
        // digit, so a long string cannot overflow. Empty copies leave the default count.
        for (char c : copies) {
            if (c < '0' || c > '9') break;
            n = std::min<long long>(n * 10 + (c - '0'), 2147483647);
        }
        count = static_cast<int>(n);
    }
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 1;
    if (size >= sizes) size = -1;
    CGPieceFabricList& fabrics = piece->GetFabrics();
    if (!fabrics.IsEmpty()) {
        const CGPieceFabric& first = fabrics.GetHead();
        // A nameless first entry with a count of 1 in size 0 is taken as untouched. The list is
        // emptied before a name or another count is entered, so that this entry does not remain
        // beside the new one.
        const bool untouched = first.m_strName.empty() && first.m_counts.GetSize() > 0 && first.m_counts[0] == 1;
        if (untouched && (!name.empty() || count != 1)) fabrics.RemoveAll();
    }
    // Makes room for all sizes first. When one size is given, the counts of the others are left
    // alone.
    auto put = [&](CGPieceFabric& f) {
        f.m_counts.SetSize(sizes);
        for (int s = 0; s < sizes; ++s)
            if (size < 0 || s == size) f.m_counts[s] = count;
    };
    for (POSITION pos = fabrics.GetHeadPosition(); pos;) {
        CGPieceFabric& f = fabrics.GetNext(pos);
        if (f.m_strName == name) {
            put(f);
            return;
        }
    }
    CGPieceFabric fresh;
    fresh.m_strName = name;
    fresh.m_counts.SetSize(sizes);
    // A new entry starts at 0 in all sizes, so a count of 2 for size 1 of three gives 0, 2, 0.
    for (int s = 0; s < sizes; ++s) fresh.m_counts[s] = 0;
    put(fresh);
    fabrics.AddTail(fresh);
}
