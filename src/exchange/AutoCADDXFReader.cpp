// The AutoCAD DXF reader's scan: every entity it knows, wherever it stands
// (the blocks too), becomes a point list in model units; texts are collected
// with their keys.
#include "exchange/AutoCADDXFReader.h"

#include "exchange/ASTMReader.h"
#include "exchange/ASTMText.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFLineSource.h"
#include "exchange/ImportRefusal.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace astm;

namespace {

// String resource ids of the refusals; Refused passes them on to the result.
constexpr UINT IDS_ACAD_CANNOT_OPEN = 20338;
constexpr UINT IDS_ACAD_BAD_NUMBER = 46250;
constexpr UINT IDS_ACAD_TOO_MANY = 46252;
constexpr UINT IDS_ACAD_BINARY = 46293;
constexpr UINT IDS_ACAD_NO_PIECE = 46294;
constexpr double kAcadPi = 3.14159265359;
constexpr double kAcadTwoPi = 6.28318530718;

}  // namespace

CAutoCADDXFReader::CAutoCADDXFReader() { Reset(); }

// Defined here, not in the header, because the unique_ptr members need the complete types to
// delete what they own, and the header only declares them.
CAutoCADDXFReader::~CAutoCADDXFReader() = default;

// Puts the options back too, so a caller sets m_nUnit after this call. It is also what empties the
// shape lists, the texts and the point count: StartScan leaves them standing, so a reader used for
// a second drawing needs a Reset first.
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
    m_ArcMiddles.clear();
    m_LayerNames.clear();
}

// Hands over ownership: a second call gives null, as does a call after a refused import.
std::unique_ptr<CGStyle> CAutoCADDXFReader::TakeStyle() { return std::move(m_pStyle); }

// The thrown line is whatever m_nLine holds, so code that may refuse sets m_nLine first. ScanBytes
// and ImportBytes catch the refusal and turn it into a result.
void CAutoCADDXFReader::Refuse(UINT id) { throw CRefusal{id, m_nLine}; }

int CAutoCADDXFReader::Import(const std::string& path) {
    std::vector<BYTE> bytes;
    if (ReadImportFile(path, IDS_ACAD_CANNOT_OPEN, &bytes, &m_result)) return ImportBytes(bytes);
    // The style of an earlier import must not be handed out after a failed one.
    m_pStyle.reset();
    return 0;
}

void CAutoCADDXFReader::StartScan(const std::vector<BYTE>& bytes) {
    m_result = CReadResult{};
    m_warnings.clear();
    m_nRefusalLine = 0;
    m_pStyle = std::make_unique<CGStyle>("", "", "", "", "", 112, 100);
    m_nUnitsPerMM = m_pStyle->GetUnitsPerMM();
    // The scale is model units per file unit. With 10 units per mm, a drawing in mm keeps 10, one
    // in cm gets 100 and one in inches 254.
    m_dScale = m_nUnitsPerMM;
    m_pStyle->SetViewScaleValue(m_nUnitsPerMM);
    m_pStyle->SetViewOriginValue(CPoint(0, 0));
    if (m_nUnit == 1) m_dScale *= 10.0;
    else if (m_nUnit == 2) m_dScale *= 25.4;
    static const char kBinary[] = "AutoCAD Binary DXF";
    // The length is tested first so that a short file is not read past its end; the - 1 leaves the
    // literal's closing zero out of the comparison.
    if (bytes.size() >= sizeof kBinary - 1 && std::memcmp(bytes.data(), kBinary, sizeof kBinary - 1) == 0)
        throw CRefusal{IDS_ACAD_BINARY, 0};
    m_src = std::make_unique<CDXFLineSource>(bytes, CDXFLineSource::kMaxLineLength, BYTE(0xFF));
    // The entity reader is built on a reference to the line source, so the source is made first
    // and released last, here and in Refused.
    m_entities = std::make_unique<CDXFEntityReader>(*m_src);
    m_nLine = 0;
    m_ArcMiddles.clear();
    m_LayerNames.clear();
    ReadEntities();
    m_entities.reset();
    m_src.reset();
    // A long polyline's vertex lists are not kept past the scan.
    m_VertexGroups = {};
    m_FileVertices = {};
}

int CAutoCADDXFReader::Refused(UINT id, int line) {
    m_pStyle.reset();
    // A raw pointer into the work on the style just dropped, so it is cleared along with it.
    m_pPiece = nullptr;
    SetImportRefusal(&m_result, id, line);
    // A drawing without a piece says which layers held what was read.
    if (id == IDS_ACAD_NO_PIECE) {
        std::string layers;
        for (const std::string& name : m_LayerNames) layers += (layers.empty() ? "" : ", ") + name;
        // Names stop being collected at kMaxLayerNames, so a full list is shown as open-ended.
        if (m_LayerNames.size() >= kMaxLayerNames) layers += ", ...";
        m_result.detail = FormatResString(46205, {layers.empty() ? "-" : layers});
    }
    m_nRefusalLine = line;
    m_entities.reset();
    m_src.reset();
    return 0;
}

// Stops before Build, so the lists stay as the scan filed them and the style has no pieces yet.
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
    // The second check runs only if the first passes, and so sees the style without the pieces
    // left out. Both are given m_result to report in; code becomes 1 only after both.
    if (!LeaveOutPiecesPastRange(*m_pStyle, &m_warnings, &m_result) || RefuseOverReadCells(*m_pStyle, &m_result)) {
        m_pStyle.reset();
        m_pPiece = nullptr;
        m_warnings.clear();
        return 0;
    }
    m_result.code = 1;
    return 1;
}

// ---- numbers and pairs -----------------------------------------------------------------------

double CAutoCADDXFReader::Number(const CDXFGroup& group) {
    // Set before parsing, so that a refusal points at the group's own line and not at the entity's
    // first one.
    m_nLine = group.line;
    const double v = ParseNumber(group.value);
    // One bad number here refuses the whole drawing. Callers that want to drop just the entity, or
    // fall back to a default, call ParseNumber themselves.
    if (!std::isfinite(v)) Refuse(IDS_ACAD_BAD_NUMBER);
    return v;
}

double CAutoCADDXFReader::NumberOf(const CDXFEntity& entity, int code) {
    const CDXFGroup* g = entity.Group(code);
    return g ? Number(*g) : 0.0;
}

bool CAutoCADDXFReader::PointOf(const CDXFEntity& entity, int code, CPoint* at) {
    if (!entity.Has(code) || !entity.Has(code + 10)) return false;
    // x is read in its own statement because the order in which arguments are evaluated is not
    // fixed; with both coordinates bad, the refusal names the line of x.
    const double x = NumberOf(entity, code);
    *at = FileToModel(x, NumberOf(entity, code + 10));
    return true;
}

// Scales, cuts off the fraction toward zero and turns y over, as y grows upward in the file and
// downward in the model. At scale 10 the point (1.27, 2.59) becomes (12, -25).
CPoint CAutoCADDXFReader::FileToModel(double x, double y) {
    const double mx = x * m_dScale, my = y * m_dScale;
    // Tested before the casts, since converting a double that does not fit an int is undefined.
    if (!ImportedCoordinateTaken(mx) || !ImportedCoordinateTaken(my)) Refuse(IDS_ACAD_BAD_NUMBER);
    return CPoint(static_cast<int>(std::trunc(mx)), -static_cast<int>(std::trunc(my)));
}

int CAutoCADDXFReader::Length(double value) {
    const double v = value * m_dScale;
    // The finite test is needed beside the range test: a comparison with NaN is false and would
    // let it through. The sign of the value is kept.
    if (!std::isfinite(v) || std::fabs(v) > CASTMLimits::kMaxModelValue) Refuse(IDS_ACAD_BAD_NUMBER);
    return static_cast<int>(std::trunc(v));
}

void CAutoCADDXFReader::Keep(std::vector<CPointList>& list, CPointList&& points) {
    // Counted before the move, which may leave the list empty. The total runs over all shape lists
    // together, so many small entities meet the same limit as one large one.
    m_nPoints += static_cast<std::size_t>(points.GetCount());
    if (m_nPoints > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    list.push_back(std::move(points));
}

// ---- the scan ----------------------------------------------------------------------------------

void CAutoCADDXFReader::ReadEntities() {
    CDXFEntity entity;
    bool have = m_entities->Next(&entity);
    while (have) {
        m_nLine = entity.line;
        if (const std::string* layer = entity.Find(8)) {
            const std::string name = Trim(*layer);
            // Names are kept once each, in the order they are met, and for entities of unknown
            // type as well.
            if (m_LayerNames.size() < kMaxLayerNames &&
                std::find(m_LayerNames.begin(), m_LayerNames.end(), name) == m_LayerNames.end())
                m_LayerNames.push_back(name);
        }
        if (entity.Is("POLYLINE")) {
            // ReadPolyline has already moved on to the entity after the polyline, so calling Next
            // here would skip that one.
            have = ReadPolyline(&entity);
            continue;
        }
        if (entity.Is("ARC")) ReadArc(entity);
        else if (entity.Is("CIRCLE")) ReadCircle(entity);
        else if (entity.Is("ELLIPSE")) ReadEllipse(entity);
        else if (entity.Is("LINE")) ReadLineEntity(entity);
        else if (entity.Is("LWPOLYLINE")) ReadLwPolyline(entity);
        else if (entity.Is("SPLINE")) ReadSpline(entity);
        else if (entity.Is("TEXT") || entity.Is("MTEXT")) ReadText(entity);
        // POINT and MLINE are known and read as nothing.
        have = m_entities->Next(&entity);
    }
    m_nLine = m_entities->LineNumber();
    // Asked after the loop so that a drawing cut short for its size is refused, not built from the
    // part that was read.
    if (m_entities->TooLarge()) Refuse(IDS_ACAD_TOO_MANY);
}

void CAutoCADDXFReader::ArcToPoints(CPoint centre, int radius, double start, double end, CPointList* out) {
    out->RemoveAll();
    const double span = std::fabs(end - start);
    // An arc whose end is below its start passes through 0 degrees. From 350 to 10 the span is
    // 340, and the middle is 350 + 180 - 170 = 360, the direction of 0. Expects both angles within
    // one turn.
    const double middle = end >= start ? start + span / 2.0 : start + 180.0 - span / 2.0;
    for (double angle : {start, middle, end}) {
        // The angle is mirrored because the model's y runs opposite to the file's.
        const double theta = (360.0 - angle) / 180.0 * kAcadPi;
        CPoint p(centre.x + radius, centre.y);
        RotatePointInPlace(p, centre, std::sin(theta), std::cos(theta));
        out->AddTail(p);
    }
}

void CAutoCADDXFReader::CircleToPoints(CPoint centre, int radius, CPointList* out) {
    out->RemoveAll();
    // Three points a quarter turn apart are enough to fix the circle; the first and the last are
    // the ends of a diameter.
    out->AddTail(CPoint(centre.x, centre.y + radius));
    out->AddTail(CPoint(centre.x + radius, centre.y));
    out->AddTail(CPoint(centre.x, centre.y - radius));
}

// Leaves the list empty for input it cannot draw, which ReadEllipse takes as no ellipse. The axis
// comes in model units with y already turned over.
void CAutoCADDXFReader::SampleEllipse(CPoint centre, int dx, int dy, double ratio, double start, double end,
                                      CPointList* out) {
    out->RemoveAll();
    if (!std::isfinite(ratio) || !std::isfinite(start) || !std::isfinite(end) || ratio < 0.001) return;
    const double a = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    // Also keeps the divisions by a below from dividing by zero.
    if (a < 0.1) return;
    const double b = a * ratio;
    // An ellipse whose major axis leaves the x axis is sampled along x and
    // then turned onto its axis, so that a tall ellipse comes in tall.
    const bool turned = dy != 0;
    // A turned ellipse can reach as far as its longer half axis in both x and y, so that one bound
    // serves for both.
    const double reach = turned ? std::max(a, std::fabs(b)) : a;
    // Samples beyond the model range are not made.
    if (std::fabs(centre.x) + reach > CASTMLimits::kMaxModelValue ||
        std::fabs(centre.y) + (turned ? reach : std::fabs(b)) > CASTMLimits::kMaxModelValue)
        return;
    const double step = kAcadTwoPi / kEllipseSamples;
    const double cosAxis = dx / a, sinAxis = dy / a;
    auto sample = [&](double t) {
        double x = a * std::cos(t), y = b * std::sin(t);
        if (turned) {
            const double along = x * cosAxis - y * sinAxis;
            y = x * sinAxis + y * cosAxis;
            x = along;
        }
        out->AddTail(CPoint(static_cast<int>(std::trunc(centre.x + x)), static_cast<int>(std::trunc(centre.y + y))));
    };
    if (std::fabs(start) < 1.0 && std::fabs(end - kAcadTwoPi) < 1.0) {
        // The last sample stands one step before the full turn, so the first point is not
        // repeated.
        for (int i = 0; i < kEllipseSamples; ++i) sample(i * step);
        return;
    }
    double s = AngleInFirstTurn(start, kAcadTwoPi), e = AngleInFirstTurn(end, kAcadTwoPi);
    // An axis along -x is the turn by half a circle; a turned one needs none.
    if (!turned && dx < 0) s -= kAcadPi, e -= kAcadPi;
    // Turning y over mirrors the parameters too, so each becomes a full turn minus itself, and the
    // arc then runs from e up to s. A quarter from 0 to pi/2 gives s = 0 after the snap and e =
    // 3pi/2, sampled from e to the full turn and closed by sample(s).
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
    // The steps seldom land on the end, so it is added by itself.
    sample(s);
}

void CAutoCADDXFReader::ReadArc(const CDXFEntity& entity) {
    CPoint centre;
    if (!PointOf(entity, 10, &centre) || !entity.Has(51)) return;
    // A radius that is not finite or is too large refuses the drawing, while bad angles below drop
    // only this arc.
    const int radius = Length(ParseNumber(entity.Text(40)));
    double start = ParseNumber(entity.Text(50));
    double end = ParseNumber(entity.Text(51));
    // Angles that are no numbers drop the arc; the others are taken within one turn.
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    start = AngleInFirstTurn(start, 360.0);
    end = AngleInFirstTurn(end, 360.0);
    // A radius under one model unit has been cut to 0 and leaves nothing to draw.
    if (radius == 0 || start == end) return;
    CPointList points;
    ArcToPoints(centre, radius, start, end, &points);
    Keep(m_Arcs, std::move(points));
}

void CAutoCADDXFReader::ReadCircle(const CDXFEntity& entity) {
    CPoint centre;
    if (!PointOf(entity, 10, &centre) || !entity.Has(40)) return;
    const int radius = Length(NumberOf(entity, 40));
    if (radius == 0) return;
    CPointList points;
    CircleToPoints(centre, radius, &points);
    Keep(m_Circles, std::move(points));
}

void CAutoCADDXFReader::ReadEllipse(const CDXFEntity& entity) {
    CPoint centre, axis;
    // Group 11 is the major axis end relative to the centre, so it is scaled and turned over like
    // a point but not shifted.
    if (!PointOf(entity, 10, &centre) || !PointOf(entity, 11, &axis)) return;
    double params[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        if (!entity.Has(40 + k)) return;
        // Parsed without refusing: SampleEllipse returns no points for a value that is not finite,
        // and the count test below drops the ellipse.
        params[k] = ParseNumber(entity.Text(40 + k));
    }
    CPointList points;
    SampleEllipse(centre, axis.x, axis.y, params[0], params[1], params[2], &points);
    if (points.GetCount() > 2) Keep(m_Ellipses, std::move(points));
}

void CAutoCADDXFReader::ReadLineEntity(const CDXFEntity& entity) {
    CPointList points;
    for (int end : {10, 11}) {
        CPoint at;
        // A line lacking either end is dropped whole, before anything is filed.
        if (!PointOf(entity, end, &at)) return;
        points.AddTail(at);
    }
    Keep(m_OpenLines, std::move(points));
}

void CAutoCADDXFReader::AddPolylinePoints(const std::vector<CFileVertex>& vertices, bool closed, CPointList* points) {
    // A bulge is the tangent of a quarter of the arc's angle; one that is no
    // number or beyond 1e6 (a near full circle on a vanishing chord) is taken
    // as straight.
    auto bulgeOf = [](double b) { return std::isfinite(b) && std::fabs(b) <= 1e6 ? b : 0.0; };
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CFileVertex& a = vertices[i];
        points->AddTail(FileToModel(a.x, a.y));
        const double bulge = bulgeOf(a.bulge);
        // The last vertex of an open polyline has no segment after it, so its bulge means nothing.
        if (bulge == 0.0 || (i + 1 == n && !closed)) continue;
        const CFileVertex& b = vertices[(i + 1) % n];
        // The middle of the arc lies off the chord's middle by the sagitta,
        // bulge times half the chord, to the right for a positive bulge.
        const double dx = b.x - a.x, dy = b.y - a.y;
        // Worked in file units, where y grows upward. From (0, 0) to (10, 0) with bulge 1, a half
        // circle, the middle is (5, -5), to the right of the direction of travel.
        const double mx = (a.x + b.x) / 2.0 + bulge * dy / 2.0;
        const double my = (a.y + b.y) / 2.0 - bulge * dx / 2.0;
        if (!std::isfinite(mx) || !std::isfinite(my)) continue;
        const CPoint middle = FileToModel(mx, my);
        // On a tiny arc the middle falls on an end once cut to whole units; adding it would only
        // repeat that point.
        if (middle == points->GetTail() || middle == FileToModel(b.x, b.y)) continue;
        points->AddTail(middle);
        // Middles are remembered by model position, not by index, so the mark survives the later
        // removal of repeated points.
        m_ArcMiddles.insert({middle.x, middle.y});
    }
    // These points are not yet in m_nPoints, as Keep adds them only when the list is filed.
    if (m_nPoints + static_cast<std::size_t>(points->GetCount()) > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
}

// Decides by shape as well as by flag: points A B C A are filed as the closed A B C even when the
// closed flag is not set. Closed lists hold their first point once.
void CAutoCADDXFReader::FileLongPolyline(CPointList&& points, bool closed, bool spline) {
    // A closed polyline that does not end where it starts is kept as its
    // points without repeats: what closing it with its first point and taking
    // that point off again gives, without growing the list by the one point.
    if (closed && points.GetCount() > 1 && points.GetTail() != points.GetHead()) {
        RemoveDuplicatePointsOpen(points);
        m_bLongPolyline = 1;
        Keep(m_ClosedLines, std::move(points));
        return;
    }
    RemoveDuplicatePointsOpen(points);
    if (points.GetCount() > 2) m_bLongPolyline = 1;
    // Nothing is left to draw once repeats are gone, as with a polyline of one vertex or of equal
    // ones.
    if (points.GetCount() < 2) return;
    if (points.GetCount() > 2 && points.GetHead() == points.GetTail()) {
        points.RemoveTail();
        Keep(m_ClosedLines, std::move(points));
    } else {
        // The spline flag matters only for open shapes; a closed spline is filed with the closed
        // lines.
        Keep(spline ? m_Splines : m_OpenLines, std::move(points));
    }
}

void CAutoCADDXFReader::ReadLwPolyline(const CDXFEntity& entity) {
    // Bit 1 closes; drawing programs also set others (129, 11).
    const bool closed = (GroupCode(entity.Text(70)) & 1) != 0;
    std::vector<CFileVertex>& vertices = m_FileVertices;
    vertices.clear();
    entity.Vertices(10, &m_VertexGroups);
    for (const CDXFVertexGroups& v : m_VertexGroups) {
        const double x = Number(*v.x);
        vertices.push_back({x, Number(*v.y), v.bulge ? ParseNumber(v.bulge->value) : 0.0});
        // Each vertex can give two points, itself and the middle of its arc, hence the factor.
        // Testing inside the loop stops the list from growing past the limit first.
        if (m_nPoints + 2 * vertices.size() > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    }
    if (vertices.empty()) return;
    CPointList points;
    AddPolylinePoints(vertices, closed, &points);
    FileLongPolyline(std::move(points), closed, false);
}

bool CAutoCADDXFReader::ReadPolyline(CDXFEntity* entity) {
    // Only the head's 70 closes: a vertex's 70 is a vertex flag.
    const bool closed = (GroupCode(entity->Text(70)) & 1) != 0;
    std::vector<CFileVertex>& vertices = m_FileVertices;
    vertices.clear();
    // From here on *entity holds the following entities, which is why the head's closed flag is
    // read before this call.
    bool have = m_entities->Next(entity);
    for (; have && entity->Is("VERTEX"); have = m_entities->Next(entity)) {
        m_nLine = entity->line;
        // A vertex lacking either coordinate is left out, and its neighbours are then joined
        // directly.
        if (!entity->Has(10) || !entity->Has(20)) continue;
        const double x = NumberOf(*entity, 10);
        vertices.push_back({x, NumberOf(*entity, 20), ParseNumber(entity->Text(42))});
        if (m_nPoints + 2 * vertices.size() > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    }
    // A missing SEQEND is accepted: whatever entity ended the run of vertices stays in *entity for
    // ReadEntities to handle.
    if (have && entity->Is("SEQEND")) have = m_entities->Next(entity);
    CPointList points;
    AddPolylinePoints(vertices, closed, &points);
    FileLongPolyline(std::move(points), closed, false);
    return have;
}

void CAutoCADDXFReader::ReadSpline(const CDXFEntity& entity) {
    const bool closed = (GroupCode(entity.Text(70)) & 1) != 0;
    // The fit points, when the spline has them, are its points (writers of
    // fit-point splines give 73 = 0); else its control points.
    const bool fitPoints = GroupCode(entity.Text(74)) > 0 || (!entity.Has(74) && entity.Has(11));
    CPointList points;
    // A group 74 that is present and says 0 selects the control points, even if group 11 is there
    // too.
    entity.Vertices(fitPoints ? 11 : 10, &m_VertexGroups);
    for (const CDXFVertexGroups& v : m_VertexGroups) {
        const double x = Number(*v.x);
        points.AddTail(FileToModel(x, Number(*v.y)));
        if (m_nPoints + static_cast<std::size_t>(points.GetCount()) > kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    }
    FileLongPolyline(std::move(points), closed, true);
}

void CAutoCADDXFReader::ReadText(const CDXFEntity& entity) {
    CPoint pos;
    if (!PointOf(entity, 10, &pos) || !entity.Has(1)) return;
    // Has(1) was tested above, so Find gives a group to dereference.
    ApplyText(pos, *entity.Find(1));
}

void CAutoCADDXFReader::ApplyText(CPoint pos, const std::string& text) {
    if (text.empty()) return;
    if (m_Texts.size() >= kMaxPoints) Refuse(IDS_ACAD_TOO_MANY);
    // Every text that is not empty is kept with its place; only those with a colon are also read
    // as a key and a value.
    m_Texts.push_back({pos, text});
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    // The key is compared in capitals, so "Style Name: Basic" sets the style name to Basic. The
    // text is split at its first colon, and further colons stay in the value. A later style text
    // replaces an earlier one.
    const std::string key = Upper(text.substr(0, colon));
    const std::string value = Trim(text.substr(colon + 1));
    if (key.find("STYLE") != std::string::npos) m_strStyleName = value;
    // "SAMPLE SIZE" contains "SIZE", so a text "Sample Size: M" adds M to the sizes as well as
    // setting the sample size.
    if (key.find("SIZE") != std::string::npos &&
        std::find(m_SizeNames.begin(), m_SizeNames.end(), value) == m_SizeNames.end()) {
        // Reached only for a new name, so repeats of a known size do not count toward the limit.
        if (static_cast<int>(m_SizeNames.size()) >= CASTMLimits::kMaxSizes) Refuse(IDS_ACAD_TOO_MANY);
        m_SizeNames.push_back(value);
    }
    if (key.find("SAMPLE SIZE") != std::string::npos) m_strSampleSize = value;
}
