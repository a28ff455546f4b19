// The tool tests' style and documents over the OpenGL test context: tools draw
// with no device context and the test reads the pixels back. Needs the X
// display of test.sh.
#pragma once

#include "ToolFixture.h"
#include "common/GlFixture.h"

class CToolGlTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        ResetModelSettings();
        // Ten model units a pixel.
        m_style = MakeToolStyle(10.0);
        m_doc.m_pStyle = m_style;
        SetModelDocument(&m_doc);
        SetToolDocument(&m_doc);
    }
    void TearDown() override {
        SetToolDocument(nullptr);
        SetModelDocument(nullptr);
        delete m_style;
    }
    CGStyle* m_style = nullptr;
    CTestToolDocument m_doc;
};
