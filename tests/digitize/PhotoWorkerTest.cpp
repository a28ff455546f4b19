// The photo window's worker thread on a recording host: queued pictures load
// one at a time as each is finished, new files drop the open one with every
// older entry, recognition requests run on the worker, an idle worker sleeps,
// and a stop ends it cleanly, after a recognition under way.
#include "common/QtTestApp.h"
#include "digitize/photo/OPRWnd.h"
#include "platform/AppFolders.h"
#include "platform/Picture.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records what the worker tells the dialog, from whichever thread.
class CWorkerHost : public COPRHost {
public:
    void EnableButton(UINT, bool) override {}
    void CheckButton(UINT, bool) override {}
    void EnableManualCheck(bool) override {}
    void RunToolCommand(UINT) override {}
    CSize ClientSize() const override { return CSize(800, 600); }
    // A test may hold the recognition at its first progress to act while
    // it runs.
    void ShowProgress(int) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_holdRecognition) return;
        m_events.push_back("progress");
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holdRecognition; });
    }
    int ShowMessage(const std::string&, UINT) override { return Note("message"), IDOK; }
    void PictureLoaded() override { Note("loaded"); }
    void RecognitionEnded() override { Note("recognised"); }
    void WorkerEnded() override { Note("ended"); }

    void Note(const char* what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(what);
        m_changed.notify_all();
    }
    int Count(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const std::string& e : m_events) n += e == what;
        return n;
    }
    // Waits (bounded) until `what` has been told `count` times.
    bool WaitFor(const std::string& what, int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 20s, [&] {
            int n = 0;
            for (const std::string& e : m_events) n += e == what;
            return n >= count;
        });
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void HoldRecognition(bool on) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdRecognition = on;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    bool m_holdRecognition = false;
};

class PhotoWorker : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
        // Pictures told apart by their width.
        for (int w : {10, 20, 30, 40, 50})
            ASSERT_TRUE(SavePicture(Picture(w), CPixelImage(w, 8, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
        wnd.SetHost(&host);
    }
    void TearDown() override {
        wnd.StopWorker();
        wnd.SetHost(nullptr);
        SetDataRootOverride("");
        SetDefaultSettings();
    }
    std::string Picture(int width) { return dir.Path("p" + std::to_string(width) + ".png"); }
    void Queue(std::initializer_list<int> widths) { QueueOn(wnd, widths); }
    void QueueOn(COPRWnd& w, std::initializer_list<int> widths) {
        CList<std::string> files;
        for (int width : widths) files.AddTail(Picture(width));
        w.SetPictureFiles(files);
    }
    int OpenWidth() {
        std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
        return wnd.m_PictureWidth;
    }
    int QueueLength() {
        std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
        return static_cast<int>(wnd.m_PictureFiles.GetCount());
    }
    // The worker has taken the finished entry off the queue.
    bool WaitForQueueLength(int length) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (QueueLength() != length) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    CTempDir dir;
    CRecordingReporter reporter;
    CWorkerHost host;
    COPRWnd wnd;
};

TEST_F(PhotoWorker, QueuedPicturesLoadOneAtATimeAsEachIsFinished) {
    wnd.StartWorker();
    Queue({10, 20, 30});
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(host.WaitFor("loaded", k));
        EXPECT_EQ(OpenWidth(), 10 * k);
        EXPECT_EQ(wnd.m_bPictureOpen, 1);
        EXPECT_EQ(wnd.PicturesQueuedBehind(), 3 - k);
        // An open picture keeps the worker waiting: nothing else loads.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(host.Count("loaded"), k);
        wnd.FinishPicture();
    }
    ASSERT_TRUE(WaitForQueueLength(0));
    EXPECT_EQ(wnd.PicturesQueuedBehind(), 0);
    // Idle on an empty queue, the worker sleeps: no wake-up over a pause.
    const int wakeups = wnd.WorkerWakeups();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(wnd.WorkerWakeups(), wakeups);
    // A file queued later is taken at once.
    Queue({40});
    ASSERT_TRUE(host.WaitFor("loaded", 4));
    EXPECT_EQ(OpenWidth(), 40);
    EXPECT_EQ(reporter.Count(), 0u);
}

TEST_F(PhotoWorker, NewFilesDropTheOpenPictureAndEveryOlderEntry) {
    wnd.StartWorker();
    Queue({10, 20, 30});
    ASSERT_TRUE(host.WaitFor("loaded", 1));
    wnd.FinishPicture();
    ASSERT_TRUE(host.WaitFor("loaded", 2));
    ASSERT_EQ(OpenWidth(), 20);
    Queue({40, 50});
    ASSERT_TRUE(host.WaitFor("loaded", 3));
    EXPECT_EQ(OpenWidth(), 40);
    EXPECT_EQ(QueueLength(), 2);
    EXPECT_EQ(wnd.PicturesQueuedBehind(), 1);
    wnd.FinishPicture();
    ASSERT_TRUE(host.WaitFor("loaded", 4));
    EXPECT_EQ(OpenWidth(), 50);
    EXPECT_EQ(wnd.PicturesQueuedBehind(), 0);
}

TEST_F(PhotoWorker, RequestsRecogniseOnTheWorkerAndClearWhatWasThereFromTheSecondOn) {
    // A scanned picture under manual recognition is cleared before its first
    // recognition too: the user may have traced on it.
    const struct {
        int camera, manual;
        bool clearedFirst;
    } kCases[] = {{0, 0, false}, {1, 0, false}, {1, 1, false}, {0, 1, true}};
    for (const auto& c : kCases) {
        g_PhotoOption1 = c.camera;
        g_PhotoOption8 = c.manual;
        CWorkerHost h;
        COPRWnd w;
        w.SetHost(&h);
        w.StartWorker();
        QueueOn(w, {10});
        ASSERT_TRUE(h.WaitFor("loaded", 1));
        const std::string what = std::to_string(c.camera) + std::to_string(c.manual);
        for (int round = 1; round <= 2; ++round) {
            {
                std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
                w.m_OutlineVertices.SetSize(1);
            }
            w.RequestRecognition();
            ASSERT_TRUE(h.WaitFor("recognised", round)) << what;
            std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
            EXPECT_EQ(w.m_bRecogniseRequest, 0) << what;
            EXPECT_EQ(w.m_bRecognising, 0) << what;
            EXPECT_EQ(w.m_bPictureOpen, 1) << what;
            const bool cleared = w.m_OutlineVertices.IsEmpty();
            EXPECT_EQ(cleared, round == 2 || c.clearedFirst) << what << " round " << round;
        }
        w.StopWorker();
        w.SetHost(nullptr);
    }
}

TEST_F(PhotoWorker, StopEndsTheWorkerAfterARecognitionUnderWay) {
    wnd.StartWorker();
    Queue({10});
    ASSERT_TRUE(host.WaitFor("loaded", 1));
    host.HoldRecognition(true);
    wnd.RequestRecognition();
    ASSERT_TRUE(host.WaitFor("progress", 1));
    EXPECT_EQ(wnd.m_bRecognising, 1);
    wnd.RequestStopWorker();
    // The recognition is not cut short: the worker ends only after it.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(host.Count("ended"), 0);
    host.HoldRecognition(false);
    wnd.StopWorker();
    EXPECT_FALSE(wnd.WorkerRunning());
    const std::vector<std::string> events = host.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "recognised");
    EXPECT_EQ(events.back(), "ended");
    EXPECT_EQ(wnd.m_bRecognising, 0);
}

TEST_F(PhotoWorker, StopEndsAnIdleWorkerAndAWindowGoesWithAPictureOpen) {
    wnd.StartWorker();
    wnd.StopWorker();
    EXPECT_FALSE(wnd.WorkerRunning());
    EXPECT_EQ(host.Count("ended"), 1);
    wnd.StopWorker();  // twice is harmless
    {
        CWorkerHost h;
        COPRWnd w;
        w.SetHost(&h);
        w.StartWorker();
        QueueOn(w, {10, 20});
        ASSERT_TRUE(h.WaitFor("loaded", 1));
    }  // the destructor stops the worker waiting on the open picture
    SUCCEED();
}

}  // namespace
