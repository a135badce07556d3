#include "db/LimiteAnexo.h"

#include "db/AppPaths.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// The configured text, from the environment first, then from the file.
QString Configurado()
{
    if (qEnvironmentVariableIsSet("TARVIK_ANEXO_LIMITE_MB"))
        return qEnvironmentVariable("TARVIK_ANEXO_LIMITE_MB");
    const QString caminho = AppPaths::ConfigFilePath();
    // Anything but a file (a named pipe would hold the reading) is reported by the server's settings.
    if (!QFileInfo(caminho).isFile())
        return {};
    return QSettings(caminho, QSettings::IniFormat).value(QLatin1String(LimiteAnexo::kChaveArquivo)).toString();
}

} // namespace

namespace LimiteAnexo {

double Megabytes()
{
    bool ok = false;
    const double mb = Configurado().trimmed().toDouble(&ok);
    return ok && std::isfinite(mb) && mb > 0 ? mb : kPadraoMb;
}

qint64 Bytes()
{
    // A limit beyond what a file size can hold means no limit at all.
    const double bytes = Megabytes() * kMegabyte;
    if (bytes >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(bytes);
}

QString Texto()
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(Megabytes(), 'g', 6) + QStringLiteral(" MB");
}

} // namespace LimiteAnexo
