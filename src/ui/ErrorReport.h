#pragma once

#include <QString>

// The application's global error report: the message of an error nobody handled is shown to the user
// in the message dialog, over the form being looked at (logged when there is none). Any thread; never waits.
void ReportarErro(const QString& Mensagem);

// While held, reports wait and are shown in order on release: the start screen holds them so that they
// appear over the screen that replaces it instead of vanishing with it.
void SegurarRelatorios();
void LiberarRelatorios();
