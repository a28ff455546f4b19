// The two warnings the model shows: an element handed to the wrong owner and a
// design-line node whose point could not be found. Both go through the
// program's message reporter and end with the support address.
#pragma once

void ReportWrongOwner();
// Shows the lost-node warning, or counts it while a CLostNodeTally is open on
// this thread.
void ReportLostLineNode();

// While a design file is read, every node it names no point for is counted
// instead of shown: a damaged file would otherwise stop the open with one
// warning for each of its nodes. The reader tells the user once at the end.
class CLostNodeTally {
public:
    CLostNodeTally();
    ~CLostNodeTally();
    CLostNodeTally(const CLostNodeTally&) = delete;
    CLostNodeTally& operator=(const CLostNodeTally&) = delete;
    int Count() const { return m_nCount; }
    // The warning once when any node was lost; the count starts again.
    void TellOnce();

private:
    friend void ReportLostLineNode();
    CLostNodeTally* m_pOuter;
    int m_nCount = 0;
};
