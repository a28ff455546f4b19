// COldCurveNode: a node of the circular, doubly linked point lists of the
// graded curves of the oldest design-file format. Nodes are made one at a
// time and cleared before the curve code fills in the fields it needs.
#pragma once

class COldCurveNode {
public:
    // Every field 0 or null. Nothing is freed: the list code unlinks the node
    // and releases its grade record first.
    COldCurveNode& Clear();

    int kind = 0;
    int x = 0;
    int y = 0;
    int spare1 = 0;
    COldCurveNode* previous = nullptr;
    COldCurveNode* next = nullptr;
    int spare2 = 0;
    void* gradeRecord = nullptr;
};
