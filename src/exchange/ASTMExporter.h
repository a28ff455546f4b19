// CASTMExporter: writes a style as an AAMA/ASTM DXF file (one block per piece,
// or per piece and size) and, in the grade-rule mode, the ".rul" file beside
// it. It works on a copy of the style that it may change (row holes become
// single holes); the caller deletes the copy afterwards. It sees neither the
// view, the frame nor the document: it gets the copy, the path, the options,
// the time and the message reporter.
#pragma once

#include "exchange/ASTMWriter.h"

#include "platform/Lists.h"

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CGStyle;
class CGPattern;
class CGPPrimitive;
class CGPCurve;
class CGPCtrlPoint;
class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGNotchBase;
class CGAssistantCurve;
class CMessageReporter;
class CFile;
class CGDart;
class CGBorderDart;
class CGVDartBase;
class CGInnerVDart;
class CGTaperedDartBase;
class CGDiamondDart;
class CGInnerTaperedDart;
class CGPleat;
class CGKnifePleatBase;
class CGBoxPleatBase;
class CGBoxPleatShape;
struct CSlash;
class CGPolyPartList;
struct CLegNotch;

// One vertex of a border's cut line in a size: its position, 1 when it is
// its control point's own position, and the control point whose seam corner
// made it.
struct CExportVertex {
    CPoint pos;
    int onPoint = 0;
    CGPCtrlPoint* source = nullptr;
    bool operator==(const CExportVertex&) const = default;
};
// The cut vertices of one size in outline order; the last joins the first.
using CExportVertexArray = std::vector<CExportVertex>;

// The format's angle factor: this value of pi, not a more precise one.
inline constexpr double kASTMDegreesPerRadian = 180.0 / 3.14159265359;

// Output content.
enum : int { ASTM_MODE_BASE_SIZE = 0, ASTM_MODE_RULE_FILE = 1, ASTM_MODE_ALL_SIZES = 2 };

// What Export did.
enum class EASTMExportResult { Written, Cancelled, Failed };

class CASTMExporter {
public:
    CASTMExporter() = default;
    CASTMExporter(const CASTMExporter&) = delete;
    CASTMExporter& operator=(const CASTMExporter&) = delete;

    // The options, set by the caller before Export.
    int m_nMode = ASTM_MODE_RULE_FILE;
    int m_bEnglishText = 0;
    int m_bOutputNotches = 1;
    int m_bNotchCtrlPoints = 1;
    int m_bOutputText = 0;
    // Inch output (the program's length unit is one of the inch units).
    int m_bInch = 0;
    // Threads the pieces are converted and written on: 0 lets the machine
    // choose, 1 takes them one after another on the calling thread.
    int m_nThreads = 0;
    // 1: a style whose pieces convert in order but not apart (length records,
    // shadow pieces) is converted piece by piece as written, on the calling
    // thread; 0 converts it whole first, as Convert does (benches compare).
    int m_bConvertInOrder = 1;

    // Prepares the style (a copy: it is changed) and writes the DXF file and,
    // in the grade-rule mode, the rule file. Both are written to temporary
    // files and renamed over the targets only when both are complete; a file
    // that cannot be written is reported through the reporter and leaves the
    // targets as they were. `now` gives the date and time written (UTC).
    EASTMExportResult Export(CGStyle* style, const std::string& path, std::time_t now, CMessageReporter& reporter);

    // The check before a grade-rule export of several sizes: bit 1 when a
    // piece has an element in some sizes only or a hole row that grows after
    // its first size, bit 2 when a piece has quilting lines or stitch lines.
    // The lists name the pieces (running numbers, each with the separator).
    int CheckGradedContent(CGStyle* style, std::string* countList, std::string* quiltList) const;
    // Two sizes the file would give back as one, in the modes that write more
    // than the base size: the message that names them (0 for none) with the
    // first such pair's indices. Names written alike (a blank is written "_"
    // in size lists and block names) meet in both modes; with every size in
    // its blocks, names that differ only in blanks at their ends or in the
    // case of their letters meet too, as a block's size text is read trimmed
    // and without regard to case.
    UINT SizeNamesMeet(const CGStyle& style, int* first, int* second) const;

    // The two files as bytes, without touching the disk (Export writes them):
    // Prepare converts the style and writes the bytes; Convert and Write are
    // its two halves, which give the same bytes. Prepare converts each piece
    // just before its blocks are written and drops its outlines after, when
    // the pieces convert apart; Convert converts every piece first.
    void Prepare(CGStyle* style, std::time_t now, const std::string& path);
    void Convert(CGStyle* style, const std::string& path);
    void Write(std::time_t now);
    // The bytes Prepare or Write made; empty after Export, which hands the
    // DXF bytes to its file as they are made.
    const std::string& DxfBytes() const { return m_Dxf; }
    const std::string& RuleBytes() const { return m_Rul; }

    // The rule file's path for a DXF path: the same folder and name, ".rul".
    static std::string RulePath(const std::string& dxfPath);

    // Turns a dart of the piece (in the copy) into internal lines for its legs
    // and their mirror images, drill holes at its punch positions and, for a
    // dart on a border, notches at its mouth; every new point is placed in
    // every size from the dart's points. The dart stays for the caller to
    // delete. A sub-kind it does not know makes nothing.
    void ConvertDart(CGPattern* piece, CGDart* dart);
    void ConvertVDart(CGPattern* piece, CGVDartBase* dart);
    void ConvertInnerVDart(CGPattern* piece, CGInnerVDart* dart);
    void ConvertTaperedDart(CGPattern* piece, CGTaperedDartBase* dart);
    void ConvertDiamondDart(CGPattern* piece, CGDiamondDart* dart);
    void ConvertInnerTaperedDart(CGPattern* piece, CGInnerTaperedDart* dart);

    // Turns a knife or box pleat of the piece into internal lines along its
    // drawn lines, hatch lines and border notches; the pleat stays for the
    // caller to delete. A sub-kind it does not know makes nothing.
    void ConvertPleat(CGPattern* piece, CGPleat* pleat);
    void ConvertKnifePleat(CGPattern* piece, CGKnifePleatBase* pleat);
    void ConvertBoxPleat(CGPattern* piece, CGBoxPleatBase* pleat);
    // The piece's first design point at the position in the size, or a new
    // one placed there in every size.
    static CGDPPoint* FindOrAddDesignPoint(int size, CGPattern* piece, CPoint at);

    // The seam-line copies of border darts (kind 0x10000) and of pleats
    // (0x20000) are marked with notches where their legs and lines meet their
    // curves: seam-line notches on seam lines, plain ones on borders.
    void DartNotches(CGDart* dart);
    void PleatNotches(CGPleat* pleat);

    // The point at the distance from a toward b, rounded; a itself when a
    // equals b.
    static CPoint PointToward(CPoint a, CPoint b, double distance);
    // Sets the points' positions in the size from the list, pairwise in order.
    static void SetPositionsInSize(int size, const std::vector<CGDPPoint*>& points, const CPointList& at);
    // A point on the bisector of the closed border's corner at `at` (the
    // vertices 1 mm back and ahead), on the piece's side.
    CPoint InwardBisectorPoint(const CPointList& border, CPoint at) const;

    // True when no two pieces' conversion or writing can touch a common
    // element, so that they may run on several threads: no length records, no
    // shadow piece, no seam following another piece's curve and no piece
    // using a point or line of the style itself. Needs SetStyle.
    bool PiecesConvertApart() const;
    // True when each piece's conversion changes nothing another piece's
    // blocks read, so that each may be converted just before its blocks are
    // written, one piece after another: as PiecesConvertApart, but a length
    // record (never written; the conversion drops or recalculates it) or a
    // shadow piece (never converted or written; its original's conversion
    // updates it) leaves the pieces in order. Needs SetStyle.
    bool PiecesConvertInOrder() const;

    // The style worked on, with its scale, base size and tolerances; enough
    // for the conversion helpers on their own (Convert sets it).
    void SetStyle(CGStyle* style);

    // ---- darts and pleats folded into a border's control points: the border
    // between a fold's outer points is replaced by control points along its
    // folded outline, with a corner at every fold point, graded from the
    // outer points. The polyline is the border's folded one in the size.
    void ConvertFoldsOfBorder(CGPattern* piece, CGPCurve* border);
    void ConvertDart(int size, CGDart* dart, const CPointList& polyline, CList<CGPCtrlPoint*>* part,
                     CGPCurve* border);
    void ConvertOneEndPleat(int size, CGPleat* pleat, const CPointList& polyline, CList<CGPCtrlPoint*>* part,
                            CGPCurve* border);
    void ConvertTwoEndPleat(int size, CGPleat* pleat, const CPointList& polyline, CList<CGPCtrlPoint*>* part1,
                            CList<CGPCtrlPoint*>* part2, CGPCurve* border);
    // Replaces the border's control points between the part's first and last
    // design points by the part's inner control points; the part's own ends go.
    // A border without control points at both ends stays as it was.
    void SpliceCtrlPoints(CGPCurve* border, CList<CGPCtrlPoint*>* part);
    // Places the design points between the part's grading points in every size.
    static void GradeNewPoints(const CList<CGPCtrlPoint*>& part);
    // New control points of the curve on the points (found or new design points
    // of the piece); run kinds 1, 2, 4 make curve points between corner ends, 8
    // and 16 corners; with a piece the ends are grading points.
    void MakeCtrlPoints(int size, CGPattern* piece, CGPCurve* curve, const CPointList& points, int runKind,
                        CList<CGPCtrlPoint*>* out);
    // Moves every point of the list onto the polyline (three points or more).
    static void SnapPointsToPolyline(CPointList* points, const CPointList& polyline);

    // ---- three-point arcs become curve points fitted to the arc, graded
    // between the arc's own points.
    void ConvertBorderArcs(CGPCurve* curve);
    // False when the line must go (a circle through fewer than three points).
    bool ConvertLineArcs(CGAssistantCurve* curve);
    // Line nodes by the control points' rule (MakeCtrlPoints).
    void MakeNodes(int size, CGPattern* piece, const CPointList& points, int runKind, std::vector<CGDCtrlPoint*>* out);
    // The existing point replaces the new one on its design point, which is deleted.
    static void KeepOriginalCtrlPoint(CGPCtrlPoint* original, std::vector<CGPCtrlPoint*>& made);
    static void KeepOriginalNode(CGDCtrlPoint* original, std::vector<CGDCtrlPoint*>& made);

    // ---- control points at notches, notches at the ends of internal lines,
    // the fold axis on the cut line.
    // Each record of the notch on its curve gets a control point: an existing
    // one within 0.1 mm moves onto it, else a new one is queued after the
    // segment's start; the point follows the notch in every size.
    void AddNotchCtrlPoints(CGNotchBase* notch, CList<CGPCtrlPoint*>* anchors, CList<CGPCtrlPoint*>* points);
    // The same for the notch's records on the cut outline and the cut line's nodes.
    void AddNotchNodesToCutLine(CGAssistantCurve* cutLine, CGPCurve* border, CGNotchBase* notch,
                                CList<CGDCtrlPoint*>* anchors, CList<CGDCtrlPoint*>* nodes);
    // Places the point on the first point of the notch's k-th record of every
    // size that has one (the cut-outline records for seam 1).
    void FollowNotchInAllSizes(int k, CGNotchBase* notch, CGDPPoint* point, int seam) const;
    // Queue a new point after its anchor; one anchor's entries stand farthest first.
    void QueueCtrlPoint(CList<CGPCtrlPoint*>* anchors, CGPCtrlPoint* anchor, CList<CGPCtrlPoint*>* points,
                        CGPCtrlPoint* point) const;
    void QueueNode(CList<CGDCtrlPoint*>* anchors, CGDCtrlPoint* anchor, CList<CGDCtrlPoint*>* nodes,
                   CGDCtrlPoint* node) const;
    // The notches set at the ends of an internal line become notches of the
    // outline where the line meets it, turned along the line, in every size.
    void InternalLineEndNotches(CGAssistantCurve* line);
    // The angle in degrees from the outline's inward bisector at n to n -> r.
    double AngleFromInwardBisector(const CPointList& outline, CPoint n, CPoint r) const;
    // Sets the piece's fold axis on the cut line's (or the seam-line partner's)
    // segment under its two ends; removes it when that fails.
    void MoveFoldAxisToCutLine(CGPattern* piece, CGAssistantCurve* cutLine);

    // ---- the graded cut line of a border with seam allowance. These need
    // nothing but the style (SetStyle), so the seam tools use them as well.
    // The border's cut vertices in the size: grouped by control point in
    // list order, cleaned of near points, loops and spikes, each on the size's
    // cut outline (a curve point's vertex that is not is dropped).
    void BuildCutVertices(int size, CGPCurve* border, CExportVertexArray* out) const;
    // Makes `array` as long as `reference`, entry k the vertex of the same
    // control point as reference entry k; `cutOutline` is the size's.
    void AlignCutVertices(int size, const CExportVertexArray& reference, CExportVertexArray* array,
                          const CPointList& cutOutline) const;
    void RemoveNearVertices(CExportVertexArray* array) const;
    void RemoveSelfIntersections(CExportVertexArray* array) const;
    void RemoveSpikes(CExportVertexArray* array) const;
    static void VerticesToPolyline(const CExportVertexArray& array, CPointList* out);
    static int IndexOfVertex(const CExportVertexArray& array, const CExportVertex& vertex);
    static int FindVertexBySource(const CGPCtrlPoint* source, const CExportVertexArray& array);
    // The cut line as a closed internal line of the piece (added to its
    // primitives, in no size): one node per cut vertex of the base size with
    // the aligned positions of every size, refined in the base size so that
    // its curve segments follow the cut outline.
    CGAssistantCurve* BuildCutLineCurve(CGPCurve* border);
    // The cut line made for a border by the conversion, or null.
    CGAssistantCurve* CutLineOf(const CGPCurve* border) const;
    // Positions in the size of the control points' (nodes') design points.
    static void CtrlPointPositions(int size, const CList<CGPCtrlPoint*>& points, CPointList* out);
    static void NodePositions(int size, const CList<CGDCtrlPoint*>& nodes, CPointList* out);
    // The point of the polyline nearest to p (an equal vertex first), and its distance.
    static CPoint SnapToPolyline(const CPointList& polyline, CPoint p, double* distance = nullptr);
    // Points closer than 0.1 mm to the last kept point go (lists of three or more).
    void DropClosePoints(CPointList* points) const;

private:
    // The style, its units and the writer set for a run.
    void Begin(CGStyle* style, const std::string& path);
    // Conversion of the copy before writing.
    void ConvertPieces();
    void SplitHoleRows(CGPattern* piece);
    void ConvertPieceItems(CGPattern* piece);
    void ConvertPiece(CGPattern* piece);
    void AddNotchPointsOfPiece(CGPattern* piece);
    void AddNotchNodesOfPiece(CGPattern* piece, CGPCurve* border, CGAssistantCurve* cutLine);
    bool LocateLineEnd(int size, CGAssistantCurve* line, CGPCurve* target, bool first, CPoint* at, CPoint* aim,
                       CGDPPoint** reference);
    static void StartAtCorner(CGPCurve* curve);
    void FoldRun(int size, CGPattern* piece, CGPCurve* border, CPointList sample, CPoint from, CPoint to,
                 const CPointList* snapTo, CList<CGPCtrlPoint*>* run);
    static void JoinFoldRuns(std::vector<CList<CGPCtrlPoint*>>& runs, CGDPPoint* first, CGDPPoint* last,
                             CList<CGPCtrlPoint*>* part);
    void FoldPleatEnd(int size, CGPattern* piece, CGPCurve* border, const CPointList& polyline, CGDPPoint* first,
                      const std::vector<CPoint>& folds, CGDPPoint* last, CList<CGPCtrlPoint*>* part);
    // One border's cut line while it is built: the per-size vertex arrays,
    // its nodes in vertex order (the design line may rotate its list) and the
    // curve. Each build has its own, so pieces convert on several threads.
    struct CCutLineBuild {
        std::vector<CExportVertexArray> vertices;
        std::vector<CGDCtrlPoint*> nodes;
        CGAssistantCurve* curve = nullptr;
    };
    void CreateCutLineCurve(CCutLineBuild* build, CGPattern* piece, const CExportVertexArray& reference) const;
    static void SetCutLineSizePositions(const CCutLineBuild& build, int size, const CExportVertexArray& array);
    void RefineCutLine(const CCutLineBuild& build, int size, CGPCurve* border) const;
    // The threads the pieces are converted and written on: 1 unless they are
    // apart and several are asked for or the machine has them.
    int PieceThreads(std::size_t pieces) const;
    void WriteCutLine(int size, CGPCurve* border, CGAssistantCurve* cutLine, int nodeLayer, int fullLayer);

    // Pieces of the dart conversion. A point's positions, one per size.
    using CSizePoints = std::vector<CPoint>;
    struct CTaperedLegs {
        CGDPPoint* mouthStart;
        CGDPPoint* mouthEnd;
        CGDPPoint* waist;
        CGDPPoint* tip;
        CGDPLine* upper;
        CGDPLine* lower;
        int tipDistance;
        int waistDistance;
    };
    static CGDPPoint* NewDesignPoint(CGPattern* piece);
    static CGDPPoint* NewGradedPoint(CGPattern* piece, const CSizePoints& positions);
    CSizePoints SizePositions(const CGDPPoint* point) const;
    CSizePoints SizeMidpoints(const CGDPPoint* a, const CGDPPoint* b) const;
    static void AddInternalLine(CGPattern* piece, CGDPLine* line);
    static void WrapDartLine(CGPattern* piece, CGDPLine* line);
    void MirrorDartLine(CGPattern* piece, CGDPLine* line, const CSizePoints& axisStart, const CSizePoints& axisEnd,
                        const CGDPPoint* start, CGDPPoint* newStart, CGDPPoint* newEnd);
    void DartDrillHole(CGPattern* piece, const CSizePoints& from, const CSizePoints& toward, int distance,
                       int command, int radius);
    void DartBorderNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* at, const CPointList& leg,
                         bool straightLegs, const CLegNotch& settings, int notchKind);
    // A notch of the kind on the curve at the distance from the reference, in
    // the size (every size for -1).
    static CGNotchBase* AddBorderNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* reference, int offset, int type,
                                       int depth, int width, double radians, int command, int notchKind,
                                       int size = -1);
    void ConvertTaperedLegs(CGPattern* piece, const CTaperedLegs& legs, int command, int radius);
    CGDPPoint* WrapLinesAndMirrorWaist(CGPattern* piece, CGDPLine* first, CGDPLine* second, const CSizePoints& waist,
                                       const CSizePoints& axisStart, const CSizePoints& axisEnd,
                                       CSizePoints* mirroredWaist);
    void ConvertVLegs(CGPattern* piece, CGDPPoint* legStart, CGDPPoint* legEnd, CGDPPoint* apex, CGDPLine* line,
                      int tipDistance, int command, int radius);
    void DartMouthNotches(CGPattern* piece, CGBorderDart* dart, CGDPPoint* first, CGDPPoint* second,
                          const CPointList& firstLeg, const CPointList& secondLeg);
    static void GradeBetweenNodes(const CList<CGDCtrlPoint*>& nodes);
    void PleatLine(CGPattern* piece, const std::vector<const CPointList*>& sizeLines);
    void PleatHatchLines(CGPattern* piece, const std::vector<const CList<CSlash>*>& sizeSlashes, int count);
    void PleatPointNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* at, CPoint target, const CLegNotch& settings,
                         int command, int notchKind);
    void PleatFreeNotch(CGPattern* piece, CGPCurve* border, CPoint at, CPoint target, const CLegNotch& settings,
                        int command, int notchKind);
    void KnifePleatMarks(CGKnifePleatBase* pleat, int command, int notchKind);
    void BoxPleatMarks(CGBoxPleatBase* pleat, const CGBoxPleatShape& base, int notchKind);
    static int MarkNotchKind(const CGPCurve* curve);

    // Writing.
    void WriteFiles(std::time_t now);
    // One block to write: its piece, size, running number, name and the
    // piece's bounds in the size. The names are made in writing order before
    // any block is written (and any piece converted as it is written); the
    // bounds just before its piece's blocks are written.
    struct CBlockHead {
        CGPattern* piece = nullptr;
        int size = 0;
        int number = 0;
        std::string name;
        CRect bounds;
    };
    // A rule number left open in a piece's bytes: where its one placeholder
    // digit stands and the point it numbers.
    struct COpenRule {
        std::size_t at = 0;
        CGDPPoint* point = nullptr;
    };
    // The blocks of one piece, written on their own (on any thread): the
    // bytes with their rule numbers open, joined in piece order.
    struct CPieceBlocks {
        CGPattern* piece = nullptr;
        std::vector<CBlockHead> heads;
        std::string bytes;
        std::vector<COpenRule> rules;
    };
    void WriteBlocks();
    // One piece's work on its thread: converted first when the copy is
    // converted as it is written, its bytes, then its outlines dropped.
    void WriteBlocksInOrder(std::vector<CPieceBlocks>* pieces);
    void MakePieceBlocks(CPieceBlocks* blocks);
    void WritePieceBlocks(CPieceBlocks* blocks) const;
    // Every outline of the piece in every size, each curve's sizes in order
    // (as the style's outline build makes them); and dropped again once its
    // blocks are written, so that only the pieces in hand hold theirs.
    void BuildPieceOutlines(CGPattern* piece) const;
    static void DropPieceOutlines(CGPattern* piece);
    // The piece's bytes joined to the output with their rule numbers, then
    // freed; the output goes on to the file (when there is one) at once.
    void JoinPieceBlocks(CPieceBlocks* blocks);
    // Hands the bytes made so far to the DXF file, when there is one.
    void FlushDxf();
    void WritePieceBlock(const CBlockHead& head);
    void WriteBlockHeader(const CBlockHead& head);
    // The rule number of the point, given the first time it is asked for.
    int RuleNumber(CGDPPoint* point);
    void WriteBorder(CGPattern* piece, int size, CGPCurve* border);
    void WriteCurve(int size, CGPCurve* curve, int nodeLayer, int fullLayer, int ruleLayer, bool closedNet);
    void WriteSeamOutline(int size, CGPCurve* border, int nodeLayer, int fullLayer);
    void WriteCutOutline(CGPattern* piece, int size, CGPCurve* curve, int nodeLayer, int fullLayer);
    void WriteCurveNotches(CGPattern* piece, int size, CGPCurve* curve, bool onCutLine);
    void WriteElement(CGPattern* piece, int size, CGPPrimitive* primitive);
    void WriteAssistantCurve(int size, CGPPrimitive* primitive, int nodeLayer, int fullLayer);
    void WriteStitchLines(int size, CGPCurve* curve);
    void WriteLineParts(const CGPolyPartList& parts);
    void WriteEntities(std::time_t now);
    void WriteRuleFile(std::time_t now);

    // A rule-number text at a point, its number left open (m_OpenRules):
    // the numbers are given as the pieces' bytes are joined.
    void WriteRule(int size, CGDPPoint* point, int layer);
    // The same text at another place than the point's own (a decorated
    // line's node carried onto the line as drawn).
    void WriteRule(int size, CGDPPoint* point, int layer, CFilePoint at);
    bool MovesBetweenSizes(const CGDPPoint& point) const;
    bool WritesRules(int size) const { return m_nMode == ASTM_MODE_ALL_SIZES || size == m_nBaseSize; }
    CFilePoint FilePoint(int x, int y) const { return {m_Units.X(x), m_Units.Y(y)}; }
    CFilePoint PosOf(const CGDPPoint* point, int size) const;

    CGStyle* m_pStyle = nullptr;
    int m_nUnitsPerMM = 100;
    int m_nBaseSize = 0;
    double m_dSnapTolerance = 10.0;
    CASTMUnits m_Units;
    std::string m_strPath;

    std::string m_Dxf;
    std::string m_Rul;
    CASTMWriter m_Writer{&m_Dxf, false};
    // Where Export streams the DXF bytes: each piece's blocks are written to
    // the file as they are joined, so that the export holds the copy and
    // a few pieces' bytes, never the whole file besides.
    CFile* m_pDxfOut = nullptr;
    CASTMBlockNames m_Names;

    // The cut lines made, by border; pieces converting on several threads
    // add theirs under the lock. While they do, each cut line builds its
    // sizes on its own thread.
    std::map<const CGPCurve*, CGAssistantCurve*> m_CutLines;
    mutable std::mutex m_CutLinesLock;
    bool m_bPiecesOnThreads = false;
    // Prepare and Export of a copy whose pieces convert apart or in order:
    // each piece is converted, written and its outlines dropped in one pass
    // (WriteBlocks), so that the copy never holds every outline of every
    // size at once.
    bool m_bConvertAsWritten = false;
    // Of those, a copy whose pieces convert in order only (WriteBlocksInOrder):
    // decided once, before any piece is converted.
    bool m_bConvertInOrderOnly = false;
    // Whether the pieces convert apart (or only in order), with the
    // length records and shadow pieces counted or not.
    bool PiecesConvertWithout(bool recordsAndShadows) const;

    std::vector<CGDPPoint*> m_GradePoints;
    std::map<const CGDPPoint*, int> m_Rules;
    int m_nNextRule = 1;
    std::vector<std::string> m_BlockNames;
    std::vector<double> m_BlockWidths;
    int m_nPieceCount = 0;
    std::vector<COpenRule> m_OpenRules;
};
