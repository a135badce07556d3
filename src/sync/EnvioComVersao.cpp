#include "sync/EnvioComVersao.h"

#include "db/DateTimeUtil.h"
#include "db/Exception.h"
#include "db/Tdm.h"

#include <QStringList>

#include <cmath>

namespace {

// A write that lands between reading the server's version and replacing it is found by the
// replacement itself (it names the version it replaces); after this many the run gives up.
constexpr int kTentativas = 3;

// The server's version of the record: each column, a file by its size only.
QString ConsultaDoServidor(const TEnvioTabela& Envio)
{
    const TTabelaSincronizada& Tabela = Envio.Tabela;
    QStringList colunas{QStringLiteral("versao")};
    if (Envio.Ordem)
        colunas << QStringLiteral("excluida") << QStringLiteral("tecnico_uuid");
    for (const TCampoSincronizado& c : Tabela.Campos)
        colunas << (c.GuardaBase ? c.Nome : QStringLiteral("LENGTH(%1) AS %1").arg(c.Nome));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :uuid")
        .arg(colunas.join(QStringLiteral(", ")), Tabela.Nome, Tabela.Chave);
}

// Writes the device's columns over the server's version Versao; false when the server holds
// another version by now.
bool Substituir(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const QStringList& Colunas, qint64 Versao)
{
    SqlParams params{{QStringLiteral("uuid"), Registro.Uuid}, {QStringLiteral("versao"), Versao}};
    QStringList atribuicoes;
    for (const QString& coluna : Colunas) {
        atribuicoes << QStringLiteral("%1 = :%1").arg(coluna);
        params.set(coluna, ParametroDoCampo(Envio, Registro, coluna));
    }
    return dm->conexao_Remota.exec(
               QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :uuid AND versao = :versao")
                   .arg(Envio.Tabela.Nome, atribuicoes.join(QStringLiteral(", ")), Envio.Tabela.Chave),
               params) > 0;
}

} // namespace

QVariant ValorParaServidor(const TTabelaSincronizada& Tabela, const QString& Coluna, const QVariant& Valor)
{
    TTipoCampo tipo = Coluna == QLatin1String("created_on") ? TTipoCampo::DataHora : TTipoCampo::Texto;
    for (const TCampoSincronizado& c : Tabela.Campos)
        if (c.Nome == Coluna)
            tipo = c.Tipo;
    switch (tipo) {
    case TTipoCampo::DataHora:
        return DateTimeOrNull(VariantToDateTime(Valor));
    case TTipoCampo::Bytes:
        return Valor.isNull() ? NullBlob() : QVariant(Valor.toByteArray());
    case TTipoCampo::Numero:
        return Valor.toDouble();
    case TTipoCampo::Texto:
        break;
    }
    return Valor.isNull() ? NullText() : Valor;
}

QVariant ParametroDoCampo(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const QString& Coluna)
{
    return Envio.Parametro ? Envio.Parametro(Registro, Coluna)
                           : ValorParaServidor(Envio.Tabela, Coluna, Registro.Valores.value(Coluna));
}

bool MesmoValor(TTipoCampo Tipo, const QVariant& A, const QVariant& B)
{
    switch (Tipo) {
    case TTipoCampo::Texto:
        return A.toString() == B.toString();
    case TTipoCampo::Numero: {
        if (A.isNull() || B.isNull())
            return A.isNull() == B.isNull();
        const double a = A.toDouble();
        const double b = B.toDouble();
        return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    case TTipoCampo::DataHora:
        return VariantToDateTime(A) == VariantToDateTime(B);
    case TTipoCampo::Bytes:
        return A.toByteArray() == B.toByteArray();
    }
    return false;
}

bool ExcluidoNoServidor(const QString& Tabela, const QString& Uuid)
{
    return !dm->conexao_Remota
                .query(QStringLiteral("SELECT 1 FROM sinc_exclusoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
                       {{QStringLiteral("tabela"), Tabela}, {QStringLiteral("uuid"), Uuid}})
                .isEmpty();
}

TResultadoEnvio EnviarComVersao(const TEnvioTabela& Envio, const TRegistroLocal& Registro)
{
    const TTabelaSincronizada& tabela = Envio.Tabela;
    const qint64 conhecida = Registro.Versao.isNull() ? kVersaoIncerta : Registro.Versao.toLongLong();
    // A record the server jaReconhecida once, and no longer holds, was deleted there.
    const bool jaReconhecida = conhecida > 0;
    // An insert, even one whose answer was lost, makes version 1, and only this device inserts its
    // records: then the server's version 1 is the device's own.
    const qint64 base = conhecida == kVersaoEnviada ? 1 : conhecida;
    const bool semVersao = base < 1;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const TMemTable servidor =
            dm->conexao_Remota.query(ConsultaDoServidor(Envio), {{QStringLiteral("uuid"), Registro.Uuid}});
        if (servidor.isEmpty()) {
            if (jaReconhecida || !Envio.Inserir || ExcluidoNoServidor(tabela.Nome, Registro.Uuid))
                return {TResultadoEnvio::TDesfecho::ExcluidoNoServidor, 0, {}, false};
            if (Envio.Inserir(Registro))
                return {TResultadoEnvio::TDesfecho::Gravado, 1, {}, false};
            continue;
        }
        if (Envio.Ordem && servidor.asInteger(0, QStringLiteral("excluida")) != 0)
            return {TResultadoEnvio::TDesfecho::ExcluidoNoServidor, 0, {}, false};
        if (Envio.Ordem && servidor.asString(0, QStringLiteral("tecnico_uuid")) != Envio.Tecnico)
            return {TResultadoEnvio::TDesfecho::Reatribuido, 0, {}, false};
        const qint64 versao = servidor.asLargeInt(0, QStringLiteral("versao"));
        // Without a version every column counts as the device's own.
        const bool servidorMudou = semVersao || base != versao;
        TResultadoEnvio resultado;
        QStringList escrever;
        bool conflito = false;
        for (const TCampoSincronizado& c : tabela.Campos) {
            const QVariant noServidor = servidor.value(0, c.Nome);
            const QVariant noDispositivo = Registro.Valores.value(c.Nome);
            const bool doDispositivo = semVersao || Registro.Bases.contains(c.Nome);
            if (!c.GuardaBase) {
                // A file is not compared: the device's goes when it changed it, and any other change
                // on the server since keeps the server's version in the history.
                if (doDispositivo) {
                    escrever << c.Nome;
                    conflito = conflito || servidorMudou;
                }
                continue;
            }
            if (MesmoValor(c.Tipo, noServidor, noDispositivo))
                continue;
            if (!doDispositivo) {
                resultado.DoServidor.insert(c.Nome, noServidor);
                continue;
            }
            escrever << c.Nome;
            if (servidorMudou && (semVersao || !MesmoValor(c.Tipo, noServidor, Registro.Bases.value(c.Nome))))
                conflito = true;
        }
        if (conflito)
            dm->conexao_Remota.exec(Envio.HistoricoDoServidor, SqlParams(Envio.Autoria)
                                                                   .set(QStringLiteral("uuid"), Registro.Uuid)
                                                                   .set(QStringLiteral("versao"), versao));
        if (!escrever.isEmpty() && !Substituir(Envio, Registro, escrever, versao))
            continue;
        resultado.Versao = escrever.isEmpty() ? versao : versao + 1;
        resultado.ServidorMudou = servidorMudou;
        resultado.Desfecho = conflito ? TResultadoEnvio::TDesfecho::Conflito : TResultadoEnvio::TDesfecho::Gravado;
        return resultado;
    }
    throw EDatabaseError(QStringLiteral("O registro %1 mudou no servidor durante o envio; tente sincronizar de novo.")
                             .arg(Registro.Uuid));
}
