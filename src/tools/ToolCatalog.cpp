// The tool command table and its look-ups.
#include "tools/ToolCatalog.h"

#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "tools/TKSTool.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The adjust tool shows which of its two modes is on.
int ModifyToolCursor() { return g_AdjustToolMode ? 592 : 589; }

// Setting a temporary assistant line starts with none of them shown.
void HideTempAssistLines(CTKSTool&) { g_ShowTempAssistLines = 0; }

// Columns: command, tool class, cursor, flags; the menu twins of toolbar
// commands (ID_TOOL_IPEN_MENU, ID_TOOL_MODIFY_MENU, ID_TOOL_SELECT_MENU) select
// the toolbar command's tool and store its id. Curve stretch
// (ID_TOOL_CURVE_MOVE_END) is the line-adjust tool in its stretch mode: it runs
// that tool's switch, so the line-adjust button shows pressed, and the
// curve-adjust family sets the stretch switch with SetAfterSwitch. Two commands
// have pens of their own (ID_TOOL_IPEN, ID_TOOL_IPEN_GRADE_NOTE);
// ID_TOOL_LASER_TEMPLATE is the laser template tool.
const CToolCommand kCommands[] = {
    {ID_TOOL_SEAM, "CTSeam", 597},
    {ID_TOOL_TAPERED_DART, "CTFastigiateDart", 609, kToolAlways},
    {ID_TOOL_VDART, "CTVDart", 602, kToolAlways},
    {ID_TOOL_ZOOM, "CTZoom", 616},
    {ID_TOOL_PROTRACTOR, "CTProtractor", 751},
    {ID_TOOL_ERASER, "CTEraser", 588},
    {ID_TOOL_SCISSORS, "CTScissors_R", 603},
    {ID_TOOL_NOTCH, "CTNotch", 598},
    {ID_TOOL_DRILL, "CTDrill", 594},
    {ID_TOOL_SETSQUARE, "CTSetsqure", 583},
    {ID_TOOL_DIVIDER, "CTDividerPoint", 729},
    {ID_TOOL_COMPASSES, "CTCompasses", 700},
    {.m_nId = ID_TOOL_MODIFY, .m_pszTool = "CTModify", .m_nCursor = 592, .m_pCursorOf = ModifyToolCursor},
    {ID_TOOL_IPEN, "CTIPen", 625},
    {ID_TOOL_RECTANGLE, "CTRectangle", 581},
    {ID_TOOL_HVLINE, "CTHVLine", 582},
    {ID_TOOL_MIRROR_PASTE, "CTMirrorPaste", 721},
    {ID_TOOL_ASSEMBLING_MODIFY, "CTAssemblingModify", 701},
    {ID_TOOL_CURVE_FIX_LENGTH, "CTCurveFixLength", 836},
    {ID_TOOL_ROUND_CORNER, "CTArcConLine", 697},
    {ID_TOOL_ANGLE_LINE, "CTAngleLine", 727},
    {ID_TOOL_ROTATE_PASTE, "CTRotatePaste", 830},
    {ID_TOOL_PICK_POINT, "CTPickPoint", 584},
    {ID_TOOL_INTERLINING, "CTInterlining", 741},
    {ID_TOOL_SELECT, "CTSelect", 2061},
    {ID_TOOL_GRAIN_LINE, "CTGrainLine", 824},
    {ID_TOOL_QUILT, "CTQuilt", 754},
    {ID_TOOL_PLEAT, "CTPleat", 612, kToolAlways},
    {ID_TOOL_PARALLEL_POINT, "CTParallelPoint", 666, kToolAlways},
    {ID_TOOL_ASSISTANT_PARALLEL_GRADE, "CTAssistantCurveParallelGrade", 2175, kToolAlways},
    {ID_TOOL_DISTANCE_POINT, "CTDistancePoint", 671, kToolAlways},
    {ID_TOOL_MOVE_ROTATE_PASTE, "CTMoveRotatePaste", 834},
    {ID_TOOL_SEW_UP, "CTSewUpPttn", 722},
    {ID_TOOL_SMOOTH_CURVE, "CTSmoothCurve", 663, kToolAlways},
    {ID_TOOL_MOVE_PASTE, "CTMovePaste", 647},
    {ID_TOOL_PATTERN_TO_ASSISTANT, "CTPatternToAssistant", 653, kToolAlways},
    {ID_TOOL_3POINT_ARC, "CT3PointArc", 646},
    {ID_TOOL_ARC_CSE, "CTArcCSE", 731},
    {ID_TOOL_TRANSFER_DART, "CTTransferDart", 661},
    {ID_TOOL_SNIP_CURVE, "CTSnipCurve", 644},
    {ID_TOOL_COMPARE_LENGTH, "CTCompareLength", 748},
    {ID_TOOL_SPREAD_DART, "CTSpreadDart", 737},
    {ID_TOOL_CUT_APART, "CTCutApart", 691},
    {ID_TOOL_DART_LINE, "CTDartLine", 652},
    {ID_TOOL_PIC_LIB, "CTPicLib", 739},
    {ID_TOOL_STRING, "CTString", 2269},
    {ID_TOOL_SYMMETRY_ADJUST, "CTSymmetryAdjust", 738},
    {ID_TOOL_SCALE, "CTScale", 972},
    {ID_TOOL_BUTTONHOLE, "CTButtonHole", 590},
    {ID_TOOL_ARC_TANGENT, "CTArcTangent", 692},
    {ID_TOOL_SHRINK_DART, "CTShrinkDart", 655},
    {ID_TOOL_ROTATE_PATTERN, "CTRotatePattern", 613, kToolAlways},
    {ID_TOOL_CURVE_ADJUST, "CTCurveAdjust", 645, kToolAlways},
    {ID_TOOL_VH_ADJUST, "CTVHAdjust", 2788, kToolAlways},
    {ID_TOOL_ALIGN_SIZE, "CTAlignSize", 662, kToolAlways},
    {ID_TOOL_LINE_COLOR_TYPE, "CTSetLineColorType", 611},
    {ID_TOOL_STITCH, "CTSeamSticth", 775},
    {ID_TOOL_DESIGN_PLEAT, "CTDesignPleat", 612},
    {ID_TOOL_CURVE, "CTCurve", 586},
    {ID_TOOL_CORNER, "CTCorner", 637},
    {ID_TOOL_PARALLEL_MODIFY, "CTParallelModify", 843},
    {ID_TOOL_PARALLEL, "CTParallel", 635},
    {ID_TOOL_INT_PARALLEL, "CTIntParallel", 634},
    {ID_TOOL_ALIGN, "CTAlign", 636},
    {ID_TOOL_INSERT_POINT, "CTInsertPointAtCurve", 847},
    {ID_TOOL_GRADE_CIRCLE, "CTGradeCircle", 848},
    {ID_TOOL_PROPORTION_MODIFY, "CTProportionModify", 842},
    {ID_TOOL_SMOOTH_DART_PLEAT, "CTSmoothDartPleat", 850},
    {ID_TOOL_GRADE_ASSISTANT_CURVE, "CTGradeAssistantCurve", 857},
    {ID_TOOL_DIVIDE_PATTERN, "CTDividePattern", 604},
    {ID_TOOL_SYMMETRY_PATTERN, "CTSymmetryPattern", 867},
    {ID_TOOL_JOIN_PATTERN, "CTJoinPattern", 869},
    {ID_TOOL_MOVE_PATTERN, "CTMovePattern", 2238},
    {ID_TOOL_RELEVANT, "CTRelevant", 871},
    {.m_nId = ID_TOOL_IPEN_MENU, .m_pszTool = "CTIPen", .m_nCursor = 625, .m_nStoredId = ID_TOOL_IPEN},
    {.m_nId = ID_TOOL_MODIFY_MENU, .m_pszTool = "CTModify", .m_nCursor = 592, .m_nStoredId = ID_TOOL_MODIFY,
     .m_pCursorOf = ModifyToolCursor},
    {.m_nId = ID_TOOL_SELECT_MENU, .m_pszTool = "CTSelect", .m_nCursor = 2061, .m_nStoredId = ID_TOOL_SELECT},
    {ID_TOOL_SHRINK, "CTShrink", 879},
    {ID_TOOL_FLIP_PATTERN, "CTFlipPattern", 884},
    {ID_TOOL_INNER_SCISSORS, "CTInnerScissors", 605},
    {ID_TOOL_REPLACE_CURVE, "CTReplaceCurve", 889},
    {ID_TOOL_EQUAL_NOTCH, "CTEqualNotch", 893},
    {ID_TOOL_SLEEVE_NOTCH, "CTSleeveNotch", 894},
    {ID_TOOL_COPY_GRADE_VALUE, "CTCopyGradeValue", 905},
    {ID_TOOL_POINT_SEGMENT_GRADE, "CTPointSegmentGrade", 911},
    {ID_TOOL_FLOUNCE, "CTFlouncing", 916},
    {ID_TOOL_ELLIPSE, "CTEllipse", 928},
    {ID_TOOL_FOLD_OUT_PATTERN, "CTFoldOutPattern", 938},
    {ID_TOOL_ALIGN_XY, "CTAlignXY", 941},
    {ID_TOOL_PARALLEL_MOVE, "CTParallelMove_P", 944},
    {ID_TOOL_UNPARALLEL, "CTUnParallel_P", 946},
    {ID_TOOL_ARC_SPREAD, "CTArcSpread", 949},
    {ID_TOOL_ARC_CUT, "CTArcCutLine", 955},
    {ID_TOOL_ROTATE_DART, "CTRotateDart", 961},
    {ID_TOOL_CURVE_LENGTH_GRADE, "CTCurveLengthGradeXY", 964},
    {.m_nId = ID_TOOL_CURVE_MOVE_END, .m_pszTool = "CTCurveAdjust", .m_nCursor = 778,
     .m_nSwitchOf = ID_TOOL_CURVE_ADJUST},
    {ID_TOOL_INCREASE_PATTERN, "CTIncreasePattern", 968},
    {.m_nId = ID_TOOL_TEMP_ASSIST, .m_pszTool = "CTSetTempAssistantCurve", .m_nCursor = 976, .m_nFlags = kToolRedraw,
     .m_pAfterSwitch = HideTempAssistLines},
    {ID_TOOL_ASSISTANT_AUTO_GRADE, "CTAssistantCurveAutoGrade", 722, kToolRedraw},
    {ID_TOOL_MODIFY_NOTCH_TYPE, "CTModifyNotchType", 722, kToolRedraw},
    {ID_TOOL_PARALLEL_GRADE, "CTParallelGrade", 722, kToolRedraw},
    {ID_TOOL_EQUAL_ANGLE_GRADE, "CTEqualAngleGrade", 988, kToolRedraw},
    {ID_TOOL_EQUAL_ANGLE_GRADE_XY, "CTEqualAngleGrade_XY", 990, kToolRedraw},
    {ID_TOOL_EQUAL_ANGLE_GRADE_EXTEND, "CTEqualAngleGrade_Extend", 989, kToolRedraw},
    {ID_TOOL_IPEN_GRADE_NOTE, "CTIPen", 996, kToolRedraw},
    {ID_TOOL_LASER_TEMPLATE, "CTLaserTemplate", 998},
    {ID_TOOL_GRADE_LABEL, "CTGradeDataLabel", 996},
};

}  // namespace

CToolCatalog::CToolCatalog() : m_commands(std::begin(kCommands), std::end(kCommands)) {}

const CToolCommand* CToolCatalog::Find(UINT id) const {
    auto it = std::lower_bound(m_commands.begin(), m_commands.end(), id,
                               [](const CToolCommand& row, UINT value) { return row.m_nId < value; });
    return it != m_commands.end() && it->m_nId == id ? &*it : nullptr;
}

CToolCommand* CToolCatalog::FindRow(UINT id) { return const_cast<CToolCommand*>(std::as_const(*this).Find(id)); }

std::optional<CToolSwitch> CToolCatalog::SwitchFor(UINT id) const {
    const CToolCommand* row = Find(id);
    if (!row) return std::nullopt;
    const CToolCommand* runs = row->m_nSwitchOf ? Find(row->m_nSwitchOf) : row;
    if (!runs) return std::nullopt;
    CToolSwitch result;
    result.m_nToolCmd = runs->StoredId();
    result.m_nCursor = row->m_pCursorOf ? row->m_pCursorOf() : row->m_nCursor;
    result.m_bAlways = (runs->m_nFlags & kToolAlways) != 0;
    result.m_bRedraw = (runs->m_nFlags & kToolRedraw) != 0;
    result.m_pAfterSwitch = row->m_pAfterSwitch;
    return result;
}

bool CToolCatalog::IsChecked(UINT id, UINT curToolCmd) const {
    // A command that runs another's switch remembers that one: only the
    // other's button shows pressed.
    const CToolCommand* row = Find(id);
    return row && row->StoredId() == curToolCmd;
}

bool CToolCatalog::SetFactory(UINT id, ToolFactory make) {
    CToolCommand* row = FindRow(id);
    if (!row || !row->OwnsTool()) return false;
    row->m_pMake = make;
    return true;
}

bool CToolCatalog::SetAfterSwitch(UINT id, ToolAfterSwitch after) {
    CToolCommand* row = FindRow(id);
    if (!row) return false;
    row->m_pAfterSwitch = after;
    return true;
}

bool CToolCatalog::RegisterClassTool(std::string_view className, ToolFactory make) {
    if (className.empty()) return false;
    for (const CToolCommand& row : m_commands)
        if (className == row.m_pszTool) return false;
    for (CClassTool& row : m_classTools)
        if (row.m_strClass == className) {
            row.m_pMake = make;
            return true;
        }
    m_classTools.push_back({std::string(className), make});
    return true;
}

void CToolCatalog::MakeTools() {
    if (m_nUsers++ > 0) return;
    for (const CToolCommand& row : m_commands)
        if (row.OwnsTool() && row.m_pMake) InstallTool(row.m_nId, row.m_pMake());
    for (const CClassTool& row : m_classTools)
        if (row.m_pMake) InstallClassTool(row.m_strClass, row.m_pMake());
}

void CToolCatalog::ReleaseTools() {
    if (m_nUsers == 0 || --m_nUsers > 0) return;
    // The look-ups go first: a tool deleted later must not be found by one
    // that hands over while it is deleted.
    m_byCommand.clear();
    m_byClass.clear();
    m_objects.clear();
}

void CToolCatalog::InstallTool(UINT storedId, std::unique_ptr<CTKSTool> tool) {
    m_byCommand[storedId] = AdoptTool(std::move(tool));
}

void CToolCatalog::InstallClassTool(std::string_view className, std::unique_ptr<CTKSTool> tool) {
    CTKSTool* object = AdoptTool(std::move(tool));
    auto it = m_byClass.find(className);
    if (it == m_byClass.end()) m_byClass.emplace(std::string(className), object);
    else it->second = object;
}

CTKSTool* CToolCatalog::AdoptTool(std::unique_ptr<CTKSTool> tool) {
    CTKSTool* object = tool.get();
    if (object) m_objects.push_back(std::move(tool));
    return object;
}

CTKSTool* CToolCatalog::ToolForCommand(UINT id) const {
    const std::optional<CToolSwitch> change = SwitchFor(id);
    if (!change) return nullptr;
    auto it = m_byCommand.find(change->m_nToolCmd);
    return it == m_byCommand.end() ? nullptr : it->second;
}

CTKSTool* CToolCatalog::ToolForClass(std::string_view className) const {
    if (auto it = m_byClass.find(className); it != m_byClass.end()) return it->second;
    for (const CToolCommand& row : m_commands)
        if (row.OwnsTool() && className == row.m_pszTool)
            if (CTKSTool* tool = ToolForCommand(row.m_nId)) return tool;
    return nullptr;
}

CToolCatalog& GetToolCatalog() {
    static CToolCatalog catalog;
    return catalog;
}
