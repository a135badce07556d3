// The message card: buttons with their captions, codes and widths, the answer through the
// callback before the fade-out, the icon of each kind, and a card that frees itself.
#include "GuiTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/HeaderBar.h"
#include "ui/ModalResult.h"
#include "ui/ShowMessage.h"
#include "ui/TvkButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkLayer.h"
#include "ui/TvkPathShape.h"
#include "ui/TvkRectangle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>

namespace {

using DialogTest = GuiTest;

// One row of the buttons table: the button set passed in, the captions and result codes expected
// in on-screen order, and the width every button of that set must have.
struct ButtonsCase {
    TMsgDlgButtons buttons;
    QStringList captions;
    QList<int> results;
    int width;
};

// Reads each button's caption from the first QLabel among its children, in the order Buttons()
// gives them; every button is assumed to hold a QLabel.
QStringList Captions(const TTvkMessageDialog& dialog)
{
    QStringList captions;
    for (TTvkRectangle* button : dialog.Buttons())
        captions.append(button->findChild<QLabel*>()->text());
    return captions;
}

// Each button's result code is its Tag(), collected in the same on-screen order as Captions.
QList<int> Results(const TTvkMessageDialog& dialog)
{
    QList<int> results;
    for (TTvkRectangle* button : dialog.Buttons())
        results.append(button->Tag());
    return results;
}

// Counts the pixels of an image that are (almost) the given colour.
int PixelsOfColour(const QImage& image, QRgb colour)
{
    // A pixel counts when it is nearly opaque (alpha over 250) and each channel differs from the
    // target by less than 4; for example, a target channel of 200 accepts 197 through 203.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 250 && qAbs(qRed(p) - qRed(colour)) < 4 && qAbs(qGreen(p) - qGreen(colour)) < 4 &&
                qAbs(qBlue(p) - qBlue(colour)) < 4)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(DialogTest, ButtonsHaveTheirCaptionsCodesAndWidths)
{
    // Widths shrink as the button count grows: one button gets 255, two get 125, three 81, four 60
    // and twelve 16. The all-bits set 0xFFFF yields all twelve buttons, and the table pins their
    // display order and codes, which do not follow the flag order.
    const ButtonsCase cases[] = {
        {mbOK, {"OK"}, {mrOk}, 255},
        {mbYes | mbNo, {"Sim", "Não"}, {mrYes, mrNo}, 125},
        {mbYes | mbNo | mbCancel, {"Sim", "Não", "Cancelar"}, {mrYes, mrNo, mrCancel}, 81},
        {mbAbort | mbRetry | mbIgnore | mbClose, {"Abortar", "Novamente", "Ignorar", "Fechar"}, {3, 4, 5, 8}, 60},
        {TMsgDlgButtons::fromInt(0xFFFF),
         {"Sim", "Não", "OK", "Cancelar", "Abortar", "Novamente", "Ignorar", "Todos", "Não Para Todos",
          "Sim Para Todos", "Ajudar", "Fechar"},
         {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9, 8},
         16},
    };
    ShowSampleForm();
    // Each case opens one dialog to inspect and closes it with its first button. It then opens one
    // more dialog per button to check that button's answer.
    for (const ButtonsCase& c : cases) {
        // Failures are tagged with the joined captions, for example "Sim/Não", so they name their
        // case.
        SCOPED_TRACE(c.captions.join(QLatin1Char('/')).toStdString());
        ShowMessageDialog(QStringLiteral("Escolha"), mtConfirmation, c.buttons);
        TTvkMessageDialog* dialog = TTvkMessageDialog::Visible();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Captions(*dialog), c.captions);
        EXPECT_EQ(Results(*dialog), c.results);
        for (TTvkRectangle* button : dialog->Buttons()) {
            EXPECT_EQ(button->width(), c.width);
            EXPECT_EQ(button->height(), 50);
        }
        // The inspected dialog is closed first, so that Visible() in the loop below returns the
        // newly opened dialog rather than one stacked beneath it.
        Tocar(dialog->Button(c.results.first()));

        // Each press answers with the code of the button pressed.
        for (int i = 0; i < c.results.size(); ++i) {
            QList<int> answers;
            ShowMessageDialog(QStringLiteral("Escolha"), mtConfirmation, c.buttons,
                              [&answers](int r) { answers.append(r); });
            Tocar(TTvkMessageDialog::Visible()->Buttons().at(i));
            EXPECT_EQ(answers, QList<int>{c.results.at(i)}) << "button " << i;
            // With the fixture's animation scale at 0, the test expects no dialog to be reported
            // as visible right after the tap.
            EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
        }
    }
}

TEST_F(DialogTest, CallbackRunsOnceBeforeTheFadeOutAndTheDialogIsFreedAfterIt)
{
    // The fixture's zero scale is overridden with 0.1 so that the fade really runs and taps can
    // land during it. TearDown restores the saved value.
    qputenv("TARVIK_ANIMATION_SCALE", "0.1");
    TSampleForm* form = ShowSampleForm();
    // A snapshot taken inside the callback: the answer, the card layer's opacity at that moment,
    // and whether the backdrop was still visible above 0.69 opacity.
    struct Seen {
        int result;
        qreal cardOpacity;
        bool backdropShown;
    };
    QList<Seen> seen;
    ShowMessageDialog(QStringLiteral("Deseja iniciar a sincronização?"), mtConfirmation, mbYes | mbNo, [&](int r) {
        // The widgets are looked up again by name inside the callback, because the callback runs
        // later, during the tap.
        const auto* layout = form->findChild<TTvkLayer*>(QStringLiteral("Layout"));
        const auto* fundo = form->findChild<TTvkRectangle*>(QStringLiteral("Fundo"));
        seen.append({r, layout->opacity(), fundo->isVisible() && fundo->opacity() > 0.69});
    });
    QPointer<TTvkMessageDialog> dialog = TTvkMessageDialog::Visible();
    ASSERT_NE(dialog, nullptr);
    auto* layout = form->findChild<TTvkLayer*>(QStringLiteral("Layout"));
    auto* fundo = form->findChild<TTvkRectangle*>(QStringLiteral("Fundo"));
    // Waits for the fade-in to finish: the layer fully opaque and the backdrop past the same 0.69
    // threshold the snapshot uses.
    ASSERT_TRUE(WaitUntil([&] { return layout->opacity() == 1.0 && fundo->opacity() > 0.69; })) << "faded in";

    QPointer<TTvkRectangle> sim = dialog->Button(mrYes);
    QPointer<TTvkRectangle> nao = dialog->Button(mrNo);
    // The first tap starts the close. The later taps on either button arrive during the fade-out,
    // and the test expects them to be ignored.
    Tocar(sim);
    EXPECT_TRUE(dialog->IsClosing());
    Tocar(sim);
    Tocar(nao);

    ASSERT_EQ(seen.size(), 1) << "a second tap during the fade-out answers nothing";
    EXPECT_EQ(seen[0].result, mrYes);
    EXPECT_EQ(seen[0].cardOpacity, 1.0) << "the card was still fully shown";
    EXPECT_TRUE(seen[0].backdropShown);

    // Once the dialog is deleted, its backdrop "Fundo" and layer "Layout" must be gone from the
    // form, and no late callback may have run.
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); })) << "freed when its fade ends";
    EXPECT_EQ(form->findChild<TTvkRectangle*>(QStringLiteral("Fundo")), nullptr);
    EXPECT_EQ(form->findChild<TTvkLayer*>(QStringLiteral("Layout")), nullptr);
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(DialogTest, TheCallReturnsBeforeTheAnswer)
{
    ShowSampleForm();
    bool afterCall = false;
    bool afterCallWhenAnswered = false;
    // AnswerNext stores an action that the next dialog shown runs on itself, here a tap on Não.
    TTvkMessageDialog::AnswerNext([](TTvkMessageDialog& d) { Tocar(d.Button(mrNo)); });
    ShowMessageDialog(QStringLiteral("Deseja resetar o aplicativo ?"), mtInformation, mbYes | mbNo, [&](int r) {
        EXPECT_EQ(r, mrNo);
        afterCallWhenAnswered = afterCall;
    });
    // This flag is set only after ShowMessageDialog has returned. The callback seeing it true
    // proves the answer arrived later, not from inside the call.
    afterCall = true;
    ASSERT_TRUE(WaitUntil([&] { return TTvkMessageDialog::Visible() == nullptr; }));
    EXPECT_TRUE(afterCallWhenAnswered);
}

TEST_F(DialogTest, WithoutCallbackAnyButtonCloses)
{
    TSampleForm* form = ShowSampleForm();
    // The edit is focused first, so the test can check that opening the card takes the focus away.
    form->activateWindow();
    form->edit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return form->edit->hasFocus(); }));
    ShowMessageDialog(QStringLiteral("Informa o CNPJ da empresa!"), mtWarning, mbOK);
    EXPECT_FALSE(form->edit->hasFocus()) << "the card takes the focus from the edit";
    QPointer<TTvkMessageDialog> dialog = TTvkMessageDialog::Visible();
    ASSERT_NE(dialog, nullptr);
    Tocar(dialog->Button(mrOk));
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
}

// Messages carry the server's and the system's texts: markup in them is shown as typed, by the card
// and by the plain message box alike.
TEST_F(DialogTest, AMessageWithMarkupIsShownAsTyped)
{
    TSampleForm* form = ShowSampleForm();
    // The text mixes a tag, an ampersand and a link, which a rich-text label would render or
    // swallow instead of showing literally.
    const QString texto = QStringLiteral("O servidor recusou <b>Cliente & Cia</b>: <a href=\"x\">ver</a>");
    ShowMessageDialog(texto, mtError, mbOK);
    QPointer<TTvkMessageDialog> dialog = TTvkMessageDialog::Visible();
    ASSERT_NE(dialog, nullptr);
    auto* rotulo = form->findChild<QLabel*>(QStringLiteral("LabelMensagem"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), texto);
    EXPECT_EQ(rotulo->textFormat(), Qt::PlainText);
    SaveScreenshot(form, QStringLiteral("mensagem-com-marcacao"));
    Tocar(dialog->Button(mrOk));
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));

    // The same text goes through the QMessageBox route. Its lookup is written out with a QPointer
    // so the final wait can observe deletion.
    ShowMessage(texto);
    QPointer<QMessageBox> caixa;
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ShowMessage") && w->isVisible())
                caixa = qobject_cast<QMessageBox*>(w);
        return !caixa.isNull();
    }));
    // Both the box's format and its inner label's format must be plain text.
    EXPECT_EQ(caixa->textFormat(), Qt::PlainText);
    auto* rotuloCaixa = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(rotuloCaixa, nullptr);
    EXPECT_EQ(rotuloCaixa->textFormat(), Qt::PlainText);
    Tocar(caixa->button(QMessageBox::Ok));
    EXPECT_TRUE(WaitUntil([&] { return caixa.isNull(); }));
}

TEST_F(DialogTest, WithoutActiveFormNothingIsShown)
{
    bool called = false;
    // The stored answer is registered before a call that finds no form to show the card on.
    TTvkMessageDialog::AnswerNext([](TTvkMessageDialog& d) { Tocar(d.Button(mrOk)); });
    ShowMessageDialog(QStringLiteral("Sem tela"), mtError, mbOK, [&](int) { called = true; });
    // A short wait gives any queued showing time to happen before checking that nothing appeared.
    QTest::qWait(20);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_FALSE(called);

    // The pending answer was not used up and goes to the next dialog.
    ShowSampleForm();
    // With a form present, the stored tap answers this dialog, so the callback runs without the
    // test tapping.
    ShowMessageDialog(QStringLiteral("Com tela"), mtError, mbOK, [&](int) { called = true; });
    EXPECT_TRUE(WaitUntil([&] { return called; }));
}

TEST_F(DialogTest, PressesOutsideTheButtonsDoNothingAndNothingBeneathReacts)
{
    TSampleForm* form = ShowSampleForm();
    int answers = 0;
    ShowMessageDialog(QStringLiteral("Senha não informada!"), mtWarning, mbOK, [&](int) { ++answers; });
    // Taken before the taps: the green button's centre lies under the backdrop while the card is
    // up.
    const QPoint underButton = form->botaoVerde->geometry().center();
    const QPoint onBackdrop(5, 5);
    auto* card = form->findChild<TTvkRectangle*>(QStringLiteral("RectMsg"));
    // Points 200 and 95 pixels down the card's centre line are aimed at the message text and the
    // icon, and neither may answer.
    const QPoint onCardText = card->mapTo(form, QPoint(card->width() / 2, 200));
    const QPoint onCardIcon = card->mapTo(form, QPoint(card->width() / 2, 95));
    const QPoint onBackArrow = form->header->BackArrow()->geometry().center();
    // TapWindow clicks raw window coordinates without Tocar's hit check, so each point exercises
    // whatever really receives the press there.
    for (const QPoint p : {underButton, onBackdrop, onCardText, onCardIcon, onBackArrow})
        TapWindow(form, p);
    EXPECT_EQ(answers, 0);
    ASSERT_NE(TTvkMessageDialog::Visible(), nullptr);
    // `clicks` counts presses on the form's four buttons, and zero proves none was reached through
    // the backdrop. The still-visible card shows the back arrow did not close the form either.
    EXPECT_EQ(form->clicks, 0);

    // A tap 20 pixels inside the OK button's corner answers.
    TapWindow(form, TTvkMessageDialog::Visible()->Button(mrOk)->mapTo(form, QPoint(20, 20)));
    EXPECT_EQ(answers, 1);
    // The test waits for the layer to be freed, so the backdrop is gone before it taps underneath.
    ASSERT_TRUE(WaitUntil([&] { return form->findChild<TTvkLayer*>(QStringLiteral("Layout")) == nullptr; }));
    TapWindow(form, underButton);
    EXPECT_EQ(form->clicks, 1) << "the form is usable again";
}

// While the card is shown the screen beneath gets no key at all (typing, Tab, Enter, Escape); the
// card answers its own keys, each answer once, and afterwards the keys reach the screen again.
TEST_F(DialogTest, TheCardAnswersItsOwnKeysAndTheScreenBeneathGetsNone)
{
    // A 0.5 scale keeps the fade running long enough for the repeated key to arrive while the card
    // is closing.
    qputenv("TARVIK_ANIMATION_SCALE", "0.5");
    struct Caso {
        const char* nome;
        QList<Qt::Key> teclas;
        int resposta;
    };
    // Each case types an 'A' first, which must not reach the edit, and then the keys that answer.
    const Caso casos[] = {
        {"Escape is the way out", {Qt::Key_A, Qt::Key_Escape}, mrNo},
        {"Enter takes the highlighted first button", {Qt::Key_A, Qt::Key_Return}, mrYes},
        {"Tab moves the highlight", {Qt::Key_A, Qt::Key_Tab, Qt::Key_Return}, mrNo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QPointer<TSampleForm> form = ShowSampleForm();
        // Tapping the edit gives it the focus, which is where keys must return after the card
        // closes.
        Tocar(form->edit);
        ASSERT_EQ(form->window()->focusWidget(), form->edit);
        QList<int> respostas;
        ShowMessageDialog(QStringLiteral("Continuar?"), mtConfirmation, mbYes | mbNo,
                          [&respostas](int resposta) { respostas.append(resposta); });
        const QPointer<TTvkMessageDialog> dialog = TTvkMessageDialog::Visible();
        ASSERT_NE(dialog, nullptr);
        for (const Qt::Key tecla : caso.teclas)
            Teclar(form, tecla);
        Teclar(form, caso.teclas.last()); // pressed again while the card fades out
        ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(respostas, QList<int>{caso.resposta});
        // Checks that the 'A' never reached the edit, that no button was pressed and that the
        // Escape did not close the form.
        EXPECT_TRUE(form->edit->text().isEmpty());
        EXPECT_EQ(form->clicks, 0);
        ASSERT_FALSE(form->isClosed()) << "Escape did not reach the screen";
        EXPECT_EQ(form->window()->focusWidget(), form->edit) << "the keys go back where they went";

        // Now the form itself handles Escape and closes, and the QPointer becoming null shows it
        // was freed.
        Teclar(form, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return form.isNull(); })) << "with the card gone, the screen has its keys";
    }
}

TEST_F(DialogTest, EachKindHasItsGlyphAndOtherKindsNone)
{
    // A colour of 0 marks the row whose type value is not among the five listed kinds and is
    // expected to have no glyph.
    const struct {
        TMsgDlgType kind;
        QRgb colour;
        const char* screenshot;
        const char* message;
        TMsgDlgButtons buttons;
    } kinds[] = {
        {mtWarning, 0xFFFFC107, "dialogo-aviso", "Informa o CNPJ da empresa!", mbOK},
        {mtError, 0xFFDC3545, "dialogo-erro",
         "Erro: \r\nNão foi possível conectar ao servidor 10.0.0.5 (tempo esgotado).", mbOK},
        {mtInformation, 0xFF17A2B8, "dialogo-informacao",
         "Deseja resetar o aplicativo ?\r\nIsso irá deletar todas suas informações, ao finalizar o aplicativo será "
         "fechado, abra novamente..",
         mbYes | mbNo},
        {mtConfirmation, 0xFF28A745, "dialogo-confirmacao", "Deseja iniciar a sincronização dos dados? 🔄",
         mbYes | mbNo},
        {mtCustom, 0xFF007BFF, "dialogo-personalizado", "Ordem de serviço ✅ Concluída com sucesso!", mbOK},
        {TMsgDlgType(7), 0, "dialogo-sem-icone", "Mensagem sem ícone.", mbOK},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.screenshot);
        TSampleForm* form = ShowSampleForm();
        ShowMessageDialog(QString::fromUtf8(k.message), k.kind, k.buttons);
        TTvkMessageDialog* dialog = TTvkMessageDialog::Visible();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->DlgType(), k.kind);
        // The icon widget is grabbed as an image so its pixels can be counted.
        const QImage icon = dialog->Icon()->grab().toImage();
        if (k.colour == 0) {
            EXPECT_TRUE(dialog->Icon()->data().isEmpty());
            // For the glyphless row, none of the five glyph colours may appear anywhere in the
            // grabbed icon.
            for (const QRgb glyphColour : {0xFFFFC107u, 0xFFDC3545u, 0xFF17A2B8u, 0xFF28A745u, 0xFF007BFFu})
                EXPECT_EQ(PixelsOfColour(icon, glyphColour), 0);
        } else {
            EXPECT_EQ(dialog->Icon()->size(), QSize(110, 110));
            const int painted = PixelsOfColour(icon, k.colour);
            // On a 110x110 icon, more than a quarter (3025 pixels) must be in the kind's colour,
            // and fewer than nine tenths (10890), which leaves room for the cut-out sign.
            EXPECT_GT(painted, 110 * 110 / 4) << "the glyph is drawn in the kind's colour";
            EXPECT_LT(painted, 110 * 110 * 9 / 10) << "with the sign cut out of it";
        }
        // The message wraps inside its label, however many lines it has.
        const auto* label = form->findChild<QLabel*>(QStringLiteral("LabelMensagem"));
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        SaveScreenshot(form, QString::fromLatin1(k.screenshot));
        // Each row deletes its form, so the next ShowSampleForm starts with no card left over.
        delete form;
    }
}

TEST_F(DialogTest, ASecondDialogLiesAboveTheFirst)
{
    ShowSampleForm();
    QList<int> order;
    ShowMessageDialog(QStringLiteral("Primeira"), mtWarning, mbOK, [&](int) { order.append(1); });
    TTvkMessageDialog* first = TTvkMessageDialog::Visible();
    ShowMessageDialog(QStringLiteral("Segunda"), mtError, mbOK, [&](int) { order.append(2); });
    TTvkMessageDialog* second = TTvkMessageDialog::Visible();
    ASSERT_NE(first, second);
    EXPECT_EQ(second->Message(), QStringLiteral("Segunda"));
    Tocar(second->Button(mrOk));
    // Answering the top dialog exposes the first one again as Visible(), and the callbacks run
    // newest first.
    EXPECT_EQ(TTvkMessageDialog::Visible(), first);
    Tocar(first->Button(mrOk));
    EXPECT_EQ(order, (QList<int>{2, 1}));
}

TEST_F(DialogTest, AFormClosedUnderAnOpenDialogTakesItAlong)
{
    TSampleForm* form = ShowSampleForm();
    bool called = false;
    ShowMessageDialog(QStringLiteral("Aguardando"), mtInformation, mbOK, [&](int) { called = true; });
    QPointer<TTvkMessageDialog> dialog = TTvkMessageDialog::Visible();
    // The form is closed while the dialog is open. The test expects the dialog to be freed and its
    // callback never run.
    form->close();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_FALSE(called);
}

TEST_F(DialogTest, AWorkerThreadCallIsHandedToTheUiThread)
{
    ShowSampleForm();
    int answer = 0;
    // The lambda runs on a new thread, and the dialog is expected to appear later, on the UI
    // thread.
    QThread* worker = QThread::create([&answer] {
        ShowMessageDialog(QStringLiteral("Sincronização concluída!"), mtInformation, mbOK,
                          [&answer](int r) { answer = r; });
    });
    worker->start();
    // The worker is deleted only after it has finished. The dialog is then awaited separately,
    // because it shows only once the UI thread handles the handed-over call.
    ASSERT_TRUE(WaitUntil([&] { return worker->isFinished(); }));
    delete worker;
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    EXPECT_EQ(answer, mrOk);
}
