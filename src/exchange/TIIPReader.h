// CTIIPReader: turns a TIIP file (a DXF file in which another pattern CAD
// system hands over graded pieces, one block per piece and size, each
// entity's meaning in a group-999 comment) into a new graded style.
// One reader serves one import: set the dialog's options, call Import (or
// ImportBytes), take the style with TakeStyle. The file is hostile input: the
// reader bounds what it reads (file size, sizes, blocks, points, elements,
// coordinates), refuses with a message and the line, and never hands out a
// half-built style.
#pragma once

#include "exchange/SizeBlockTexts.h"
#include "platform/Lists.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class CDXFLineSource;
class CDXFEntityReader;
class CDXFEntity;
struct CDXFGroup;
class CGStyle;
class CGPattern;
class COneSlotBlocks;
class CGPCurve;
class CGBorder;
class CGPPrimitive;
class CGPCtrlPoint;
class CGDCtrlPoint;
class CGDPPoint;
class CGAssistantCurve;

// The four fields of an entity's or a vertex's group-999 comment.
struct CTIIPComment {
    int a = 0;
    int b = 0;
    int c = 0;
    int rest = 0;  // 1 when text follows the third comma
};

class CWaitingSizeBlocks;

class CTIIPReader {
public:
    // Lines are cut after this many bytes (the rest is the next line).
    static constexpr std::size_t kLineLength = 1023;

    CTIIPReader();
    virtual ~CTIIPReader();
    CTIIPReader(const CTIIPReader&) = delete;
    CTIIPReader& operator=(const CTIIPReader&) = delete;

    // Options of the import file dialog.
    int m_bReadTexts = 1;
    std::string m_strScale = "1.0";
    // Size blocks of a many-size file are read with one size's room and
    // merged into their sample from it (the default); 0 reads every block
    // with room for every size, as any other file is read. The style is the
    // same.
    int m_bOneSlotBlocks = 1;

    // 1 on success, 0 after a refusal (Result says why).
    int Import(const std::string& path);
    int ImportBytes(const std::vector<BYTE>& bytes);
    // The style built by a successful import; the caller owns it.
    std::unique_ptr<CGStyle> TakeStyle();
    const CReadResult& Result() const { return m_result; }
    // What a successful import wants said: the pieces whose names or texts
    // lost characters the file's encoding could not give.
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    // The file line the refusal points at; 0 when it concerns no line.
    int RefusalLine() const { return m_nRefusalLine; }
    // Whether the last import gave up its one-slot size blocks and read the
    // file again with every block in every size (visible to tests).
    bool ReadWholeAgain() const { return m_bOneSlotMissed; }
    // How many size blocks the style took from one-slot pieces (visible to tests).
    int SlotBlocksMerged() const { return m_nSlotBlocksMerged; }

    // What the import command does to the style before the document takes
    // it: UpdateTIIPElements and every piece marked changed in all sizes.
    static void FinishStyle(CGStyle* style);
    // The grading fix of an imported piece: every border, drill hole and
    // assistant curve that more than one size lists is updated in all sizes.
    static void UpdateTIIPElements(CGPattern* piece);

    static CTIIPComment ParseComment(const std::string& text);
    // The pen style of a design line from the number after group code 6.
    static int LineTypeOfCode(int code);
    // x times the factor, y times minus the factor, truncated toward zero;
    // refused beyond the model range.
    CPoint FileToModel(double x, double y);
    double Factor() const { return m_dFactor; }
    // The colour of a new size by its index (the sample size is made black).
    static COLORREF SizeColour(int index);
    // The notch angle relative to the inward bisector at P of the closed
    // outline, from the file's angle (degrees).
    double NotchAngleFrom(const CPointList& polyline, CPoint p, double fileAngle) const;

private:
    struct CNotchOutline;
    double NotchAngleFrom(const CNotchOutline& outline, CPoint p, double fileAngle) const;

private:
    struct CRefusal {
        UINT id;
        int line;
    };
    struct CNotchRequest {
        std::size_t node;
        int depthGiven;
        double width;
        double angle;
    };

    // ---- the flow and the first pass.
    void Parse();
    // Frees what only the reading needs.
    void ReleaseReading();
    void PreScan();
    void ReadBlockText(const CDXFEntity& text);
    void ReadHeaderTexts();
    void ParseHeaderText(const std::string& text);
    void CreateSizes();
    void ApplyScaleText();
    [[noreturn]] void Refuse(UINT id);
    [[noreturn]] void Refuse(UINT id, int line);
    // The next entity; false at the end of the file (an entity too large to
    // read refuses the file).
    bool NextEntity(CDXFEntity* entity);
    // The same for the first pass, which keeps what it reads for the second;
    // nullptr at the end.
    const CDXFEntity* FirstPassEntity();
    // Where both stand after a read: the entity's line, or past the last line
    // at the end (refused when an entity was too large).
    const CDXFEntity* Arrived(const CDXFEntity* entity);
    // The group's number; refused when it is not finite.
    double Number(const CDXFGroup& group);
    // The first group of the code as a number; 0 when there is none.
    double NumberOf(const CDXFEntity& entity, int code);
    // The entity's group-999 comment; false when it has none.
    static bool CommentOf(const CDXFEntity& entity, CTIIPComment* comment);
    void CountPoint();
    void CountElement();
    // ---- the second pass.
    void ReadBlocks();
    CGPattern* NewPiece(const std::string& name);
    void ReadBlockEntities();
    // A POLYLINE and its VERTEX entities up to SEQEND; *entity is then the
    // entity after them. False at the end of the file.
    bool ReadPolyline(CDXFEntity* entity);
    // The VERTEX entities from *entity on, each with its comment and point.
    struct CVertex {
        CTIIPComment comment;
        CPoint at;
        int notchDepthGiven = 0;
        double notchWidth = 0.5;
        double notchAngle = 0.0;
    };
    bool ReadVertices(CDXFEntity* entity, std::vector<CVertex>* vertices);
    void BuildBorder(const std::vector<CVertex>& vertices);
    bool BuildBorderHere(const std::vector<CVertex>& vertices);
    void BuildInnerPolyline(const CDXFEntity& head, const std::vector<CVertex>& vertices);
    void ReadLineEntity(const CDXFEntity& entity);
    void ReadLineEnds(const CDXFEntity& entity, CPoint* a, CPoint* b);
    void BuildInnerLine(const CDXFEntity& entity, int grading);
    void ReadGrainLine(const CDXFEntity& entity);
    void ReadMirrorLine(const CDXFEntity& entity);
    void ReadPointEntity(const CDXFEntity& entity);
    void ReadText(const CDXFEntity& entity);
    void ApplyPieceAttribute(const std::string& text);
    CGDPPoint* NewPiecePoint(CPoint at);
    CGPCtrlPoint* NewBorderNode(CGBorder* border, CPoint at, int grading, int type);
    CGDCtrlPoint* NewLineNode(CPoint at, int grading, int type);
    void BuildNotch(CGBorder* border, CGDPPoint* point, const CNotchRequest& request);
    // ---- notch angles, the size merge and grading points.
    void CorrectNotchAngles();
    void CorrectNotchAnglesIn(CGPattern* piece, int size);
    // The sample size's notch angles of the blocks merged as read, on every core.
    void SampleNotchAngles();
    void AssembleSizeBlocks();
    // Merges size's block of m_pPiece into the sample's elements: the body of
    // AssembleSizeBlocks for one piece and size.
    void MergeSizeBlock(int size);
    // True when every listed block is the only one of its name and size, so
    // each piece's size is read from one block and can be merged as soon as
    // it and the sample's block are read.
    bool BlocksMergeAsRead() const;
    // False when the blocks waiting for their sample hold too much.
    bool FinishBlockAsRead(CWaitingSizeBlocks* waiting, int elementsBefore);
    // What the block just read holds in every size: its points and elements.
    unsigned long long BlockCells(int elements) const;
    // bi's positions in fromSize become bs's in size.
    int MergeBorder(CGPCurve* bs, CGPCurve* bi, int size, int fromSize);
    // ai's positions, read in fromSize, become as's in size.
    int MergeInnerLine(CGAssistantCurve* as, CGAssistantCurve* ai, int size, int fromSize);
    void MergeGrainLine(int size);
    // Whether a line of the size went.
    bool MergeInnerLines(int size, int twoNodes);
    void MergeDrills(int size);
    void MergeNotches(int size);
    CGPPrimitive* FindNextInnerLine(CGPattern* piece, int size, int twoNodes, CGPPrimitive* current) const;
    void ClassifyGradePoints();
    static void ClassifyPiecePoints(CGPattern* piece);
    // ---- one-slot size blocks (end of TIIPReaderMerge.cpp): a size block of
    // a many-size file is built in a piece of a style of one size, so that
    // its elements hold one size's positions, bounds and outlines, not every
    // size's, and merges from there, doing to the piece what MergeSizeBlock
    // does. A border or line that does not pair ends the attempt and the
    // file is read again without.
    struct COneSlotMiss {};
    int ImportOnce(const std::vector<BYTE>& bytes);
    // The first pass notes which blocks the one-slot merge takes whole (a
    // border with its notches, grain lines, inner lines, drill holes; shown
    // texts and the borders after the first, which stay in their size, are
    // made in the piece itself): the others are read into their piece with
    // every size's room and merged from there.
    static bool SlotTakes(const CDXFEntity& entity);
    // Whether the entity's first group after its type (a handle passed over)
    // is its comment, group 999.
    static bool CommentComesFirst(const CDXFEntity& entity);
    // Whether the one-slot piece of the block being read holds its border.
    bool m_bSlotBorderBuilt = false;
    std::vector<bool> m_BlockInOneSlot;
    void MergeWaitingBlock(CGPattern* piece, int s);
    void MergeSlotBlock(CGPattern* piece, int s, CGPattern* block);
    std::unique_ptr<COneSlotBlocks> m_pSlotBlocks;
    // The shown texts of the size blocks, graded across the blocks of a piece.
    CSizeBlockTexts m_SizeTexts;
    // The piece a block belongs to (its attributes go there) and the size
    // list its elements join: m_pPiece and m_nSize, or the one-slot piece and 0.
    CGPattern* m_pBlockOwner = nullptr;
    int m_nSlot = 0;
    bool m_bOneSlotMissed = false;
    int m_nSlotBlocksMerged = 0;

    std::unique_ptr<CDXFLineSource> m_src;
    std::unique_ptr<CDXFEntityReader> m_entities;
    int m_nLine = 0;  // the file line a refusal points at
    CReadResult m_result;
    int m_nRefusalLine = 0;

    std::unique_ptr<CGStyle> m_pStyle;
    CGPattern* m_pPiece = nullptr;
    int m_nSize = 0;
    double m_dFactor = 0.0;
    std::vector<std::string> m_BlockSizes;
    std::vector<std::string> m_BlockNames;
    // Piece names read from a text that lost characters in decoding.
    std::vector<std::string> m_LostNames;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_SizeList;
    std::unordered_set<std::string> m_SizeKeys;  // m_SizeList's names in capitals, while it is read
    int m_nSampleSize = 0;
    int m_nQuantity = 0;
    int m_nMaterial = 0;
    int m_bGrainLineRead = 0;
    int m_nUnitsPerMM = 100;
    int m_nBlockCount = 0;
    int m_nPointsInBlock = 0;
    int m_nElements = 0;
    // The pieces and sizes whose block, merged as read, has its notches'
    // angles still to turn.
    std::set<std::pair<const CGPattern*, int>> m_AnglesPending;
    // The pieces whose sample block, merged as read, has its notches' angles
    // still to turn.
    std::set<const CGPattern*> m_SampleAnglesPending;
    // What ReadPolyline reads each polyline into (they keep their room).
    std::unique_ptr<CDXFEntity> m_pPolylineHead;
    std::vector<CVertex> m_Vertices;
};
