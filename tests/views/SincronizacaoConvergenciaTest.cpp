// Both sides changed the same records: deletions cross in both directions and never come back, a
// field changed on one side only keeps that side's value, a field changed on both keeps the
// device's with the server's in the history, and every version that leaves a table is in its
// history. Each list of waiting records belongs to its technician.
#include "FrotaFixture.h"

#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "models/PendenciasSincModel.h"

namespace {

using SincronizacaoConvergenciaTest = FrotaTest;

const QString kOrdem = QStringLiteral("{OS-1}");
const QString kItem = QStringLiteral("{OS-1}-IT");
const QString kAnexo = QStringLiteral("{OS-1}-AN");

int NoAparelhoInt(FrotaTest* t, const QString& sql) = delete;

TEST_F(SincronizacaoConvergenciaTest, DeletionsTravelBothWaysAndNeverComeBack)
{
    OrdemComItemEFoto(kOrdem, 1, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    Aparelho& b = NovoAparelho();
    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();

    // The technician deletes the item on A: it leaves the server, and B, and stays gone on A.
    Usar(a);
    ASSERT_TRUE(TItemServicoController::RemoverItem(kItem));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT motivo FROM ordem_servico_itens_historico WHERE item_uuid = :i"),
                         {{QStringLiteral("i"), kItem}})
                  .toString(),
              QStringLiteral("excluida"));
    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);

    // The back office deletes the photo with a plain DELETE: it leaves both devices.
    servidor->admin().exec(QStringLiteral("DELETE FROM ordem_servico_anexos WHERE item_uuid = :a"),
                           {{QStringLiteral("a"), kAnexo}});
    for (Aparelho* aparelho : {&a, &b}) {
        ASSERT_TRUE(Sincronizar(*aparelho, kTecnicoA)) << falhas.join('\n').toStdString();
        EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 0);
    }

    // The back office deletes the order by marking it: it leaves both devices' lists.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET excluida = 1 WHERE ordem_uuid = :o"),
                           {{QStringLiteral("o"), kOrdem}});
    for (Aparelho* aparelho : {&a, &b}) {
        ASSERT_TRUE(Sincronizar(*aparelho, kTecnicoA)) << falhas.join('\n').toStdString();
        EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico")).toInt(), 0);
        EXPECT_EQ(PendentesNoAparelho(aparelho->modulo->conexao), 0);
    }
}

// The back office deleted what the technician changed offline: the deletion wins, and the
// technician's version is kept in the history and named in the summary.
TEST_F(SincronizacaoConvergenciaTest, ADeletionWinsOverAnEditWhichIsKeptInTheHistory)
{
    OrdemComItemEFoto(kOrdem, 1, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    servidor->admin().exec(QStringLiteral("DELETE FROM ordem_servico_itens WHERE item_uuid = :i"),
                           {{QStringLiteral("i"), kItem}});
    Usar(a);
    ASSERT_TRUE(TItemServicoController::Atualizar(kItem, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                  QStringLiteral("Capacitor 35uF"), 7, 85));

    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT quantidade FROM ordem_servico_itens_historico WHERE item_uuid = :i "
                                        "AND origem = 'dispositivo' AND motivo = 'excluida'"),
                         {{QStringLiteral("i"), kItem}})
                  .toDouble(),
              7.0);
    ASSERT_EQ(ultimoResumo.Conflitos().size(), 1);
    EXPECT_TRUE(ultimoResumo.Conflitos().first().endsWith(
        QStringLiteral("excluído no escritório; alteração guardada no histórico")));
    ConferirEmDia(a, {kTecnicoA});
}

// Each side changed a different field of the same item and order: both changes are kept and
// nothing goes to the history. Both changed the same field: the device's value is kept, the
// server's replaced version is in the history, and the summary names it.
TEST_F(SincronizacaoConvergenciaTest, FieldsMergeOneByOneAndASameFieldClashKeepsTheServersInTheHistory)
{
    OrdemComItemEFoto(kOrdem, 1, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET valor_unitario = 99 WHERE item_uuid = :i"),
                           {{QStringLiteral("i"), kItem}});
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = 'Escritório' WHERE ordem_uuid = :o"),
                           {{QStringLiteral("o"), kOrdem}});
    Usar(a);
    ASSERT_TRUE(TItemServicoController::Atualizar(kItem, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                  QStringLiteral("Capacitor 35uF"), 5, 85));
    ASSERT_TRUE(TOrdemServicoController::AtualizarStatus(kOrdem, QStringLiteral("EM ANDAMENTO")));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    EXPECT_EQ(NoServidor(QStringLiteral("SELECT CONCAT(quantidade, '×', valor_unitario) FROM ordem_servico_itens"))
                  .toString(),
              QStringLiteral("5×99"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT CONCAT(status, '/', descricao) FROM ordem_servico")).toString(),
              QStringLiteral("EM ANDAMENTO/Escritório"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT (SELECT COUNT(*) FROM ordem_servico_historico) + "
                                        "(SELECT COUNT(*) FROM ordem_servico_itens_historico)"))
                  .toInt(),
              0);
    EXPECT_TRUE(ultimoResumo.Conflitos().isEmpty());
    ConferirEmDia(a, {kTecnicoA});

    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_itens SET descricao = 'Do escritório' WHERE item_uuid = :i"),
        {{QStringLiteral("i"), kItem}});
    Usar(a);
    ASSERT_TRUE(TItemServicoController::Atualizar(kItem, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                  QStringLiteral("Do técnico"), 5, 99));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_itens")).toString(),
              QStringLiteral("Do técnico"));
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_itens_historico WHERE origem = 'servidor'"))
            .toString(),
        QStringLiteral("Do escritório"));
    ASSERT_EQ(ultimoResumo.Conflitos().size(), 1);
    EXPECT_TRUE(ultimoResumo.Conflitos().first().endsWith(
        QStringLiteral("alterado também no escritório; versão do dispositivo enviada")));
    ConferirEmDia(a, {kTecnicoA});
}

// Two technicians share a device: a record the device could not store for one of them still waits
// for that technician after the other's run, and arrives at that technician's next run.
TEST_F(SincronizacaoConvergenciaTest, TheListOfWaitingRecordsBelongsToItsTechnician)
{
    OrdemComItemEFoto(kOrdem, 1, kTecnicoA);
    OrdemComItemEFoto(QStringLiteral("{OS-2}"), 2, kTecnicoB);
    // A kind of item the device does not take: it waits for technician A.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET tipo = 'brinde' WHERE item_uuid = :i"),
                           {{QStringLiteral("i"), kItem}});
    Aparelho& a = NovoAparelho();
    Sincronizar(a, kTecnicoA);
    ASSERT_EQ(TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Recebimento,
                                          kTecnicoA),
              QStringList{kItem});

    ASSERT_TRUE(Sincronizar(a, kTecnicoB)) << falhas.join('\n').toStdString();
    EXPECT_EQ(TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Recebimento,
                                          kTecnicoA),
              QStringList{kItem})
        << "another technician's run leaves it waiting";

    // Mended on the server, older than the mark by now: it still comes, as a waiting record.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET tipo = 'produto', "
                                          "updated_on = '2020-01-01 00:00:00' WHERE item_uuid = :i"),
                           {{QStringLiteral("i"), kItem}});
    falhas.clear();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT tipo FROM ordem_servico_itens WHERE item_uuid = :i"),
                         {{QStringLiteral("i"), kItem}})
                  .toString(),
              QStringLiteral("produto"));
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
}

// The back office gives an order to another technician: it leaves the first technician's device; a
// change made to it offline does not overwrite the new owner's, it goes to the history and the
// summary names the order.
TEST_F(SincronizacaoConvergenciaTest, AnOrderGivenToAnotherTechnicianLeavesTheDeviceWithItsChangeInTheHistory)
{
    OrdemComItemEFoto(kOrdem, 1, kTecnicoA);
    OrdemComItemEFoto(QStringLiteral("{OS-2}"), 2, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET tecnico_uuid = :b, descricao = 'Do novo dono' "
                                          "WHERE ordem_uuid IN (:o1, '{OS-2}')"),
                           {{QStringLiteral("b"), kTecnicoB}, {QStringLiteral("o1"), kOrdem}});
    Usar(a);
    ASSERT_TRUE(TOrdemServicoController::AtualizarStatus(kOrdem, QStringLiteral("EM ANDAMENTO")));

    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE tecnico_uuid = :a"),
                         {{QStringLiteral("a"), kTecnicoA}})
                  .toInt(),
              0);
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(tecnico_uuid, status, descricao)) FROM ordem_servico "
                                  "WHERE ordem_uuid = :o"),
                   {{QStringLiteral("o"), kOrdem}})
            .toString(),
        kTecnicoB + QStringLiteral("ABERTADo novo dono"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT status FROM ordem_servico_historico WHERE origem = 'dispositivo' AND "
                                        "motivo = 'reatribuida'"))
                  .toString(),
              QStringLiteral("EM ANDAMENTO"));
    EXPECT_EQ(ultimoResumo.Conflitos(),
              QStringList{QStringLiteral("OS 1: reatribuída a outro técnico; alteração guardada no histórico")});

    // The new owner receives both orders on the same device.
    ASSERT_TRUE(Sincronizar(a, kTecnicoB)) << falhas.join('\n').toStdString();
    ConferirEmDia(a, {kTecnicoA, kTecnicoB});
}

} // namespace
