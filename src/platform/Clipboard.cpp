/*
 * Routes callers to the installed clipboard, or to an in-memory map while the pointer is null. The
 * map is built on first use, and its methods all lock one mutex. Clearing acts on the map alone,
 * even while another clipboard is installed.
 */
#include "platform/Clipboard.h"

#include <map>
#include <mutex>

namespace {

class CMemoryClipboard : public CClipboard {
public:
    void SetData(const std::string& mime, const std::string& bytes) override {
        std::lock_guard lock(m_mutex);
        // Blocks under other types go too, so the map holds at most one entry.
        m_data.clear();
        m_data[mime] = bytes;
    }
    std::string GetData(const std::string& mime) const override {
        std::lock_guard lock(m_mutex);
        // A lookup with find adds no entry, so HasData stays false for a missing type.
        const auto it = m_data.find(mime);
        return it == m_data.end() ? std::string() : it->second;
    }
    bool HasData(const std::string& mime) const override {
        std::lock_guard lock(m_mutex);
        return m_data.count(mime) != 0;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_data.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_data;
};

CMemoryClipboard& MemoryClipboard() {
    static CMemoryClipboard clipboard;
    return clipboard;
}

CClipboard* g_pClipboard = nullptr;

}  // namespace

CClipboard& GetClipboard() { return g_pClipboard ? *g_pClipboard : MemoryClipboard(); }

CClipboard* SetClipboard(CClipboard* clipboard) {
    CClipboard* previous = g_pClipboard;
    g_pClipboard = clipboard;
    return previous;
}

void ClearMemoryClipboard() { MemoryClipboard().Clear(); }
