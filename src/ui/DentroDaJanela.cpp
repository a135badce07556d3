/*
 * Places dialogs relative to the top-level window of their parent. The area is that window's
 * rectangle in global coordinates, and it is empty when there is no parent; each helper does
 * nothing when the area is empty. PreencherJanela installs a filter, owned by the dialog, that
 * sets the dialog to that area on every show.
 */
#include "ui/DentroDaJanela.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QWidget>

namespace {

constexpr int kMargem = 12;

// The window's top-left is mapped to global coordinates because a dialog that is its own window is
// placed in screen coordinates.
QRect AreaDaJanela(const QWidget* dialogo)
{
    const QWidget* dono = dialogo->parentWidget();
    if (!dono)
        return {};
    const QWidget* janela = dono->window();
    return {janela->mapToGlobal(QPoint(0, 0)), janela->size()};
}

class TPreencherAoMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            auto* dialogo = static_cast<QWidget*>(alvo);
            const QRect area = AreaDaJanela(dialogo);
            if (!area.isEmpty()) {
                // Its layout would otherwise hold it at the width a desktop screen gives it.
                if (QLayout* disposicao = dialogo->layout())
                    disposicao->setSizeConstraint(QLayout::SetNoConstraint);
                dialogo->setMinimumSize(0, 0);
                dialogo->setGeometry(area);
            }
        }
        // Returning false lets the show go on as usual.
        return false;
    }
};

} // namespace

int LarguraNaJanela(const QWidget* dialogo)
{
    const QRect area = AreaDaJanela(dialogo);
    // For example, a 400-wide window leaves 400 − 24 = 376 for the dialog.
    return area.isEmpty() ? 0 : area.width() - 2 * kMargem;
}

void CentrarNaJanela(QWidget* dialogo)
{
    const QRect area = AreaDaJanela(dialogo);
    if (area.isEmpty())
        return;
    QRect caixa = dialogo->frameGeometry();
    caixa.moveCenter(area.center());
    dialogo->move(caixa.topLeft());
}

void PreencherJanela(QWidget* dialogo)
{
    dialogo->installEventFilter(new TPreencherAoMostrar(dialogo));
}
