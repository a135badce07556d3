// Opens the audio recorder on a form and presses the microphone, as a user would, then prints
// the text of the message box that answered. The GUI tests run it with no sound server.
#include "ui/AppStyle.h"
#include "ui/AudioVisualControl.h"
#include "ui/TvkForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s AUDIO_FILE\n", argv[0]);
        return 2;
    }
    InstallAppStyle();
    auto* form = new TTvkForm;
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return 1;
    TAudioVisualControl audio(form);
    audio.abrir(QString::fromLocal8Bit(argv[1]));
    QWidget* gravar = form->findChild<QWidget*>(QStringLiteral("AudBtnGravacao1"));
    if (!gravar || !gravar->isVisible()) {
        std::fprintf(stderr, "the recorder is not showing\n");
        return 1;
    }
    QTest::mouseClick(form->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      gravar->mapTo(form->window(), gravar->rect().center()));
    QMessageBox* box = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((box = qobject_cast<QMessageBox*>(w)) && box->isVisible())
                return true;
        return false;
    });
    if (!shown) {
        std::fprintf(stderr, "no message was shown\n");
        return 1;
    }
    std::printf("%s\n", box->text().toUtf8().constData());
    delete form;
    return 0;
}
