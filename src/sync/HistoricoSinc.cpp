#include "sync/HistoricoSinc.h"

#include "db/Tdm.h"

#include <QStringList>

namespace {

QStringList ColunasDaVersao(const TTabelaSincronizada& Tabela)
{
    QStringList colunas{Tabela.Chave};
    colunas << Tabela.Fixos;
    for (const TCampoSincronizado& c : Tabela.Campos)
        colunas << c.Nome;
    return colunas;
}

} // namespace

QString ComandoHistoricoDoServidor(const TTabelaSincronizada& Tabela, const QString& Motivo)
{
    const QString colunas = (ColunasDaVersao(Tabela) << QStringLiteral("updated_on") << QStringLiteral("versao"))
                                .join(QStringLiteral(", "));
    // Devices only insert into the history: a version copied before is left as it is (IGNORE).
    return QStringLiteral("INSERT IGNORE INTO %1 (%2, origem, motivo, substituida_por_dispositivo, "
                          "substituida_por_tecnico) SELECT %2, 'servidor', '%3', :dispositivo, :tecnico FROM %4 "
                          "WHERE %5 = :uuid AND versao = :versao")
        .arg(Tabela.Historico(), colunas, Motivo, Tabela.Nome, Tabela.Chave);
}

void GuardarVersaoDoDispositivo(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const QString& Motivo)
{
    const TTabelaSincronizada& tabela = Envio.Tabela;
    SqlParams params(Envio.Autoria);
    params.set(QStringLiteral("motivo"), Motivo)
        .set(QStringLiteral("versao"), Registro.Versao.isNull() ? 0 : Registro.Versao.toLongLong());
    QStringList marcadores;
    for (const QString& coluna : ColunasDaVersao(tabela)) {
        marcadores << QStringLiteral(":") + coluna;
        params.set(coluna, ParametroDoCampo(Envio, Registro, coluna));
    }
    params.set(tabela.Chave, Registro.Uuid);
    // One row per version the device held: a run cut and retried adds nothing.
    dm->conexao_Remota.exec(
        QStringLiteral("INSERT IGNORE INTO %1 (%2, versao, origem, motivo, substituida_por_dispositivo, "
                       "substituida_por_tecnico) VALUES (%3, :versao, 'dispositivo', :motivo, :dispositivo, :tecnico)")
            .arg(tabela.Historico(), ColunasDaVersao(tabela).join(QStringLiteral(", ")),
                 marcadores.join(QStringLiteral(", "))),
        params);
}
