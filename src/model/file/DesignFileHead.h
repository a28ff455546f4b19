// The head of a design file as far as a preview needs it: the style's texts,
// its picture path and, in the current format, the stored vector preview.
// Read apart from the full readers, from the file's first bytes only; every
// count and length is bounded by the bytes left, and a short or damaged head
// reads as "nothing to show".
#pragma once

#include "model/elements/GStyle.h"
#include "platform/File.h"  // ReadFileStart
#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// Which layout the first word chose.
enum EDesignHeadKind : int {
    HEAD_NONE = 0,     // another first word, or a head that could not be read
    HEAD_CURRENT = 1,  // 'VLGE' / 'VLGT'
    HEAD_OLDER = 2,    // 0xB5686E9D, 0xB5686E99 (and 0x55555555 / 0xAAAAAAAA from version 150)
    HEAD_EARLY = 3,    // 0x55555555, 0xAAAAAAAA below version 150, 0x99999999
};

struct CDesignFileHead {
    int m_nKind = HEAD_NONE;
    DWORD m_dwMagic = 0;
    DWORD m_nVersion = 0;
    // Texts of the style; the older layouts carry them only from a version on.
    std::string m_strOrderNo;
    std::string m_strStyleName;
    std::string m_strCustomer;
    std::string m_strDescription;
    std::string m_strPicturePath;
    // Current format without a picture path: the stored vector preview.
    bool m_bHasVectorPreview = false;
    COLORREF m_crBackground = RGB(255, 255, 255);
    std::vector<CPreviewLine> m_records;

    // Whether the head names something to show (texts and a picture or preview):
    // the current format, an older file from version 109, an early one from 116.
    bool HasPreview() const { return m_nKind != HEAD_NONE; }
};

// Reads the head from the first bytes of a file. False (and an empty head)
// for an unknown first word, a version below the layout's first with texts,
// and a head that ends early or is damaged.
bool ReadDesignFileHead(const BYTE* data, std::size_t size, CDesignFileHead* head);

// The finder's reading of the oldest format (first word 0xB5686E9D only):
// its texts and picture path whatever the version.
bool ReadOldStyleTexts(const BYTE* data, std::size_t size, CDesignFileHead* head);

// The bytes a preview reads at most; longer stored previews are cut off and
// give no preview.
constexpr std::size_t kPreviewHeadBytes = 4u << 20;
