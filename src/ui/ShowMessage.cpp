#include "ui/ShowMessage.h"

#include "db/Exception.h"
#include "ui/AppStyle.h"
#include "ui/DentroDaJanela.h"
#include "ui/FormRegistry.h"
#include "ui/TvkForm.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

namespace {

// QMessageBox sizes itself for a desktop screen each time it lays out; this one then narrows to
// the program's window, wrapping the text so that all of it stays readable.
class TCaixaDeMensagem : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* evento) override
    {
        // Read first: a deferred delete frees this box inside the base class's handling.
        const QEvent::Type tipo = evento->type();
        const bool tratado = QMessageBox::event(evento);
        if ((tipo == QEvent::Show || tipo == QEvent::LayoutRequest) && !m_ajustando) {
            m_ajustando = true;
            Ajustar();
            m_ajustando = false;
        }
        return tratado;
    }

private:
    void Ajustar()
    {
        const int largura = LarguraNaJanela(this);
        if (largura > 0 && width() > largura) {
            if (auto* texto = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                texto->setWordWrap(true);
            setFixedSize(largura, layout()->totalHeightForWidth(largura));
        }
        CentrarNaJanela(this);
    }

    bool m_ajustando = false;
};

} // namespace

void ShowMessage(const QString& Msg)
{
    auto* box = new TCaixaDeMensagem(QMessageBox::NoIcon, QStringLiteral("Tarvik"), Msg, QMessageBox::Ok, ActiveForm());
    box->setObjectName(QStringLiteral("ShowMessage"));
    // Errors carry the server's and the system's own texts.
    box->setTextFormat(Qt::PlainText);
    box->setFont(AppFont(14));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(box->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void RunShowingErrors(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception& e) {
        ShowMessage(e.message());
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
}
