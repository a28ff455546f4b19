// The heads of the oldest design-file format (first word 0xB5686E9D and its
// kin), laid out field by field as their version asks, for the tests of the
// preview's head reader and of the file finder.
#pragma once

#include "model/DesignFileFixtures.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <string>
#include <vector>

struct HeadTexts {
    std::string order = "A-1";
    std::string name = "衬衫";
    std::string customer = "C";
    std::string description = "desc";
    std::string picture = "/p/shirt.png";
};

// The oldest format's head as the table lays it out.
inline std::vector<BYTE> OlderHead(DWORD magic, DWORD version, const HeadTexts& t = {}, DWORD skipped = 3) {
    CByteBuilder b;
    b.Dword(magic).Dword(version);
    if (version >= 158) b.Dword(7);
    b.Dword(1);
    if (version >= 150) b.Dword(2);
    b.Byte(0).Byte(0);  // WORD
    for (int i = 0; i < 17; ++i) b.Dword(static_cast<DWORD>(i));
    b.Dword(skipped);
    for (DWORD i = 0; i < skipped; ++i) b.Byte(0xEE);
    if (version >= 150) b.Int(4);
    if (version >= 155) b.Int(5);
    if (version >= 150) b.Dword(6).Dword(6);
    b.Dword(9);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (const std::string* s : {&t.order, &t.name, &t.customer, &t.description, &t.picture}) ar.WriteCString(*s);
    }
    return b.Bytes(file.GetData()).m_bytes;
}

