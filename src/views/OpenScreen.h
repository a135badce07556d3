#pragma once

#include "ui/FormRegistry.h"
#include "ui/TvkForm.h"

#include <QPointer>

// Whether an opened screen takes the application's main-form role while it is open.
enum class TPapelTela { Comum, Principal };

// Opens a screen of the login context the way every opener does: created into its global reference when
// that is empty, handed the opener's five login properties and shown modally over the opener. When it
// closes (it frees itself afterwards) the main form it replaced gets its role back, AoFechar receives the
// result code (1: data changed or a selection was made) while the reference still leads to the closing
// screen, so that a selection can be read from it, and then the reference is emptied.
// TTela is a TTvkForm with the five setters (e.g. one deriving from TContextoLogin); TOrigem has the getters.
template <class TTela, class TOrigem>
TTela* AbrirTela(QPointer<TTela>& Tela, const TOrigem& Origem, TPapelTela Papel = TPapelTela::Comum,
                 TCloseProc AoFechar = {})
{
    if (!Tela)
        Tela = new TTela;
    TTela* tela = Tela;
    tela->setEmpresa_id(Origem.Empresa_id());
    tela->setEmpresa_Nome(Origem.Empresa_Nome());
    tela->setFuncionario_uuid(Origem.Funcionario_uuid());
    tela->setFuncionario_Nome(Origem.Funcionario_Nome());
    tela->setFuncionario_Cargo(Origem.Funcionario_Cargo());

    const QPointer<TTvkForm> principalAnterior = MainForm();
    if (Papel == TPapelTela::Principal)
        SetMainForm(tela);
    tela->ShowModal([&Tela, fechando = QPointer<TTela>(tela), Papel, principalAnterior,
                     AoFechar = std::move(AoFechar)](int ModalResult) {
        if (Papel == TPapelTela::Principal)
            SetMainForm(principalAnterior);
        if (AoFechar)
            AoFechar(ModalResult);
        if (Tela == fechando)
            Tela = nullptr;
    });
    return tela;
}
