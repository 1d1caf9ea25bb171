#include "UiResources.h"

#include <QtGlobal>

#ifdef KELVORAN_HAVE_UI_RESOURCES
// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce() {
    Q_INIT_RESOURCE(resources);
}
#endif

namespace kelvoran {

void InitUiResources() {
#ifdef KELVORAN_HAVE_UI_RESOURCES
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
#endif
}

} // namespace kelvoran
