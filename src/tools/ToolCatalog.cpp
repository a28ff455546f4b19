// The tool command table and its look-ups.
#include "tools/ToolCatalog.h"

#include "settings/ToolSettings.h"
#include "tools/TKSTool.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr UINT kCurveAdjust = 24449;

// The adjust tool shows which of its two modes is on.
int ModifyToolCursor() { return g_AdjustToolMode ? 592 : 589; }

// Setting a temporary assistant line starts with none of them shown.
void HideTempAssistLines(CTKSTool&) { g_ShowTempAssistLines = 0; }

// Columns: command, tool class, cursor, flags; the menu twins of toolbar
// commands (24566, 24567, 24568) select the toolbar command's tool and store
// its id. Curve stretch (24705) is the line-adjust tool in its stretch mode:
// it runs that tool's switch, so the line-adjust button shows pressed, and
// the curve-adjust family sets the stretch switch with SetAfterSwitch. Two
// commands have pens of their own (24221, 24729); 24732 is the laser template tool.
const CToolCommand kCommands[] = {
    {24013, "CTSeam", 597},
    {24017, "CTFastigiateDart", 609, kToolAlways},
    {24021, "CTVDart", 602, kToolAlways},
    {24177, "CTZoom", 616},
    {24195, "CTProtractor", 751},
    {24200, "CTEraser", 588},
    {24201, "CTScissors_R", 603},
    {24203, "CTNotch", 598},
    {24205, "CTDrill", 594},
    {24206, "CTSetsqure", 583},
    {24208, "CTDividerPoint", 729},
    {24219, "CTCompasses", 700},
    {.m_nId = 24220, .m_pszTool = "CTModify", .m_nCursor = 592, .m_pCursorOf = ModifyToolCursor},
    {24221, "CTIPen", 625},
    {24228, "CTRectangle", 581},
    {24229, "CTHVLine", 582},
    {24233, "CTMirrorPaste", 721},
    {24235, "CTAssemblingModify", 701},
    {24237, "CTCurveFixLength", 836},
    {24246, "CTArcConLine", 697},
    {24252, "CTAngleLine", 727},
    {24260, "CTRotatePaste", 830},
    {24261, "CTPickPoint", 584},
    {24265, "CTInterlining", 741},
    {24270, "CTSelect", 2061},
    {24273, "CTGrainLine", 824},
    {24276, "CTQuilt", 754},
    {24279, "CTPleat", 612, kToolAlways},
    {24288, "CTParallelPoint", 666, kToolAlways},
    {24289, "CTAssistantCurveParallelGrade", 2175, kToolAlways},
    {24291, "CTDistancePoint", 671, kToolAlways},
    {24294, "CTMoveRotatePaste", 834},
    {24301, "CTSewUpPttn", 722},
    {24310, "CTSmoothCurve", 663, kToolAlways},
    {24322, "CTMovePaste", 647},
    {24323, "CTPatternToAssistant", 653, kToolAlways},
    {24331, "CT3PointArc", 646},
    {24332, "CTArcCSE", 731},
    {24349, "CTTransferDart", 661},
    {24350, "CTSnipCurve", 644},
    {24352, "CTCompareLength", 748},
    {24353, "CTSpreadDart", 737},
    {24359, "CTCutApart", 691},
    {24360, "CTDartLine", 652},
    {24361, "CTPicLib", 739},
    {24366, "CTString", 2269},
    {24368, "CTSymmetryAdjust", 738},
    {24370, "CTScale", 972},
    {24376, "CTButtonHole", 590},
    {24378, "CTArcTangent", 692},
    {24396, "CTShrinkDart", 655},
    {24437, "CTRotatePattern", 613, kToolAlways},
    {24449, "CTCurveAdjust", 645, kToolAlways},
    {24452, "CTVHAdjust", 2788, kToolAlways},
    {24455, "CTAlignSize", 662, kToolAlways},
    {24496, "CTSetLineColorType", 611},
    {24497, "CTSeamSticth", 775},
    {24520, "CTDesignPleat", 612},
    {24528, "CTCurve", 586},
    {24529, "CTCorner", 637},
    {24531, "CTParallelModify", 843},
    {24533, "CTParallel", 635},
    {24534, "CTIntParallel", 634},
    {24535, "CTAlign", 636},
    {24536, "CTInsertPointAtCurve", 847},
    {24537, "CTGradeCircle", 848},
    {24538, "CTProportionModify", 842},
    {24539, "CTSmoothDartPleat", 850},
    {24547, "CTGradeAssistantCurve", 857},
    {24548, "CTDividePattern", 604},
    {24552, "CTSymmetryPattern", 867},
    {24553, "CTJoinPattern", 869},
    {24554, "CTMovePattern", 2238},
    {24555, "CTRelevant", 871},
    {.m_nId = 24566, .m_pszTool = "CTIPen", .m_nCursor = 625, .m_nStoredId = 24221},
    {.m_nId = 24567, .m_pszTool = "CTModify", .m_nCursor = 592, .m_nStoredId = 24220, .m_pCursorOf = ModifyToolCursor},
    {.m_nId = 24568, .m_pszTool = "CTSelect", .m_nCursor = 2061, .m_nStoredId = 24270},
    {24569, "CTShrink", 879},
    {24574, "CTFlipPattern", 884},
    {24575, "CTInnerScissors", 605},
    {24576, "CTReplaceCurve", 889},
    {24578, "CTEqualNotch", 893},
    {24579, "CTSleeveNotch", 894},
    {24603, "CTCopyGradeValue", 905},
    {24605, "CTPointSegmentGrade", 911},
    {24608, "CTFlouncing", 916},
    {24614, "CTEllipse", 928},
    {24620, "CTFoldOutPattern", 938},
    {24621, "CTAlignXY", 941},
    {24622, "CTParallelMove_P", 944},
    {24623, "CTUnParallel_P", 946},
    {24624, "CTArcSpread", 949},
    {24625, "CTArcCutLine", 955},
    {24701, "CTRotateDart", 961},
    {24704, "CTCurveLengthGradeXY", 964},
    {.m_nId = 24705, .m_pszTool = "CTCurveAdjust", .m_nCursor = 778, .m_nSwitchOf = kCurveAdjust},
    {24706, "CTIncreasePattern", 968},
    {.m_nId = 24710, .m_pszTool = "CTSetTempAssistantCurve", .m_nCursor = 976, .m_nFlags = kToolRedraw,
     .m_pAfterSwitch = HideTempAssistLines},
    {24712, "CTAssistantCurveAutoGrade", 722, kToolRedraw},
    {24713, "CTModifyNotchType", 722, kToolRedraw},
    {24715, "CTParallelGrade", 722, kToolRedraw},
    {24726, "CTEqualAngleGrade", 988, kToolRedraw},
    {24727, "CTEqualAngleGrade_XY", 990, kToolRedraw},
    {24728, "CTEqualAngleGrade_Extend", 989, kToolRedraw},
    {24729, "CTIPen", 996, kToolRedraw},
    {24732, "CTLaserTemplate", 998},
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
