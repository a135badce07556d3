#include "common/TemporarioPrivado.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>

QString ArquivoTemporarioPrivado(const QString& nome)
{
    static QMutex trava;
    // QTemporaryDir makes it with permissions 0700; it goes with the other statics at the process's end.
    static std::unique_ptr<QTemporaryDir> pasta;
    static int ultimo = 0;
    const QMutexLocker travado(&trava);
    // A cleaner of the temporary folder may take it away while the program runs: made again then.
    if (!pasta || !pasta->isValid() || !QFileInfo(pasta->path()).isDir())
        pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("tarvik-XXXXXX")));
    if (!pasta->isValid())
        return {};
    return pasta->filePath(QStringLiteral("%1-%2").arg(++ultimo).arg(nome));
}
