// A message reporter for tool tests that answers every box with one button
// and counts the boxes, keeping the last one's text and caption, installed
// while it lives.
#pragma once

#include "platform/MessageReporter.h"

#include <string>

class CAnswerReporter : public CMessageReporter {
public:
    explicit CAnswerReporter(int answer) : m_nAnswer(answer) { m_pOld = SetMessageReporter(this); }
    ~CAnswerReporter() override { SetMessageReporter(m_pOld); }
    CAnswerReporter(const CAnswerReporter&) = delete;
    CAnswerReporter& operator=(const CAnswerReporter&) = delete;
    int MessageBox(const std::string& text, const std::string& caption, UINT) override {
        ++m_nAsked;
        m_strText = text;
        m_strCaption = caption;
        return m_nAnswer;
    }
    int m_nAnswer;
    int m_nAsked = 0;
    std::string m_strText, m_strCaption;
    CMessageReporter* m_pOld = nullptr;
};
