// COldCurveNode: a node of the circular, doubly linked point lists of the
// graded curves of the oldest design-file format (src/legacy/early). A point
// is its own node (size 0) followed by one size copy per further size.
#pragma once

#include <cstddef>

// Node codes: the low byte of the kind word.
enum EOldNodeCode {
    kOldGradedCorner = 0,
    kOldFollowingSmooth = 1,
    kOldFollowingCorner = 2,
    kOldGradedSmooth = 3,
    kOldSizeCopy = 64,
    kOldIntermediate = 100,
    kOldValueNode = 101,
    kOldFixedFirst = 102,
    kOldFixedPaired = 103,
    kOldFixedLast = 105,
    kOldParameterNode = 128,
};

class COldCurveNode {
public:
    // Nodes come and go by the thousand as caches are rebuilt: freed ones are
    // kept (up to a bound, per thread) for the next to be made.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Every field 0 or null. Nothing is freed: the list code unlinks the node first.
    COldCurveNode& Clear();

    int Code() const { return kindWord & 0xFF; }
    bool IsPoint() const { return Code() < kOldSizeCopy; }
    void SetCode(int code) { kindWord = (kindWord & ~0xFF) | (code & 0xFF); }

    int kindWord = 0;
    int x = 0;
    int y = 0;
    COldCurveNode* previous = nullptr;
    COldCurveNode* next = nullptr;
    int extraValue = 0;
    int pointId = 0;
};
