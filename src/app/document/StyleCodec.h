// CStyleCodec: what the document needs of the style's stored form and copy:
// read a style from a design file, write it, make a deep copy. The design-file
// codec is the program's; tests install their own.
#pragma once

#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class CGStyle;

// A style's saved form in parts: the records before the pieces, each piece's
// record, what follows them. Parts are slices of blocks that forms share: a
// step that changed one piece holds that piece's bytes and the few around it.
class CSavedForm {
public:
    struct CPart {
        std::shared_ptr<const std::vector<BYTE>> block;
        std::size_t at = 0, length = 0;
        const BYTE* Data() const { return block->data() + at; }
    };
    // Cuts bytes at the part ends given (ascending, the last part running to
    // the end); a part equal to the same part of earlier is taken from it,
    // and the others are copied into one block of their own unless none is
    // shared.
    static std::shared_ptr<const CSavedForm> Cut(std::vector<BYTE> bytes, const std::vector<std::size_t>& ends,
                                                 const CSavedForm* earlier);
    const std::vector<CPart>& Parts() const { return m_parts; }
    std::size_t Size() const;
    std::vector<BYTE> Joined() const;

private:
    std::vector<CPart> m_parts;
};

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
    // Parts equal to the same part of `earlier` (may be null) are that
    // form's, shared. Null where the codec keeps whole copies instead
    // (CopyStyle), as a codec of its own does, or where the reader would
    // refuse the style.
    virtual std::shared_ptr<const CSavedForm> SavedForm(CGStyle* /*style*/, const CSavedForm* /*earlier*/) {
        return nullptr;
    }
};

// The codec the document uses: the installed one, else the design-file codec
// (DesignFileCodec.h).
CStyleCodec* GetStyleCodec();
// Installs a codec (null: none) and returns the previous one; the caller keeps ownership.
CStyleCodec* SetStyleCodec(CStyleCodec* codec);
