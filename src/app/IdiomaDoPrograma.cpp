/*
 * Sets pt_BR as the default locale and installs Qt's own pt_BR catalogue, once per process,
 * guarded by a function-local static.
 */
#include "app/IdiomaDoPrograma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void AplicarIdiomaDoPrograma()
{
    static const bool aplicado = [] {
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        QLocale::setDefault(brasil);
        // "qt" gathers the catalogues of every Qt module (qtbase, qtmultimedia…) the package ships.
        auto* traducao = new QTranslator(QCoreApplication::instance());
        // If the catalogue is absent, the translator is deleted and Qt keeps its untranslated
        // texts; the locale stays set either way.
        if (traducao->load(brasil, QStringLiteral("qt"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traducao);
        else
            delete traducao;
        return true;
    }();
    Q_UNUSED(aplicado);
}
