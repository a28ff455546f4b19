// The design-file codec.
#include "app/document/DesignFileCodec.h"

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"

int CDesignFileCodec::ReadStyle(CGStyle* style, CArchive& ar) {
    int code = 0;
    if (style->ReadCode(ar, &code)) return 1;
    return code < 0 ? code : kReadWrongMagic;
}

int CDesignFileCodec::WriteStyle(CGStyle* style, CArchive& ar, int userSave) {
    return style->WriteCode(ar, userSave);
}

bool CDesignFileCodec::HasReported(int code) const {
    // A piece record that fails and a file of a newer program say why themselves.
    return code == kReadBadPiece || code == kReadNewerVersion;
}

CGStyle* CDesignFileCodec::CopyStyle(CGStyle* style) {
    auto* copy = new CGStyle();
    copy->CopyFrom(style);
    return copy;
}
