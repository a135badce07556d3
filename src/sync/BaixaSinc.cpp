/*
 * Runs one table's download as TBaixaTabela describes it. It fetches the changed rows plus those
 * still waiting, and for each row optionally diverts it, reports progress, checks whether the
 * device already holds that version, and writes it through TIsolamentoSinc, which sets refused
 * records aside. BaixaDosFilhos builds the description for an order's child table, and
 * DesviarFilhoDaOrdem is the diversion such tables use.
 */
#include "sync/BaixaSinc.h"

#include "db/Tdm.h"
#include "db/TransacaoEmGrupos.h"
#include "models/OrdemNoDispositivo.h"
#include "models/PendenciasSincModel.h"
#include "sync/ExclusoesSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <optional>

namespace {

QString TextoDaFalha(const TBaixaTabela& Baixa, const TMemTable& Linhas, int Linha, const std::exception& e)
{
    // A table's own failure text, when it has one, takes precedence over the generic MensagemErro.
    return Baixa.Falha ? Baixa.Falha(Linhas, Linha, e) : MensagemErro(QString::fromUtf8(e.what()));
}

} // namespace

bool BaixarTabela(const TBaixaTabela& Baixa, const TNotificaCallback& Notifica)
{
    TIsolamentoSinc isolamento(Baixa.Tabela, TPendenciasSincModel::Recebimento, Baixa.Tipo, Baixa.Tecnico, Notifica);
    TMemTable linhas;
    try {
        // Records the device could not store before come again, however old.
        linhas = isolamento.BaixarComPendentes(Baixa.Selecao, Baixa.Novos, Baixa.UmPendente, Baixa.Filtro);
    } catch (const std::exception& e) {
        // Without AvisarFalhaDaConsulta, a fetch failure propagates unchanged to the caller.
        if (!Baixa.AvisarFalhaDaConsulta)
            throw;
        // Linha is -1 because no row exists yet; linhas is still empty here.
        Notificar(Notifica, TextoDaFalha(Baixa, linhas, -1, e), mtError);
        return false;
    }
    const int total = linhas.rowCount();
    // Optional, so tables that commit record by record open no shared transaction.
    std::optional<TTransacaoEmGrupos> grupos;
    if (Baixa.EmGrupos)
        grupos.emplace(dm->conexao);
    for (int i = 0; i < total; ++i) {
        try {
            // Called before each row, so the grouped transaction can move to its next group.
            if (grupos)
                grupos->Proxima();
            if (Baixa.Desviar && Baixa.Desviar(linhas, i, isolamento))
                continue;
            Notificar(Notifica, Baixa.Progresso(linhas, i, total), mtInformation);
            const QString uuid = linhas.asString(i, Baixa.ColunaUuid);
            // With no local table every row counts as new. Otherwise a row whose version the
            // device already holds is still written, but not counted as news.
            const bool novidade =
                Baixa.TabelaLocal.isEmpty() ||
                !TIsolamentoSinc::VersaoNoDispositivo(Baixa.TabelaLocal, Baixa.ColunaUuid, uuid, Baixa.VersaoLocal,
                                                      linhas.value(i, Baixa.VersaoServidor));
            isolamento.Gravar(
                uuid, [&] { return Baixa.Rotulo(linhas, i); }, [&] { Baixa.Gravar(linhas, i); }, novidade);
        } catch (const std::exception& e) {
            Notificar(Notifica, TextoDaFalha(Baixa, linhas, i, e), mtError);
            // A row failure stops the download there. Neither the pending group nor the isolation
            // is concluded, because Confirmar and Concluir below run only when every row
            // succeeded.
            return false;
        }
    }
    if (grupos)
        grupos->Confirmar();
    isolamento.Concluir();
    return true;
}

TBaixaTabela BaixaDosFilhos(const TTabelaSincronizada& Tabela, TTipoRegistroSinc Tipo, const QString& Colunas,
                            int EmpresaID, const QString& Tecnico, const QDateTime& Marca)
{
    // Selecao ends in "AND ", so it needs one of the two conditions after it. UmPendente matches a
    // waiting row only when the Novos condition would not already return it, so no row comes
    // twice.
    TBaixaTabela baixa{
        Tabela.Nome, Tipo, Tecnico,
        QStringLiteral("SELECT %1 FROM %2 f JOIN ordem_servico o ON o.ordem_uuid = f.ordem_uuid WHERE o.empresa_id = "
                       ":empresa_id AND o.tecnico_uuid = :tecnico_uuid AND o.excluida = 0 AND ")
            .arg(Colunas, Tabela.Nome),
        QStringLiteral("(f.updated_on > :lastmod OR o.updated_on > :lastmod)"),
        QStringLiteral("f.%1 = :uuid AND NOT (f.updated_on > :lastmod OR o.updated_on > :lastmod)").arg(Tabela.Chave),
        {{QStringLiteral("empresa_id"), EmpresaID},
         {QStringLiteral("tecnico_uuid"), Tecnico},
         {QStringLiteral("lastmod"), Marca}},
        Tabela.Chave};
    baixa.Progresso = [](const TMemTable& t, int i, int) {
        return QStringLiteral("Atualizando item: ") + t.asString(i, QStringLiteral("descricao"));
    };
    return baixa;
}

bool DesviarFilhoDaOrdem(const TTabelaSincronizada& Tabela, const QString& Uuid, const QString& OrdemUuid,
                         const std::function<QString()>& Rotulo, TIsolamentoSinc& Isolamento)
{
    // A deletion still waiting to reach the server wins even when the order is on the device.
    if (TExclusoesSinc::ExclusaoPendente(Tabela, Uuid))
        return true;
    if (OrdemNoDispositivo(OrdemUuid))
        return false;
    // The record is set aside with MotivoSemOrdem until its order arrives; true keeps it from
    // being written now.
    Isolamento.Separar(Uuid, Rotulo(), MotivoSemOrdem);
    return true;
}
