// CASTMReader: turns an AAMA/ASTM DXF file written by another pattern CAD
// system, with its optional grade-rule file (".rul"), into a new graded style.
// One reader serves one import: construct it with the DXF path, set the
// dialog's options, call Import (or ImportBytes), take the style with
// TakeStyle. Every input is hostile: the reader bounds what it reads (file
// size, sizes, blocks, points, fabric records, coordinates), refuses with a
// message and the line, and never hands out a half-built style.
#pragma once

#include "exchange/ASTMWriter.h"
#include "exchange/SizeBlockTexts.h"
#include "platform/Lists.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDXFLineSource;
class CDXFEntityReader;
class CDXFEntity;
struct CDXFGroup;
class CGStyle;
class CGPattern;
class CGPPrimitive;
class CWaitingSizeBlocks;
class COneSlotBlocks;
class CGPCurve;
class CGBorder;
class CGPCtrlPoint;
class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGAssistantCurve;
class CGNotch;

// The system names whose files give grade deltas in the file's own axes even
// when a block has a grade reference line; the empty entry ends the table.
extern const char* const g_ASTMProducerNames[13];

// The colour an imported style gives the size of an index (the sample size
// is then made black).
COLORREF ASTMImportSizeColour(int index);

struct CASTMTextRecord {
    int x = 0, y = 0;
    std::string text;
    LOGFONT font{};
};
struct CASTMGradePoint {
    int x = 0, y = 0;
    int rule = 0;
    int used = 0;
};
struct CASTMDrillRecord {
    int x = 0, y = 0;
    int radius = 0;
    int fromFile = 0;
};
struct CASTMNotchRecord {
    int type = 1;
    int x = 0, y = 0;
    double width = 0.0, depth = 0.0;
    double angle = 0.0;  // degrees, as in the file
    int angleGiven = 0;
};

// Limits of what one import reads; beyond them the file is refused.
struct CASTMLimits {
    static constexpr std::size_t kMaxFileBytes = 64u << 20;  // DXF and rule file each
    static constexpr int kMaxSizes = 256;
    static constexpr int kMaxBlocks = 20000;
    static constexpr int kMaxPointsPerBlock = 200000;
    // Lines, drill holes, notches and texts of one block.
    static constexpr int kMaxElementsPerBlock = 5000;
    // The same in the whole file: the finishing steps stay well within a
    // second even where a step is quadratic in a piece's elements.
    static constexpr int kMaxElements = 20000;
    static constexpr int kMaxFabrics = 64;
    static constexpr int kMaxRuleNumber = 99999;
    static constexpr std::size_t kMaxRuleEntries = 4u << 20;  // rules times sizes
    // Model coordinates, lengths and deltas stay within ±2^28 units.
    static constexpr double kMaxModelValue = kASTMMaxModelValue;
    // Angles read in degrees: no notch or text turns a million degrees.
    static constexpr double kMaxReadAngle = 1e6;
    // Point-pair comparisons the outline joining and the seam recognition may
    // spend on one import; past it joining stops and recognition is skipped.
    static constexpr long long kWorkBudget = 60'000'000;
};

// A block that names no piece or no size still takes its place in both lists,
// so that the n-th name and the n-th size belong to the same block: the
// shorter list is padded with " " before the next block and at the end.
inline void EvenOutBlockLists(std::vector<std::string>* names, std::vector<std::string>* sizes) {
    if (names->size() < sizes->size()) names->push_back(" ");
    else if (sizes->size() < names->size()) sizes->push_back(" ");
}

class CASTMReader {
public:
    // Finds the bytes of a grade-rule file by its file name (no folder);
    // false when there is none.
    using CRuleFileSource = std::function<bool(const std::string& fileName, std::vector<BYTE>* bytes)>;

    explicit CASTMReader(const std::string& path);
    virtual ~CASTMReader();
    CASTMReader(const CASTMReader&) = delete;
    CASTMReader& operator=(const CASTMReader&) = delete;

    // Options of the import file dialog.
    int m_bReadTexts = 1;
    std::string m_strScale = "1.0";
    int m_bSeamAllowance = 0;
    int m_bBaseSizeOnly = 0;
    // Size blocks of a many-size file without grade rules are read with one
    // size's room each and merged into their sample from it (the default);
    // 0 reads every block with room for every size, as a file whose blocks
    // the merge cannot take whole is read in any case. The style is the same.
    int m_bOneSlotBlocks = 1;
    // A grade-rule file chosen by its path: read whatever rule file the DXF
    // names, and named in the warnings and refusals as the file read. Empty:
    // the one the DXF names, else the one named after it, in its folder.
    std::string m_strRuleFile;

    // Reads the file at the path and the rule file it names, from the DXF's
    // folder. 1 on success, 0 after a refusal (Result says why).
    int Import(const std::string& path);
    // The same over bytes already read; rules finds a rule file by name.
    int ImportBytes(const std::vector<BYTE>& dxf, const CRuleFileSource& rules);
    // The style built by a successful import; the caller owns it.
    std::unique_ptr<CGStyle> TakeStyle();
    // The refusal after a failed import.
    const CReadResult& Result() const { return m_result; }
    // The file line the refusal points at; 0 when it concerns no line.
    int RefusalLine() const { return m_nRefusalLine; }
    // What a successful import had to leave out, one line each, in the
    // interface language.
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // The model point of a file point: x times the factor, y times minus the
    // factor, each truncated toward zero; refused beyond the model range.
    CPoint FileToModel(double x, double y);
    // 1 when the grade rules moved pieces (visible to tests).
    int IsGraded() const { return m_bGraded; }
    // Whether the last import gave up its one-slot size blocks and read the
    // file again with every block in every size (visible to tests).
    bool ReadWholeAgain() const { return m_bOneSlotMissed; }
    // How many size blocks the style took from one-slot pieces (visible to tests).
    int SlotBlocksMerged() const { return m_nSlotBlocksMerged; }
    double Factor() const { return m_dFactor; }

private:
    struct CBlockLists;
    // A refusal and the line it points at: of the DXF file, or of the
    // grade-rule file being read (ruleFile), which the message then names.
    struct CRefusal {
        UINT id;
        int line;
        bool ruleFile = false;
    };

    // ---- the flow.
    void Parse();
    void PreScan();
    void PreScanBlock(const CDXFEntity& block);
    void ReadBlockText(const CDXFEntity& text, std::string* plainName);
    void ReadHeaderTexts();
    void ParseHeaderText(const std::string& text);
    void ApplyScaleText();
    void NameUnlabelledBlocks();
    // A file of this system's own export names each piece with its running
    // number ("Back2"; "Piece2" with English texts only, the name then in the
    // block's "Back_M2"): the piece gets its own name back where no other
    // piece would share it.
    void DropOwnRunningNumbers();
    void TakeOwnSizeNames();
    void ReadGradeRules();
    void SettleSizes(const std::vector<std::string>& ruleSizes);
    void CreateSizes();
    void SecondPass();
    CGPattern* NewPiece(const std::string& name);
    void Finish();
    [[noreturn]] void Refuse(UINT id);
    void Refuse(UINT id, int line);
    [[noreturn]] void RefuseInRuleFile(UINT id, int line);
    // ---- rule file.
    bool ReadRuleHeader(CDXFLineSource& src, std::vector<std::string>* sizes);
    void ReadRules(CDXFLineSource& src, int sizeCount);
    // ---- block entities.
    // The next entity; false at the end of the file (an entity too large to
    // read refuses the file).
    bool NextEntity(CDXFEntity* entity);
    void SkipBlock(CDXFEntity* entity);
    void ReadBlock();
    void ReadBlockEntities(bool astm);
    // The VERTEX entities after a POLYLINE, up to its SEQEND; *entity is then
    // the entity after them. False at the end of the file.
    bool ReadVertices(CDXFEntity* entity, bool closed, std::vector<CPoint>* points,
                      std::vector<CPoint>* curvePoints);
    void ReadLwPolyline(const CDXFEntity& entity, std::vector<CPoint>* points);
    bool ReadLineEnds(const CDXFEntity& entity, CPoint* a, CPoint* b, bool needsBothY);
    // The entity's point of group code (x) and code + 10 (y): false without
    // the x; y is 0 when it is missing.
    bool ReadPoint(const CDXFEntity& entity, int codeX, double* x, double* y, bool* haveY);
    void ReadPointEntity(const CDXFEntity& entity, CBlockLists& lists);
    void ReadCircle(const CDXFEntity& entity);
    void ReadText(const CDXFEntity& entity, CBlockLists& lists);
    void ApplyPieceAttribute(const std::string& text);
    void ReadGrainLine(const CDXFEntity& entity);
    void ReadMirrorLine(const CDXFEntity& entity);
    void ReadGradeReferenceLine(const CDXFEntity& entity);
    void ReadNotchPoint(const CDXFEntity& entity, CASTMNotchRecord* record);
    // The group's number; one that is no finite number refuses the file at its line.
    double Number(const CDXFGroup& group);
    // The first group of the code as a number (0 when there is none).
    double NumberOf(const CDXFEntity& entity, int code);
    void CountPoints(std::size_t n);
    void CountElement();
    // ---- outlines and elements.
    void BuildBlock(CBlockLists& lists, bool astm);
    void AssembleOutline(std::vector<std::vector<CPoint>>& segments, std::vector<CPoint>* outline);
    bool JoinSegment(std::vector<CPoint>& outline, std::vector<CPoint>& segment);
    void OutlineFromInnerLines(std::vector<std::vector<CPoint>>& segments, std::vector<CPoint>* outline);
    CGBorder* BuildBorder(std::vector<CPoint> outline, CBlockLists& lists);
    CGAssistantCurve* BuildInnerLine(std::vector<CPoint> points, CBlockLists& lists);
    void BuildDrillHole(const CASTMDrillRecord& drill, CBlockLists& lists);
    void BuildText(const CASTMTextRecord& text);
    void BuildNotches(CGPCurve* border);
    void BuildNotch(CGPCurve* border, const CPointList& poly, const CASTMNotchRecord& record);
    void SetMirrorAxis(CGPCurve* border);
    CGDPPoint* NewPiecePoint(CPoint at);
    void DropDuplicateNotches();
    // ---- grading and finishing.
    void ClassifyPiecePoints(CGPattern* piece);
    void ClassifyPrimitivePoints(CGPPrimitive* primitive);
    int IgnoreGradeReferenceLines();
    void GradePiece(CGPattern* piece, int block);
    // Points with a rule (>= 0; -1: none) move by it; with two or more of them
    // (and mayFollow) the others follow their nearest ones before and after,
    // wrapping; otherwise they keep their sample positions.
    void GradePointRing(const std::vector<CGDPPoint*>& points, const std::vector<int>& rules, int block,
                        bool mayFollow);
    void ApplyRule(CGDPPoint* point, int rule, int block);
    CPoint FollowGradePoints(CGDPPoint* a, CGDPPoint* b, CGDPPoint* p, int size) const;
    // Sets a graded position. One past twice the design file's range (a
    // piece drawn past the range, graded further out) is held at that bound:
    // the piece is past the range either way, and the finish leaves it out by
    // name (LeaveOutPiecesPastRange) while the rest imports with its grading.
    void SetGradedPos(CGDPPoint* point, int size, double x, double y);
    void CopySampleSizeOfPiece(CGPattern* piece);
    void AssembleSizeBlocks(CGPattern* piece);
    void AssembleSizeBlock(CGPattern* piece, int size);
    // True when a file of several sizes without grade rules lists every
    // block's name and size once: each piece's size then comes from one
    // block, which is merged into the sample's elements as soon as both are
    // read, so the import never holds every size's blocks at once.
    bool BlocksMergeAsRead() const;
    // False when the blocks waiting for their sample hold too much.
    bool FinishBlockAsRead(CWaitingSizeBlocks* waiting);
    // What the block just read holds in every size: its points and elements.
    unsigned long long BlockCells() const;
    bool m_bMergedAsRead = false;
    // The size positions of bs (or cs), read in fromSize, become b0's (c0's)
    // in size.
    int MergeBorder(CGPCurve* bs, CGPCurve* b0, int size, int fromSize);
    int MergeInnerLine(CGAssistantCurve* cs, CGAssistantCurve* c0, int size, int fromSize);
    // ---- one-slot size blocks (ASTMReaderSlots.cpp). A size block waiting for
    // its merge is built in a piece of a style of one size, so that its
    // elements hold one size's positions, bounds and outlines, not every
    // size's; the merge copies them into the sample's elements in the block's
    // size, doing to the piece what the merge of a block read into the piece
    // does. A block the merge would not take whole (an element kept, a border
    // that does not pair) ends the attempt: the file is read again without.
    struct COneSlotMiss {};
    int ImportOnce(const std::vector<BYTE>& dxf, const CRuleFileSource& rules);
    void MergeSlotBlock(CGPattern* piece, int s, CGPattern* block);
    void DropSlotBlock(CGPattern* block);
    // An element's import marks, taken while it stands, dropped once it is
    // gone: no element made later at the same address finds them.
    struct CImportMarkKeys {
        const CGPPrimitive* primitive = nullptr;
        std::vector<const void*> rules;
        const CGNotch* notch = nullptr;
        const CGAssistantCurve* line = nullptr;
    };
    static CImportMarkKeys MarkKeysOf(CGPPrimitive* p);
    void ForgetMarks(const CImportMarkKeys& keys);
    void MergeWaitingBlock(CGPattern* piece, int s);
    std::unique_ptr<COneSlotBlocks> m_pSlotBlocks;
    // The shown texts of the size blocks, graded across the blocks of a piece.
    CSizeBlockTexts m_SizeTexts;
    // The piece a block belongs to (its attributes go there) and the size
    // list its elements join: m_pPiece and m_nSize, or the one-slot piece and 0.
    CGPattern* m_pBlockOwner = nullptr;
    int m_nSlot = 0;
    bool m_bOneSlotMissed = false;
    int m_nSlotBlocksMerged = 0;
    void FillMissingSizes(CGPattern* piece);
    void FollowGradingPoints(CGPattern* piece);
    void FollowRun(const std::vector<CGDPPoint*>& run);
    void ClearImportMarks(CGPattern* piece);
    void CorrectNotchAngles(CGPattern* piece);
    void SquareGrainLine(CGPattern* piece);
    void RebuildPiece(CGPattern* piece);
    // ---- seam allowance recognition (ASTMSeamRecognition.cpp).
    // A cross section of the outline: the line from a point inside through a
    // point on the outline.
    struct CSeamSection {
        CPoint from, through;
    };
    void RecogniseSeamAllowance(CGPattern* piece);
    int FindSeamPair(CGPattern* piece, int b, CGPCurve** border, CGAssistantCurve** target);
    int PrepareSeamRecognition(CGPCurve* border, CGAssistantCurve* target, int b, CPointList* targetLine);
    CGPattern* KeepShadowCopy(CGPattern* piece);
    int IsNotSingleBorder(const CGPattern* piece) const;
    int AssignSeamWidths(CGPCurve* border, const CPointList& target, int b);
    void AssignStretchWidths(const std::vector<CGPCtrlPoint*>& points, const CPointList& stretch,
                             const CPointList& target, int b, int wholeOutline);
    int SeamWidthAt(CPoint p, const CPointList& reference, const CPointList& target, CPoint* hit) const;
    void SmoothWidthSteps(CGPCurve* border, const CPointList& target, int b);
    void SettleNarrowings(CGPCurve* border, const CPointList& target, int b);
    void EvenOutWidths(CGPCurve* border, const CPointList& target, int b);
    void DropRedundantRecords(CGPCurve* border);
    void RecogniseCorners(CGPCurve* border, const CPointList& target, int b);
    void TryCornerTypes(CGPCtrlPoint* corner, CGPCurve* border, int b, const CPointList& ring,
                        const CPointList& part, const CSeamSection& s1, const CSeamSection& s2);
    int CornerMatches(CGPCurve* border, int b, const CPointList& part, const CSeamSection& s1,
                      const CSeamSection& s2);
    void ClearFoldSeam(CGPattern* piece, CGPCurve* border);
    int SeamMatchesTarget(CGPCurve* border, const CPointList& target, int b);
    // Whether the seam widths give back the cut line; where they do not, the
    // cut line stays beside the border as its seam-line copy (holding the cut
    // line), as a seam-line exchange keeps it.
    bool CutLineReproduced(CGPCurve* border, CGAssistantCurve* target, const CPointList& targetLine, int b);
    void KeepCutLineAsSeamLine(CGPCurve* border, CGAssistantCurve* target);
    CPoint BisectorPoint(CPoint p, const CPointList& ring) const;
    CSeamSection SectionAt(CPoint at, const CPointList& ring) const;
    std::unordered_set<const CGDPPoint*> NotchedPoints(int size, const CGPattern* piece) const;
    // Spends from the work budget; once it runs out the recognition of the
    // piece at hand is taken back and no later piece is recognised.
    bool SeamWork(long long amount);
    bool SpendWork(long long amount);

    // ---- file and options.
    std::string m_strPath;
    std::string m_strRulePath;
    CRuleFileSource m_ruleSource;
    std::unique_ptr<CDXFLineSource> m_src;
    std::unique_ptr<CDXFEntityReader> m_entities;
    int m_nLine = 0;  // the file line a refusal points at
    CReadResult m_result;
    int m_nRefusalLine = 0;
    std::vector<std::string> m_warnings;
    long long m_nWorkLeft = CASTMLimits::kWorkBudget;

    // ---- the style being built.
    std::unique_ptr<CGStyle> m_pStyle;
    CGPattern* m_pPiece = nullptr;
    std::string m_strAuthor = " ";
    std::vector<std::string> m_BlockSizes, m_BlockNames;
    std::vector<int> m_BlockBorderCount, m_BlockASTMCount;
    int m_nBlockCount = 0;
    bool m_bBlockLabelled = false;
    // Per block: the name of its piece (its "Piece Name:" text or what stands
    // for it), and whether one of its texts held bytes the file's encoding
    // cannot read.
    std::vector<std::string> m_BlockFallbackNames;
    std::vector<std::string> m_BlockEntityNames;  // each block's own name (group 2)
    std::vector<bool> m_BlockLostCharacters;
    std::string m_strHeaderSampleSize;
    std::unordered_set<std::string> m_PieceNames;
    std::unordered_map<std::string, int> m_NextNameNumber;
    std::vector<std::string> m_SizeList;
    std::unordered_set<std::string> m_SizeKeys;  // m_SizeList's names in capitals, while it is read
    // Each size text's name (trimmed) with its text as it stands after the
    // colon; and, for our own files, a size's name in lists with its own.
    std::unordered_map<std::string, std::string> m_WrittenSizeNames, m_OwnSizeNames;
    std::string m_strSampleSize = " ";
    std::vector<CASTMTextRecord> m_Texts;
    std::vector<CASTMDrillRecord> m_Drills;
    std::vector<CASTMNotchRecord> m_Notches;
    int m_bDefaultGrain = 1;
    int m_bGraded = 0;
    int m_bUnitsGiven = 0;
    int m_nSize = 0;
    int m_nSampleSize = 0;
    int m_nBlock = -1;
    int m_nQuantity = 0;
    int m_nMaterial = 0;
    int m_nUnitsPerMM = 100;
    double m_dFactor = 100.0;
    double m_dTolerance = 10.0;
    bool m_bMergedSizes = false;
    // Rule number -> the x and y delta of every size (y already turned).
    std::unordered_map<int, std::vector<CPoint>> m_Rules;
    std::vector<double> m_BlockSin, m_BlockCos;
    std::vector<CPoint> m_MirrorStart, m_MirrorEnd;
    bool m_bBlockMirror = false;
    int m_nPointsInBlock = 0;
    int m_nElementsInBlock = 0;
    int m_nElementsTotal = 0;
    // Import marks: the grade rule numbers of border control points and line
    // nodes, and which notches had their angle in the file. They live until
    // the finishing steps clear them.
    std::unordered_map<const void*, int> m_RuleOf;
    // Whether a point read carried a rule number, which the marks of the
    // elements a size merge drops no longer show.
    bool m_bRuleNumbersRead = false;
    std::unordered_map<const CGNotch*, int> m_NotchAngleGiven;
    std::unordered_map<const CGNotch*, double> m_NotchFileAngle;
    std::unordered_set<const CGAssistantCurve*> m_SeamTargets;
    bool m_bSeamWorkOut = false;
    CGPattern* m_pShadowCopy = nullptr;  // of the piece being recognised
    // Pieces whose outline came out with fewer than three distinct points:
    // left out by name when the import finishes.
    std::unordered_set<std::string> m_FlatOutlinePieces;
    // What became of the grade-rule file: which one was looked at, whether it
    // was found and held rules, the last rule read whole, and how many graded
    // points found no rule in it. A rule file that fails in part is warned of.
    enum class ERuleFile { kNotLooked, kMissing, kEmpty, kNoRules, kBadHeader, kRead };
    ERuleFile m_eRuleFile = ERuleFile::kNotLooked;
    std::string m_strRuleFileName;
    std::string m_strReadingRuleFile;  // the rule file a refusal's line is in
    bool m_bRuleFileNamed = false;
    bool m_bNoRuleTable = false;  // the header's table text names none
    // A rule file whose header cannot be taken as it stands (a sample size
    // none of its sizes or of the DXF's pieces, two sample sizes, a size count
    // its list does not give, a size listed twice): what is wrong (a text
    // whose values follow the file's name and the line) and where.
    struct CRuleHeaderFault {
        UINT id = 0;
        int line = 0;
        std::vector<std::string> values;
    };
    CRuleHeaderFault m_RuleHeaderFault;
    int m_nLastWholeRule = -1;
    bool m_bLastRuleCut = false;
    int m_nPointsWithoutRule = 0;
    void WarnOfRuleFile();
    void LeaveOutFlatPieces();
    // The block each piece was made for: its grade reference line turns its deltas.
    std::unordered_map<const CGPattern*, int> m_PieceBlock;
};
