#pragma once

#include "RenderOptions.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace kelvoran {

// Exit statuses of kelvoran-render. RenderCancelled is never an exit status: only a monitored job
// can be cancelled.
enum RenderStatus {
    RenderOk = 0,
    RenderWriteFailed = 1,
    RenderBadUsage = 2,
    RenderRefused = 3,
    RenderCancelled = 4
};

struct RenderMonitor;
struct WriteResult;

// Loads, expands and writes what the options ask for, exactly as the window would show it.
// Pictures need a QGuiApplication to exist. With a monitor the job reports its steps, stops
// when cancelled (RenderCancelled, and no file written) and writes its files only at the end;
// without one it writes each file as soon as it is made, as kelvoran-render always has.
int RunRender(const RenderOptions& options, std::FILE* out, std::FILE* err,
              RenderMonitor* monitor = nullptr);

// Where the job's files go: written at once, or held until the job is done.
using OutputWrite = std::function<WriteResult(const std::string& target, std::string_view bytes)>;

} // namespace kelvoran
