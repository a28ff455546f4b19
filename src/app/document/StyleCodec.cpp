// The installed style codec; the design-file codec when none is installed.
#include "app/document/StyleCodec.h"

#include "app/document/DesignFileCodec.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<CStyleCodec*> g_codec{nullptr};
}

CStyleCodec* GetStyleCodec() {
    static CDesignFileCodec designFile;
    CStyleCodec* codec = g_codec.load();
    return codec ? codec : &designFile;
}

CStyleCodec* SetStyleCodec(CStyleCodec* codec) { return g_codec.exchange(codec); }

std::shared_ptr<const CSavedForm> CSavedForm::Cut(std::vector<BYTE> bytes, const std::vector<std::size_t>& ends,
                                                  const CSavedForm* earlier) {
    auto form = std::make_shared<CSavedForm>();
    auto whole = std::make_shared<const std::vector<BYTE>>(std::move(bytes));
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        if (end < begin || end > whole->size()) break;
        spans.emplace_back(begin, end - begin);
        begin = end;
    }
    spans.emplace_back(begin, whole->size() - begin);
    // Which parts an earlier form holds byte for byte.
    std::vector<bool> shared(spans.size(), false);
    std::size_t own = 0;
    bool any = false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const CPart* old = earlier && i < earlier->m_parts.size() ? &earlier->m_parts[i] : nullptr;
        shared[i] = old && old->length == spans[i].second &&
                    std::memcmp(old->Data(), whole->data() + spans[i].first, spans[i].second) == 0;
        if (shared[i]) any = true;
        else own += spans[i].second;
    }
    if (!any) {
        for (const auto& [at, length] : spans) form->m_parts.push_back({whole, at, length});
        return form;
    }
    // Only what changed stays, in one block: the whole write goes.
    auto changed = std::make_shared<std::vector<BYTE>>();
    changed->reserve(own);
    std::vector<std::size_t> at(spans.size(), 0);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (shared[i]) continue;
        at[i] = changed->size();
        changed->insert(changed->end(), whole->begin() + static_cast<std::ptrdiff_t>(spans[i].first),
                        whole->begin() + static_cast<std::ptrdiff_t>(spans[i].first + spans[i].second));
    }
    std::shared_ptr<const std::vector<BYTE>> block = std::move(changed);
    for (std::size_t i = 0; i < spans.size(); ++i)
        form->m_parts.push_back(shared[i] ? earlier->m_parts[i] : CPart{block, at[i], spans[i].second});
    return form;
}

std::size_t CSavedForm::Size() const {
    std::size_t size = 0;
    for (const CPart& part : m_parts) size += part.length;
    return size;
}

std::vector<BYTE> CSavedForm::Joined() const {
    std::vector<BYTE> bytes;
    bytes.reserve(Size());
    for (const CPart& part : m_parts) bytes.insert(bytes.end(), part.Data(), part.Data() + part.length);
    return bytes;
}
