// The reading dialog "读纸样" without Qt: it owns the reading window's core and
// the tablet link, polls the link from its timer (one poll at a time, events
// handled after it), finishes pieces into the current style and ends the
// reading. Its Qt view draws the window, runs the timer and watches the port.
#pragma once

#include "digitize/tablet/Digitizer.h"
#include "digitize/tablet/DigitizerWnd.h"
#include "platform/Dialog.h"

#include <functional>
#include <memory>

class CGDPLine;
class CGDPPoint;
class CGPCurve;
class CGPattern;
class CGStyle;

constexpr UINT IDD_DIGITIZER_READ = 109;

// What finishing asks of the program around the dialog.
class IDigitizerPieceHost {
public:
    virtual ~IDigitizerPieceHost() = default;
    // The piece selected in the piece list bar, or null.
    virtual CGPattern* SelectedPiece() const { return nullptr; }
    // A piece was added to the style or taken out of it: the piece list and
    // the selection follow.
    virtual void PiecesChanged() {}
    // A piece left the style: nothing may stay selected in it.
    virtual void ClearSelection() {}
    virtual void SetModified() {}
    virtual void RedrawBars() {}
};

class CDigitizerReadDlg : public CDialog, public IDigitizerReadHost {
public:
    static constexpr int kEndReading = 2034, kReRead = 2030, kSupplementary = 2017, kReadNew = 2028, kSetMenu = 2032,
                         kNotchType = 2018, kNotchPointType = 2019, kSizeChoice = 2015, kReconnect = 2040,
                         kStatusLine = 2041;
    static constexpr UINT kIdsUnclosedBorder = 20026, kIdsSetMenu = 10007, kIdsTabletGone = 62500,
                          kIdsTabletBack = 62501;

    // style: the current style, which gets one size when it has none. port:
    // the link's port (null: the settings' serial port).
    CDigitizerReadDlg(CGStyle* style, IDigitizerPieceHost* pieces, std::unique_ptr<IDigitizerPort> port = nullptr);
    ~CDigitizerReadDlg() override;

    // The reading area's stored size; a size too small to read in or past any
    // screen gives 730 x 428.
    static CSize StoredWindowSize();

    BOOL OnInitDialog() override;
    // Enter runs end reading, as Esc and the close box do.
    void OnOK() override { OnEndReading(); }
    void OnCancel() override { OnEndReading(); }

    // One timer tick: polls unless a poll is under way, then hands the events
    // to the window. Bytes read (0: none, the timer may rest until the port
    // has bytes; -1: no port, or the port is gone). A port that goes away
    // keeps the piece and every point read: the status line says the tablet
    // is gone, the port is not watched until it is back.
    int OnTimer();
    // Opens a lost port again (its device came back, or the reconnect
    // button): true when the tablet is back, and the reading goes on with
    // the same piece.
    bool OnReconnect();
    bool IsTabletLost() const { return m_pLink && m_pLink->IsPortLost(); }
    int PollIntervalMs() const;

    void OnReadNew();
    void OnReRead();
    void OnSupplementaryRead();
    void OnEndReading();

    // Finishing helpers. A notch read away from its curve's points gets a
    // point on the curve (within 1.5 mm) or leaves the piece without a point.
    void AttachNotch(CGPattern* piece, CGPPrimitive* notch);
    // Turns the piece so its grain line lies on a multiple of 90 degrees in
    // the work area, about the grain line's start, which stays where it was.
    static void AlignGrain(CGPattern* piece);
    // A dart's or pleat's outline point on the border: true when it stays,
    // false when the border's point (returned) takes its place. Within
    // 1.5 mm of a border point it is that point; on a segment it joins the
    // border there; farther out it stays as it is.
    bool SnapDartLegToBorder(CGPCurve* border, CGDPPoint* leg, CGDPPoint** replacement) const;
    static void RelinkNode(CGDPLine* line, CGDPPoint* from, CGDPPoint* to);
    // Moves the apex so its foot on the line between the legs is their
    // middle, in every size; its distance from that line stays.
    void CenterApex(CGDPPoint* apex, const CGDPPoint* leg1, const CGDPPoint* leg2) const;
    // A read dart or pleat joins the piece's border.
    void FinishDartPleat(CGPattern* piece, CGPPrimitive* element, CGPCurve* border);
    // Asks, then teaches the tablet menu from the next three presses.
    void OnSetMenu();
    // A tablet menu cell, in its turn after the presses before it.
    void OnMenuCell(int cell);
    void OnNotchTypeChanged();
    void OnNotchPointTypeChanged();
    // A toolbar button: the kind becomes current; the grade-point handler
    // resets. A kind the input state disables changes nothing.
    void OnKindCommand(int kind);
    // Whether the window's input state lets a kind be chosen: under a border
    // or an inner border being read only its own kind, under a dart or pleat
    // none; the grade point always.
    bool IsKindEnabled(int kind) const;
    // Enables the toolbar's kind buttons by IsKindEnabled.
    void RefreshKindButtons();
    // The window area's new size in pixels.
    void OnWindowResized(int width, int height);

    // IDigitizerReadHost
    int SizeChoice() const override { return m_nSizeChoice; }
    int CurrentKind() const override { return m_nCurrentKind; }
    void SetCurrentKind(int kind) override;
    void ShowData() override;
    void ReadNew() override { OnReadNew(); }
    void Invalidate(const CRect& rect) override;
    bool MenuRect(CRect* rect) const override;

    CDigitizerWnd* Window() const { return m_pWnd.get(); }
    CDigitizer* Link() const { return m_pLink.get(); }
    bool IsPolling() const { return m_bBusy; }

    // Set by the view: repaint the window area (empty rectangle: all of it),
    // check a toolbar button, enable the supplementary button.
    std::function<void(const CRect&)> m_invalidate;
    std::function<void(int)> m_checkKind;
    std::function<void(int, bool)> m_enableKind;
    // The status line's text, and the port lost (true) or back (false).
    std::function<void(const std::string&)> m_setStatus;
    std::function<void(bool)> m_portLost;

    int m_nWindowWidth = 730, m_nWindowHeight = 428;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The tablet menu's typing into the entry texts.
    void TypeText(const std::string& text, bool preset);
    void SetTextTarget(int target);
    void AddFabricFromEntries(int emptied);
    void ShowPortState(bool lost);

    CGStyle* m_pStyle;
    IDigitizerPieceHost* m_pPieces;
    std::unique_ptr<IDigitizerPort> m_pPort;
    std::unique_ptr<CDigitizerWnd> m_pWnd;
    std::unique_ptr<CQueuedWindowSink> m_pSink;
    std::unique_ptr<CDigitizer> m_pLink;
    int m_nSizeChoice = 0;
    int m_nNotchType = 1;
    int m_nNotchPointType = -1;
    int m_nCurrentKind = DIGI_KIND_BORDER;
    bool m_bBusy = false;
};
