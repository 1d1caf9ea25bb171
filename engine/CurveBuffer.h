#pragma once

#include "Polyline.h"

#include <memory>

namespace kelvoran {

struct CurveBufferDelete {
    void operator()(Tpolyline* line) const noexcept;
};
using CurveBuffer = std::unique_ptr<Tpolyline, CurveBufferDelete>;

// A fresh curve buffer in memory backed by huge pages where the system offers them: touching
// its 6.4 MB page by page costs tens of milliseconds of page faults on some machines, a few huge
// pages cost about one.
CurveBuffer NewCurveBuffer();

} // namespace kelvoran
