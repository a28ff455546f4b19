#include "digitize/tablet/Digitizer.h"

#include "digitize/tablet/TabletModels.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/Tone.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <algorithm>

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
    return units / (unitsPerMM * trueMM);
}

}  // namespace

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
    m_nResolution = tablet::ResolutionOf(m_nModel, settings).m_nLinesPerMM;
    m_decoder = CTabletDecoder(CTabletDecoder::ConfigFrom(settings, tabletSize));
    m_fRatioX = Ratio(settings.m_nCalibrationX, m_nUnitsPerMM, 1000.0);
    m_fRatioY = Ratio(settings.m_nCalibrationY, m_nUnitsPerMM, 500.0);
    if (!m_port) OpenPort();
}

CDigitizer::~CDigitizer() = default;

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

int CDigitizer::MenuHit(CPoint) const { return 0; }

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
        got = m_port ? m_port->Read(m_input.data(), kReadChunk) : -1;
        m_input.resize(got > 0 ? static_cast<size_t>(got) : 0);
    } else {
        got = static_cast<int>(m_input.size()) - m_nInputPos;
    }
    while (m_nInputPos < static_cast<int>(m_input.size())) {
        const unsigned char byte = m_input[static_cast<size_t>(m_nInputPos++)];
        if (m_decoder.Push(byte, &m_sample) && !RunSample()) break;
    }
    return got;
}

CPoint CDigitizer::ToModel(const DigitizerSample& sample) const {
    const double perCount = static_cast<double>(m_nUnitsPerMM) / m_nResolution;
    const int x = RoundClamp(sample.m_nX * perCount);
    const int y = RoundClamp(sample.m_nY * perCount);
    return CPoint(ClampModel(RoundClamp(x / m_fRatioX)), ClampModel(RoundClamp(y / m_fRatioY)));
}

bool CDigitizer::RunSample() {
    int function = m_sample.m_nKey;
    if (function == 254 || function == 255) return false;
    if (function > 16) function = 0;
    const CPoint point = ToModel(m_sample);
    if (m_bMenuTeach) {
        if (function == m_nKeyIndex0Function && m_nLastKey == 0 && function != 0 && m_nTeachCount < 3) {
            m_ptTeach[m_nTeachCount++] = point;
            if (m_nTeachCount == 1)
                ToneRising();
            else if (m_nTeachCount == 2)
                ToneLow();
            else {
                ToneFalling();
                SetMenu();
                m_nTeachCount = 0;
                m_bMenuTeach = 0;
                if (m_pSink) m_pSink->Repaint(true);
            }
        }
    } else if (MenuHit(point) == 0) {
        Dispatch(point, function);
    } else if (function == 2 && m_nKeyIndex0Function != 2) {
        Dispatch(point, function);
    }
    m_nLastKey = m_nModel == 22 ? 0 : function;
    m_ptLast = point;
    return true;
}

void CDigitizer::Dispatch(CPoint point, int function) {
    if (!m_pSink) return;
    const bool moved = point != m_ptLast;
    if (function == 0 || function == m_nLastKey) {
        if (moved) m_pSink->Post(DM_MOVE, point);
        return;
    }
    if (function == 16 && m_pSink->IsReadingBorder()) {
        ToneRefused();
    } else if (const UINT message = DigitizerMessageOf(function)) {
        m_pSink->Post(message, point);
    }
    m_pSink->Repaint(function == 4);
}

void CDigitizer::AddFabric(CGPattern* piece, int size, const std::string& name, const std::string& copies) {
    if (!piece) return;
    int count = g_DefaultPieceCount;
    if (!copies.empty()) {
        long long n = 0;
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
        const bool untouched = first.m_strName.empty() && first.m_counts.GetSize() > 0 && first.m_counts[0] == 1;
        if (untouched && (!name.empty() || count != 1)) fabrics.RemoveAll();
    }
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
    for (int s = 0; s < sizes; ++s) fresh.m_counts[s] = 0;
    put(fresh);
    fabrics.AddTail(fresh);
}
