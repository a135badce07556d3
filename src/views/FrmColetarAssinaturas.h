#pragma once

#include "ui/TvkForm.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class TTvkImage;

// "Coleta de Assinaturas": the signatures of one order, the technician's and the client's. Each
// row shows whether that signature is stored (and what it looks like) and opens the signature pad
// to collect it; a collected signature is stored at once in the order.
//
// The order editor concludes an order only through this screen ("Concluir Atendimento"):
//   FrmColetarAssinaturas = new TFrmColetarAssinaturas;
//   FrmColetarAssinaturas->setOrdem_Uuid(uuid);
//   FrmColetarAssinaturas->ShowModal([uuid](int ModalResult) {
//       FrmColetarAssinaturas = nullptr;
//       if (ModalResult == mrOk)
//           ... conclude the order: TOrdemServicoController::AtualizarStatus(uuid, "CONCLUIDA", ...)
//   });
// It closes with 1 (OK) only when both signatures are stored and at least one of them was
// collected during this visit; otherwise with 2 (Cancel), and the order stays as it was.
// It frees itself when it closes.
class TFrmColetarAssinaturas : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmColetarAssinaturas(QWidget* parent = nullptr);

    QString Ordem_Uuid() const { return FOrdem_Uuid; }
    void setOrdem_Uuid(const QString& Value) { FOrdem_Uuid = Value; }

protected:
    // Escape does what the back arrow does.
    void EscapePressed() override { img_voltarClick(); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One signer's row: its status icons, the button that opens the pad and its small picture.
    struct TLinhaAssinatura {
        TTvkImage* Validado = nullptr;
        TTvkImage* NaoValidado = nullptr;
        QAbstractButton* Botao = nullptr;
        TTvkImage* Imagem = nullptr;
    };
    enum class TAssinante { Tecnico, Cliente };

    QWidget* CriarLinha(TAssinante Assinante, TLinhaAssinatura& Linha);
    TLinhaAssinatura& LinhaDe(TAssinante Assinante) { return Assinante == TAssinante::Tecnico ? FTecnico : FCliente; }
    void FormShow();
    // Shows a stored signature in its row; false (and the row unchanged) when it is not an image.
    bool MostrarAssinatura(TAssinante Assinante, const QByteArray& Stream);
    void ColetarAssinatura(TAssinante Assinante);
    void SalvarAssinatura(TAssinante Assinante, const QImage& Assinatura);
    void sbtn_ColetaAssTecnicoClick();
    void sbtn_ColetaAssClienteClick();
    void img_voltarClick();

    QString FOrdem_Uuid;
    bool FFoiAlterado = false;
    QWidget* lyt_Tela;
    QWidget* Layout1;
    TLinhaAssinatura FTecnico;
    TLinhaAssinatura FCliente;
};

// The screen while it is open.
extern QPointer<TFrmColetarAssinaturas> FrmColetarAssinaturas;
