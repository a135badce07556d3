// Qt's own separate dialogs stay inside the program's window, as they would on a phone's screen.
#include "GuiTestSupport.h"

#include "ui/OpenFileDialog.h"
#include "ui/ShowMessage.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using DentroDaJanelaTest = GuiTest;

// Gives the widget's rectangle in global screen coordinates, so a dialog and the form's window can
// be compared even though each is a separate top-level widget with its own origin.
QRect NaTela(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Polls the top-level widgets until a visible one with the given object name casts to T, and
// returns it. It returns null only when WaitUntil gives up, which the callers catch with
// ASSERT_TRUE. If several match, the last one listed wins.
template <typename T>
T* DialogoAberto(const QString& nome)
{
    T* achado = nullptr;
    WaitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nome && w->isVisible())
                achado = qobject_cast<T*>(w);
        return achado != nullptr;
    });
    return achado;
}

TEST_F(DentroDaJanelaTest, APlainMessageWithALongTextStaysInsideTheWindowAndShowsAllOfIt)
{
    TSampleForm* form = ShowSampleForm();
    const QString texto = QStringLiteral("Não foi possível ler o arquivo: /home/tecnico/Documentos/"
                                         "relatorios-de-visita/cliente-muito-importante/fotografia-numero-0001.jpg "
                                         "(permissão negada pelo sistema de arquivos do aparelho)");
    ShowMessage(texto);
    auto* caixa = DialogoAberto<QMessageBox>(QStringLiteral("ShowMessage"));
    ASSERT_TRUE(caixa);
    // Containment is waited for rather than checked once, because the box can be moved into place
    // after it first shows.
    ASSERT_TRUE(WaitUntil([&] { return NaTela(form->window()).contains(NaTela(caixa)); }))
        << "caixa " << caixa->width() << "x" << caixa->height();

    auto* rotulo = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(), texto);
    // The label must be at least as tall as its text needs at its current width; a shorter label
    // would clip the wrapped lines.
    EXPECT_GE(rotulo->height(), rotulo->heightForWidth(rotulo->width())) << "part of the text is cut off";
    SaveScreenshot(caixa, QStringLiteral("mensagem-longa"));

    // The QPointer turns null when the box is deleted, which is how the close is detected.
    const QPointer<QMessageBox> fechada(caixa);
    Tocar(caixa->button(QMessageBox::Ok));
    EXPECT_TRUE(WaitUntil([&] { return fechada.isNull(); }));
}

TEST_F(DentroDaJanelaTest, TheFileDialogFillsTheWindow)
{
    TSampleForm* form = ShowSampleForm();
    QString escolhido = QStringLiteral("não respondido");
    AbrirArquivo(form, QStringLiteral("Imagens|*.jpg;*.png"), [&](const QString& arquivo) { escolhido = arquivo; });
    auto* dialogo = DialogoAberto<QFileDialog>(QStringLiteral("OpenDialog"));
    ASSERT_TRUE(dialogo);
    ASSERT_TRUE(WaitUntil([&] { return NaTela(dialogo) == NaTela(form->window()); }));
    // After the geometry first matches, this pause lets pending layout passes run, so the next
    // check shows the dialog did not grow back past the window.
    QTest::qWait(50);
    EXPECT_EQ(NaTela(dialogo), NaTela(form->window())) << "its own layout does not widen it again";
    EXPECT_LE(dialogo->minimumWidth(), form->window()->width());
    SaveScreenshot(dialogo, QStringLiteral("dialogo-arquivo"));

    Teclar(dialogo, Qt::Key_Escape);
    // Escape cancels the dialog, and the test expects the callback to replace the "não respondido"
    // text with an empty string.
    EXPECT_TRUE(WaitUntil([&] { return escolhido.isEmpty(); }));
}

} // namespace
