// The reading window's core: the piece being read (outside the style until it
// is finished), the twelve element handlers, the undo records of placed
// elements, the per-size entry of a grading point, the scale at which the
// whole tablet fits and the pointer crosshair. The link's events arrive through
// HandleMessage, one at a time after the poll that decoded them.
//
// An undo record never outlives its element: elements leave the piece through
// DeleteFromPiece, which drops the records of every element no longer in it;
// records keep the element's kind code, so routing an undo reads no element.
#pragma once

#include "digitize/tablet/DigiHandlers.h"
#include "digitize/tablet/Digitizer.h"
#include "platform/Types.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDC;
class CGDPPoint;
class CGPattern;
class CGPCurve;
class CGPPrimitive;
class CGStyle;
class CViewTransform;

// The element kinds of the reading dialog's toolbar.
enum EDigiKind : int {
    DIGI_KIND_BORDER = 24119,
    DIGI_KIND_OPEN_ASSIST = 24120,
    DIGI_KIND_CLOSED_ASSIST = 24122,
    DIGI_KIND_INNER_BORDER = 24003,
    DIGI_KIND_GRADE_POINT = 24123,
};

// The handler slots.
enum EDigiSlot : int {
    DIGI_SLOT_BORDER,
    DIGI_SLOT_GRAIN_LINE,
    DIGI_SLOT_BUTTONHOLE,
    DIGI_SLOT_OPEN_ASSIST,
    DIGI_SLOT_CLOSED_ASSIST,
    DIGI_SLOT_CIRCLE,
    DIGI_SLOT_DRILL,
    DIGI_SLOT_NOTCH,
    DIGI_SLOT_DART_PLEAT,
    DIGI_SLOT_GRADE_POINT,
    DIGI_SLOT_TEXT,
    DIGI_SLOT_INNER_BORDER,
    DIGI_SLOT_COUNT
};

// The reading input states.
enum EDigiInput : int {
    DIGI_INPUT_IDLE = -1,
    DIGI_INPUT_BORDER = 0,
    DIGI_INPUT_OPEN_ASSIST = 1,
    DIGI_INPUT_CLOSED_ASSIST = 2,
    DIGI_INPUT_INNER_BORDER = 3,
};

// What the window needs of the reading dialog.
class IDigitizerReadHost {
public:
    virtual ~IDigitizerReadHost() = default;
    // 0 all sizes, else the size's index + 1.
    virtual int SizeChoice() const = 0;
    virtual int CurrentKind() const = 0;
    // Selects a kind and checks its toolbar button.
    virtual void SetCurrentKind(int kind) = 0;
    virtual void ShowData() {}
    virtual void ReadNew() {}
    // The window's area needs painting (all of it for an empty rectangle).
    virtual void Invalidate(const CRect&) {}
    // The tablet menu's rectangle in model units, in its own frame; false
    // while no menu is taught.
    virtual bool MenuRect(CRect*) const { return false; }
};

class CDigitizerWnd {
public:
    struct CUndoRecord {
        CGPPrimitive* element;
        int size;
        int kind;  // the element's kind code when pushed
    };
    static constexpr int kCrosshairArm = 6;

    CDigitizerWnd(CGStyle* style, IDigitizerReadHost* host);
    ~CDigitizerWnd();
    CDigitizerWnd(const CDigitizerWnd&) = delete;
    CDigitizerWnd& operator=(const CDigitizerWnd&) = delete;

    void CreateElementHandlers();
    CDigiElementHandler* Handler(int slot) const { return m_handlers[static_cast<size_t>(slot)].get(); }

    CGStyle* GetStyle() const { return m_pStyle; }
    IDigitizerReadHost* Host() const { return m_pHost; }
    // The piece being read; owned unless it is a style piece read into.
    CGPattern* GetPiece() const { return m_pPiece; }
    void SetPiece(CGPattern* piece, bool supplementary);
    // Throws away what was read of the piece: every element but those a style
    // piece read into had before; undo records, handlers, grade point.
    void ReRead();
    // Hands the piece over (finishing): the window keeps no pointer to it.
    CGPattern* TakePiece();
    void ResetPiece();
    // Every handler drops its work in progress; elements tied to an outline
    // still being read leave the piece first.
    void ResetHandlers();
    void DropPendingDetails();

    void PushUndo(int size, CGPPrimitive* element);
    void ClearUndo() { m_undo.clear(); }
    const std::vector<CUndoRecord>& UndoRecords() const { return m_undo; }
    // Pops the newest record when it is the element's.
    bool PopUndoIf(const CGPPrimitive* element, CUndoRecord* record);
    // Takes an element off the piece in a size (-1 every size) and drops the
    // undo records of whatever left the piece with it.
    void DeleteFromPiece(int size, CGPPrimitive* element);

    void SetGradePoint(CGDPPoint* point);
    CGDPPoint* GetGradePoint() const { return m_pGradePoint; }
    int GetGradeSize() const { return m_nGradeSize; }

    // Model units per pixel that fit the tablet of a size index into the
    // client; another index, or an empty client, keeps the scale.
    void UpdateScale(int width, int height, int tabletSize);
    double GetScale() const { return m_fScale; }

    // One event of the link.
    void HandleMessage(UINT message, CPoint point);
    void DetachDetails(CGPattern* piece, CGPCurve* curve, CList<CGPPrimitive*>* list);
    void AttachDetails(CGPattern* piece, CGPCurve* curve, const CList<CGPPrimitive*>& list);

    // Paints the piece in the sizes of the size choice, the handlers' work in
    // progress, the grade point, the rubber band's start and the crosshair.
    void Paint(CDC* dc, const CRect& client);
    // One element of the piece in a size: texts as a cross at their anchor,
    // notches not yet on a curve as an X, darts and pleats as their lines and
    // the lines' mirrors; the rest as they draw themselves.
    void PaintElement(CDC* dc, const CViewTransform& view, int size, COLORREF colour, CGPPrimitive* element) const;
    // The square a crosshair at a pixel covers.
    static CRect CrosshairRect(CPoint pixel);

    int m_bTabletActive = 0;
    int m_nDartKind = 4;
    int m_nInputState = DIGI_INPUT_IDLE;
    int m_bDartInProgress = 0;
    int m_nFoldDirection = 1;
    int m_bSupplementary = 0;
    CPoint m_ptLastInput {-10000, -10000};
    CPoint m_ptCrosshair {-10000, -10000};
    // The link's text mode (menu typing into the piece text).
    bool m_bTextMode = false;

    bool IsReadingBorder() const {
        return m_nInputState == DIGI_INPUT_BORDER || m_nInputState == DIGI_INPUT_INNER_BORDER;
    }

private:
    void OnPointFunction(int function, CPoint point);
    void OnUndo();
    void OnGrade(CPoint point);
    void OnAux();
    void OnMove(CPoint point);
    CDigiElementHandler* KindHandler() const;
    // The slot an assistant curve's undo record goes back to.
    int AssistSlot(CGPPrimitive* element) const;
    bool IsInPiece(const CGPPrimitive* element) const;
    bool IsPreview(const CGPPrimitive* element) const;
    void Invalidate(const CRect& rect = CRect());

    CGStyle* m_pStyle;
    IDigitizerReadHost* m_pHost;
    std::array<std::unique_ptr<CDigiElementHandler>, DIGI_SLOT_COUNT> m_handlers;
    CGPattern* m_pPiece = nullptr;
    std::vector<CGPPrimitive*> m_kept;  // a style piece's own elements while read into
    std::vector<CUndoRecord> m_undo;  // newest last
    CGDPPoint* m_pGradePoint = nullptr;
    int m_nGradeSize = 0;
    double m_fScale = 1.0;
};

// A link sink that hands each event to the window after the poll that posted
// it (the tests' and the offscreen reader's queue; the dialog posts Qt events).
class CQueuedWindowSink : public IDigitizerSink {
public:
    explicit CQueuedWindowSink(CDigitizerWnd* window) : m_pWnd(window) {}
    void Post(UINT message, CPoint point) override { m_queue.push_back({message, point}); }
    void PostMenuCell(int cell) override { m_queue.push_back({kMenuCellEvent, CPoint(cell, 0)}); }
    void Repaint(bool) override { ++m_nRepaints; }
    void SetTabletActive() override { m_pWnd->m_bTabletActive = 1; }
    bool IsReadingBorder() const override { return m_pWnd->IsReadingBorder(); }
    // Runs what the last poll posted, in order.
    void Deliver();

    int m_nRepaints = 0;
    // Runs a menu cell in its turn (the dialog's cell table).
    std::function<void(int)> m_menuCell;

private:
    static constexpr UINT kMenuCellEvent = 0;
    struct CEvent {
        UINT message;
        CPoint point;
    };
    CDigitizerWnd* m_pWnd;
    std::vector<CEvent> m_queue;
};
