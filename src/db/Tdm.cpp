/*
 * Builds the global data module in order: folders first, then the local file's recovery and
 * update, then both connections' settings. Any failure goes to a replaceable callback instead of
 * propagating.
 */
#include "db/Tdm.h"

#include "db/AppPaths.h"
#include "db/Exception.h"
#include "db/cConfigDB.h"

#include <QDebug>
#include <QDir>

Tdm* dm = nullptr;

namespace {

Tdm::ErrorReport& errorReport()
{
    // A function-local static, so the default report, which logs a warning, exists before any
    // SetErrorReport call.
    static Tdm::ErrorReport report = [](const QString& message) { qWarning().noquote() << message; };
    return report;
}

void CriarPastas()
{
    QStringList folders;
    try {
        // The folder getters are wrapped so their failures carry a configuration message.
        folders = {AppPaths::DatabaseFolder(), AppPaths::ImagesFolder(), AppPaths::ProductImagesFolder(),
                   AppPaths::ClientImagesFolder()};
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro ao configurar diretorios: ") + QString::fromUtf8(e.what()));
    }
    for (const QString& folder : folders) {
        // An existing folder is left as it is; mkpath also creates missing parents.
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            throw Exception(QStringLiteral("Erro ao criar diretorios: ") +
                            QStringLiteral("não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(folder)));
    }
}

} // namespace

Tdm::Tdm()
{
    DataModuleCreate();
}

void Tdm::SetErrorReport(ErrorReport report)
{
    errorReport() = std::move(report);
}

void Tdm::DataModuleCreate()
{
    try {
        CriarPastas();
        const QString guardado = TConfigDB::SepararBancoDanificado();
        // A non-empty path is reported as a damaged file set aside there; the check on
        // errorReport() skips an empty installed function.
        if (!guardado.isEmpty() && errorReport())
            errorReport()(QStringLiteral("O banco de dados local estava danificado e foi guardado em %1. "
                                         "Um banco novo foi criado: ative a empresa novamente.")
                              .arg(QDir::toNativeSeparators(guardado)));
        TConfigDB::AtualizarBancoLocal();
        TConfigDB::SetConfigDBRemoto(conexao_Remota);
        TConfigDB::SetConfigDBLocal(conexao);
        // Reached only when no step threw, so Configurado stays false after any failure.
        m_configurado = true;
    } catch (const std::exception& e) {
        if (errorReport())
            errorReport()(QString::fromUtf8(e.what()));
    }
}
