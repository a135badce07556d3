#include "models/DispositivoModel.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// The operating system's build number. On Windows, the build of the kernel version ("10.0.19045").
// Elsewhere, the major release number of QSysInfo::productVersion(): on Linux that is VERSION_ID of
// os-release ("12" on Debian 12), present on every Debian release and unchanged by package and
// kernel updates, so the key stays the same across runs until the system itself is upgraded. The
// kernel's own build counter ("#1" on every Debian kernel) tells nothing and follows the host
// kernel inside containers. A system that reports no number gives 0.
int NumeroBuildSistema()
{
#ifdef Q_OS_WIN
    const QString versao = QSysInfo::kernelVersion().section(QLatin1Char('.'), 2, 2);
#else
    const QString versao = QSysInfo::productVersion();
#endif
    static const QRegularExpression digitosIniciais(QStringLiteral("^\\d+"));
    return digitosIniciais.match(versao).captured().toInt();
}

} // namespace

QString TDispositivoModel::GetDispositivoKey(int EmpresaID)
{
    const QString texto = QString::number(NumeroBuildSistema()) + QString::number(EmpresaID);
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}
