// The design-file codec.
#include "app/document/DesignFileCodec.h"

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"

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
