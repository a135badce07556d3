#include "controllers/StartupController.h"

#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "db/cConfigDB.h"
#include "models/ConfigLocalModel.h"
#include "models/EmpresaModel.h"
#include "models/FuncionarioModel.h"
#include "models/ServerModel.h"

#include <exception>

namespace {

// Employees changed on the server within this margin before the mark are fetched again next time:
// rows committed late or in the same second are not missed, and the upsert makes the repeat harmless.
constexpr qint64 kMargemSegurancaSegundos = 60;

} // namespace

bool TStartupController::AtivarEmpresaComCNPJ(const QString& CNPJ, const QDateTime& LastMod,
                                              const TNotificaCallback& Notifica)
{
    try {
        TServerModel::VerificarConexao();
        TMemTable EmpresaDS;
        if (!TEmpresaModel::ObterEmpresaServidor(CNPJ, EmpresaDS, Notifica))
            return false;
        const int EmpresaID = EmpresaDS.asInteger(0, QStringLiteral("Empresa_id"));

        // All or nothing: a device with its company but without its binding or its employees could
        // neither log anyone in nor be activated again.
        TTransacaoLocal transacao(dm->conexao);
        if (!TEmpresaModel::SalvarEmpresaLocal(EmpresaDS, Notifica))
            return false;
        if (!TConfigLocalModel::InserirOuAtualizar(EmpresaID, CNPJ, Notifica))
            return false;

        Notificar(Notifica, QStringLiteral("Sincronizando funcionários..."), mtInformation);
        // The mark comes from the server's clock, the one that stamps updated_on, read before the
        // download; without it the mark stays at zero and the next run downloads every employee.
        QDateTime DataHoraServer;
        const bool temDataHoraServer = TServerModel::GetDataHoraServer(DataHoraServer);
        if (!TFuncionarioModel::SincronizarFuncionarios(EmpresaID, LastMod, Notifica))
            return false;
        if (temDataHoraServer)
            TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("funcionario"),
                                                   DataHoraServer.addSecs(-kMargemSegurancaSegundos));
        transacao.Confirmar();

        Notificar(Notifica, QStringLiteral("Empresa ativada com sucesso!"), mtInformation);
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

bool TStartupController::ResetAplicativoLocal(const TNotificaCallback& Notifica)
{
    if (!TEmpresaModel::LimparDadosLocais(Notifica))
        return false;
    TConfigLocalModel::LimparConfiguracaoLocal();
    dm->conexao.close();
    dm->conexao_Remota.close();
    try {
        return TConfigDB::DeletarRecriarBanco();
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}
