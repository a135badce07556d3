// The signature overview: the icons of stored signatures, the rule that lets an order be
// concluded, and a signature that cannot be stored.
#include "AssinaturaTestSupport.h"

#include "controllers/OrdemServicoController.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/FrmColetarAssinaturas.h"

#include <QTest>

namespace {

// For each side, whether the "validated" icon is the one shown.
struct Icones {
    bool tecnico;
    bool cliente;
};

Icones Presentes(TFrmColetarAssinaturas* visao)
{
    const auto visivel = [visao](const char* nome) {
        return visao->findChild<TTvkImage*>(QString::fromLatin1(nome))->isVisible();
    };
    // For each side exactly one of the two icons may be shown, never both and never neither; only
    // the validated one is returned.
    EXPECT_NE(visivel("Image_TecnicoValidado"), visivel("Image_NTecnicoValidado"));
    EXPECT_NE(visivel("Image_AssValidado"), visivel("Image_NAssValidado"));
    return {visivel("Image_TecnicoValidado"), visivel("Image_AssValidado")};
}

} // namespace

using VisaoAssinaturasTest = AssinaturaTest;

TEST_F(VisaoAssinaturasTest, ClosesWithOkOnlyWhenBothAreStoredAndOneWasCollectedNow)
{
    struct Caso {
        const char* nome;
        bool tecnicoAntes;
        bool clienteAntes;
        QList<const char*> coletar;
        int esperado;
    };
    // The overview ends with OK only when both signatures are stored and at least one was
    // collected during this visit. For example, both stored before with nothing collected gives
    // Cancel, and the client collected alone gives Cancel because the technician's is missing.
    const Caso casos[] = {
        {"both stored before, nothing collected", true, true, {}, mrCancel},
        {"technician stored before, client collected now", true, false, {"sbtn_ColetaAssCliente"}, mrOk},
        {"only the client collected", false, false, {"sbtn_ColetaAssCliente"}, mrCancel},
        {"both collected now", false, false, {"sbtn_ColetaAssTecnico", "sbtn_ColetaAssCliente"}, mrOk},
        {"one collected again over two stored", true, true, {"sbtn_ColetaAssTecnico"}, mrOk},
        {"nothing stored, nothing collected", false, false, {}, mrCancel},
    };
    for (const Caso& c : casos) {
        // Each case runs twice, once leaving by the back arrow and once by Escape, with the same
        // expected result.
        for (const bool porEscape : {false, true}) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(porEscape ? "Escape" : "back arrow");
            // Both signatures are cleared so each run starts only from the state its case sets.
            dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET assinatura_Tec = NULL, assinatura_Cli = NULL"));
            if (c.tecnicoAntes) {
                ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaTecnico(ordemUuid, AssinaturaPngValida()));
            }
            if (c.clienteAntes) {
                ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaCliente(ordemUuid, AssinaturaPngValida()));
            }

            // Reset to -1 so a run that never reports a result cannot pass with the previous run's
            // value.
            resultado = -1;
            TFrmColetarAssinaturas* visao = AbrirVisaoGeral();
            const Icones antes = Presentes(visao);
            EXPECT_EQ(antes.tecnico, c.tecnicoAntes);
            EXPECT_EQ(antes.cliente, c.clienteAntes);
            for (const char* botao : c.coletar)
                AssinarEConfirmar(visao, botao);
            Sair(visao, "img_voltar", porEscape);
            EXPECT_EQ(resultado, c.esperado);
            // The overview has freed itself once it is left; flushing deferred deletes keeps the
            // next run from finding it.
            EXPECT_TRUE(FrmColetarAssinaturas.isNull());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(VisaoAssinaturasTest, AStoredSignatureThatIsNoPictureCountsAsMissing)
{
    // Bytes that are not an image are stored without complaint, yet the overview shows them as
    // missing and leaves the picture empty.
    ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaTecnico(ordemUuid, QByteArray("não é uma imagem")));
    ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaCliente(ordemUuid, AssinaturaPngValida()));
    TFrmColetarAssinaturas* visao = AbrirVisaoGeral();
    const Icones icones = Presentes(visao);
    EXPECT_FALSE(icones.tecnico);
    EXPECT_TRUE(icones.cliente);
    EXPECT_TRUE(visao->findChild<TTvkImage*>(QStringLiteral("imgAssTecnico"))->isEmpty());
    EXPECT_FALSE(visao->findChild<TTvkImage*>(QStringLiteral("imgAssCliente"))->isEmpty());
}

TEST_F(VisaoAssinaturasTest, ASignatureThatCannotBeStoredIsReportedAndChangesNothing)
{
    // The trigger aborts any update of the technician's signature column, so storing it fails
    // inside the database.
    dm->conexao.exec(QStringLiteral("CREATE TRIGGER recusa_assinatura BEFORE UPDATE OF assinatura_Tec ON "
                                    "ordem_servico BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    TFrmColetarAssinaturas* visao = AbrirVisaoGeral();
    AssinarEConfirmar(visao, "sbtn_ColetaAssTecnico");

    TTvkMessageDialog* erro = TTvkMessageDialog::Visible();
    ASSERT_NE(erro, nullptr);
    // The failure is shown as an error dialog, and the icon stays on "not validated".
    EXPECT_EQ(erro->Message(), QStringLiteral("Falha ao salvar Assinatura"));
    EXPECT_EQ(erro->DlgType(), mtError);
    Tocar(erro->Button(mrOk));
    EXPECT_FALSE(Presentes(visao).tecnico);

    // The client's signature still goes in; with the technician's missing the order cannot be concluded.
    AssinarEConfirmar(visao, "sbtn_ColetaAssCliente");
    EXPECT_TRUE(Presentes(visao).cliente);
    Sair(visao, "img_voltar", false);
    // With the technician's signature missing, leaving gives Cancel even though the client's was
    // collected.
    EXPECT_EQ(resultado, mrCancel);
}
