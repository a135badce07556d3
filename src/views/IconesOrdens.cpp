#include "views/IconesOrdens.h"

#include "ui/AppStyle.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitRecursosOrdens()
{
    Q_INIT_RESOURCE(ordens);
}

void InitIconesOrdens()
{
    static const bool feito = (InitTvkResources(), InitRecursosOrdens(), true);
    Q_UNUSED(feito);
}
