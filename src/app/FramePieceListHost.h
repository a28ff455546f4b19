// What the piece list bar's box asks of the frame: the document's style, the
// view fitted after a choice, the piece data command, the undo entry before
// a reorder and the refresh after it; and what the piece data window asks.
#pragma once

#include "data/ui/PttnListBox.h"
#include "tooldialogs/PatternDataDlg.h"

class CMainFrame;
class CShellDocument;

class CFramePieceListHost : public CPieceListHost, public CPieceDataHost {
public:
    CFramePieceListHost(CMainFrame* frame, CShellDocument* doc) : m_pFrame(frame), m_pDoc(doc) {}
    CGStyle* GetListStyle() const override;
    void AfterPieceChosen() override;
    void OpenPieceData() override;
    void PushListUndo() override;
    void ListChanged() override;
    void CurrentRowChanged() override;
    // CPieceDataHost: what the piece data window asks of the frame.
    CGPattern* GetListedPiece() const override;
    void PushPieceDataUndo() override;
    void SetViewFocusOnHover(bool on) override;
    void SyncPieceList() override;
    void ZoomViewToFit() override;
    void RedrawAfterPieceData() override;
    bool GetViewScreenRect(CRect* rect) const override;

private:
    CMainFrame* m_pFrame;
    CShellDocument* m_pDoc;
};

