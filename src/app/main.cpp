/*
 * Starts the application with the start screen shown, then runs the event loop.
 */
#include "app/Application.h"
#include "app/FrmSplash.h"

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    FrmSplash = new TFrmSplash;
    FrmSplash->show();
    return app.exec();
}
