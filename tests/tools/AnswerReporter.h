// A message reporter for tool tests that answers every box with one button
// and counts the boxes, installed while it lives.
#pragma once

#include "platform/MessageReporter.h"

#include <string>

class CAnswerReporter : public CMessageReporter {
public:
    explicit CAnswerReporter(int answer) : m_nAnswer(answer) { m_pOld = SetMessageReporter(this); }
    ~CAnswerReporter() override { SetMessageReporter(m_pOld); }
    CAnswerReporter(const CAnswerReporter&) = delete;
    CAnswerReporter& operator=(const CAnswerReporter&) = delete;
    int MessageBox(const std::string&, const std::string&, UINT) override {
        ++m_nAsked;
        return m_nAnswer;
    }
    int m_nAnswer;
    int m_nAsked = 0;
    CMessageReporter* m_pOld = nullptr;
};
