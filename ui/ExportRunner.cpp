/*
 * Runs one render job on a worker thread and reports back on this object's thread. The job writes
 * its output and error streams to temporary files. Each step goes first to the step observer on
 * the worker thread, then to a queued progressed(). At the end, the error text is read back and
 * the files are closed. A queued call then joins the thread, clears running_ and emits finished(),
 * so a slot reacting to finished() can already start the next job.
 */
#include "ExportRunner.h"

#include "RenderJob.h"

#include <QMetaObject>

#include <cstdio>
#include <new>
#include <string>

namespace kelvoran {

namespace {

// What the job said on its error stream, from the start.
QString StreamText(std::FILE* stream) {
    // The job left the stream's position after its last write, so it is rewound and read whole,
    // 4096 bytes at a time.
    std::string text;
    std::rewind(stream);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, n);
    }
    // The job words its messages for a terminal; the window names no program.
    QString message = QString::fromUtf8(text).trimmed();
    // Every occurrence of the prefix is removed, not only the first, so multi-line messages lose
    // it on each line.
    message.replace(QStringLiteral("kelvoran-render: "), QString());
    return message;
}

} // namespace

ExportRunner::ExportRunner(QObject* parent) : QObject(parent) {}

ExportRunner::~ExportRunner() {
    cancel();
    Join();
}

void ExportRunner::Join() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool ExportRunner::start(const RenderOptions& options) {
    if (running_) {
        return false;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so any earlier
    // thread is joined before worker_ is replaced.
    Join();
    running_ = true;
    monitor_ = std::make_unique<RenderMonitor>();
    RenderMonitor* monitor = monitor_.get();
    // The observer is copied for this job, so the worker thread never reads stepObserver_ while
    // the GUI thread may be setting it.
    const std::function<void(int, int)> observer = stepObserver_;
    monitor->progress = [this, observer](int done, int total) {
        if (observer) {
            observer(done, total);
        }
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progressed(done, total); }, Qt::QueuedConnection);
    };
    worker_ = std::thread([this, options, monitor] {
        int status = RenderOk;
        QString errors;
        std::FILE* err = std::tmpfile();
        std::FILE* out = std::tmpfile();
        if (err == nullptr || out == nullptr) {
            status = RenderWriteFailed;
            errors = QStringLiteral("cannot make a temporary file");
        } else {
            try {
                status = RunRender(options, out, err, monitor);
            } catch (const std::bad_alloc&) {
                std::fprintf(err, "not enough memory for a %dx%d picture\n", options.width,
                             options.height);
                status = RenderWriteFailed;
            }
            errors = StreamText(err);
        }
        for (std::FILE* f : {err, out}) {
            if (f != nullptr) {
                std::fclose(f);
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, status, errors] {
                // Queuing this call is the worker's last act, so this join waits only for the
                // thread to return.
                Join();
                running_ = false;
                emit finished(status, errors);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// This only raises the monitor's flag; the job sees it at its next step. Before the first start,
// it does nothing.
void ExportRunner::cancel() {
    if (monitor_) {
        monitor_->cancelRequested = true;
    }
}

void ExportRunner::setStepObserver(std::function<void(int done, int total)> observer) {
    stepObserver_ = std::move(observer);
}

} // namespace kelvoran
