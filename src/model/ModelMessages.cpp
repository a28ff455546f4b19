// The model's two warnings through the program's message reporter.
#include "model/ModelMessages.h"

#include "model/ModelSettings.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

namespace {
constexpr UINT IDS_WRONG_OWNER = 46300;      // %1 the support address
constexpr UINT IDS_LOST_LINE_NODE = 46301;   // %1 the support address
constexpr UINT IDS_SUPPORT_CAPTION = 46302;  // the caption naming the support

// The tally open on this thread, innermost first.
thread_local CLostNodeTally* t_tally = nullptr;

void ShowLostLineNode() {
    VLMessageBox(FormatResString(IDS_LOST_LINE_NODE, {g_SupportAddress}), MB_OK | MB_ICONWARNING,
                 LoadResString(IDS_SUPPORT_CAPTION));
}
}  // namespace

void ReportWrongOwner() {
    VLMessageBox(FormatResString(IDS_WRONG_OWNER, {g_SupportAddress}), MB_OK | MB_ICONWARNING,
                 LoadResString(IDS_SUPPORT_CAPTION));
}

void ReportLostLineNode() {
    if (t_tally) {
        ++t_tally->m_nCount;
        return;
    }
    ShowLostLineNode();
}

CLostNodeTally::CLostNodeTally() : m_pOuter(t_tally) { t_tally = this; }

CLostNodeTally::~CLostNodeTally() { t_tally = m_pOuter; }

void CLostNodeTally::TellOnce() {
    if (m_nCount == 0) return;
    m_nCount = 0;
    ShowLostLineNode();
}
