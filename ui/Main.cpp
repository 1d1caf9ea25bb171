/*
 * Hands out one function-local static Main, created on the first call.
 */
#include "Main.h"

namespace kelvoran {

Main& TheMain() {
    static Main instance;
    return instance;
}

} // namespace kelvoran
