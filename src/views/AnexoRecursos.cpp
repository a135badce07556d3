#include "views/AnexoRecursos.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAnexoResourcesOnce()
{
    Q_INIT_RESOURCE(anexos);
}

void InitAnexoResources()
{
    static const bool done = (InitAnexoResourcesOnce(), true);
    Q_UNUSED(done);
}
