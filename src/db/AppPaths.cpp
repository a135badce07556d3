/*
 * Builds every data path from one base folder: TARVIK_HOME made absolute when set, otherwise the
 * executable's folder. The base is cleaned and given a trailing '/', and each other path appends a
 * fixed relative part to it. The database, config file and image folders therefore always move
 * together with the base.
 */
#include "db/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (e.g. a command-line tool), the process image tells.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

namespace AppPaths {

QString DataFolder()
{
    const QString home = qEnvironmentVariable("TARVIK_HOME");
    // An empty TARVIK_HOME counts as unset.
    const QString base = home.isEmpty() ? executableFolder() : QDir(home).absolutePath();
    return withSeparator(QDir::cleanPath(base));
}

QString DatabaseFolder()
{
    return DataFolder() + QStringLiteral("db/");
}

QString DatabasePath()
{
    return DatabaseFolder() + QStringLiteral("tarvik.db");
}

QString ConfigFilePath()
{
    return DataFolder() + QStringLiteral("tarvik.conf");
}

QString ImagesFolder()
{
    return DataFolder() + QStringLiteral("Imagens/");
}

QString ProductImagesFolder()
{
    return ImagesFolder() + QStringLiteral("Produtos/");
}

QString ClientImagesFolder()
{
    return ImagesFolder() + QStringLiteral("Clientes/");
}

} // namespace AppPaths
