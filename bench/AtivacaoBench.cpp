// Company activation of a new device for a company with 1,000 employees: the company row, the
// binding and every employee copied to the local file by TStartupController::AtivarEmpresaComCNPJ.
// The server holds each password as its digest, which the device stores as it is.
#include "BancoCentral.h"
#include "Medicao.h"
#include "ModuloDeDados.h"

#include "controllers/StartupController.h"
#include "db/SenhaProtegida.h"
#include "db/Tdm.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFuncionarios = 1000;

// The back office's staff: the demo company's own employees and as many more as make up the total,
// all with one digest (made once: each takes a fraction of a second on purpose).
void CompletarQuadro(TMySqlConnection& servidor)
{
    servidor.exec(
        QStringLiteral(
            "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, Cidade, Uf, Cep, "
            "Fone, Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, Qorda_Pass, Acessa_Tovra, email) "
            "SELECT :emp, s.seq, CONCAT('{BENCH-FUNC-', LPAD(s.seq, 8, '0'), '}'), CONCAT('Funcionário ', s.seq), "
            "CONCAT('Func ', s.seq), 'Campinas', 'SP', '13.087-500', '(19) 3254-7700', '(19) 99876-5432', "
            "'TECNICO', 'Técnico de Campo', LPAD(s.seq, 11, '0'), 0, 1, :digesto, 1, "
            "CONCAT('funcionario', s.seq, '@tarvik.com.br') "
            "FROM seq_1_to_1000 s WHERE s.seq > (SELECT MAX(funcionario_id) FROM funcionario WHERE empresa_id = :emp)"),
        {{QStringLiteral("emp"), kEmpresaDemo},
         {QStringLiteral("digesto"), SenhaProtegida::Gerar(QStringLiteral("1234"))}});
}

void Executar()
{
    auto servidor = ConexaoAdministrativa();
    CompletarQuadro(*servidor);
    const int quadro = servidor
                           ->scalar(QStringLiteral("SELECT COUNT(*) FROM funcionario WHERE empresa_id = :emp"),
                                    {{QStringLiteral("emp"), kEmpresaDemo}})
                           .toInt();
    if (quadro != kFuncionarios)
        throw std::runtime_error("the demo company does not have 1,000 employees");

    const TAtividadeServidor antes = TAtividadeServidor::Ler(*servidor);
    const TMedicao medicao;
    const bool ativada = TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime());
    TResultado r = medicao.Encerrar(QStringLiteral("ativar"), QStringLiteral("ativação (1.000 funcionários)"));
    const TAtividadeServidor atividade = TAtividadeServidor::Ler(*servidor) - antes;

    r.Linhas = dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM funcionario")).toLongLong();
    if (!ativada || r.Linhas != kFuncionarios)
        throw std::runtime_error("the activation did not copy every employee");
    r.Bytes = atividade.BytesEnviados;
    r.Nota = QStringLiteral("linhas e MB recebidos pelo dispositivo; ") + atividade.Descricao();
    ImprimirResultado(r);
}

} // namespace

int main(int argc, char** argv)
{
    return ExecutarNoDispositivo(argc, argv, "AtivacaoBench", Executar);
}
