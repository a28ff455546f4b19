// The platform's font dialog: a modal dialog that chooses a screen font, its
// face, style, effects and height, starting from a LOGFONT. The Qt view
// (QtFontDialog.cpp) shows the fonts of the machine; what it leaves out of a
// LOGFONT (character set, precisions, quality, pitch) is kept from the
// initial record.
#pragma once

#include "platform/Dialog.h"

class CFontDialog : public CDialog {
public:
    // Not a resource of the string table: the id only names the Qt view.
    static constexpr UINT IDD = 48399;
    // The choice covers the screen's fonts; with effects the view offers
    // underline and strike-out too.
    static constexpr DWORD kScreenFonts = 0x0001;
    static constexpr DWORD kEffects = 0x0100;

    explicit CFontDialog(const LOGFONT& initial, DWORD flags = kScreenFonts | kEffects)
        : CDialog(IDD), m_lf(initial), m_nFlags(flags) {}

    // IDOK with the chosen font in GetCurrentFont, else IDCANCEL with the
    // initial record kept.
    int DoModal() override;
    void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }
    DWORD GetFlags() const { return m_nFlags; }
    const LOGFONT& GetInitialFont() const { return m_initial; }

    // The view's call: the font the user has chosen so far.
    void OnFontChanged(const LOGFONT& font) { m_lf = font; }

    LOGFONT m_lf;

protected:
    // A font dialog with controls of its own, shown by its own view.
    CFontDialog(UINT id, const LOGFONT& initial, DWORD flags) : CDialog(id), m_lf(initial), m_nFlags(flags) {}

private:
    LOGFONT m_initial;
    DWORD m_nFlags;
};
