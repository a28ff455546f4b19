// A two-size style with one empty piece for the OpenGL tests of the piece
// kinds, a black view of the whole window, and the test for a pixel lit in red.
// Needs the X display of test.sh.
#pragma once

#include "ModelFixtures.h"
#include "common/GlFixture.h"
#include "geometry/ViewDraw.h"

#include <memory>

class GlPieceTest : public CGlFixture {
protected:
    static constexpr COLORREF kPieceBackground = RGB(0, 0, 0);
    static constexpr COLORREF kPieceColour = RGB(255, 0, 0);

    void SetUp() override {
        CGlFixture::SetUp();
        ResetModelSettings();
        m_style.reset(MakeStyle({"g", "g"}, 0));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_gl.Clear(kPieceBackground);
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
    }
    void TearDown() override { g_ViewClientRect = CRect(); }
    bool Lit(int x, int y) const {
        const COLORREF c = m_gl.PixelAt(x, y);
        return GetRValue(c) > 100 && GetGValue(c) < 100;
    }
    // A one-pixel line may land on either neighbour of its ideal pixel.
    bool LitNear(int x, int y) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Lit(x + dx, y + dy)) return true;
        return false;
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};
