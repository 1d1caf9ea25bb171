#pragma once

#include "RenderMonitor.h"
#include "RenderOptions.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace kelvoran {

// Runs one render job at a time off the GUI thread, so that the window stays alive through a
// long export: its steps arrive as progressed(), its end as finished() with the job's status
// and what it said on its error stream. A cancel stops the job at its next step, and the job
// then writes nothing.
class ExportRunner : public QObject {
    Q_OBJECT

public:
    explicit ExportRunner(QObject* parent = nullptr);
    ~ExportRunner() override; // cancels a job still running and waits for it

    bool running() const { return running_; }
    // Starts the job; false while another one runs.
    bool start(const RenderOptions& options);
    void cancel();
    // Called on the job's thread after each step, before progressed() is queued: lets a test
    // act at a chosen step.
    void setStepObserver(std::function<void(int done, int total)> observer);

signals:
    void progressed(int done, int total);
    void finished(int status, const QString& errors);

private:
    void Join();

    std::unique_ptr<RenderMonitor> monitor_;
    std::function<void(int, int)> stepObserver_;
    std::thread worker_;
    bool running_ = false;
};

} // namespace kelvoran
