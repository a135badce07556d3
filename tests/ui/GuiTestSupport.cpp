/*
 * Provides the shared fixture and the helpers that GUI tests use to drive widgets. SetUp installs
 * the app style and zeroes the pause and animation scales through environment variables, saving
 * the old values. TearDown puts those values back after deleting every top-level window and
 * flushing deferred deletes. The input helpers map a widget to window coordinates and send
 * synthetic mouse and key events to its native window, so events pass through Qt's normal routing;
 * Tocar first checks that the point really lands on the control. Responder, Digitar, Escolher and
 * MudarData build on these, and ShowSampleForm opens one TSampleForm screen for tests to act on.
 */
#include "GuiTestSupport.h"

#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/HeaderBar.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/TvkEdit.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Returns the variable's previous value, which is empty when it was unset, so the caller can put
// it back later.
QByteArray SwapEnv(const char* name, const QByteArray& value)
{
    const QByteArray previous = qgetenv(name);
    qputenv(name, value);
    return previous;
}

// Builds a white rounded box 64 pixels high, with a 23-pixel caption stacked directly above the
// edit. The box's layout reparents the label and the edit into the box.
QWidget* FieldBox(const QString& caption, QLineEdit* edit, QWidget* parent)
{
    auto* box = new TTvkRectangle(parent, 0xFFFFFFFF);
    box->setStroke(0xFFECECEC);
    box->setCornerRadius(5);
    box->setFixedHeight(64);
    auto* label = new QLabel(caption, box);
    label->setFont(AppFont(12));
    label->setStyleSheet(QStringLiteral("color: #6A6A6A;"));
    label->setFixedHeight(23);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(0);
    column->addWidget(label);
    column->addWidget(edit);
    return box;
}

} // namespace

void GuiTest::SetUp()
{
    InstallAppStyle();
    // Zero scales make pauses and fades finish at once. Tests that need a running fade set their
    // own scale, and TearDown restores these saved values.
    m_pauseScale = SwapEnv("TARVIK_PAUSE_SCALE", "0");
    m_animationScale = SwapEnv("TARVIK_ANIMATION_SCALE", "0");
}

void GuiTest::TearDown()
{
    // Windows are collected as QPointers first, because deleting one window can delete others. A
    // pointer nulled by an earlier deletion makes its own delete a no-op instead of a second
    // delete.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    // Flushes pending deleteLater requests, so objects scheduled for deletion are gone before the
    // next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("TARVIK_PAUSE_SCALE", m_pauseScale);
    qputenv("TARVIK_ANIMATION_SCALE", m_animationScale);
}

bool WaitUntil(const std::function<bool()>& condition)
{
    // Polls the condition while processing events and returns false if it is still unmet after 20
    // seconds.
    return QTest::qWaitFor(condition, 20000);
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    // Screenshots go into a "screenshots" folder next to the executable's directory; mkpath
    // creates it when missing.
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.absoluteFilePath(name + QStringLiteral(".png"));
    widget->grab().save(path, "PNG");
    return path;
}

void TapWindow(QWidget* form, QPoint position)
{
    QWindow* window = form->window()->windowHandle();
    // The position is given in the form's coordinates and is mapped to the top-level window, whose
    // native window receives the click.
    const QPoint inWindow = form->mapTo(form->window(), position);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
}

namespace {

// Where a finger on the control's middle lands; fails the test when the control is not what lies there.
QPoint PontoDoControle(QWidget* controle)
{
    // A person first scrolls the control into sight.
    for (QWidget* w = controle->parentWidget(); w; w = w->parentWidget()) {
        // Each enclosing scroll area is asked to scroll the control into view before its position
        // is taken, so the computed point is on screen.
        if (auto* rolagem = qobject_cast<QScrollArea*>(w))
            rolagem->ensureWidgetVisible(controle);
    }
    QWidget* janela = controle->window();
    const QPoint ponto = controle->mapTo(janela, controle->rect().center());
    // childAt gives the deepest visible child at the point; when there is none, the window itself
    // is what lies there.
    QWidget* noTopo = janela->childAt(ponto);
    if (!noTopo)
        noTopo = janela;
    // A picture deaf to the mouse (a tick, a caption) is tapped through the control that holds it.
    const bool porQuemSegura =
        controle->testAttribute(Qt::WA_TransparentForMouseEvents) && noTopo->isAncestorOf(controle);
    // The tap is right when the topmost widget is the control, one of its descendants, or, for a
    // mouse-transparent control, a widget that contains it. ADD_FAILURE is not fatal, so the click
    // is still sent.
    if (noTopo != controle && !controle->isAncestorOf(noTopo) && !porQuemSegura)
        ADD_FAILURE() << "A tap on " << controle->objectName().toStdString() << " lands on "
                      << noTopo->metaObject()->className() << " " << noTopo->objectName().toStdString();
    return ponto;
}

} // namespace

void Tocar(QWidget* controle)
{
    ASSERT_TRUE(controle);
    const QPoint ponto = PontoDoControle(controle);
    // The click goes to the native window rather than to the widget, so Qt's own hit testing
    // decides who receives it, as with a real press.
    QTest::mouseClick(controle->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, ponto);
}

void TocarDuplo(QWidget* controle)
{
    ASSERT_TRUE(controle);
    const QPoint ponto = PontoDoControle(controle);
    QTest::mouseDClick(controle->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, ponto);
}

void Teclar(QWidget* naJanela, Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    // The key goes to the window, and there it reaches whichever widget holds the focus, not
    // necessarily naJanela.
    QTest::keyClick(naJanela->window()->windowHandle(), tecla, modificadores);
}

void Sair(QWidget* tela, const char* setaVoltar, bool porEscape)
{
    // Leaves a screen either by Escape or by tapping its child named setaVoltar. A missing name
    // yields null, which Tocar rejects.
    if (porEscape)
        Teclar(tela, Qt::Key_Escape);
    else
        Tocar(tela->findChild<QWidget*>(QLatin1String(setaVoltar)));
}

void Responder(const QString& Mensagem, int Resposta)
{
    // Waits for a card, checks its message, taps the button whose result code is Resposta and
    // waits until the card is freed.
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; })) << Mensagem.toStdString();
    const QPointer<TTvkMessageDialog> dialogo = TTvkMessageDialog::Visible();
    EXPECT_EQ(dialogo->Message(), Mensagem);
    Tocar(dialogo->Button(Resposta));
    ASSERT_TRUE(WaitUntil([&] { return dialogo.isNull(); }));
}

void Digitar(QWidget* Campo, const QString& Texto)
{
    ASSERT_TRUE(Campo);
    Tocar(Campo);
    // Ctrl+A selects the existing text so the typed characters replace it. With empty Texto,
    // Delete clears the selection instead.
    Teclar(Campo, Qt::Key_A, Qt::ControlModifier);
    if (Texto.isEmpty())
        Teclar(Campo, Qt::Key_Delete);
    QWindow* janela = Campo->window()->windowHandle();
    for (const QChar c : Texto) {
        // Each character is sent as text with Key_unknown, so characters that have no Qt::Key,
        // such as accented letters, are typed by their text alone.
        QTest::sendKeyEvent(QTest::Press, janela, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, janela, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Escolher(QComboBox* combo, int indice)
{
    ASSERT_TRUE(combo);
    Tocar(combo);
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(WaitUntil([lista] { return lista->isVisible(); })) << "the list of the combo box did not open";
    // A release right after the press that opened the list is taken as part of that press.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect item = lista->visualRect(combo->model()->index(indice, 0));
    // The chosen row is tapped at its centre, which is given in the viewport's coordinates.
    TapWindow(lista->viewport(), item.center());
}

void MudarData(QDateEdit* campo, const QDate& data)
{
    ASSERT_TRUE(campo);
    // The day is the first part of the field: a tap at its left end puts the cursor there.
    TapWindow(campo, QPoint(8, campo->height() / 2));
    // Year, month, then day (Tab walks the parts), so that a day the old month lacks is set last.
    Teclar(campo, Qt::Key_Tab);
    Teclar(campo, Qt::Key_Tab);
    // Each lambda reads the field's current date when it is called, so each difference is taken
    // after the earlier parts have changed. For example, going from 2025 to 2023 gives -2, which
    // means two Down presses.
    const std::function<int()> falta[3] = {[&] { return data.year() - campo->date().year(); },
                                           [&] { return data.month() - campo->date().month(); },
                                           [&] { return data.day() - campo->date().day(); }};
    for (int parte = 0; parte < 3; ++parte) {
        const int passos = falta[parte]();
        for (int i = 0; i < qAbs(passos); ++i)
            Teclar(campo, passos > 0 ? Qt::Key_Up : Qt::Key_Down);
        // Backtab steps back one part after the year and after the month, but not after the day.
        if (parte < 2)
            Teclar(campo, Qt::Key_Backtab, Qt::ShiftModifier);
    }
}

// The header's back arrow closes the form, and each of the four buttons increments `clicks`, which
// tests read to tell whether a press reached the form.
TSampleForm::TSampleForm(QWidget* parent) : TTvkForm(parent)
{
    setWindowTitle(QStringLiteral("Novo Cliente"));
    header = new THeaderBar(QStringLiteral("Novo Cliente"), this);
    header->setObjectName(QStringLiteral("Rectangle3"));
    connect(header->BackArrow(), &TTvkImage::clicked, this, &TTvkForm::close);

    // Widgets created without a parent are adopted by the form once the page layout is installed
    // on it.
    edit = new TTvkEdit(nullptr, QStringLiteral("Ex.: Oficina Boa Vista Ltda"));
    edit->setObjectName(QStringLiteral("edt_nome"));
    auto* status = new QLabel(QStringLiteral("🟢 Aberto   ✅ Concluída   ⚠️ Desconhecido"));
    status->setFont(AppFont(14));
    status->setStyleSheet(QStringLiteral("color: #07417A;"));
    status->setAlignment(Qt::AlignCenter);

    auto* lembrar = new QLabel(QStringLiteral("Lembrar minha senha:"));
    lembrar->setFont(AppFont(14));
    lembrar->setStyleSheet(QStringLiteral("color: #6A6A6A;"));
    checkBox = new TTvkCheckBox;
    // These object names are what tests and screen helpers look up with findChild.
    checkBox->setObjectName(QStringLiteral("Image_NCheck"));
    checkBox->Tick()->setObjectName(QStringLiteral("Image_Check"));
    checkBox->setFixedSize(35, 35);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(lembrar);
    checkRow->addStretch();
    checkRow->addWidget(checkBox);

    botaoVerde = new TTvkButton(QStringLiteral("Salvar"), TButtonStyle::BotaoVerde);
    botaoAzul = new TTvkButton(QStringLiteral("Sincronizar"), TButtonStyle::BotaoAzul);
    botaoVermelho = new TTvkButton(QStringLiteral("Excluir"), TButtonStyle::BotaoVermelho);
    botaoCinza = new TTvkButton(QStringLiteral("Cancelar"), TButtonStyle::BotaoCinza);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 16, 20, 20);
    content->setSpacing(12);
    content->addWidget(FieldBox(QStringLiteral("NOME DO CLIENTE:"), edit, this));
    content->addWidget(status);
    content->addLayout(checkRow);
    auto* logo = new TTvkImage(nullptr, QStringLiteral(":/icons/logo.svg"));
    logo->setObjectName(QStringLiteral("Image_Logo"));
    content->addWidget(logo, 1);
    for (TTvkButton* b : {botaoVerde, botaoAzul, botaoVermelho, botaoCinza}) {
        b->setFixedHeight(48);
        connect(b, &QAbstractButton::clicked, this, [this] { ++clicks; });
        content->addWidget(b);
    }

    // Constructing the layout with `this` installs it on the form, with the header above the
    // content.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(header);
    page->addLayout(content);
}

TSampleForm* ShowSampleForm()
{
    auto* form = new TSampleForm;
    form->show();
    // Waits until the window is exposed, so the clicks and grabs that follow hit a mapped window.
    // A timeout is recorded as a failure, but the form is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
}
