// The scripted dialog runner and its in-memory controls.
#include "platform/ScriptDialogRunner.h"

#include <algorithm>

// The getters search with find, because operator[] would create the control and HasControl would
// then report it. The setters do use operator[], so the first write to an id creates its control.
std::string CScriptDialogSite::GetText(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? std::string() : it->second.text;
}

int CScriptDialogSite::GetCheck(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? 0 : it->second.check;
}

int CScriptDialogSite::GetCurSel(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? -1 : it->second.curSel;
}

void CScriptDialogSite::ResetContent(int id) {
    CControl& c = m_controls[id];
    c.items.clear();
    c.curSel = -1;
    c.selected.clear();
}

bool CScriptDialogSite::GetSel(int id, int index) const {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    return std::find(it->second.selected.begin(), it->second.selected.end(), index) != it->second.selected.end();
}

void CScriptDialogSite::SetSel(int id, int index, bool selected) {
    std::vector<int>& rows = m_controls[id].selected;
    // Removing the row first keeps each index in the list at most once, however often it is
    // selected.
    rows.erase(std::remove(rows.begin(), rows.end(), index), rows.end());
    if (selected) rows.push_back(index);
}

void CScriptDialogSite::ReplaceSel(int id, const std::string& utf8) {
    CControl& c = m_controls[id];
    const int size = static_cast<int>(c.text.size());
    // A start outside the text, including the initial -1, becomes the end of the text, so the new
    // text is appended.
    const int start = c.selStart < 0 || c.selStart > size ? size : c.selStart;
    // An end before the start or beyond the text leaves nothing selected, which makes this a plain
    // insertion. In "abcdef" with 2 to 4 selected, "X" gives "abXef" and puts the caret at 3.
    const int end = c.selEnd < start || c.selEnd > size ? start : c.selEnd;
    c.text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), utf8);
    c.selStart = c.selEnd = start + static_cast<int>(utf8.size());
}

bool CScriptDialogSite::GetControlScreenRect(int id, CRect* rect) const {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    *rect = it->second.screenRect;
    return true;
}

CScriptDialogSite::CControl CScriptDialogSite::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? CControl{} : it->second;
}

CDialogSite* CScriptPageHost::CreatePageSite(int index) {
    // Making a page again under the same index destroys its earlier site, so pointers to that one
    // must no longer be used.
    std::unique_ptr<CScriptDialogSite>& site = m_sites[index];
    site = std::make_unique<CScriptDialogSite>(m_bExchange);
    return site.get();
}

CScriptDialogRunner::CScriptDialogRunner() : m_previous(SetDialogRunner(this)) {}

CScriptDialogRunner::~CScriptDialogRunner() { SetDialogRunner(m_previous); }

void CScriptDialogRunner::Expect(UINT id, Script script) {
    m_scripts.push_back({id, std::move(script)});
}

int CScriptDialogRunner::OpenModeless(CDialog& dlg) {
    if (!m_bModelessAllowed) return 0;
    // A window that is already open keeps its controls; it is neither initialised nor listed in
    // m_opened a second time.
    if (m_modeless.count(&dlg)) return 1;
    m_opened.push_back(dlg.GetDialogId());
    auto& site = m_modeless[&dlg];
    site = std::make_unique<CScriptDialogSite>(m_bExchange);
    // The site goes in before OnInitDialog, so that the handler already has controls to fill.
    dlg.AttachSite(site.get());
    dlg.OnInitDialog();
    return 1;
}

void CScriptDialogRunner::CloseModeless(CDialog& dlg) {
    // Detached first, since the erase destroys the site.
    dlg.AttachSite(nullptr);
    m_modeless.erase(&dlg);
}

CScriptDialogSite* CScriptDialogRunner::ModelessSite(const CDialog& dlg) const {
    const auto it = m_modeless.find(&dlg);
    return it == m_modeless.end() ? nullptr : it->second.get();
}

int CScriptDialogRunner::RunModal(CDialog& dlg) {
    UINT id = dlg.GetDialogId();
    m_opened.push_back(id);
    CScriptDialogSite site(m_bExchange);
    CScriptPageHost pages(m_bExchange);
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&dlg)) sheet->AttachPageHost(&pages);
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    // A dialog can end itself during OnInitDialog; it then uses up no script.
    if (!dlg.IsEnded()) {
        // Only the front script is compared. If it waits for dialog 200 and dialog 100 opens, the
        // mismatch is noted, even with unscripted dialogs allowed, and the script for 200 stays
        // queued.
        if (!m_scripts.empty() && m_scripts.front().id == id) {
            // Popped first: the script may open further dialogs, answered by
            // the scripts queued after it.
            Script script = std::move(m_scripts.front().script);
            m_scripts.pop_front();
            script(dlg, site);
            if (!dlg.IsEnded()) {
                NoteProblem("dialog " + std::to_string(id) + " was left open by its script");
                dlg.EndDialog(IDCANCEL);
            }
        } else {
            if (!m_scripts.empty())
                NoteProblem("dialog " + std::to_string(id) + " opened where dialog " +
                            std::to_string(m_scripts.front().id) + " was expected");
            else if (!m_bUnscriptedAllowed)
                NoteProblem("dialog " + std::to_string(id) + " opened without a script");
            // OnOK may leave the dialog open, for example when validation refuses a value.
            // OnCancel is tried next, and EndDialog settles it if that is refused too.
            if (m_nDefaultAnswer == IDOK) dlg.OnOK();
            if (!dlg.IsEnded()) dlg.OnCancel();
            if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
        }
    }
    // The site is a local of this call, so the dialog must let go of it before the return.
    dlg.AttachSite(nullptr);
    return dlg.GetResult();
}
