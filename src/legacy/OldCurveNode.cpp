#include "legacy/OldCurveNode.h"

COldCurveNode& COldCurveNode::Clear() {
    *this = COldCurveNode();
    return *this;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer sees every node's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Freed nodes linked through their first bytes; at most kKept of them.
struct CFreeNode {
    CFreeNode* next;
};
constexpr std::size_t kKept = 1 << 18;
struct CNodePool {
    CFreeNode* head = nullptr;
    std::size_t count = 0;
    ~CNodePool() {
        while (head) {
            CFreeNode* n = head->next;
            ::operator delete(static_cast<void*>(head));
            head = n;
        }
    }
};
thread_local CNodePool t_pool;

}  // namespace

void* COldCurveNode::operator new(std::size_t size) {
    if (kPooled && size == sizeof(COldCurveNode) && t_pool.head) {
        CFreeNode* n = t_pool.head;
        t_pool.head = n->next;
        --t_pool.count;
        return n;
    }
    return ::operator new(size);
}

void COldCurveNode::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (kPooled && size == sizeof(COldCurveNode) && t_pool.count < kKept) {
        auto* n = static_cast<CFreeNode*>(p);
        n->next = t_pool.head;
        t_pool.head = n;
        ++t_pool.count;
        return;
    }
    ::operator delete(p);
}
