// The AutoCAD DXF reader's scan: keywords start their entity's reader
// wherever they stand (sections are not tracked), each entity becomes a point
// list in model units, texts are collected with their keys.
#include "exchange/AutoCADDXFReader.h"

#include "exchange/ASTMReader.h"
#include "exchange/ASTMText.h"
#include "exchange/DXFLineSource.h"
#include "exchange/ImportRefusal.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace astm;

namespace {

constexpr UINT IDS_ACAD_CANNOT_OPEN = 20338;
constexpr UINT IDS_ACAD_BAD_NUMBER = 46250;
constexpr UINT IDS_ACAD_TOO_MANY = 46252;
constexpr UINT IDS_ACAD_BINARY = 46293;
constexpr UINT IDS_ACAD_NO_PIECE = 46294;
constexpr double kAcadPi = 3.14159265359;
constexpr double kAcadTwoPi = 6.28318530718;

// An angle brought into [0, period): a huge value would ask for a huge walk.
double Wrapped(double value, double period) {
    double v = std::fmod(value, period);
    if (v < 0.0) v += period;
    return v >= period ? 0.0 : v;
}

}  // namespace

CAutoCADDXFReader::CAutoCADDXFReader() { Reset(); }

CAutoCADDXFReader::~CAutoCADDXFReader() = default;

void CAutoCADDXFReader::Reset() {
    m_bReadTexts = 1;
    m_nUnit = 1;
    m_nMode = 1;
    m_dScale = 1.0;
    m_nUnitsPerMM = 1;
    m_pStyle.reset();
    m_src.reset();
    for (auto* list : {&m_Arcs, &m_Circles, &m_Ellipses, &m_Splines, &m_OpenLines, &m_ClosedLines}) list->clear();
    m_Texts.clear();
    m_SizeNames.clear();
    m_strSampleSize.clear();
    m_strStyleName.clear();
    m_bLongPolyline = 0;
    m_nPoints = 0;
}

std::unique_ptr<CGStyle> CAutoCADDXFReader::TakeStyle() { return std::move(m_pStyle); }

void CAutoCADDXFReader::Refuse(UINT id) { throw CRefusal{id, m_src ? m_src->LineNumber() : 0}; }

int CAutoCADDXFReader::Import(const std::string& path) {
    std::vector<BYTE> bytes;
    if (ReadImportFile(path, IDS_ACAD_CANNOT_OPEN, &bytes, &m_result)) return ImportBytes(bytes);
    m_pStyle.reset();
    return 0;
}

void CAutoCADDXFReader::StartScan(const std::vector<BYTE>& bytes) {
    m_result = CReadResult{};
    m_nRefusalLine = 0;
    m_pStyle = std::make_unique<CGStyle>("", "", "", "", "", 112, 100);
    m_nUnitsPerMM = m_pStyle->GetUnitsPerMM();
    m_dScale = m_nUnitsPerMM;
    m_pStyle->SetViewScaleValue(m_nUnitsPerMM);
    m_pStyle->SetViewOriginValue(CPoint(0, 0));
    if (m_nUnit == 1) m_dScale *= 10.0;
    else if (m_nUnit == 2) m_dScale *= 25.4;
    static const char kBinary[] = "AutoCAD Binary DXF";
    if (bytes.size() >= sizeof kBinary - 1 && std::memcmp(bytes.data(), kBinary, sizeof kBinary - 1) == 0)
        throw CRefusal{IDS_ACAD_BINARY, 0};
    m_src = std::make_unique<CDXFLineSource>(bytes, CDXFLineSource::kMaxLineLength, BYTE(0xFF));
    ReadEntities();
    m_src.reset();
}

int CAutoCADDXFReader::Refused(UINT id, int line) {
    m_pStyle.reset();
    m_pPiece = nullptr;
    SetImportRefusal(&m_result, id, line);
    m_nRefusalLine = line;
    m_src.reset();
    return 0;
}

int CAutoCADDXFReader::ScanBytes(const std::vector<BYTE>& bytes) {
    try {
        StartScan(bytes);
    } catch (const CRefusal& refusal) {
        return Refused(refusal.id, refusal.line);
    }
    m_result.code = 1;
    return 1;
}

int CAutoCADDXFReader::ImportBytes(const std::vector<BYTE>& bytes) {
    try {
        StartScan(bytes);
        // A drawing that gives no piece is refused, not taken as an empty style.
        if (!Build() || m_pStyle->GetPatternListCount() == 0) throw CRefusal{IDS_ACAD_NO_PIECE, 0};
        m_pStyle->SetStyleName(m_strStyleName);
    } catch (const CRefusal& refusal) {
        return Refused(refusal.id, refusal.line);
    }
    m_result.code = 1;
    return 1;
}

// ---- numbers and pairs -----------------------------------------------------------------------

double CAutoCADDXFReader::Number(const std::string& text) {
    const double v = ParseNumber(text);
    if (!std::isfinite(v)) Refuse(IDS_ACAD_BAD_NUMBER);
    return v;
}

CPoint CAutoCADDXFReader::FileToModel(double x, double y) {
    const double mx = x * m_dScale, my = y * m_dScale;
    if (!std::isfinite(mx) || !std::isfinite(my) || std::fabs(mx) > CASTMLimits::kMaxModelValue ||
        std::fabs(my) > CASTMLimits::kMaxModelValue)
        Refuse(IDS_ACAD_BAD_NUMBER);
    return CPoint(static_cast<int>(std::trunc(mx)), -static_cast<int>(std::trunc(my)));
}

int CAutoCADDXFReader::Length(double value) {
    const double v = value * m_dScale;
    if (!std::isfinite(v) || std::fabs(v) > CASTMLimits::kMaxModelValue) Refuse(IDS_ACAD_BAD_NUMBER);
    return static_cast<int>(std::trunc(v));
}

bool CAutoCADDXFReader::NextPair(int* code, std::string* value) {
    std::string line;
    if (!m_src->ReadLine(&line)) return false;
    *code = GroupCode(line);
    return m_src->ReadLine(value);
}

bool CAutoCADDXFReader::SeekCode(int code, std::string* value) {
    int got = 0;
    while (NextPair(&got, value))
        if (got == code) return true;
    return false;
}

bool CAutoCADDXFReader::SeekPoint(int code, CPoint* at) {
    std::string value;
    int got = 0;
    if (!SeekCode(code, &value)) return false;
    const double x = Number(value);
    // The pair after x is y, whatever its code says.
    if (!NextPair(&got, &value)) return false;
    *at = FileToModel(x, Number(value));
    return true;
}

void CAutoCADDXFReader::Keep(std::vector<CPointList>& list, CPointList&& points) {
    m_nPoints += static_cast<std::size_t>(points.GetCount());
    if (m_nPoints > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    list.push_back(std::move(points));
}

// ---- the scan ----------------------------------------------------------------------------------

void CAutoCADDXFReader::ReadEntities() {
    std::string line;
    while (m_src->ReadLine(&line)) {
        const std::string word = Trim(line);
        if (EqualsNoCase(word, "ARC")) ReadArc();
        else if (EqualsNoCase(word, "CIRCLE")) ReadCircle();
        else if (EqualsNoCase(word, "ELLIPSE")) ReadEllipse();
        else if (EqualsNoCase(word, "LINE")) ReadLineEntity();
        else if (EqualsNoCase(word, "POLYLINE")) ReadPolyline();
        else if (EqualsNoCase(word, "LWPOLYLINE")) ReadLwPolyline();
        else if (EqualsNoCase(word, "SPLINE")) ReadSpline();
        else if (EqualsNoCase(word, "TEXT") || EqualsNoCase(word, "MTEXT")) ReadText();
        else if (EqualsNoCase(word, "POINT")) ReadPoint();
        // MLINE is known and read as nothing.
    }
}

void CAutoCADDXFReader::ArcToPoints(CPoint centre, int radius, double start, double end, CPointList* out) {
    out->RemoveAll();
    const double span = std::fabs(end - start);
    const double middle = end >= start ? start + span / 2.0 : start + 180.0 - span / 2.0;
    for (double angle : {start, middle, end}) {
        const double theta = (360.0 - angle) / 180.0 * kAcadPi;
        CPoint p(centre.x + radius, centre.y);
        RotatePointInPlace(p, centre, std::sin(theta), std::cos(theta));
        out->AddTail(p);
    }
}

void CAutoCADDXFReader::CircleToPoints(CPoint centre, int radius, CPointList* out) {
    out->RemoveAll();
    out->AddTail(CPoint(centre.x, centre.y + radius));
    out->AddTail(CPoint(centre.x + radius, centre.y));
    out->AddTail(CPoint(centre.x, centre.y - radius));
}

void CAutoCADDXFReader::SampleEllipse(CPoint centre, int dx, int dy, double ratio, double start, double end,
                                      CPointList* out) {
    out->RemoveAll();
    if (!std::isfinite(ratio) || !std::isfinite(start) || !std::isfinite(end) || ratio < 0.001) return;
    const double a = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    if (a < 0.1) return;
    const double b = a * ratio;
    // Samples beyond the model range are not made.
    if (std::fabs(centre.x) + a > CASTMLimits::kMaxModelValue ||
        std::fabs(centre.y) + std::fabs(b) > CASTMLimits::kMaxModelValue)
        return;
    const double step = kAcadTwoPi / kEllipseSamples;
    auto sample = [&](double t) {
        out->AddTail(CPoint(static_cast<int>(std::trunc(centre.x + a * std::cos(t))),
                            static_cast<int>(std::trunc(centre.y + b * std::sin(t)))));
    };
    if (std::fabs(start) < 1.0 && std::fabs(end - kAcadTwoPi) < 1.0) {
        for (int i = 0; i < kEllipseSamples; ++i) sample(i * step);
        return;
    }
    double s = Wrapped(start, kAcadTwoPi), e = Wrapped(end, kAcadTwoPi);
    if (dx < 0 || dy < 0) s -= kAcadPi, e -= kAcadPi;
    for (double* p : {&s, &e}) {
        if (*p < 0.0) *p += kAcadTwoPi;
        *p = kAcadTwoPi - *p;
        if (std::fabs(*p - kAcadTwoPi) < 0.1) *p = 0.0;
    }
    // At most one turn of samples whatever the parameters.
    if (e < s) {
        for (double t = e; t < s; t += step) sample(t);
    } else {
        for (double t = e; t < kAcadTwoPi; t += step) sample(t);
        for (double t = 0.0; t < s; t += step) sample(t);
    }
    sample(s);
}

void CAutoCADDXFReader::ReadArc() {
    std::string value;
    CPoint centre;
    if (!SeekPoint(10, &centre)) return;
    int code = 0;
    int radius = 0;
    double start = 0.0, end = 0.0;
    bool ended = false;
    while (!ended && NextPair(&code, &value)) {
        if (code == 40) radius = Length(ParseNumber(value));
        else if (code == 50) start = ParseNumber(value);
        else if (code == 51) {
            end = ParseNumber(value);
            ended = true;
        }
    }
    // Angles that are no numbers drop the arc; the others are taken within one turn.
    if (!ended || !std::isfinite(start) || !std::isfinite(end)) return;
    start = Wrapped(start, 360.0);
    end = Wrapped(end, 360.0);
    if (radius == 0 || start == end) return;
    CPointList points;
    ArcToPoints(centre, radius, start, end, &points);
    Keep(m_Arcs, std::move(points));
}

void CAutoCADDXFReader::ReadCircle() {
    std::string value;
    CPoint centre;
    if (!SeekPoint(10, &centre) || !SeekCode(40, &value)) return;
    const int radius = Length(Number(value));
    if (radius == 0) return;
    CPointList points;
    CircleToPoints(centre, radius, &points);
    Keep(m_Circles, std::move(points));
}

void CAutoCADDXFReader::ReadEllipse() {
    std::string value;
    CPoint centre, axis;
    if (!SeekPoint(10, &centre) || !SeekPoint(11, &axis)) return;
    double params[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        if (!SeekCode(40 + k, &value)) return;
        params[k] = ParseNumber(value);
    }
    CPointList points;
    SampleEllipse(centre, axis.x, axis.y, params[0], params[1], params[2], &points);
    if (points.GetCount() > 2) Keep(m_Ellipses, std::move(points));
}

void CAutoCADDXFReader::ReadLineEntity() {
    CPointList points;
    for (int end : {10, 11}) {
        CPoint at;
        if (!SeekPoint(end, &at)) return;
        points.AddTail(at);
    }
    Keep(m_OpenLines, std::move(points));
}

void CAutoCADDXFReader::FileLongPolyline(CPointList&& points, bool closed, bool spline) {
    if (closed && points.GetCount() > 1 && points.GetTail() != points.GetHead()) points.AddTail(points.GetHead());
    RemoveDuplicatePointsOpen(points);
    if (points.GetCount() > 2) m_bLongPolyline = 1;
    if (points.GetCount() < 2) return;
    if (points.GetCount() > 2 && points.GetHead() == points.GetTail()) {
        points.RemoveTail();
        Keep(m_ClosedLines, std::move(points));
    } else {
        Keep(spline ? m_Splines : m_OpenLines, std::move(points));
    }
}

void CAutoCADDXFReader::ReadLwPolyline() {
    std::string value;
    int code = 0;
    bool closed = false;
    long long count = -1;
    CPointList points;
    while (NextPair(&code, &value)) {
        if (code == 70) {
            // Bit 1 closes; drawing programs also set others (129, 11).
            closed = (GroupCode(value) & 1) != 0;
        } else if (code == 90) {
            count = GroupCode(value);
            if (count <= 0) return;
        } else if (code == 10) {
            break;
        }
    }
    if (code != 10) return;
    ReadCountedPoints(10, count, &value, &points);
    FileLongPolyline(std::move(points), closed, false);
}

void CAutoCADDXFReader::ReadCountedPoints(int code, long long count, std::string* value, CPointList* points) {
    // The count is the file's word: the loop also ends with the file.
    int got = 0;
    for (long long i = 0;; ++i) {
        const double x = Number(*value);
        if (!NextPair(&got, value)) break;
        points->AddTail(FileToModel(x, Number(*value)));
        if (m_nPoints + static_cast<std::size_t>(points->GetCount()) > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
        if (i + 1 >= count || !SeekCode(code, value)) break;
    }
}

void CAutoCADDXFReader::ReadPolyline() {
    std::string value;
    int code = 0;
    bool closed = false, inVertex = false;
    CPointList points;
    while (NextPair(&code, &value)) {
        const std::string word = Trim(value);
        if (EqualsNoCase(word, "SEQEND")) break;
        // Only the head's 70 closes: a vertex's 70 is a vertex flag.
        if (code == 70 && !inVertex) closed = (GroupCode(value) & 1) != 0;
        if (EqualsNoCase(word, "VERTEX")) {
            inVertex = true;
            CPoint at;
            if (!SeekPoint(10, &at)) break;
            points.AddTail(at);
            if (m_nPoints + static_cast<std::size_t>(points.GetCount()) > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
        }
    }
    FileLongPolyline(std::move(points), closed, false);
}

void CAutoCADDXFReader::ReadSpline() {
    std::string value;
    int code = 0;
    bool closed = false, fitPoints = true;
    long long controlCount = -1, fitCount = 0;
    CPointList points;
    while (NextPair(&code, &value)) {
        if (code == 70) {
            closed = (GroupCode(value) & 1) != 0;
        } else if (code == 73) {
            // No control points: the fit points, when the spline has them,
            // are its points (writers of fit-point splines give 73 = 0).
            controlCount = GroupCode(value);
        } else if (code == 74) {
            fitCount = GroupCode(value);
            fitPoints = fitCount != 0;
            if (!fitPoints && controlCount == 0) return;
        } else if (code == 10 && !fitPoints && controlCount == 0) {
            return;
        } else if ((code == 10 && !fitPoints) || (code == 11 && fitPoints)) {
            ReadCountedPoints(code, fitPoints ? fitCount : controlCount, &value, &points);
            break;
        }
    }
    FileLongPolyline(std::move(points), closed, true);
}

void CAutoCADDXFReader::ReadPoint() {
    CPoint at;
    SeekPoint(10, &at);
}

void CAutoCADDXFReader::ReadText() {
    std::string value;
    CPoint pos;
    if (!SeekPoint(10, &pos) || !SeekCode(1, &value)) return;
    ApplyText(pos, value);
}

void CAutoCADDXFReader::ApplyText(CPoint pos, const std::string& text) {
    if (text.empty()) return;
    if (m_Texts.size() >= kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    m_Texts.push_back({pos, text});
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    const std::string key = Upper(text.substr(0, colon));
    const std::string value = Trim(text.substr(colon + 1));
    if (key.find("STYLE") != std::string::npos) m_strStyleName = value;
    if (key.find("SIZE") != std::string::npos &&
        std::find(m_SizeNames.begin(), m_SizeNames.end(), value) == m_SizeNames.end()) {
        if (static_cast<int>(m_SizeNames.size()) >= CASTMLimits::kMaxSizes) Refuse(IDS_ACAD_TOO_MANY);
        m_SizeNames.push_back(value);
    }
    if (key.find("SAMPLE SIZE") != std::string::npos) m_strSampleSize = value;
}
