/*
 * Turns the bytes of a photo data file into a COprContents and back, and derives that file's name
 * from the picture's. ReadOpr pulls the fields through one forward-moving CReader, where a failed
 * read ends the parse, and moves its local result to the caller at the very end. WriteOpr emits
 * the fields in the same order through PutInt and PutPoint, so a change of layout has to be made
 * on both sides.
 */
#include "digitize/photo/OprFile.h"

#include <cstdint>
#include <cstring>

namespace {

class CReader {
public:
    CReader(const BYTE* data, std::size_t size) : m_p(data), m_left(size) {}
    bool Int(int& v) {
        if (m_left < 4) return false;
        // The top byte is widened to unsigned before its shift, so a set high bit does not
        // overflow int: FF FF FF FF gives -1.
        v = static_cast<int32_t>(m_p[0] | (m_p[1] << 8) | (m_p[2] << 16) | (static_cast<uint32_t>(m_p[3]) << 24));
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool Point(CPoint& p) {
        int x = 0, y = 0;
        if (!Int(x) || !Int(y)) return false;
        p = CPoint(x, y);
        return true;
    }
    // A count of records of recordBytes each: not negative and no more than
    // the bytes left can hold.
    bool Count(int& n, std::size_t recordBytes) {
        // Dividing the bytes left, rather than multiplying n, cannot overflow. The count itself is
        // already consumed: with 20 bytes left after it and 8 a record, 2 passes and 3 fails.
        return Int(n) && n >= 0 && static_cast<std::size_t>(n) <= m_left / recordBytes;
    }

private:
    const BYTE* m_p;
    std::size_t m_left;
};

void PutInt(std::vector<BYTE>& out, int v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<BYTE>(u >> (8 * k)));
}

void PutPoint(std::vector<BYTE>& out, const CPoint& p) {
    PutInt(out, p.x);
    PutInt(out, p.y);
}

}  // namespace

EOprRead ReadOpr(const BYTE* data, std::size_t size, COprContents* out) {
    // The size test comes first, so memcmp has its 4 bytes and a null pointer with size 0 is not
    // read.
    if (size < 4 || std::memcmp(data, "VLOR", 4) != 0) return EOprRead::kNotOpr;
    CReader r(data + 4, size - 4);
    COprContents c;
    int reserved = 0;
    if (!r.Int(c.version) || !r.Int(reserved) || !r.Int(c.device)) return EOprRead::kDamaged;
    if (c.device == 1) {
        int n = 0;
        if (!r.Int(c.distAB) || !r.Int(c.distBC) || !r.Int(c.divisionsAB) || !r.Int(c.divisionsBC) ||
            !r.Count(n, 8))
            return EOprRead::kDamaged;
        for (int k = 0; k < n; ++k) {
            CPoint p;
            if (!r.Point(p)) return EOprRead::kDamaged;
            c.markCentres.AddTail(p);
        }
    } else if (c.device == 0) {
        if (!r.Int(c.dpi)) return EOprRead::kDamaged;
    }
    // With another device the read ends here and succeeds, leaving dpi, type and the lists at
    // their defaults.
    if (c.device == 0 || c.device == 1) {
        if (!r.Int(c.type)) return EOprRead::kDamaged;
        if (c.type == 0) {
            int m = 0;
            // A line takes at least 4 bytes, its own vertex count, so that is the bound for m; the
            // vertices are bounded line by line below.
            if (!r.Count(m, 4)) return EOprRead::kDamaged;
            for (int i = 0; i < m; ++i) {
                int k = 0;
                if (!r.Count(k, 16)) return EOprRead::kDamaged;
                COPRVertexList line;
                for (int j = 0; j < k; ++j) {
                    COPRVertex v;
                    CPoint p;
                    if (!r.Point(p) || !r.Int(v.fixed) || !r.Int(v.kind)) return EOprRead::kDamaged;
                    v.x = p.x;
                    v.y = p.y;
                    line.AddTail(v);
                }
                c.lines.Add(std::move(line));
            }
            int p = 0;
            if (!r.Count(p, 8)) return EOprRead::kDamaged;
            for (int j = 0; j < p; ++j) {
                CPoint pt;
                if (!r.Point(pt)) return EOprRead::kDamaged;
                c.points.AddTail(pt);
            }
        }
    }
    *out = std::move(c);
    return EOprRead::kRead;
}

std::vector<BYTE> WriteOpr(const COprContents& c) {
    std::vector<BYTE> out = {'V', 'L', 'O', 'R'};
    PutInt(out, c.version);
    PutInt(out, 0);
    PutInt(out, c.device);
    if (c.device == 1) {
        PutInt(out, c.distAB);
        PutInt(out, c.distBC);
        PutInt(out, c.divisionsAB);
        PutInt(out, c.divisionsBC);
        PutInt(out, c.markCentres.GetCount());
        for (const CPoint& p : c.markCentres) PutPoint(out, p);
    } else {
        PutInt(out, c.dpi);
    }
    PutInt(out, c.type);
    if (c.type == 0) {
        PutInt(out, c.lines.GetSize());
        for (int i = 0; i < c.lines.GetSize(); ++i) {
            PutInt(out, c.lines[i].GetCount());
            for (const COPRVertex& v : c.lines[i]) {
                PutPoint(out, v.Point());
                PutInt(out, v.fixed);
                PutInt(out, v.kind);
            }
        }
        PutInt(out, c.points.GetCount());
        for (const CPoint& p : c.points) PutPoint(out, p);
    }
    return out;
}

std::string OprFileName(const std::string& picturePath) {
    const std::size_t slash = picturePath.find_last_of("/\\");
    const std::size_t dot = picturePath.find_last_of('.');
    // The dot must follow the last separator: "a.b/scan" has its dot at 1 and its slash at 3, so
    // it becomes "a.b/scan.opr", while "a/scan.jpg" becomes "a/scan.opr".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? picturePath.substr(0, dot) : picturePath) + ".opr";
}
