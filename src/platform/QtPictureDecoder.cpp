// The picture decoder's worker and its hand-back: the requests wait in a queue
// under one lock; the worker sleeps on a condition while it is empty, takes
// them in turn, passes over those whose ticket is gone, and posts each
// decoded picture to a mailbox object of the interface thread, whose event
// loop calls the request's callback if its ticket still lives. Each request
// has a cancel flag its ticket raises when dropped, and stopping the worker
// raises the one it decodes: the drawings' players stop at it. The mailbox is
// a child of the application: it goes with it, and the worker is stopped
// before (when the event loop is left) or then at the latest.
#include "platform/PictureDecoder.h"

#include "platform/QtPictureDrawings.h"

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

SDecodedPicture FileDecoded(const std::string& path, int type, CSize fit, const std::atomic<bool>& cancelled) {
    const CDrawingCancelScope scope(&cancelled);
    SDecodedPicture decoded{CPictureFile(path, type), CPixelImage()};
    if (fit.cx > 0 && fit.cy > 0 && !cancelled)
        decoded.fitted = FitPicturePixels(decoded.picture.Pixels(), fit.cx, fit.cy);
    return decoded;
}

std::mutex g_decodeMutex;
PictureDecodeFunction g_decode;

SDecodedPicture Decoded(const std::string& path, int type, CSize fit, const std::atomic<bool>& cancelled) {
    PictureDecodeFunction decode;
    {
        const std::lock_guard<std::mutex> lock(g_decodeMutex);
        decode = g_decode;
    }
    return decode ? decode(path, type, fit, cancelled) : FileDecoded(path, type, fit, cancelled);
}

struct SPictureRequest {
    std::function<void(SDecodedPicture&&)> done;
};

std::atomic<int> g_picturesPending{0};

class CHeldPictureTicket : public CPictureTicket {
public:
    CHeldPictureTicket(std::shared_ptr<SPictureRequest> request, std::shared_ptr<std::atomic<bool>> cancelled)
        : m_request(std::move(request)), m_cancelled(std::move(cancelled)) {}
    ~CHeldPictureTicket() override {
        m_cancelled->store(true);
        if (m_request->done) --g_picturesPending;
    }

private:
    std::shared_ptr<SPictureRequest> m_request;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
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
    void Ask(std::weak_ptr<SPictureRequest> request, std::shared_ptr<std::atomic<bool>> cancelled, const std::string& path,
             int type, CSize fit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_mailbox) {
            m_mailbox = new CPictureMailbox(*this);
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_mailbox,
                             [this] { Stop(); });
        }
        m_jobs.push_back({std::move(request), std::move(cancelled), path, type, fit});
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_one();
    }

    // The worker stops the picture it decodes and leaves; the requests
    // waiting stay for a worker started again.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            if (m_decoding) m_decoding->store(true);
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
        std::shared_ptr<std::atomic<bool>> cancelled;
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
                m_decoding = job.cancelled;
            }
            // Only the interface thread owns a request: here its ticket's
            // life is only looked at, never taken.
            auto picture = job.request.expired() || *job.cancelled
                               ? nullptr
                               : std::make_shared<SDecodedPicture>(Decoded(job.path, job.type, job.fit, *job.cancelled));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_decoding = nullptr;
            if (!picture || *job.cancelled || !m_mailbox || job.request.expired()) continue;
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
    std::shared_ptr<std::atomic<bool>> m_decoding;  // the cancel flag of the picture being decoded
};

CPictureMailbox::~CPictureMailbox() { m_decoder.MailboxGone(); }

}  // namespace

std::unique_ptr<CPictureTicket> DecodePictureLater(const std::string& path, int type, CSize fit,
                                                   std::function<void(SDecodedPicture&&)> done) {
    auto request = std::make_shared<SPictureRequest>();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        done(Decoded(path, type, fit, *cancelled));
        return std::make_unique<CHeldPictureTicket>(std::move(request), std::move(cancelled));
    }
    request->done = std::move(done);
    ++g_picturesPending;
    CPictureWorker::Get().Ask(request, cancelled, path, type, fit);
    return std::make_unique<CHeldPictureTicket>(std::move(request), std::move(cancelled));
}

int PicturesDecoding() { return g_picturesPending.load(); }

PictureDecodeFunction SetPictureDecode(PictureDecodeFunction decode) {
    const std::lock_guard<std::mutex> lock(g_decodeMutex);
    std::swap(decode, g_decode);
    return decode;
}
