// The photo window's data without a window system: the picture queue, the
// working and display pictures, the recognised items in picture pixels with
// their polylines, the locating data of a camera picture, the view state and
// the window's own undo and redo of snapshots (never the document's).
//
// Two threads meet here: the recognition worker stores results and takes
// pictures off the queue, the user-interface thread draws and edits. Every
// access to the item lists, the queue and the four flags holds m_DataLock.
// The host is the dialog around the window: its buttons, check boxes and the
// window's client size; the window works without one (tests, no dialog yet).
#pragma once

#include "digitize/photo/OPRData.h"
#include "digitize/photo/OPRImage.h"
#include "digitize/photo/PhotoMeshes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CDC;
class COPRTool;
struct COprContents;

class COPRHost {
public:
    virtual ~COPRHost() = default;
    virtual void EnableButton(UINT id, bool on) = 0;
    virtual void CheckButton(UINT id, bool on) = 0;
    // The "手动识别" check box.
    virtual void EnableManualCheck(bool on) = 0;
    // Makes the tool of a tool bar command the window's current one.
    virtual void RunToolCommand(UINT id) = 0;
    virtual CSize ClientSize() const = 0;
    // A line in the dialog's status bar (the tools' prompts).
    virtual void ShowStatus(const std::string&) {}
    // A message box. The worker's boxes only inform (MB_OK): a host on
    // another thread shows them there and answers IDOK at once.
    virtual int ShowMessage(const std::string& text, UINT flags);
    // The worker has loaded a picture (m_bPictureOpen is 1), ended a
    // recognition, or ended itself after a stop request.
    virtual void PictureLoaded() {}
    // The recognition's progress, 0 to 100; -1 when it has ended.
    virtual void ShowProgress(int) {}
    virtual void RecognitionEnded() {}
    // The "使用定位点" check box: enabled, and its value.
    virtual void SetLocatingCheck(bool, bool) {}
    // The same check box enabled or not, its value kept.
    virtual void EnableLocatingCheck(bool) {}
    virtual void WorkerEnded() {}
};

// Places of the window's tools.
enum : int {
    OPR_TOOL_BACKGROUND = 0,
    OPR_TOOL_MODIFY_LINE = 1,
    OPR_TOOL_OUTLINE_EDIT = 2,
    OPR_TOOL_LINE_EDIT = 3,
    OPR_TOOL_BORDER = 4,
    OPR_TOOL_ASSIST_LINE = 5,
    OPR_TOOL_GRAIN_LINE = 6,
    OPR_TOOL_NOTCH = 7,
    OPR_TOOL_POINT = 8,
    OPR_TOOL_LOCATING_POINT = 9,
    OPR_TOOL_CUT_JOIN = 10,
    OPR_TOOL_DELETE = 11,
    OPR_TOOL_COUNT = 12,
};

class COPRWnd {
public:
    COPRWnd();
    ~COPRWnd();
    COPRWnd(const COPRWnd&) = delete;
    COPRWnd& operator=(const COPRWnd&) = delete;

private:
    void WorkerProc();
    // Waits under the lock until pred holds or a stop is asked; false on stop.
    template <class Pred>
    bool WorkerWait(std::unique_lock<std::recursive_mutex>& lock, Pred pred);
    void RunRecognition(bool clearFirst);

public:

    void SetHost(COPRHost* host) { m_pHost = host; }
    COPRHost* GetHost() const { return m_pHost; }

    void ClearRecognition();
    void ResetView();
    void FreeMask();
    void PushUndo(int clearRedo);
    void UpdateUndoButtons();
    COPRSnapshot MakeSnapshot() const;
    void RestoreSnapshot(COPRSnapshot snapshot);
    // The snapshot halves of the undo and redo commands.
    void UndoSnapshot();
    void RedoSnapshot();
    // Undo takes back the drawing tool's last step first; both reset the tool.
    void OnUndo();
    void OnRedo();
    // The tool bar commands the window runs: tools, undo, redo, recognition.
    // False for a command that is not the window's.
    bool OnCommand(UINT id);
    void SelectTool(int place);
    COPRTool* GetTool(int place) const { return m_pTools[static_cast<std::size_t>(place)].get(); }
    // The window's picture and items on the client area; sx, sy the scroll
    // position in screen pixels.
    void Draw(CDC& dc, CSize client, int sx, int sy);
    // The picture pixel under a client position.
    CPoint ToPicture(CPoint client, int sx, int sy) const;
    // The zoom that shows the whole picture in the client area, never above 1
    // (a picture is not enlarged to fit).
    double FitZoomFor(CSize client) const;
    void GetPixelsPerMM(double& x, double& y) const;
    void SetGridFromPoints(const CPointList& points);
    // The locating data as one value, and taking one over.
    COPRFrame LocatingFrame() const;
    void SetLocatingFrame(COPRFrame frame);
    void SetPictureFiles(const CList<std::string>& paths);

    // The loader: decodes outside the lock and swaps the pictures in under
    // it. An unreadable file says so and leaves both pictures empty.
    void LoadPhotoFile(std::string path);
    void LoadPhotoBitmap(const std::string& path);
    // The loaded picture (or none) becomes the window's, with its display copy.
    void TakePicture(COPRImage work, int loaded);
    // A scanned structure drawing's saved lines came with the picture just
    // loaded: the host sets its tools up for editing them (the line tool, no
    // ground click, "手动识别" fixed) once it has set them up for the picture.
    int SavedLinesLoaded();
    void SetUpSavedLines();
    // Recognises the loaded picture on a copy of it and publishes the
    // result in one step, unless the picture was finished or replaced, or
    // the worker asked to stop, meanwhile. A camera picture's run also
    // gives the window its locating frame.
    void RecognisePhoto();
    // The threads a recognition's stages use (0: every core).
    int m_nRecognitionThreads = 0;
    // The style's units per millimetre when the recognition was asked for.
    int m_nRequestUnitsPerMM = 100;
    // Fits the zoom to the host's client area, never above 1.0.
    void FitZoom();
    // A message box through the host (or the program's reporter without one).
    int Say(const std::string& text, UINT flags);

    // The worker thread: it loads the queued pictures one after the other,
    // runs each requested recognition and goes on once a picture is
    // finished. It sleeps on m_WorkerWake while nothing is to be done; every
    // change of the queue or the flags below wakes it. The window is usable
    // without it (tests load and recognise on their own thread).
    void StartWorker();
    // Asks the worker to end (a recognition under way runs to its end).
    void RequestStopWorker();
    // Asks it to end and waits until it has; idempotent.
    void StopWorker();
    bool WorkerRunning() const { return m_Worker.joinable(); }
    void WakeWorker() { m_WorkerWake.notify_all(); }
    // The user has finished the picture (confirmed, dropped, closing).
    void FinishPicture();
    // The background's click: recognise the open picture.
    void RequestRecognition();
    // Pictures queued behind the one open now (or just finished).
    int PicturesQueuedBehind();
    // Times the worker woke from a wait: a test sees that an idle worker
    // sleeps.
    int WorkerWakeups();

    // The data file beside a scanned structure drawing.
    int SaveOprFile(const std::string& picturePath);
    int LoadOprFile(const std::string& picturePath);
    // What a read data file gives the window: the camera's marks (when they
    // fit the settings) or the scanner's check of its resolution, then a
    // structure drawing's lines and points. 0, said, when it does not fit.
    int ApplyOprContents(const COprContents& c);

    // Zoom kept within these bounds whatever the picture or rectangle.
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 64.0;
    void SetZoom(double zoom);
    // The second click of a zoom rectangle begun at m_ZoomStart (picture
    // pixels) at client position end: the rectangle's picture part fills
    // the client area and its centre comes to the client's centre; the new
    // scroll position (not below 0) in scroll. Ends the rectangle.
    void ZoomToRectangle(CPoint end, int sx, int sy, CSize client, CPoint& scroll);

    // The scroll bars for a client area of the given size, bars of the given
    // thickness and the bars shown now (m_bHorzBar, m_bVertBar): which bars
    // are needed (one bar's thickness can make the other needed too), the
    // client area left beside them, which is the page of each bar, and the
    // extent each bar scrolls over (the picture at the zoom once one is
    // loaded, m_ScrollExtent's size before). Stores the bars needed.
    struct CScrollBars {
        bool horz = false, vert = false;
        CSize page;
        CSize extent;
        // The largest scroll position: the extent less the page, not below 0.
        CSize Maximum() const {
            return CSize(std::max(0, extent.cx - page.cx), std::max(0, extent.cy - page.cy));
        }
    };
    CScrollBars UpdateScrollBars(CSize client, CSize barThickness);
    // A scroll bar's action on position pos: a line is 6 pixels, a page the
    // page, the ends 0 and maximum, a thumb its position; never outside
    // 0..maximum.
    enum EScrollAction { OPR_SCROLL_LINE_BACK, OPR_SCROLL_LINE_ON, OPR_SCROLL_PAGE_BACK, OPR_SCROLL_PAGE_ON,
                         OPR_SCROLL_THUMB, OPR_SCROLL_START, OPR_SCROLL_END };
    static constexpr int kScrollLine = 6;
    static int ScrollPosition(EScrollAction action, int pos, int page, int maximum, int thumb = 0);

    COPRHost* m_pHost = nullptr;
    std::array<std::unique_ptr<COPRTool>, OPR_TOOL_COUNT> m_pTools;
    COPRTool* m_pCurrentTool = nullptr;
    std::recursive_mutex m_DataLock;
    int m_bStopWorker = 0;
    // Ends a recognition under way between its stages.
    std::atomic<int> m_StopRecognition{0};
    // Raised by every new or finished picture: a run started on another
    // picture publishes nothing.
    std::atomic<int> m_nPictureSerial{0};
    std::condition_variable_any m_WorkerWake;
    std::thread m_Worker;
    // The queue entry open now (-1 without one) and the next one to take.
    int m_WorkerEntry = -1;
    int m_WorkerNext = 0;
    int m_nWorkerWakeups = 0;
    int m_bRecognising = 0;
    int m_bPictureOpen = 0;
    int m_bRecogniseRequest = 0;
    COLORREF m_BackgroundColour = 0;
    int m_nRecognitions = 0;
    CList<std::string> m_PictureFiles;
    std::string m_PicturePath;

    COPRVertexList m_WorkVertices;
    COPRVertexListArray m_OutlineVertices;
    CPointListArray m_Outlines;
    CPointListArray m_GrainLines;
    CPointListArray m_PointMarks;
    CPointListArray m_NotchPositions;
    CArray<COPRDoubleList> m_NotchAngles;
    CArray<CPointListArray> m_NotchMarks;
    CArray<COPRVertexListArray> m_InnerContourVertices;
    CArray<CPointListArray> m_InnerContours;
    CArray<COPRVertexListArray> m_InnerLineVertices;
    CArray<CPointListArray> m_InnerLines;
    COPRVertexListArray m_LineVertices;
    CPointListArray m_Lines;
    CList<COPRSnapshot> m_UndoList;
    CList<COPRSnapshot> m_RedoList;

    std::unique_ptr<COPRImage> m_pDisplayPicture = std::make_unique<COPRImage>();
    std::unique_ptr<COPRImage> m_pWorkPicture = std::make_unique<COPRImage>();
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    int m_bHorzBar = 0, m_bVertBar = 0;
    CRect m_ScrollExtent = CRect(8, 48, 870, 670);
    CPoint m_ZoomStart, m_ZoomEnd;
    int m_bZoomRect = 0;
    double m_Zoom = 1.0;
    int m_LineWidth = 2;
    int m_bEditing = 0;
    COPRPick m_EditedItem;
    int m_bShowPicture = 1;
    int m_bSavedLinesLoaded = 0;
    CPoint m_CornerA, m_CornerD, m_CornerB, m_CornerC;
    CPoint m_SavedCornerA, m_SavedCornerD, m_SavedCornerB, m_SavedCornerC;
    double m_PixelsPerMMX = 0, m_PixelsPerMMY = 0;
    CPointList m_MarkCentres;
    CPointListArray m_SourceMesh, m_TargetMesh;
    CPointListArray m_Contours;
    int** m_pMask = nullptr;
};

// Whether a command is one of the photo dialog's tool bar: 1 for every one
// of them (the dialog runs each itself), -1 for a command that is not.
int PhotoCommandBuilt(UINT id);

// The camera and scanner settings, with config.dat's values out of their
// bounds read as the defaults: divisions above 0 (else 4), distances above 0
// (else 1000 mm), resolutions above 0 (else 300 dpi).
int PhotoDivisionsAB();
int PhotoDivisionsBC();
double PhotoDistAB();
double PhotoDistBC();
int PhotoDpiX();
int PhotoDpiY();
bool PhotoUseCamera();
bool PhotoPatternDrawing();
bool PhotoManualRecognition();
// 1 while the user is to place a camera picture's locating points by hand.
extern int g_PhotoLocatingByHand;
// The user's locating points are to be used, and the points themselves.
bool PhotoUseLocatingPoints();
CPointList PhotoLocatingPoints();
