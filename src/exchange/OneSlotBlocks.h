// The one-slot size blocks of a many-size import: each size block is built in
// a piece of a style of one size, so that its elements hold one size's
// positions, bounds, outlines and marks instead of every size's, which they
// would carry only until the merge into the sample drops them. The blocks
// read before their sample wait here by piece and size.
#pragma once

#include <map>
#include <memory>
#include <utility>

class CGStyle;
class CGPattern;

class COneSlotBlocks {
public:
    COneSlotBlocks();
    ~COneSlotBlocks();
    COneSlotBlocks(const COneSlotBlocks&) = delete;
    COneSlotBlocks& operator=(const COneSlotBlocks&) = delete;

    // A new one-slot piece named as the owner, for the owner's next block.
    CGPattern* NewBlock(const CGPattern* owner);
    // The block waits for the owner's sample in size s.
    void Wait(const CGPattern* owner, int s, CGPattern* block) { m_waiting[{owner, s}] = block; }
    // The block waiting in size s of the owner, taken from the waiting ones;
    // null when none waits.
    CGPattern* Take(const CGPattern* owner, int s);
    // Whether size s of the owner lists elements, as it would with the block
    // waiting for it read into it.
    bool SizeHoldsElements(const CGPattern* owner, int s) const;
    bool AnyWaiting() const { return !m_waiting.empty(); }
    // A merged block goes with its elements.
    void Drop(CGPattern* block);
    void Clear();

private:
    std::unique_ptr<CGStyle> m_pStyle;
    std::map<std::pair<const CGPattern*, int>, CGPattern*> m_waiting;
};
