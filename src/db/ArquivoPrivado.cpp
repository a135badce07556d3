#include "db/ArquivoPrivado.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace ArquivoPrivado {

bool Criar(const QString& caminho)
{
    if (QFileInfo::exists(caminho)) {
        Restringir(caminho);
        return true;
    }
    // Made with these permissions, so the file is never readable by others even for a moment.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QFileInfo::exists(caminho); // made meanwhile by another connection
    ::close(fd);
    return true;
}

void Restringir(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists() || !info.isFile())
        return;
    const QFile::Permissions alheias =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.permissions() & alheias)
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
}

void RestringirBanco(const QString& caminho)
{
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
        Restringir(caminho + QLatin1String(sufixo));
}

} // namespace ArquivoPrivado
