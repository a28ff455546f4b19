/*
 * Fills a pleat record from the program-wide settings and writes a confirmed type and effect back
 * to them. RememberPleatTypeAndEffect stores the effect in the slot of its type, which is the slot
 * Reset reads for that type next time.
 */
#include "tooldialogs/PleatAttr.h"

#include "model/CurrentUnits.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"

namespace {

bool IsFlag(int v) { return v == 0 || v == 1; }

}  // namespace

CPleatAttr::CPleatAttr() { Reset(); }

void CPleatAttr::Reset() {
    // The pleat spread settings carry the pleat type and the effect last
    // chosen for each type.
    if (IsFlag(g_PleatSpreadMode)) m_nType = g_PleatSpreadMode;
    // Each type has its own effect slot: mode 0 reads g_PleatSpreadValue1, mode 1
    // g_PleatSpreadValue2. The mode is tested again below, so an invalid one brings in no effect.
    const int effect = g_PleatSpreadMode == kKnife ? g_PleatSpreadValue1 : g_PleatSpreadValue2;
    if (IsFlag(g_PleatSpreadMode) && IsFlag(effect)) m_nEffect = effect;
    if (IsFlag(g_PleatAttrFlag)) m_nFlag = g_PleatAttrFlag;
    m_bFoldOver = 0;
    m_nLineOption = 0;
    m_nSlashCount = g_PleatLineSettings.count;
    m_nSlashSpacing = SettingToUnits(g_PleatLineSettings.spacing);
    m_nSlashStart = SettingToUnits(g_PleatLineSettings.start);
    m_nNotchCommand = g_NotchCommand;
    m_nNotchType = g_NotchType;
    m_nNotchWidth = SettingToUnits(g_NotchWidth);
    m_nNotchDepth = SettingToUnits(g_NotchDepth);
}

void RememberPleatTypeAndEffect(int type, int effect) {
    if (!IsFlag(type) || !IsFlag(effect)) return;
    g_PleatSpreadMode = type;
    (type == CPleatAttr::kKnife ? g_PleatSpreadValue1 : g_PleatSpreadValue2) = effect;
}
