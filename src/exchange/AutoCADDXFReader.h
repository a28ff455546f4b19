// CAutoCADDXFReader: opens a plain AutoCAD DXF drawing as a new style. The
// scan turns every entity it knows (arcs, circles, ellipses, lines,
// polylines, splines, texts) into a point list in model units; Build makes
// pieces from it: one per large closed outline with what lies inside it, the
// rest in one more piece bordered by its extent. Every drawing element
// becomes an assistant curve, so the user cuts real pieces from them.
// The drawing is hostile input: the reader bounds what it keeps, refuses
// numbers that are not finite or leave the model range, binary DXF, and a
// drawing that gives no piece, each with its own message.
#pragma once

#include "platform/Lists.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CDXFLineSource;
class CDXFEntityReader;
class CDXFEntity;
struct CDXFGroup;
struct CDXFVertexGroups;
class CGStyle;
class CGPattern;
class CGBorder;
class CVoteOutline;

struct CDXFTextRecord {
    CPoint pos;
    std::string text;
};

class CAutoCADDXFReader {
public:
    // Points the scan keeps from one drawing; past it the drawing is refused.
    static constexpr std::size_t kMaxPoints = 2'000'000;
    // Samples of a full ellipse.
    static constexpr int kEllipseSamples = 28;

    CAutoCADDXFReader();
    ~CAutoCADDXFReader();
    CAutoCADDXFReader(const CAutoCADDXFReader&) = delete;
    CAutoCADDXFReader& operator=(const CAutoCADDXFReader&) = delete;

    void Reset();
    // 1 on success, 0 after a refusal (Result says why).
    int Import(const std::string& path);
    int ImportBytes(const std::vector<BYTE>& bytes);
    // The scan alone, its lists left for a look (tests): 1, or 0 after a refusal.
    int ScanBytes(const std::vector<BYTE>& bytes);
    std::unique_ptr<CGStyle> TakeStyle();
    const CReadResult& Result() const { return m_result; }
    // What the import left out, said once after it (pieces past the design
    // file's range).
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    int RefusalLine() const { return m_nRefusalLine; }

    CPoint FileToModel(double x, double y);
    // The three points of an arc (start, middle, end), angles in degrees.
    static void ArcToPoints(CPoint centre, int radius, double start, double end, CPointList* out);
    static void CircleToPoints(CPoint centre, int radius, CPointList* out);
    // An ellipse about the centre with the major axis end at centre + (dx,
    // dy), sampled with its long axis along x; parameters in radians.
    static void SampleEllipse(CPoint centre, int dx, int dy, double ratio, double start, double end,
                              CPointList* out);

    // Options of the file dialog.
    int m_bReadTexts = 1;
    int m_nUnit = 1;  // 0 mm, 1 cm, 2 inch

    // What the scan found (visible to tests).
    std::vector<CPointList> m_Arcs, m_Circles, m_Ellipses, m_Splines, m_OpenLines, m_ClosedLines;
    std::vector<CDXFTextRecord> m_Texts;
    std::vector<std::string> m_SizeNames;
    std::string m_strSampleSize;
    std::string m_strStyleName;
    int m_bLongPolyline = 0;
    int m_nMode = 1;
    double m_dScale = 1.0;
    int m_nUnitsPerMM = 1;

    // Piece building (also run by tests on lists they fill).
    int Build();
    int HasGeometry();
    // Joins open lines and splines end to end into closed contours.
    void ChainContours();

private:
    struct CRefusal {
        UINT id;
        int line;
    };
    struct CChainPool;
    struct CPickers;

    [[noreturn]] void Refuse(UINT id);
    // Both: a new style, the scale, the scan; a refusal throws.
    void StartScan(const std::vector<BYTE>& bytes);
    int Refused(UINT id, int line);
    void ReadEntities();
    double Number(const CDXFGroup& group);
    // The first group of the code as a number (0 when there is none).
    double NumberOf(const CDXFEntity& entity, int code);
    // The entity's point of group code (x) and code + 10 (y); false without
    // either.
    bool PointOf(const CDXFEntity& entity, int code, CPoint* at);
    int Length(double value);
    void Keep(std::vector<CPointList>& list, CPointList&& points);
    void ReadArc(const CDXFEntity& entity);
    void ReadCircle(const CDXFEntity& entity);
    void ReadEllipse(const CDXFEntity& entity);
    void ReadLineEntity(const CDXFEntity& entity);
    // The VERTEX entities after a POLYLINE up to its SEQEND; *entity is then
    // the entity after them. False at the end of the file.
    bool ReadPolyline(CDXFEntity* entity);
    void ReadLwPolyline(const CDXFEntity& entity);
    void ReadSpline(const CDXFEntity& entity);
    void ReadText(const CDXFEntity& entity);
    // The points of a polyline in file units with each vertex's bulge; a
    // segment that bulges gets its arc's middle between its ends, marked so
    // that the curve made of it draws the arc.
    struct CFileVertex {
        double x = 0.0, y = 0.0, bulge = 0.0;
    };
    void AddPolylinePoints(const std::vector<CFileVertex>& vertices, bool closed, CPointList* points);
    void FileLongPolyline(CPointList&& points, bool closed, bool spline);
    void ApplyText(CPoint pos, const std::string& text);

    void CreateSizes();
    bool ExtendChain(CPointList& chain, CChainPool& pool);
    int BuildSinglePiece(CGPattern** made);
    int BuildPieces();
    // The outline is the piece's own (moved in); the group's contours stay
    // where the scan filed them.
    CGPattern* BuildPiece(const std::string& name, CPointList outline, std::span<const CPointList* const> group,
                          std::vector<CPointList>& small, CPickers& pickers);
    CRect UnionExtent() const;
    static bool IsInsideByVotes(const CPointList& p, const CVoteOutline& outline);
    static bool IsInsideByCentre(const CPointList& p, const CVoteOutline& outline);
    CGPattern* NewPiece(const std::string& name);
    // The outline without repeated points, in either direction.
    CGBorder* BuildBorder(CGPattern* piece, const CPointList& outline);
    void BuildCurve(CGPattern* piece, const CPointList& points, const std::vector<int>& types,
                    const std::vector<int>& graded, bool closed);
    void BuildArcCurve(CGPattern* piece, CPointList points);
    void BuildCircleCurve(CGPattern* piece, CPointList points);
    void BuildEllipseCurve(CGPattern* piece, const CPointList& points);
    void BuildSplineCurve(CGPattern* piece, const CPointList& points);
    void BuildPolylineCurve(CGPattern* piece, CPointList points, bool closed);
    void BuildText(CGPattern* piece, const CDXFTextRecord& text);
    CGPattern* m_pPiece = nullptr;

    std::unique_ptr<CDXFLineSource> m_src;
    std::unique_ptr<CDXFEntityReader> m_entities;
    int m_nLine = 0;  // the file line a refusal points at
    // The middles of polyline arcs: their nodes become arc nodes.
    std::set<std::pair<int, int>> m_ArcMiddles;
    // The layers the scan met (the first kMaxLayerNames), for the refusal of a
    // drawing that gives no piece.
    static constexpr std::size_t kMaxLayerNames = 32;
    std::vector<std::string> m_LayerNames;
    std::unique_ptr<CGStyle> m_pStyle;
    CReadResult m_result;
    std::vector<std::string> m_warnings;
    int m_nRefusalLine = 0;
    std::size_t m_nPoints = 0;
    // The vertex lists of the polyline being read, kept from one entity to
    // the next: a drawing of many small polylines would otherwise make and
    // free them once each.
    std::vector<CDXFVertexGroups> m_VertexGroups;
    std::vector<CFileVertex> m_FileVertices;
};
