/*
 * Walks one byte buffer with a single position, m_pos, which the line readers and the scans all
 * move, so both can be mixed on one file. The raw readers and the peek share LineAt, which finds
 * where a line ends without moving anything. m_lineStart marks the place a message refers to, and
 * LineNumber turns it into a number only when asked. The buffer is held by reference, so it must
 * outlive the source and the views taken from it.
 */
#include "exchange/DXFLineSource.h"

#include "exchange/ASTMText.h"

#include <algorithm>
#include <fstream>

bool CDXFLineSource::ReadFile(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes,
                              bool* tooLarge) {
    *tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg gives -1 on failure. This has to be tested before the cast to unsigned, which would
    // make -1 a huge length and report the file as too large.
    if (length < 0) return false;
    if (static_cast<unsigned long long>(length) > maxBytes) {
        *tooLarge = true;
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes->resize(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), length)) return false;
    return true;
}

bool CDXFLineSource::ReadLine(std::string* line) {
    line->clear();
    // Line ends met before any byte of the line are skipped.
    while (m_pos < m_bytes.size() && EndsLine(m_bytes[m_pos])) ++m_pos;
    m_lineStart = m_pos;
    if (m_pos >= m_bytes.size()) return false;
    // The line end stays unread; the next call skips it together with any empty lines behind it.
    while (m_pos < m_bytes.size() && line->size() < m_maxLength) {
        const BYTE c = m_bytes[m_pos];
        if (EndsLine(c)) break;
        line->push_back(static_cast<char>(c));
        ++m_pos;
    }
    return true;
}

bool CDXFLineSource::ReadRawLine(std::string* line) {
    std::string_view view;
    if (!ReadRawLineView(&view)) {
        line->clear();
        return false;
    }
    line->assign(view.data(), view.size());
    return true;
}

std::size_t CDXFLineSource::LineAt(std::size_t pos, std::string_view* line) const {
    // The line's bytes are found first and taken in one piece (up to the longest kept).
    std::size_t end = pos;
    while (end < m_bytes.size() && !EndsLine(m_bytes[end])) ++end;
    *line = std::string_view(reinterpret_cast<const char*>(m_bytes.data() + pos), std::min(end - pos, m_maxLength));
    // CR LF is one end: for "a\r\nb" from 0 the line is "a" and the result 3, the place of "b".
    if (end < m_bytes.size()) {
        const BYTE c = m_bytes[end++];
        if (c == '\r' && end < m_bytes.size() && m_bytes[end] == '\n') ++end;
    }
    return end;
}

bool CDXFLineSource::ReadRawLineView(std::string_view* line) {
    *line = std::string_view();
    m_lineStart = m_pos;
    if (m_pos >= m_bytes.size()) return false;
    m_pos = LineAt(m_pos, line);
    return true;
}

bool CDXFLineSource::PeekRawLineView(std::size_t ahead, std::string_view* line) const {
    *line = std::string_view();
    std::size_t pos = m_pos;
    for (std::size_t n = 0;; ++n) {
        if (pos >= m_bytes.size()) return false;
        pos = LineAt(pos, line);
        if (n == ahead) return true;
    }
}

int CDXFLineSource::LineNumber() const {
    const std::size_t end = m_lineStart < m_bytes.size() ? m_lineStart : m_bytes.size();
    // A reader that goes back (Rewind) counts from the start again.
    if (end < m_countedTo) m_countedTo = 0, m_nCountedLine = 1;
    int line = m_nCountedLine;
    // The CR test looks beyond end into the whole buffer, so a CR LF that end falls between is
    // counted once, at its LF. A stop byte ends a line for the readers but adds nothing to this
    // count.
    for (std::size_t i = m_countedTo; i < end; ++i) {
        if (m_bytes[i] == '\n') ++line;
        else if (m_bytes[i] == '\r' && (i + 1 >= m_bytes.size() || m_bytes[i + 1] != '\n')) ++line;
    }
    m_countedTo = end;
    m_nCountedLine = line;
    return line;
}

void CDXFLineSource::SkipBlanks(bool skipLineEnds) {
    while (m_pos < m_bytes.size()) {
        const BYTE c = m_bytes[m_pos];
        if (c == ' ' || c == '\t' || ((c == '\r' || c == '\n') && skipLineEnds)) ++m_pos;
        else break;
    }
}

bool CDXFLineSource::ScanNumber(double* value) {
    const std::size_t start = m_pos;
    SkipBlanks(true);
    // Numbers are short; 64 bytes hold any sensible one and bound the work.
    std::string token;
    for (std::size_t i = m_pos; i < m_bytes.size() && token.size() < 64; ++i) {
        const char c = static_cast<char>(m_bytes[i]);
        if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == 'i' ||
            c == 'n' || c == 'f' || c == 'a' || c == 'I' || c == 'N' || c == 'F' || c == 'A')
            token.push_back(c);
        else break;
    }
    std::size_t used = 0;
    const double v = astm::ParseNumber(token, &used);
    if (used == 0) {
        m_pos = start;
        return false;
    }
    // Only the bytes of the number are consumed, not the whole token: "1.5-2" is collected in
    // full, but 1.5 uses three bytes and the next scan starts at the "-".
    m_pos += used;
    m_lineStart = m_pos;
    *value = v;
    return true;
}

bool CDXFLineSource::ScanChar(char c, bool skipLineEnds) {
    const std::size_t start = m_pos;
    SkipBlanks(skipLineEnds);
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == static_cast<BYTE>(c)) {
        ++m_pos;
        return true;
    }
    // A failed match gives back the skipped blanks too, so the caller can try another character
    // from the same place.
    m_pos = start;
    return false;
}
