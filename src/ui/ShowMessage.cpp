#include "ui/ShowMessage.h"

#include "db/Exception.h"
#include "ui/AppStyle.h"
#include "ui/FormRegistry.h"
#include "ui/TvkForm.h"

#include <QMessageBox>

void ShowMessage(const QString& Msg)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tarvik"), Msg, QMessageBox::Ok, ActiveForm());
    box->setObjectName(QStringLiteral("ShowMessage"));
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
