// The grade bar's host in tests: the fixture's style and selection tool, undo
// entries into the tool document, and a clipboard of one text.
#pragma once

#include "sizes/ui/GradeBar.h"
#include "tools/TKSTool.h"

#include <string>

class CTestGradeHost : public CGradeBarHost {
public:
    CGStyle* GetStyle() const override { return m_pStyle; }
    CTSelect* GetSelectTool() const override { return m_pSelect; }
    void PushUndo() override {
        if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
    }
    void SetClipboardText(const std::string& mime, const std::string& text) override {
        m_strMime = mime;
        m_strClip = text;
    }
    std::string GetClipboardText(const std::string& mime) const override { return mime == m_strMime ? m_strClip : ""; }
    CGStyle* m_pStyle = nullptr;
    CTSelect* m_pSelect = nullptr;
    std::string m_strMime, m_strClip;
};
