#pragma once

// An order of a refrigeration technician with the catalogue it draws its items from.
#include "TelaComBancoFixture.h"

#include <QString>

class QLabel;
class QLineEdit;
class TFrmGerenciarOrdemItens;

class ItensOrdemTest : public TelaComBancoTest {
protected:
    void SetUp() override;

    static const QString kOrdem;

    // Stores an item of the catalogue entry with that uuid through the controller.
    void GravarItem(const QString& ProdServ, double Quantidade);

    template <typename T = QWidget>
    static T* Controle(QWidget* tela, const QString& nome)
    {
        T* controle = tela->findChild<T*>(nome);
        EXPECT_NE(controle, nullptr) << nome.toStdString();
        return controle;
    }
    static QString Texto(QWidget* tela, const QString& nomeDoRotulo);

    // Types into the quantity as the user would, then leaves the field with Return when asked to.
    static void DigitarQuantidade(QWidget* editor, const QString& texto, bool sair = true);
};

// Picks the catalogue entry at that position (the picker lists them by description) through the
// item editor's magnifier; the picker is pictured under that name when one is given.
void EscolherNoCatalogo(TFrmGerenciarOrdemItens* editor, int Posicao, const QString& Screenshot = {});
