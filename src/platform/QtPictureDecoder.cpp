// The picture decoder's worker and its hand-back: the requests wait in a queue
// under one lock; the worker sleeps on a condition while it is empty, takes
// them in turn, passes over those whose ticket is gone, and posts each
// decoded picture to a mailbox object of the interface thread, whose event
// loop calls the request's callback if its ticket still lives. The mailbox is
// a child of the application: it goes with it, and the worker is stopped
// before (when the event loop is left) or then at the latest.
#include "platform/PictureDecoder.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

SDecodedPicture Decoded(const std::string& path, int type, CSize fit) {
    SDecodedPicture decoded{CPictureFile(path, type), CPixelImage()};
    if (fit.cx > 0 && fit.cy > 0) decoded.fitted = FitPicturePixels(decoded.picture.Pixels(), fit.cx, fit.cy);
    return decoded;
}

struct SPictureRequest {
    std::function<void(SDecodedPicture&&)> done;
};

std::atomic<int> g_picturesPending{0};

class CHeldPictureTicket : public CPictureTicket {
public:
    explicit CHeldPictureTicket(std::shared_ptr<SPictureRequest> request) : m_request(std::move(request)) {}
    ~CHeldPictureTicket() override {
        if (m_request->done) --g_picturesPending;
    }

private:
    std::shared_ptr<SPictureRequest> m_request;
};

class CPictureWorker;

class CPictureMailbox : public QObject {
public:
    explicit CPictureMailbox(CPictureWorker& decoder) : QObject(QCoreApplication::instance()), m_decoder(decoder) {}
    ~CPictureMailbox() override;

private:
    CPictureWorker& m_decoder;
};

class CPictureWorker {
public:
    static CPictureWorker& Get() {
        static CPictureWorker decoder;
        return decoder;
    }
    ~CPictureWorker() { Stop(); }

    // On the interface thread.
    void Ask(std::weak_ptr<SPictureRequest> request, const std::string& path, int type, CSize fit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_mailbox) {
            m_mailbox = new CPictureMailbox(*this);
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_mailbox,
                             [this] { Stop(); });
        }
        m_jobs.push_back({std::move(request), path, type, fit});
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_one();
    }

    // The worker leaves after the picture it decodes; the requests waiting
    // stay for a worker started again.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    }

    void MailboxGone() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mailbox = nullptr;
        }
        Stop();
    }

private:
    struct SPictureJob {
        std::weak_ptr<SPictureRequest> request;
        std::string path;
        int type = PICTURE_NONE;
        CSize fit;
    };

    void Run() {
        for (;;) {
            SPictureJob job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_stop) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Only the interface thread owns a request: here its ticket's
            // life is only looked at, never taken.
            if (job.request.expired()) continue;
            auto picture = std::make_shared<SDecodedPicture>(Decoded(job.path, job.type, job.fit));
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_mailbox || job.request.expired()) continue;
            QMetaObject::invokeMethod(
                m_mailbox,
                [request = std::move(job.request), picture] {
                    const std::shared_ptr<SPictureRequest> alive = request.lock();
                    if (!alive || !alive->done) return;
                    // The callback may drop its own ticket: it is taken out first.
                    const std::function<void(SDecodedPicture&&)> done = std::move(alive->done);
                    alive->done = nullptr;
                    --g_picturesPending;
                    done(std::move(*picture));
                },
                Qt::QueuedConnection);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<SPictureJob> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
    CPictureMailbox* m_mailbox = nullptr;
};

CPictureMailbox::~CPictureMailbox() { m_decoder.MailboxGone(); }

}  // namespace

std::unique_ptr<CPictureTicket> DecodePictureLater(const std::string& path, int type, CSize fit,
                                                   std::function<void(SDecodedPicture&&)> done) {
    auto request = std::make_shared<SPictureRequest>();
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        done(Decoded(path, type, fit));
        return std::make_unique<CHeldPictureTicket>(std::move(request));
    }
    request->done = std::move(done);
    ++g_picturesPending;
    CPictureWorker::Get().Ask(request, path, type, fit);
    return std::make_unique<CHeldPictureTicket>(std::move(request));
}

int PicturesDecoding() { return g_picturesPending.load(); }
