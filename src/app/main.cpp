#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tarvik"));
    label.resize(360, 570);
    label.show();
    return app.exec();
}
