#include "UiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce() {
    Q_INIT_RESOURCE(resources);
}

namespace kelvoran {

void InitUiResources() {
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}

} // namespace kelvoran
