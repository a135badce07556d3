/*
 * Shows an order's custom fields as caption-and-editor pairs in one column. Carregar rebuilds the
 * pairs from the controller and wires each editor to store its answer; Destacar finds a pair again
 * by field id to mark and focus it.
 */
#include "views/PainelCamposOrdem.h"

#include "controllers/ChecklistController.h"
#include "ui/ShowMessage.h"
#include "views/EditorResposta.h"
#include "views/Rotulos.h"

#include <QLabel>
#include <QVBoxLayout>

TPainelCamposOrdem::TPainelCamposOrdem(QWidget* parent) : QWidget(parent), FColuna(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("lyt_CamposOrdem"));
    FColuna->setContentsMargins(0, 6, 0, 6);
    FColuna->setSpacing(4);
    hide();
}

void TPainelCamposOrdem::Carregar(const QString& OrdemUUID, int EmpresaID, bool SomenteLeitura)
{
    FOrdemUUID = OrdemUUID;
    // The editor list and every widget in the column are dropped before the fields are read. If
    // the read throws, the panel is left with no fields rather than another order's.
    FEditores.clear();
    while (QLayoutItem* item = FColuna->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<TPerguntaOrdem> campos = TChecklistController::CamposPersonalizados(OrdemUUID, EmpresaID);
    for (const TPerguntaOrdem& campo : campos) {
        // A photo is answered in the checklist; a field of that kind shows what it holds.
        const bool leitura = SomenteLeitura || campo.Tipo == QLatin1String("foto");
        // The caption is the text, then " *" when the field is required, then a colon: a required
        // "Placa" reads "Placa *:".
        auto* legenda = NovoRotulo(campo.Texto + (campo.Obrigatorio ? QStringLiteral(" *") : QString()) +
                                       QLatin1Char(':'),
                                   14, kCorLegenda, this);
        legenda->setObjectName(QStringLiteral("lbl_Campo_%1").arg(campo.Id));
        auto* editor = new TEditorResposta(campo, leitura, this);
        editor->setObjectName(QStringLiteral("Campo_%1").arg(campo.Id));
        const int id = campo.Id;
        // The answer is stored only when the editor reports it valid, under the order held in
        // FOrdemUUID at the moment of the change, inside RunShowingErrors. The connection goes
        // away with the editor on the next reload.
        connect(editor, &TEditorResposta::Alterada, this, [this, editor, id] {
            if (editor->Valida())
                RunShowingErrors([&] { TChecklistController::PreencherCampo(FOrdemUUID, id, editor->Resposta()); });
        });
        FColuna->addWidget(legenda);
        FColuna->addWidget(editor);
        FEditores.append({id, editor});
    }
    setVisible(!campos.isEmpty());
}

void TPainelCamposOrdem::Destacar(int CampoId)
{
    // Every entry with the given id is handled; its caption is found by the object name Carregar
    // set.
    for (const auto& [id, editor] : std::as_const(FEditores)) {
        if (id != CampoId)
            continue;
        if (auto* legenda = findChild<QLabel*>(QStringLiteral("lbl_Campo_%1").arg(id)))
            Colorir(legenda, 0xFFDC3545);
        editor->setFocus(Qt::OtherFocusReason);
    }
}
