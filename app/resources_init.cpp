#include "app/resources_init.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce() { Q_INIT_RESOURCE(resources); }

void InitResources() {
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}
