// Rows and OK of the data folder dialog.
#include "plotqueue/DataDirDlg.h"

#include "plotqueue/SpindrelStrings.h"
#include "plotqueue/SpindrelUi.h"

#include <algorithm>
#include <filesystem>

namespace {

// Folds A to Z only. Bytes compare as unsigned, so UTF-8 letters beyond ASCII sort after the ASCII
// ones.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
        return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
    });
}

}  // namespace

void CDataDirDlg::OnInitDialog() {
    m_rows.clear();
    m_nSelected = -1;
    std::error_code ec;
    // The error_code forms do not throw: a data root that cannot be read gives an empty list.
    for (std::filesystem::directory_iterator it(m_paths.m_strDataRoot, ec), end; !ec && it != end;
         it.increment(ec)) {
        // A separate code, so an entry that cannot be examined is skipped without ending the loop.
        std::error_code kind;
        if (it->is_directory(kind)) m_rows.push_back(it->path().filename().string());
    }
    std::sort(m_rows.begin(), m_rows.end(), LessNoCase);
    // Runs after the sort because m_nSelected indexes the sorted rows. The root is joined without
    // a separator and so has to end in '/'.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (EqualNoCase(m_paths.m_strDataRoot + m_rows[i] + "/", m_strFolder))
            m_nSelected = static_cast<int>(i);
}

bool CDataDirDlg::OnOK(CSpindrelUi& ui) {
    if (m_nSelected < 0 || static_cast<std::size_t>(m_nSelected) >= m_rows.size()) {
        ui.MessageBox(LoadSpindrelString(IDS_NO_DATA_FOLDER), CSpindrelUi::IconError,
                      CSpindrelUi::ButtonsOk);
        return false;
    }
    m_strFolder = m_paths.m_strDataRoot + m_rows[m_nSelected] + "/";
    return true;
}
