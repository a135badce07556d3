#include "views/ShellResources.h"

#include "ui/AppStyle.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitOnce()
{
    Q_INIT_RESOURCE(shell);
}

void InitShellResources()
{
    InitTvkResources();
    static const bool done = (InitOnce(), true);
    Q_UNUSED(done);
}
