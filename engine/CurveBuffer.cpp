/*
 * Places each polyline in a block from AllocateLarge and constructs it there; the deleter runs its
 * destructor explicitly before FreeLarge returns the block.
 */
#include "CurveBuffer.h"

#include "LargeAllocation.h"

#include <new>

namespace kelvoran {

void CurveBufferDelete::operator()(Tpolyline* line) const noexcept {
    line->~Tpolyline();
    FreeLarge(line);
}

CurveBuffer NewCurveBuffer() {
    void* block = AllocateLarge(sizeof(Tpolyline));
    return CurveBuffer(new (block) Tpolyline());
}

} // namespace kelvoran
