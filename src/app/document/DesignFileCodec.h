// CDesignFileCodec: the style codec on the model's design-file writer and
// reader and its deep style copy; the one the document uses unless another
// is installed.
#pragma once

#include "app/document/StyleCodec.h"

class CDesignFileCodec : public CStyleCodec {
public:
    CReadResult ReadStyle(CGStyle* style, CArchive& ar) override;
    int WriteStyle(CGStyle* style, CArchive& ar, int userSave) override;
    CGStyle* CopyStyle(CGStyle* style) override;
    std::shared_ptr<const CSavedForm> SavedForm(CGStyle* style, const CSavedForm* earlier) override;
};

// The style a saved form (CStyleCodec::SavedForm) holds, read as a design file
// is read, except that the program's view options stay as they are (an Undo
// brings back the style, not the assist lines shown at its push); null when
// the bytes do not read.
std::unique_ptr<CGStyle> StyleFromSavedForm(const CSavedForm& form);
