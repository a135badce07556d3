#pragma once

#include "ui/TvkForm.h"

#include <QByteArray>
#include <QPointer>

class QBuffer;
class QPdfDocument;
class QPdfView;
class TTvkButton;

// Shows the service report of one order, made on the device, with "Salvar PDF…" and "Anexar à
// ordem". A report of an order not yet concluded is a preview (marked "PRÉVIA") and is not attached.
class TFrmRelatorioOrdem : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmRelatorioOrdem(QWidget* parent = nullptr);

    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& Value) { FOrdemUUID = Value; }
    bool Previa() const { return FPrevia; }
    void setPrevia(bool Value) { FPrevia = Value; }

    // The report made when the screen was shown; empty until then or when it could not be made.
    const QByteArray& Pdf() const { return FPdf; }
    QString NomeArquivo() const { return FNomeArquivo; }
    QPdfDocument* Documento() const { return m_documento; }

    void sbtn_SalvarPdfClick();
    void sbtn_AnexarClick();

    QPdfView* pdf_Relatorio;
    TTvkButton* sbtn_SalvarPdf;
    TTvkButton* sbtn_Anexar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GerarRelatorio();
    void RelatorioGerado(const QByteArray& Pdf, const QString& NomeArquivo);
    void GravarEm(const QString& FileName);

    QString FOrdemUUID;
    bool FPrevia = false;
    QByteArray FPdf;
    QString FNomeArquivo;
    QPdfDocument* m_documento;
    QBuffer* m_leitura; // the document reads the report from here; its child, so it outlives it
    bool m_mostrado = false;
};

extern QPointer<TFrmRelatorioOrdem> FrmRelatorioOrdem;
