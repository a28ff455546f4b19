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
};
