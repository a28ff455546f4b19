// The photo recognition dialog: a tool bar of sixteen buttons, the check
// boxes of the recognition mode, and the picture view in which the user
// traces outlines over the picture; "确定" turns them into pieces of the
// current style. The program passes the file chooser in (several files).
#pragma once

#include "digitize/photo/OPRWnd.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class CPhotoView;
class CGPattern;

using CChooseFiles =
    std::function<std::vector<std::string>(QWidget* parent, const std::string& initial, const std::string& filter)>;

class CPhotoRecognizeDlg : public QDialog, public COPRHost {
public:
    CPhotoRecognizeDlg(QWidget* parent, CChooseFiles chooseFiles);
    ~CPhotoRecognizeDlg() override;

    // COPRHost.
    void EnableButton(UINT id, bool on) override;
    void CheckButton(UINT id, bool on) override;
    void EnableManualCheck(bool on) override;
    void RunToolCommand(UINT id) override;
    CSize ClientSize() const override;
    void ShowStatus(const std::string& text) override;
    int ShowMessage(const std::string& text, UINT flags) override;
    void PictureLoaded() override;
    void ShowProgress(int position) override;
    void RecognitionEnded() override;
    void WorkerEnded() override;
    void SetLocatingCheck(bool enabled, bool checked) override;
    void EnableLocatingCheck(bool on) override;

    // A tool bar command as a click would run it.
    void RunCommand(UINT id);
    bool IsButtonEnabled(UINT id) const;
    bool IsButtonChecked(UINT id) const;
    COPRWnd& Window() { return m_wnd; }
    // Opens the pictures as the file chooser's OK would.
    void OpenPictureFiles(const std::vector<std::string>& paths);
    const std::vector<CGPattern*>& MadePieces() const { return m_made; }
    void SetManualRecognition(bool on);
    // Pictures the worker has brought up so far.
    int PicturesShown() const { return m_picturesShown; }
    // The status line's text now.
    QString StatusText() const;

    // Ends the dialog: asks before dropping a recognition under way, finishes
    // the picture and stops the worker, handling events while it ends.
    void done(int result) override;
    // The view's client size as the worker reads it.
    void NoteClientSize(CSize size);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupTools();
    // The status line prompts the step the current tool waits for.
    void PromptStep();
    // The settings' locating points fill the frame's grid.
    static bool LocatingPointsFit();
    // Runs f on the interface thread: at once there, queued from the worker.
    template <class F>
    void OnUiThread(F f);
    void Confirm();
    void OpenSettings();

    COPRWnd m_wnd;
    CChooseFiles m_chooseFiles;
    QToolBar* m_pToolBar = nullptr;
    std::map<UINT, QAction*> m_actions;
    QCheckBox* m_pManual = nullptr;
    QCheckBox* m_pHidePicture = nullptr;
    QCheckBox* m_pUseLocating = nullptr;
    CPhotoView* m_pView = nullptr;
    QLabel* m_pStatus = nullptr;
    class QProgressBar* m_pProgress = nullptr;
    std::vector<CGPattern*> m_made;
    std::atomic<int> m_clientWidth{0}, m_clientHeight{0};
    bool m_workerEnded = false;
    int m_picturesShown = 0;
    class QEventLoop* m_pStopLoop = nullptr;
};

// The recognition settings, validated on OK; false when cancelled.
// placeByHand (when given) is the state of "设置定位点位置" in and out: the
// camera's locating points are to be placed by hand.
bool RunRecognitionSetupDlg(QWidget* parent, bool* placeByHand = nullptr);
// The crosses of the settings dialog's locating frame picture, in its
// pixels: the four corners, then each division point of AB (top, bottom)
// and of BC (left, right).
std::vector<CPoint> LocatingFrameCrosses(int divisionsAB, int divisionsBC);
// The circles of that picture: where the division lines cross inside the
// frame, row by row from the top, each row from the left. No mark stands
// there, but the locating points placed by hand include them.
std::vector<CPoint> LocatingFrameInnerPoints(int divisionsAB, int divisionsBC);
