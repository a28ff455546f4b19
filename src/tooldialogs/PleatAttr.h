// The attributes of one pleat that the pleat dialog hands to the pleat tools:
// type, effect, fold-over, line option, its notch marks and its slash lines.
// A new record starts from the program-wide pleat defaults.
#pragma once

class CPleatAttr {
public:
    enum { kKnife = 0, kBox = 1 };
    enum { kHidden = 0, kVisible = 1 };

    CPleatAttr();
    // Fills the fields from the defaults; a default outside 0 and 1 leaves the
    // type, effect or flag as it was.
    void Reset();

    int m_nType = 0;
    int m_nEffect = 0;
    int m_nFlag = 0;
    int m_bFoldOver = 0;
    int m_nLineOption = 0;  // 0 centre line, 1 both outer lines, 2 right outer line
    int m_nNotchType = 0;
    int m_nNotchCommand = 0;
    int m_nNotchWidth = 0;  // model units
    int m_nNotchDepth = 0;
    int m_nSlashCount = 0;  // 0: no slash lines
    int m_nSlashSpacing = 0;
    int m_nSlashStart = 0;
};

// After the dialog confirmed a pleat: the type and the effect of that type
// become the defaults of the next one.
void RememberPleatTypeAndEffect(int type, int effect);
