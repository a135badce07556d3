/*
 * Both functions work over the order editor. AbrirChecklistDaOrdem shows the checklist modally as
 * the main form and hands the main form back to the editor when it closes. PodeConcluir asks the
 * controller for the first required item left unanswered and, if there is one, shows a warning
 * whose close either shows the custom field or opens the checklist at that item. Callbacks hold
 * the editor through QPointer, so an editor closed meanwhile is skipped.
 */
#include "views/ChecklistDaOrdem.h"

#include "controllers/ChecklistController.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ShowMessage.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"
#include "views/FrmChecklistOrdem.h"

#include <QPointer>

void AbrirChecklistDaOrdem(QWidget* Editor, const TContextoLogin& Contexto, const QString& OrdemUUID,
                           const QString& Status, bool Destacar, int Item)
{
    auto* checklist = new TFrmChecklistOrdem;
    checklist->CopiarContextoLogin(Contexto);
    checklist->Abrir(OrdemUUID, Status, Destacar, Item);
    SetMainForm(checklist);
    QPointer<QWidget> editor(Editor);
    checklist->ShowModal([editor](int) {
        // The main form returns to the editor only if it still exists and is a form.
        if (auto* form = qobject_cast<TTvkForm*>(editor.data()))
            SetMainForm(form);
    });
}

bool PodeConcluir(QWidget* Editor, const TContextoLogin& Contexto, const QString& OrdemUUID, const QString& Status,
                  const std::function<void(int CampoId)>& MostrarCampo)
{
    TPendenciaObrigatoria falta;
    RunShowingErrors([&] { falta = TChecklistController::PrimeiraObrigatoriaSemResposta(OrdemUUID, Contexto.Empresa_id()); });
    // An Id of 0 counts as nothing pending, so the order may be concluded.
    if (falta.Id == 0)
        return true;
    if (!falta.DoChecklist) {
        QPointer<QWidget> editor(Editor);
        ShowMessageDialog(QStringLiteral("Preencha o campo obrigatório «%1» antes de concluir o atendimento.")
                              .arg(falta.Texto),
                          mtWarning, mbOK, [editor, MostrarCampo, campo = falta.Id](int) {
                              if (editor && MostrarCampo)
                                  MostrarCampo(campo);
                          });
        // The dialog does not block: false comes back at once, and the move to the field happens
        // only when the dialog closes.
        return false;
    }
    QPointer<QWidget> editor(Editor);
    ShowMessageDialog(QStringLiteral("Responda o item obrigatório do checklist «%1» antes de concluir o atendimento.")
                          .arg(falta.Texto),
                      mtWarning, mbOK, [editor, OrdemUUID, Status, item = falta.Id](int) {
                          // The editor is the login context the checklist takes.
                          if (const auto* contexto = dynamic_cast<const TContextoLogin*>(editor.data()))
                              AbrirChecklistDaOrdem(editor, *contexto, OrdemUUID, Status, true, item);
                      });
    return false;
}
