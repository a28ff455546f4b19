// The design-file codec.
#include "app/document/DesignFileCodec.h"

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "settings/ViewSettings.h"

CReadResult CDesignFileCodec::ReadStyle(CGStyle* style, CArchive& ar) {
    CReadResult result;
    if (style->ReadCode(ar, &result)) {
        result.code = 1;  // with the reader's notice, if any
        return result;
    }
    if (result.code >= 0) result.code = kReadWrongMagic;
    return result;
}

int CDesignFileCodec::WriteStyle(CGStyle* style, CArchive& ar, int userSave) {
    return style->WriteCode(ar, userSave);
}

CGStyle* CDesignFileCodec::CopyStyle(CGStyle* style) {
    auto* copy = new CGStyle();
    copy->CopyFrom(style);
    return copy;
}

std::shared_ptr<const std::vector<BYTE>> CDesignFileCodec::SavedForm(CGStyle* style) {
    // A style the reader would refuse stays a copy: its saved form would
    // never come back.
    if (StyleReadLimitPassed(*style) != 0) return nullptr;
    auto bytes = std::make_shared<std::vector<BYTE>>(WriteStyleBytes(*style, 0));
    // Kept for many steps: the room a write leaves past its end goes back.
    bytes->shrink_to_fit();
    return bytes;
}

std::unique_ptr<CGStyle> StyleFromSavedForm(const std::vector<BYTE>& bytes) {
    // The reader sets the two assist-line options from the file, as an open
    // should; an Undo leaves them as the user has them now.
    const int showTemp = g_ShowTempAssistLines;
    const int show = g_ShowAssistLines;
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &read);
    g_ShowTempAssistLines = showTemp;
    g_ShowAssistLines = show;
    return style;
}
