#pragma once

// The program speaks Brazilian Portuguese whatever the device is set to: Qt's own controls (a date
// field's calendar, dates and numbers they show) follow the default locale, and Qt's own texts
// (the file dialog, an edit's context menu) come from its pt_BR translations when installed.
// Runs once, early in the start; later calls change nothing.
void AplicarIdiomaDoPrograma();
