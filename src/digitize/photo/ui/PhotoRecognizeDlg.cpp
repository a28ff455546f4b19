#include "digitize/photo/ui/PhotoRecognizeDlg.h"

#include "digitize/photo/tools/PhotoLocatingPointTool.h"

#include "digitize/photo/OPRTools.h"
#include "digitize/photo/PhotoConvert.h"
#include "digitize/photo/PhotoStrings.h"
#include "model/ModelDocument.h"
#include "platform/MessageReporter.h"
#include "platform/QtPainterDC.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "widgets/ToolImages.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QThread>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// The open-pictures dialog starts in the last picture's folder on the
// device's own kind of picture: "*.jpg" for the camera, "*.bmp" for the
// scanner; nothing before a picture was opened.
std::string PictureExtension() { return PhotoUseCamera() ? "jpg" : "bmp"; }

std::string OpenPicturesStart(const std::string& lastPicture) {
    if (lastPicture.empty()) return std::string();
    const std::filesystem::path folder = std::filesystem::path(lastPicture).parent_path();
    return (folder / ("*." + PictureExtension())).string();
}

// A name typed without its extension is the device's kind of picture, as
// long as no file of the plain name is there.
std::vector<std::string> WithPictureExtension(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        const std::filesystem::path typed(path);
        std::error_code error;
        if (typed.has_extension() || std::filesystem::exists(typed, error)) continue;
        path += "." + PictureExtension();
    }
    return paths;
}

constexpr UINT kCaption = 899;
constexpr UINT kSetupCaption = 900;
constexpr UINT kPictureFilter = 21089;
constexpr UINT kManualText = 58705;
constexpr UINT kHidePictureText = 58707;
constexpr UINT kUseLocatingText = 58706;
constexpr UINT kSetLocatingText = 59450;
constexpr UINT kLocatingDistances = 59670;
constexpr UINT kScannerResolution = 59671;
constexpr UINT kResolutionText = 59672;
constexpr UINT kDistanceABText = 59673;
constexpr UINT kDistanceBCText = 59674;

// A distance shown with up to 15 significant digits and kept as stored: two
// decimals would round a stored distance the moment the dialog opens.
class CSignificantSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QString textFromValue(double value) const override {
        QString text = locale().toString(value, 'g', 15);
        if (!isGroupSeparatorShown()) text.remove(locale().groupSeparator());
        return text;
    }
};

// The tool bar's buttons in order; places 3 to 12 are one exclusive group.
constexpr UINT kButtons[16] = {ID_PHOTO_OPEN_PICTURES, ID_PHOTO_SAVE,          ID_PHOTO_SETTINGS,
                               ID_PHOTO_LOCATING_POINT, ID_PHOTO_AUTO_RECOGNISE, ID_PHOTO_MODIFY_LINE,
                               ID_PHOTO_BORDER,         ID_PHOTO_ASSIST_LINE,    ID_PHOTO_GRAIN_LINE,
                               ID_PHOTO_NOTCH,          ID_PHOTO_POINT,          ID_PHOTO_CUT_JOIN_LINE,
                               ID_PHOTO_DELETE,         ID_PHOTO_UNDO,           ID_PHOTO_REDO,
                               ID_PHOTO_CONFIRM};

// The menu text of a command (before its "\n" tooltip part).
QString CommandText(UINT id) {
    const std::string s = LoadResString(id);
    return QString::fromStdString(s.substr(0, s.find('\n')));
}

// The tool bar's pictures: bitmap 897, one picture per place.
constexpr UINT kToolBarBitmap = 897;

QIcon ButtonIcon(UINT id, int place) {
    return MakeToolIcon(DrawToolStripBitmap(kToolBarBitmap, place, CommandText(id)), false);
}

}  // namespace

// The picture view: scrolls the picture at the window's zoom, paints the
// window's core into an image of the viewport and routes the mouse and keys
// to the current tool in picture pixels.
class CPhotoView : public QAbstractScrollArea {
public:
    CPhotoView(QWidget* parent, COPRWnd& wnd) : QAbstractScrollArea(parent), m_wnd(wnd) {
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // The window decides which bars show; their actions move by its steps.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
            connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { RouteAction(bar, action); });
    }
    // The bars as the window's rules give them for the viewport now. Showing
    // or hiding a bar resizes the viewport, which comes back here: that
    // nested call only repaints, as the sizes were reckoned with the bars.
    void UpdateScrollBars() {
        if (m_updatingBars) {
            viewport()->update();
            return;
        }
        m_updatingBars = true;
        const CSize thickness(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
        const COPRWnd::CScrollBars bars = m_wnd.UpdateScrollBars(Client(), thickness);
        setHorizontalScrollBarPolicy(bars.horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(bars.vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const CSize maximum = bars.Maximum();
        horizontalScrollBar()->setRange(0, maximum.cx);
        horizontalScrollBar()->setPageStep(std::max<LONG>(1, bars.page.cx));
        horizontalScrollBar()->setSingleStep(COPRWnd::kScrollLine);
        verticalScrollBar()->setRange(0, maximum.cy);
        verticalScrollBar()->setPageStep(std::max<LONG>(1, bars.page.cy));
        verticalScrollBar()->setSingleStep(COPRWnd::kScrollLine);
        m_updatingBars = false;
        viewport()->update();
    }
    CSize Client() const { return CSize(viewport()->width(), viewport()->height()); }
    std::function<void(CSize)> m_onResize;

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image(viewport()->size(), QImage::Format_RGB32);
        {
            CQtPainterDC dc(&image);
            m_wnd.Draw(dc, Client(), horizontalScrollBar()->value(), verticalScrollBar()->value());
        }
        QPainter(viewport()).drawImage(0, 0, image);
    }
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        if (m_onResize) m_onResize(Client());
        UpdateScrollBars();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
    CPoint PictureAt(const QPoint& p) const {
        return m_wnd.ToPicture(CPoint(p.x(), p.y()), horizontalScrollBar()->value(), verticalScrollBar()->value());
    }
    static UINT Flags(Qt::KeyboardModifiers m) { return m & Qt::ShiftModifier ? kOprShift : 0; }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_wnd.m_bZoomRect) {
            m_wnd.m_ZoomEnd = PictureAt(e->position().toPoint());
            viewport()->update();
            return;
        }
        if (COPRTool* tool = m_wnd.m_pCurrentTool) {
            const CPoint p = PictureAt(e->position().toPoint());
            tool->m_Zoom = m_wnd.m_Zoom;
            tool->OnMouseMove(Flags(e->modifiers()), p.x, p.y);
        }
        viewport()->setCursor(m_wnd.m_bRecogniseRequest ? Qt::WaitCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        // A click on the picture takes the keys (Space, Delete, digits).
        setFocus(Qt::MouseFocusReason);
        COPRTool* tool = m_wnd.m_pCurrentTool;
        const CPoint p = PictureAt(e->position().toPoint());
        if (e->button() == Qt::RightButton && m_space) {
            Fit();
            return;
        }
        // Space and a left click (not on the ground's tool) begin a zoom
        // rectangle; the next left click zooms to it.
        if (e->button() == Qt::LeftButton && m_wnd.m_bZoomRect) {
            CPoint scroll;
            const QPoint at = e->position().toPoint();
            m_wnd.ZoomToRectangle(CPoint(at.x(), at.y()), horizontalScrollBar()->value(), verticalScrollBar()->value(),
                                  Client(), scroll);
            UpdateScrollBars();
            horizontalScrollBar()->setValue(scroll.x);
            verticalScrollBar()->setValue(scroll.y);
            return;
        }
        if (e->button() == Qt::LeftButton && m_space && tool != m_wnd.GetTool(OPR_TOOL_BACKGROUND)) {
            m_wnd.m_bZoomRect = 1;
            m_wnd.m_ZoomStart = m_wnd.m_ZoomEnd = p;
            viewport()->update();
            return;
        }
        if (!tool) return;
        tool->m_Zoom = m_wnd.m_Zoom;
        tool->OnMouseMove(Flags(e->modifiers()), p.x, p.y);
        if (e->button() == Qt::LeftButton) tool->OnLButtonDown(Flags(e->modifiers()), p.x, p.y);
        if (m_wnd.m_bRecogniseRequest) viewport()->setCursor(Qt::WaitCursor);
        if (e->button() == Qt::RightButton) tool->OnRButtonDown(Flags(e->modifiers()), p.x, p.y);
        viewport()->update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (COPRTool* tool = m_wnd.m_pCurrentTool; tool && e->button() == Qt::LeftButton && !m_space) {
            const CPoint p = PictureAt(e->position().toPoint());
            tool->OnLButtonUp(Flags(e->modifiers()), p.x, p.y);
        }
        viewport()->update();
    }
    void wheelEvent(QWheelEvent* e) override {
        const bool background = m_wnd.m_pCurrentTool == m_wnd.GetTool(OPR_TOOL_BACKGROUND);
        const bool zoom = g_WheelZoom ? (!m_space && !background) : (m_space && !background);
        // Zooming by the wheel, the ground's tool keeps the picture fitted
        // as its click wants it: the wheel does nothing there.
        if (g_WheelZoom && !m_space && background) return;
        const int d = e->angleDelta().y();
        // A sideways wheel or a touchpad's sideways stroke turns nothing up
        // or down: it neither zooms nor scrolls.
        if (d == 0) return;
        if (!zoom) {
            if (e->modifiers() & Qt::ShiftModifier)
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d);
            else
                verticalScrollBar()->setValue(verticalScrollBar()->value() - d);
            return;
        }
        // The picture point under the cursor stays under it.
        const QPoint c = e->position().toPoint();
        const CPoint m = PictureAt(c);
        // Forward zooms out, as the design view's wheel does.
        m_wnd.SetZoom(d > 0 ? m_wnd.m_Zoom * 0.95 : m_wnd.m_Zoom / 0.95);
        UpdateScrollBars();
        horizontalScrollBar()->setValue(static_cast<int>(m.x * m_wnd.m_Zoom) - c.x());
        verticalScrollBar()->setValue(static_cast<int>(m.y * m_wnd.m_Zoom) - c.y());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) m_space = true;
        if (COPRTool* tool = m_wnd.m_pCurrentTool) {
            if (e->key() == Qt::Key_Delete) tool->OnDelete();
            if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) tool->OnDigit(static_cast<char>('0' + e->key() - Qt::Key_0));
        }
        if (e->key() == Qt::Key_Escape) {
            e->ignore();
            return;
        }
        viewport()->update();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        // Releasing Space ends a zoom rectangle without zooming.
        if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
            m_space = false;
            m_wnd.m_bZoomRect = 0;
        }
        viewport()->update();
    }

public:
    // A picture just loaded is shown at most at its own size; Space with the
    // right button and the ground's click fit it to the window either way.
    void Fit(bool justLoaded = false) {
        const double z = m_wnd.FitZoomFor(Client());
        m_wnd.SetZoom(justLoaded ? std::min(z, 1.0) : z);
        UpdateScrollBars();
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }

private:
    // A bar's action lands where the window's rule puts it.
    static void RouteAction(QScrollBar* bar, int action) {
        COPRWnd::EScrollAction a = COPRWnd::OPR_SCROLL_THUMB;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: a = COPRWnd::OPR_SCROLL_LINE_BACK; break;
        case QAbstractSlider::SliderSingleStepAdd: a = COPRWnd::OPR_SCROLL_LINE_ON; break;
        case QAbstractSlider::SliderPageStepSub: a = COPRWnd::OPR_SCROLL_PAGE_BACK; break;
        case QAbstractSlider::SliderPageStepAdd: a = COPRWnd::OPR_SCROLL_PAGE_ON; break;
        case QAbstractSlider::SliderToMinimum: a = COPRWnd::OPR_SCROLL_START; break;
        case QAbstractSlider::SliderToMaximum: a = COPRWnd::OPR_SCROLL_END; break;
        case QAbstractSlider::SliderMove: a = COPRWnd::OPR_SCROLL_THUMB; break;
        default: return;
        }
        bar->setSliderPosition(
            COPRWnd::ScrollPosition(a, bar->value(), bar->pageStep(), bar->maximum(), bar->sliderPosition()));
    }

    COPRWnd& m_wnd;
    bool m_space = false;
    bool m_updatingBars = false;
};

CPhotoRecognizeDlg::CPhotoRecognizeDlg(QWidget* parent, CChooseFiles chooseFiles)
    : QDialog(parent), m_chooseFiles(std::move(chooseFiles)) {
    setWindowTitle(LoadResQString(kCaption));
    m_wnd.SetHost(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setIconSize(QSize(28, 24));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int place = 0; place < 16; ++place) {
        const UINT id = kButtons[place];
        QAction* action = m_pToolBar->addAction(ButtonIcon(id, place), CommandText(id));
        action->setToolTip(CommandText(id));
        if (place >= 3 && place <= 12) {
            action->setCheckable(true);
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions[id] = action;
    }
    top->addWidget(m_pToolBar);
    m_pManual = new QCheckBox(LoadResQString(kManualText), this);
    m_pHidePicture = new QCheckBox(LoadResQString(kHidePictureText), this);
    m_pUseLocating = new QCheckBox(LoadResQString(kUseLocatingText), this);
    top->addWidget(m_pManual);
    top->addWidget(m_pUseLocating);
    top->addWidget(m_pHidePicture);
    top->addStretch(1);
    layout->addLayout(top);
    m_pView = new CPhotoView(this, m_wnd);
    m_pView->m_onResize = [this](CSize size) { NoteClientSize(size); };
    NoteClientSize(m_pView->Client());
    layout->addWidget(m_pView, 1);
    auto* bottom = new QHBoxLayout;
    // The recognition's progress, shown while a run is under way.
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setMaximumWidth(240);
    m_pProgress->hide();
    bottom->addWidget(m_pProgress);
    m_pStatus = new QLabel(this);
    bottom->addWidget(m_pStatus, 1);
    layout->addLayout(bottom);
    connect(m_pManual, &QCheckBox::toggled, this, [this](bool on) { SetManualRecognition(on); });
    connect(m_pHidePicture, &QCheckBox::toggled, this, [this](bool on) {
        m_wnd.m_bShowPicture = on ? 0 : 1;
        m_pView->viewport()->update();
    });
    connect(m_pUseLocating, &QCheckBox::toggled, this, [this](bool on) {
        // The points placed by hand are used only while they fit the frame.
        g_PhotoOption7 = on && LocatingPointsFit() ? 1 : 0;
        if (on && !g_PhotoOption7) m_pUseLocating->setChecked(false);
    });
    m_pManual->setChecked(PhotoManualRecognition());
    m_pUseLocating->setChecked(PhotoUseLocatingPoints());
    SetupTools();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_wnd.StartWorker();
}

CPhotoRecognizeDlg::~CPhotoRecognizeDlg() {
    // Nothing the worker queues blocks it, so a plain join ends it; its
    // queued calls to this dialog go with the dialog.
    m_wnd.StopWorker();
    m_wnd.SetHost(nullptr);
}

template <class F>
void CPhotoRecognizeDlg::OnUiThread(F f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void CPhotoRecognizeDlg::NoteClientSize(CSize size) {
    m_clientWidth = size.cx;
    m_clientHeight = size.cy;
}

int CPhotoRecognizeDlg::ShowMessage(const std::string& text, UINT flags) {
    if (QThread::currentThread() == thread()) return VLMessageBox(text, flags);
    OnUiThread([text, flags] { VLMessageBox(text, flags); });
    return IDOK;
}

void CPhotoRecognizeDlg::PictureLoaded() {
    OnUiThread([this] {
        // A picture comes up shown; the box says so rather than hidden.
        m_pHidePicture->setChecked(false);
        m_pView->Fit(true);
        SetupTools();
        if (m_wnd.SavedLinesLoaded()) m_wnd.SetUpSavedLines();
        ++m_picturesShown;
    });
}

void CPhotoRecognizeDlg::ShowProgress(int position) {
    OnUiThread([this, position] {
        if (position >= 0 && !m_pProgress->isVisible()) m_pStatus->setText(LoadResQString(kPromptRecognising));
        m_pProgress->setVisible(position >= 0);
        if (position >= 0) m_pProgress->setValue(position);
    });
}

void CPhotoRecognizeDlg::RecognitionEnded() {
    OnUiThread([this] {
        m_pView->viewport()->setCursor(Qt::ArrowCursor);
        m_pView->viewport()->update();
    });
}

void CPhotoRecognizeDlg::WorkerEnded() {
    OnUiThread([this] {
        m_workerEnded = true;
        if (m_pStopLoop) m_pStopLoop->quit();
    });
}

void CPhotoRecognizeDlg::done(int result) {
    if (result != QDialog::Accepted && m_wnd.m_bRecognising &&
        VLMessageBox(LoadResString(kPhotoCloseWhileRecognising), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_wnd.FinishPicture();
    // Placing the locating points by hand was asked for this dialog only.
    g_PhotoLocatingByHand = 0;
    if (m_wnd.m_pCurrentTool) m_wnd.m_pCurrentTool->Reset();
    if (m_wnd.WorkerRunning()) {
        // The recognition under way ends first; its progress and messages
        // keep arriving meanwhile.
        m_wnd.RequestStopWorker();
        if (!m_workerEnded) {
            QEventLoop loop;
            m_pStopLoop = &loop;
            loop.exec();
            m_pStopLoop = nullptr;
        }
        m_wnd.StopWorker();
    }
    QDialog::done(result);
}

bool CPhotoRecognizeDlg::LocatingPointsFit() {
    return static_cast<long long>(g_PhotoPoints.GetCount()) ==
           static_cast<long long>(PhotoDivisionsAB() + 1) * (PhotoDivisionsBC() + 1);
}

void CPhotoRecognizeDlg::SetLocatingCheck(bool enabled, bool checked) {
    OnUiThread([this, enabled, checked] {
        m_pUseLocating->setEnabled(enabled);
        m_pUseLocating->setChecked(checked);
    });
}

void CPhotoRecognizeDlg::EnableLocatingCheck(bool on) {
    OnUiThread([this, on] { m_pUseLocating->setEnabled(on); });
}

void CPhotoRecognizeDlg::SetupTools() {
    const bool picture = !m_wnd.m_pWorkPicture->IsEmpty();
    const bool pattern = PhotoPatternDrawing();
    const bool camera = PhotoUseCamera();
    for (UINT id : kButtons) EnableButton(id, false);
    EnableButton(ID_PHOTO_OPEN_PICTURES, true);
    EnableButton(ID_PHOTO_SETTINGS, true);
    EnableButton(ID_PHOTO_CONFIRM, picture);
    EnableButton(ID_PHOTO_SAVE, picture && !pattern && !camera);
    // A camera picture offers its locating points, a scan manual tracing.
    m_pManual->setVisible(!camera);
    // Every setting up offers the scan's choice again (a new picture, the
    // settings' OK); a piece traced or found fixes it until then.
    m_pManual->setEnabled(!camera);
    m_pUseLocating->setVisible(camera);
    m_pUseLocating->setEnabled(camera && LocatingPointsFit());
    if (!picture) {
        m_pStatus->setText(LoadResQString(kPromptOpenPictures));
        return;
    }
    if (camera && g_PhotoLocatingByHand) {
        // The frame's points are placed by hand before any recognition.
        g_PhotoOption7 = 0;
        g_PhotoPoints.RemoveAll();
        SetLocatingCheck(false, false);
        CheckButton(ID_PHOTO_AUTO_RECOGNISE, false);
        EnableButton(ID_PHOTO_LOCATING_POINT, true);
        CheckButton(ID_PHOTO_LOCATING_POINT, true);
        m_wnd.OnCommand(ID_PHOTO_LOCATING_POINT);
    } else if (!camera && PhotoManualRecognition()) {
        EnableButton(ID_PHOTO_BORDER, pattern);
        // A pattern drawing's lines are a piece's inner lines: the tool waits
        // for the first piece (the border tool offers it then).
        EnableButton(ID_PHOTO_ASSIST_LINE, !pattern || !m_wnd.m_OutlineVertices.IsEmpty());
        EnableButton(ID_PHOTO_POINT, !pattern);
        RunCommand(pattern ? ID_PHOTO_BORDER : ID_PHOTO_ASSIST_LINE);
        CheckButton(pattern ? ID_PHOTO_BORDER : ID_PHOTO_ASSIST_LINE, true);
    } else {
        EnableButton(ID_PHOTO_AUTO_RECOGNISE, true);
        CheckButton(ID_PHOTO_AUTO_RECOGNISE, true);
        m_wnd.SelectTool(OPR_TOOL_BACKGROUND);
    }
    m_wnd.UpdateUndoButtons();
    PromptStep();
}

void CPhotoRecognizeDlg::PromptStep() {
    const COPRTool* tool = m_wnd.m_pCurrentTool;
    if (tool == m_wnd.GetTool(OPR_TOOL_LOCATING_POINT)) {
        static_cast<const COPRLocatingPointTool*>(tool)->Prompt();
        return;
    }
    UINT prompt = kPromptCorrectAndConfirm;
    if (m_wnd.m_pWorkPicture->IsEmpty()) prompt = kPromptOpenPictures;
    else if (tool == m_wnd.GetTool(OPR_TOOL_BACKGROUND)) prompt = kPromptClickGround;
    else if (tool == m_wnd.GetTool(OPR_TOOL_BORDER)) prompt = kPromptDrawBorder;
    m_pStatus->setText(LoadResQString(prompt));
}

QString CPhotoRecognizeDlg::StatusText() const { return m_pStatus->text(); }

void CPhotoRecognizeDlg::SetManualRecognition(bool on) {
    g_PhotoOption8 = on ? 1 : 0;
    SetupTools();
}

void CPhotoRecognizeDlg::EnableButton(UINT id, bool on) {
    OnUiThread([this, id, on] {
        if (auto it = m_actions.find(id); it != m_actions.end()) it->second->setEnabled(on);
    });
}

void CPhotoRecognizeDlg::CheckButton(UINT id, bool on) {
    OnUiThread([this, id, on] {
        if (auto it = m_actions.find(id); it != m_actions.end() && it->second->isCheckable()) it->second->setChecked(on);
    });
}

bool CPhotoRecognizeDlg::IsButtonEnabled(UINT id) const {
    auto it = m_actions.find(id);
    return it != m_actions.end() && it->second->isEnabled();
}

bool CPhotoRecognizeDlg::IsButtonChecked(UINT id) const {
    auto it = m_actions.find(id);
    return it != m_actions.end() && it->second->isChecked();
}

void CPhotoRecognizeDlg::EnableManualCheck(bool on) {
    OnUiThread([this, on] { m_pManual->setEnabled(on); });
}

void CPhotoRecognizeDlg::RunToolCommand(UINT id) {
    OnUiThread([this, id] {
        m_wnd.OnCommand(id);
        PromptStep();
    });
}

CSize CPhotoRecognizeDlg::ClientSize() const { return CSize(m_clientWidth.load(), m_clientHeight.load()); }

void CPhotoRecognizeDlg::ShowStatus(const std::string& text) {
    OnUiThread([this, text] { m_pStatus->setText(QString::fromStdString(text)); });
}

void CPhotoRecognizeDlg::RunCommand(UINT id) {
    m_pStatus->clear();
    switch (id) {
    case ID_PHOTO_OPEN_PICTURES: {
        m_wnd.FreeMask();
        if (!m_chooseFiles) return;
        const std::vector<std::string> paths =
            WithPictureExtension(m_chooseFiles(this, OpenPicturesStart(g_PhotoText), LoadResString(kPictureFilter)));
        if (!paths.empty()) OpenPictureFiles(paths);
        return;
    }
    case ID_PHOTO_SAVE:
        if (!PhotoUseCamera() && !PhotoPatternDrawing() && !m_wnd.m_PicturePath.empty())
            m_wnd.SaveOprFile(m_wnd.m_PicturePath);
        return;
    case ID_PHOTO_SETTINGS: {
        // The pictures chosen together are read with the settings they were
        // chosen under: another device or picture type would take the next
        // one for what it is not.
        if (m_wnd.PicturesQueuedBehind() > 0) {
            m_pStatus->setText(LoadResQString(kPromptSettingsAfterQueue));
            return;
        }
        // The settings' OK ends placing the locating points by hand; their
        // own button starts it.
        bool byHand = false;
        if (RunRecognitionSetupDlg(this, &byHand)) {
            g_PhotoLocatingByHand = PhotoUseCamera() && byHand ? 1 : 0;
            SetupTools();
        }
        return;
    }
    case ID_PHOTO_CONFIRM: Confirm(); return;
    default: break;
    }
    // Going over to the ground's click shows the whole picture: the view
    // fits it and its bars follow, scrolled to the start.
    const bool refit = id == ID_PHOTO_AUTO_RECOGNISE && m_wnd.m_pCurrentTool != m_wnd.GetTool(OPR_TOOL_BACKGROUND);
    m_wnd.OnCommand(id);
    if (refit) m_pView->Fit();
    PromptStep();
    m_pView->viewport()->update();
}

void CPhotoRecognizeDlg::OpenPictureFiles(const std::vector<std::string>& paths) {
    g_PhotoText = paths.back();
    CList<std::string> list;
    for (const std::string& p : paths) list.AddTail(p);
    // The worker drops the open picture and loads the first of these.
    m_wnd.SetPictureFiles(list);
    SetupTools();
}

void CPhotoRecognizeDlg::Confirm() {
    if (!m_wnd.m_bPictureOpen || m_wnd.m_bRecognising) return;
    CGStyle* style = GetCurrentStyle();
    if (!style) return;
    if (m_wnd.m_pCurrentTool) m_wnd.m_pCurrentTool->Reset();
    const bool anything = PhotoPatternDrawing() ? !m_wnd.m_OutlineVertices.IsEmpty() : !m_wnd.m_LineVertices.IsEmpty();
    // One undo entry takes the whole conversion back.
    if (anything)
        if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
    int queued = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_wnd.m_DataLock);
        // Counted before the picture is finished: once it is, the worker may
        // already be on the next one, which then no longer counts as queued.
        queued = m_wnd.PicturesQueuedBehind();
        ConvertPhotoResult(m_wnd, *style, &m_made);
        m_wnd.m_pWorkPicture->Release();
        m_wnd.m_pDisplayPicture->Release();
        m_wnd.m_PictureWidth = m_wnd.m_PictureHeight = 0;
    }
    // The worker brings the next picture up; with none queued the dialog ends.
    if (queued == 0) {
        accept();
        return;
    }
    SetupTools();
    m_pView->viewport()->update();
}

void CPhotoRecognizeDlg::keyPressEvent(QKeyEvent* event) {
    // Escape resets the current tool; it never closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        if (m_wnd.m_pCurrentTool) m_wnd.m_pCurrentTool->Cancel();
        m_pView->viewport()->update();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// The frame A (175, 165), B (275, 165), C (275, 250), D (175, 250).
constexpr int kFrameLeft = 175, kFrameTop = 165, kFrameWidth = 100, kFrameHeight = 85;

// The division points of a side of the picture, from its start: the pixels
// an integer step leaves over go to the first parts, so the last point of a
// side falls on its corner.
std::vector<int> DivisionPoints(int start, int length, int divisions) {
    std::vector<int> at;
    if (divisions <= 0) return at;
    const int step = length / divisions, rest = std::max(0, length - step * divisions);
    for (int i = 1; i <= divisions; ++i) at.push_back(start + step * i + std::min(i, rest));
    return at;
}

}  // namespace

std::vector<CPoint> LocatingFrameCrosses(int divisionsAB, int divisionsBC) {
    std::vector<CPoint> crosses = {{kFrameLeft, kFrameTop},
                                   {kFrameLeft + kFrameWidth, kFrameTop},
                                   {kFrameLeft + kFrameWidth, kFrameTop + kFrameHeight},
                                   {kFrameLeft, kFrameTop + kFrameHeight}};
    for (const int x : DivisionPoints(kFrameLeft, kFrameWidth, divisionsAB)) {
        crosses.push_back({x, kFrameTop});
        crosses.push_back({x, kFrameTop + kFrameHeight});
    }
    for (const int y : DivisionPoints(kFrameTop, kFrameHeight, divisionsBC)) {
        crosses.push_back({kFrameLeft, y});
        crosses.push_back({kFrameLeft + kFrameWidth, y});
    }
    return crosses;
}

std::vector<CPoint> LocatingFrameInnerPoints(int divisionsAB, int divisionsBC) {
    std::vector<int> xs = DivisionPoints(kFrameLeft, kFrameWidth, divisionsAB);
    std::vector<int> ys = DivisionPoints(kFrameTop, kFrameHeight, divisionsBC);
    std::vector<CPoint> inner;
    if (xs.size() < 2 || ys.size() < 2) return inner;
    xs.pop_back();  // the right side's
    ys.pop_back();  // the bottom side's
    for (const int y : ys)
        for (const int x : xs) inner.push_back({x, y});
    return inner;
}

namespace {

// The locating frame as photographed: a red cross at every corner and
// division point, the corners lettered, following the division fields.
class CLocatingFramePicture : public QWidget {
public:
    CLocatingFramePicture(QWidget* parent, QSpinBox* ab, QSpinBox* bc) : QWidget(parent), m_ab(ab), m_bc(bc) {
        setObjectName("locatingFrame");
        setFixedSize(kMargin * 2 + 100, kMargin * 2 + 85);
        for (QSpinBox* s : {ab, bc}) connect(s, &QSpinBox::valueChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPoint origin(175 - kMargin, 165 - kMargin);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        for (const CPoint& c : LocatingFrameCrosses(m_ab->value(), m_bc->value())) {
            const QPoint at = QPoint(c.x, c.y) - origin;
            p.drawLine(at + QPoint(0, -5), at + QPoint(0, 5));
            p.drawLine(at + QPoint(-5, 0), at + QPoint(5, 0));
        }
        // The points inside, where no mark is printed: setting the locating
        // points by hand asks for them too, row by row with the marks.
        for (const CPoint& c : LocatingFrameInnerPoints(m_ab->value(), m_bc->value()))
            p.drawEllipse(QPoint(c.x, c.y) - origin, 3, 3);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect frame(kMargin, kMargin, 100, 85);
        const int w = kMargin - 7;
        p.drawText(QRect(0, frame.top() - 6, w, 12), Qt::AlignRight | Qt::AlignVCenter, "A");
        p.drawText(QRect(frame.right() + 8, frame.top() - 6, w, 12), Qt::AlignLeft | Qt::AlignVCenter, "B");
        p.drawText(QRect(frame.right() + 8, frame.bottom() - 6, w, 12), Qt::AlignLeft | Qt::AlignVCenter, "C");
        p.drawText(QRect(0, frame.bottom() - 6, w, 12), Qt::AlignRight | Qt::AlignVCenter, "D");
    }

private:
    static constexpr int kMargin = 20;
    QSpinBox* m_ab;
    QSpinBox* m_bc;
};

}  // namespace

bool RunRecognitionSetupDlg(QWidget* parent, bool* placeByHand) {
    QDialog dlg(parent);
    dlg.setObjectName("recognitionSetup");
    dlg.setWindowTitle(LoadResQString(kSetupCaption));
    auto* layout = new QVBoxLayout(&dlg);
    // The input device and the picture type side by side.
    auto* camera = new QRadioButton(LoadResQString(58709), &dlg);
    auto* scanner = new QRadioButton(LoadResQString(58710), &dlg);
    auto* structure = new QRadioButton(LoadResQString(58713), &dlg);
    auto* pattern = new QRadioButton(LoadResQString(58712), &dlg);
    const auto radioBox = [&dlg](UINT title, QRadioButton* first, QRadioButton* second) {
        auto* box = new QGroupBox(LoadResQString(title), &dlg);
        auto* v = new QVBoxLayout(box);
        v->addWidget(first);
        v->addWidget(second);
        auto* group = new QButtonGroup(box);
        group->addButton(first);
        group->addButton(second);
        return box;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(radioBox(58708, camera, scanner));
    top->addWidget(radioBox(58711, structure, pattern));
    layout->addLayout(top);
    (PhotoUseCamera() ? camera : scanner)->setChecked(true);
    (PhotoPatternDrawing() ? pattern : structure)->setChecked(true);
    auto spinD = [&](double v) {
        auto* s = new CSignificantSpinBox(&dlg);
        s->setRange(-1e6, 1e6);
        s->setDecimals(15);
        s->setValue(v);
        return s;
    };
    auto spinI = [&](int v) {
        auto* s = new QSpinBox(&dlg);
        s->setRange(-100000, 100000);
        s->setValue(v);
        return s;
    };
    QDoubleSpinBox* ab = spinD(g_PhotoValue1);
    QDoubleSpinBox* bc = spinD(g_PhotoValue2);
    QSpinBox* divAB = spinI(g_PhotoOption3);
    QSpinBox* divBC = spinI(g_PhotoOption4);
    QSpinBox* dpi = spinI(g_PhotoOption5);
    ab->setObjectName("distanceAB");
    bc->setObjectName("distanceBC");
    divAB->setObjectName("divisionsAB");
    divBC->setObjectName("divisionsBC");
    dpi->setObjectName("resolution");
    // The camera's group and the scanner's take the same place: one shows.
    auto* pages = new QStackedWidget(&dlg);
    auto* cameraBox = new QGroupBox(LoadResQString(kLocatingDistances), pages);
    cameraBox->setObjectName("cameraGroup");
    auto* cameraGrid = new QGridLayout(cameraBox);
    cameraGrid->addWidget(new QLabel(LoadResQString(kDistanceABText), cameraBox), 0, 0);
    cameraGrid->addWidget(ab, 0, 1);
    cameraGrid->addWidget(new QLabel(LoadResQString(kDistanceBCText), cameraBox), 1, 0);
    cameraGrid->addWidget(bc, 1, 1);
    cameraGrid->addWidget(new QLabel(LoadResQString(58716), cameraBox), 2, 0);
    cameraGrid->addWidget(divAB, 2, 1);
    cameraGrid->addWidget(new QLabel(LoadResQString(58717), cameraBox), 3, 0);
    cameraGrid->addWidget(divBC, 3, 1);
    // The camera's locating points placed by hand: pressed, the settings
    // are taken as by OK and the photo dialog goes over to the
    // locating-point tool at once (the next picture opened when none is).
    auto* byHand = new QPushButton(LoadResQString(kSetLocatingText), cameraBox);
    byHand->setObjectName("setLocatingPoints");
    byHand->setAutoDefault(false);
    cameraGrid->addWidget(byHand, 4, 0, 1, 2);
    cameraGrid->addWidget(new CLocatingFramePicture(cameraBox, divAB, divBC), 0, 2, 5, 1, Qt::AlignCenter);
    auto* legend = new QLabel(LoadResQString(kLocatingFrameLegend), cameraBox);
    legend->setObjectName("locatingFrameLegend");
    legend->setWordWrap(true);
    cameraGrid->addWidget(legend, 5, 0, 1, 3);
    cameraGrid->setColumnStretch(2, 1);
    auto* scannerBox = new QGroupBox(LoadResQString(kScannerResolution), pages);
    scannerBox->setObjectName("scannerGroup");
    auto* scannerGrid = new QGridLayout(scannerBox);
    scannerGrid->addWidget(new QLabel(LoadResQString(kResolutionText), scannerBox), 0, 0);
    scannerGrid->addWidget(dpi, 0, 1);
    scannerGrid->setRowStretch(1, 1);
    scannerGrid->setColumnStretch(2, 1);
    pages->addWidget(cameraBox);
    pages->addWidget(scannerBox);
    layout->addWidget(pages, 1);
    const auto showDevice = [&] { pages->setCurrentWidget(camera->isChecked() ? cameraBox : scannerBox); };
    QObject::connect(camera, &QRadioButton::toggled, &dlg, showDevice);
    showDevice();
    // OK on the left, Cancel on the right.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(CommandText(ID_PHOTO_CONFIRM), &dlg);
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadResQString(58720), &dlg);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    bool byHandPressed = false;
    const auto accept = [&](bool locateByHand) {
        // The device chosen needs its own values above 0: the locating tool
        // and the conversion divide by them. The dialog stays open otherwise.
        // Negative counts are refused whichever device is chosen: the
        // scanner's page hides them, but they are stored all the same.
        const bool cam = camera->isChecked();
        if (divAB->value() < 0 || divBC->value() < 0 || (cam && (divAB->value() == 0 || divBC->value() == 0))) {
            VLMessageBox(LoadResString(kPhotoEnterDivisions), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (cam ? (ab->value() <= 0 || bc->value() <= 0) : dpi->value() <= 0) {
            VLMessageBox(LoadResString(kPhotoEnterPositive), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        byHandPressed = locateByHand;
        dlg.accept();
    };
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] { accept(false); });
    QObject::connect(byHand, &QPushButton::clicked, &dlg, [&] { accept(true); });
    if (dlg.exec() != QDialog::Accepted) return false;
    g_PhotoOption1 = camera->isChecked() ? 1 : 0;
    g_PhotoOption2 = pattern->isChecked() ? 1 : 0;
    g_PhotoValue1 = ab->value();
    g_PhotoValue2 = bc->value();
    g_PhotoOption3 = divAB->value();
    g_PhotoOption4 = divBC->value();
    // One resolution, both ways.
    g_PhotoOption5 = g_PhotoOption6 = dpi->value();
    if (placeByHand) *placeByHand = camera->isChecked() && byHandPressed;
    return true;
}
