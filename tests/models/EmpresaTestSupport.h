// Arranging companies and employees on the test server and recording notifications.
#pragma once

#include "db/SenhaProtegida.h"
#include "db/cConfigDB.h"
#include "models/BaseModel.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace empresa_test {

struct Notificacao {
    QString msg;
    TMsgDlgType kind;
};

// Every notification in the order it came.
class Notificacoes {
public:
    TNotificaCallback callback()
    {
        return [this](const QString& Msg, TMsgDlgType Kind) { itens.append({Msg, Kind}); };
    }
    QStringList textos(TMsgDlgType kind) const
    {
        QStringList out;
        for (const Notificacao& n : itens) {
            if (n.kind == kind)
                out << n.msg;
        }
        return out;
    }
    QList<Notificacao> itens;
};

// Digests the tests make carry a small work factor (the format records it), so the suites stay fast.
inline constexpr int kIteracoesDeTeste = 1000;

// An employee on the server; the server keeps the digest of senha.
struct FuncionarioServidor {
    int empresaId;
    int id;
    QString email;
    QString senha = QStringLiteral("1234");
    int sitQorda = 1;
    int sitDesativado = 0;
    QString updatedOn = QStringLiteral("2025-01-10 08:00:00");
    QString nome = QStringLiteral("Funcionário");
};

inline void InserirEmpresaServidor(TMySqlConnection& admin, int id, const QString& cnpj, const QString& nome)
{
    admin.exec(
        QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, nomefantasia, razaosocial, endereco, end_numero, "
                       "complemento, bairro, fone, cidade, uf, cep, ie, ativo_qd, ativo_zap, created_on, "
                       "updated_on) VALUES (:id, :cnpj, :nome, 'Razão Ltda', 'Rua das Acácias', '15', 'Sala 2', "
                       "'Centro', '(19) 3254-0000', 'Campinas', 'SP', '13.087-500', '244.318.672.110', 1, 0, "
                       "'2024-02-03 04:05:06', '2024-07-08 09:10:11')"),
        {{QStringLiteral("id"), id}, {QStringLiteral("cnpj"), cnpj}, {QStringLiteral("nome"), nome}});
}

inline void InserirFuncionarioServidor(TMySqlConnection& admin, const FuncionarioServidor& f)
{
    admin.exec(
        QStringLiteral("INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, "
                       "Cidade, Uf, Cep, Fone, Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, "
                       "Qorda_Pass, Acessa_Tovra, email, updated_on) VALUES (:empresa, :id, :uuid, :nome, 'Apelido', "
                       "'Campinas', 'SP', '13.045-210', '(19) 3254-7701', '(19) 98112-4536', 'TECNICO', "
                       "'Técnico de Campo', '466.236.937-18', :desativado, :qorda, :senha, 1, :email, :updated)"),
        {{QStringLiteral("empresa"), f.empresaId},
         {QStringLiteral("id"), f.id},
         {QStringLiteral("uuid"), QStringLiteral("{F-%1-%2}").arg(f.empresaId).arg(f.id)},
         {QStringLiteral("nome"), f.nome},
         {QStringLiteral("desativado"), f.sitDesativado},
         {QStringLiteral("qorda"), f.sitQorda},
         {QStringLiteral("senha"), SenhaProtegida::Gerar(f.senha, kIteracoesDeTeste)},
         {QStringLiteral("email"), f.email},
         {QStringLiteral("updated"), f.updatedOn}});
}

inline int ContarLinhasLocais(const QString& tabela)
{
    return dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// The device's central connection becomes a device account of this company.
inline void AparelhoDaEmpresa(MySqlTestDatabase& servidor, int empresaId)
{
    servidor.UseDeviceOf(empresaId);
    dm->conexao_Remota.close();
    TConfigDB::SetConfigDBRemoto(dm->conexao_Remota);
}

// Points the application's central connection at a port where nothing listens.
inline void TornarServidorInalcancavel()
{
    MySqlSettings s = dm->conexao_Remota.settings();
    s.port = 1;
    s.connectTimeoutSec = 2;
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(s);
}

// Freezes the server's clock, as the application's own session sees it, at a UTC time far from the
// device's clock, so a test can tell which of the two clocks a value came from.
inline void FixarRelogioServidor(const QString& utc)
{
    dm->conexao_Remota.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:agora)"), {{QStringLiteral("agora"), utc}});
}

// A device (own data folder and local file) whose central connection reaches a fresh test database.
class DispositivoComServidorTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        REQUIRE_MYSQL();
        LocalDbTest::SetUp();
        servidor = std::make_unique<MySqlTestDatabase>();
        TConfigDB::SetConfigDBRemoto(dm->conexao_Remota);
    }
    void TearDown() override
    {
        if (dm)
            dm->conexao_Remota.close();
        servidor.reset();
        LocalDbTest::TearDown();
    }
    TMySqlConnection& admin() { return servidor->admin(); }
    std::unique_ptr<MySqlTestDatabase> servidor;
};

} // namespace empresa_test
