// The reading window's test harness: a three-size style (S, M base, L), a
// host recording kinds and repaints, events sent one by one, tones recorded.
#pragma once

#include "DigitizeSupport.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace digitize_test {

// Drives a reading window without a dialog or a tablet: presses go straight into its message
// handler, and the host stands in for the dialog. Tests set the host's size choice and kind before
// sending presses, then read back what the window changed in the host, the piece and the tones.
// The fixture rebuilds style, window and piece together, while the host and the recorded tones
// carry over.
class CHost : public IDigitizerReadHost {
public:
    int SizeChoice() const override { return m_nChoice; }
    int CurrentKind() const override { return m_nKind; }
    void SetCurrentKind(int kind) override { m_nKind = kind; }
    void ReadNew() override { ++m_nReadNew; }
    void Invalidate(const CRect& rect) override { m_rects.push_back(rect); }
    // Zero reads every size; otherwise the size index plus one, so 3 reads only L, index 2.
    int m_nChoice = 0;
    int m_nKind = DIGI_KIND_BORDER;
    int m_nReadNew = 0;
    std::vector<CRect> m_rects;
};

using Tones = std::vector<std::pair<double, double>>;
const std::pair<double, double> kRefused {1400, 0.2};

class ReadingWindow : public ::testing::Test {
protected:
    void SetUp() override { MakeStyle(3, 1); }
    // Takes at most three sizes, the length of the name table, and a base index below that count.
    void MakeStyle(int sizes, int base) {
        // The old window goes first because it holds a raw pointer to the style replaced next.
        m_wnd.reset();
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        const char* names[] = {"S", "M", "L"};
        for (int i = 0; i < sizes; ++i) m_style->InsertSize(i, names[i], RGB(40 * i, 0, 0), 1, "", 0);
        m_style->SetBaseSize(base);
        m_wnd = std::make_unique<CDigitizerWnd>(m_style.get(), &m_host);
        m_wnd->CreateElementHandlers();
        m_wnd->SetPiece(new CGPattern(m_style.get()), false);
    }
    void Send(UINT message, int x, int y) { m_wnd->HandleMessage(message, CPoint(x, y)); }
    // A square of side 100 mm, clockwise on the page (y down: counter-clockwise
    // in the model's turn, whichever the outline code calls it).
    void ReadSquare(int x0 = 0, UINT message = DM_NONGRADE_CORNER) {
        // Leaves four points pending; the outline becomes a border only once DM_CLOSE is sent.
        Send(message, x0, 0);
        Send(message, x0, 10000);
        Send(message, x0 + 10000, 10000);
        Send(message, x0 + 10000, 0);
    }
    CGPattern* Piece() const { return m_wnd->GetPiece(); }
    int BordersIn(int size, int kind = PK_BORDER) const {
        int n = 0;
        for (POSITION pos = Piece()->GetFirstInSize(size); pos;)
            if (Piece()->GetNextInSize(size, pos)->GetKind() == kind) ++n;
        return n;
    }
    // Null when the piece has none; the cast holds only for kinds that are curves.
    CGPCurve* FirstCurve(int kind = PK_BORDER) const {
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = Piece()->GetNextPrimitive(pos);
            if (p->GetKind() == kind) return static_cast<CGPCurve*>(p);
        }
        return nullptr;
    }
    auto* Border() const { return static_cast<CDigiBorderHandler*>(m_wnd->Handler(DIGI_SLOT_BORDER)); }
    auto* Inner() const { return static_cast<CDigiBorderHandler*>(m_wnd->Handler(DIGI_SLOT_INNER_BORDER)); }

    CRecordingTones m_tones;
    CHost m_host;
    std::unique_ptr<CGStyle> m_style;
    // Declared last so it is destroyed first, while the style and host it points to still exist.
    std::unique_ptr<CDigitizerWnd> m_wnd;
};

}  // namespace digitize_test
