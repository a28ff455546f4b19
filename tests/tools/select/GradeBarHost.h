// The grade bar in tests: a host on the fixture's style and selection tool
// (undo entries into the tool document, a clipboard of one text), and a
// fixture that keeps the bar's settings (absolute mode, names only, mm with
// one decimal; the sign and axis switches as they are) and gives them back
// afterwards.
#pragma once

#include "SelectFixture.h"

#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/GradeBarValues.h"
#include "sizes/ui/GradeBar.h"
#include "tools/TKSTool.h"

#include <string>
#include <vector>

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

class GradeBarFixture : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        m_saved = {g_GradeBarOption, g_SizeNamesByGradeType, g_LengthUnit, g_LengthPrecision, g_GradeAllGroups,
                   g_AutoGradeSign, g_GradeBarOption2};
        g_GradeBarOption = GRADE_ABSOLUTE_MODE;
        g_SizeNamesByGradeType = 0;
        g_LengthUnit = 3;
        g_LengthPrecision = 10;
        m_host.m_pStyle = m_style;
        m_host.m_pSelect = &m_tool;
    }
    void TearDown() override {
        g_GradeBarOption = m_saved[0];
        g_SizeNamesByGradeType = m_saved[1];
        g_LengthUnit = m_saved[2];
        g_LengthPrecision = m_saved[3];
        g_GradeAllGroups = m_saved[4];
        g_AutoGradeSign = m_saved[5];
        g_GradeBarOption2 = m_saved[6];
        SelectTest::TearDown();
    }

    std::vector<int> m_saved;
    CTestGradeHost m_host;
    CGradeBar m_bar{&m_host};
};
