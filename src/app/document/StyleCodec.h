// CStyleCodec: what the document needs of the style's stored form and copy:
// read a style from a design file, write it, make a deep copy. The design-file
// codec is the program's; tests install their own.
#pragma once

#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class CArchive;
class CGStyle;

class CStyleCodec {
public:
    virtual ~CStyleCodec() = default;
    // Reads the style from the archive, which stands at the file's first byte.
    // Code 1 when read; 0 or a negative code when not (-1: not a design file),
    // with the reader's message when it names the failure. Shows nothing.
    // Damaged files may also raise archive or file exceptions.
    virtual CReadResult ReadStyle(CGStyle* style, CArchive& ar) = 0;
    // Writes the style; userSave 0 (a per-step backup) leaves out what only a
    // saved file needs. Returns the writer's result (1 when written); failures
    // of the file raise exceptions.
    virtual int WriteStyle(CGStyle* style, CArchive& ar, int userSave) = 0;
    // A deep copy of the style (the source is only read); null when no copy
    // can be made.
    virtual CGStyle* CopyStyle(CGStyle* style) = 0;
    // The style's saved form as an undo entry or a per-step backup keeps it:
    // the bytes of a backup (WriteStyle with userSave 0), which
    // StyleFromSavedForm (DesignFileCodec.h) brings back as the style was.
    // Null where the codec keeps whole copies instead (CopyStyle), as a
    // codec of its own does, or where the reader would refuse the style.
    virtual std::shared_ptr<const std::vector<BYTE>> SavedForm(CGStyle* /*style*/) { return nullptr; }
};

// The codec the document uses: the installed one, else the design-file codec
// (DesignFileCodec.h).
CStyleCodec* GetStyleCodec();
// Installs a codec (null: none) and returns the previous one; the caller keeps ownership.
CStyleCodec* SetStyleCodec(CStyleCodec* codec);
