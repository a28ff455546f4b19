// The design-file codec.
#include "app/document/DesignFileCodec.h"

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/File.h"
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

std::shared_ptr<const CSavedForm> CDesignFileCodec::SavedForm(CGStyle* style, const CSavedForm* earlier) {
    // A style the reader would refuse stays a copy: its saved form would
    // never come back.
    if (StyleReadLimitPassed(*style) != 0) return nullptr;
    // The room the write leaves past the end (an eighth at most) is kept
    // where nothing is shared: in a large buffer it is never touched, so
    // never paged in, and giving it back would copy the whole form once more.
    // So does one holding a value the writer refuses (beyond the model's
    // range, after a huge scale): the copy keeps what the style holds.
    std::vector<std::size_t> ends;
    std::vector<BYTE> bytes;
    try {
        bytes = WriteStyleBytes(*style, 0, &ends);
    } catch (const CException&) {
        return nullptr;
    }
    return CSavedForm::Cut(std::move(bytes), ends, earlier);
}

std::unique_ptr<CGStyle> StyleFromSavedForm(const CSavedForm& form) {
    // The reader sets the two assist-line options from the file, as an open
    // should; an Undo leaves them as the user has them now.
    const int showTemp = g_ShowTempAssistLines;
    const int show = g_ShowAssistLines;
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(form.Joined(), &read);
    g_ShowTempAssistLines = showTemp;
    g_ShowAssistLines = show;
    return style;
}
