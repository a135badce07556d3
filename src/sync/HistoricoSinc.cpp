#include "sync/HistoricoSinc.h"

#include "db/Tdm.h"

#include <QCryptographicHash>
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

// The digest of a version's values: the history keeps a device's version once however often it is
// sent, and keeps apart two devices' different versions made on the same server version.
QString DigestoDaVersao(const SqlParams& Params, const QStringList& Colunas)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (const QString& coluna : Colunas) {
        const QVariant* dado = Params.find(coluna);
        const QVariant valor = dado ? *dado : QVariant();
        md5.addData(valor.isNull() ? QByteArrayLiteral("\0N")
                                   : (valor.typeId() == QMetaType::QByteArray ? valor.toByteArray()
                                                                               : valor.toString().toUtf8()));
        md5.addData(QByteArrayLiteral("\0|"));
    }
    return QString::fromLatin1(md5.result().toHex());
}

} // namespace

SqlParams AutoriaSinc(const QString& DispKey, const QString& Tecnico)
{
    return {{QStringLiteral("dispositivo"), DispKey}, {QStringLiteral("tecnico"), Tecnico}};
}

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
    params.set(QStringLiteral("digesto"), DigestoDaVersao(params, ColunasDaVersao(tabela)));
    // One row per version the device held: a run cut and retried adds nothing.
    dm->conexao_Remota.exec(
        QStringLiteral("INSERT IGNORE INTO %1 (%2, versao, origem, motivo, substituida_por_dispositivo, "
                       "substituida_por_tecnico, versao_do_dispositivo) VALUES (%3, :versao, 'dispositivo', "
                       ":motivo, :dispositivo, :tecnico, :digesto)")
            .arg(tabela.Historico(), ColunasDaVersao(tabela).join(QStringLiteral(", ")),
                 marcadores.join(QStringLiteral(", "))),
        params);
}
