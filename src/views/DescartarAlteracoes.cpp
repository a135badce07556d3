/*
 * Asks without blocking; the answer comes through the callback, which holds the screen by QPointer
 * and skips Descartar once the screen is gone.
 */
#include "views/DescartarAlteracoes.h"

#include "ui/Dialogs.h"
#include "ui/ModalResult.h"

#include <QPointer>
#include <QWidget>

void PerguntarDescarte(QWidget* Tela, std::function<void()> Descartar)
{
    ShowMessageDialog(QStringLiteral("Descartar as alterações?"), mtConfirmation, mbYes | mbNo,
                      [tela = QPointer<QWidget>(Tela), Descartar = std::move(Descartar)](int Resposta) {
                          if (tela && Resposta == mrYes)
                              Descartar();
                      });
}
