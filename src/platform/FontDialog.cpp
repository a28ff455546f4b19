/*
 * Runs the font dialog, restoring the starting font unless OK ends it.
 */
#include "platform/FontDialog.h"

int CFontDialog::DoModal() {
    m_initial = m_lf;
    if (CDialog::DoModal() == IDOK) return IDOK;
    m_lf = m_initial;
    return IDCANCEL;
}
