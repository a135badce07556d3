#pragma once

#include <QApplication>

// Prepares the running application: names and version, style and artwork, and the global error report
// as the receiver of the data module's errors.
void InicializarAplicacao();

// The application object: an error escaping an event handler goes to the global error report instead
// of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
