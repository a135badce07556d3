/*
 * Builds the search bar: a rounded box holding an edit line, a thin vertical separator and a
 * fixed-size combo of search types, in one row inside a 70-pixel strip. Text typed into the line
 * is turned to upper case as the user types. Changing the combo switches the on-screen keyboard
 * hint between digits only and none, depending on the index given at construction. The constructor
 * applies that hint once for the initial type, because setCurrentIndex runs before the change
 * signal is connected.
 */
#include "views/FiltroBusca.h"

#include "ui/AppStyle.h"
#include "ui/TvkEdit.h"
#include "ui/TvkRectangle.h"
#include "views/EstiloLista.h"
#include "views/Rotulos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>

namespace {

// Text colour of the search line, applied through the palette. It is the same colour the combo's
// stylesheet uses.
constexpr QRgb kCorTexto = 0xFF1A80D6;
// The combo's fixed size. The separator is drawn 8 pixels shorter than this height (32 − 8 = 24).
constexpr QSize kTamanhoCombo{124, 32};

// The look of the search type: plain text in the box's colours with a small chevron.
const char* const kEstiloCombo = R"(
QComboBox { background: transparent; border: none; color: #1A80D6; padding-left: 8px; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(:/icons/lista-seta.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView { background: #FFFFFF; color: #07417A; border: 1px solid #E7E5E5;
                              selection-background-color: #F4F6FC; selection-color: #1A80D6; outline: 0; }
QComboBox QAbstractItemView::item { min-height: 32px; padding-left: 8px; }
)";

} // namespace

TFiltroBusca::TFiltroBusca(const QStringList& Tipos, int Inicial, int IndiceNumerico, QWidget* parent)
    : QWidget(parent), m_indiceNumerico(IndiceNumerico)
{
    CarregarImagensDasListas();
    setObjectName(QStringLiteral("lyt_FiltroFundo"));
    setFixedHeight(70);
    auto* fundo = new QHBoxLayout(this);
    fundo->setContentsMargins(10, 10, 10, 10);

    auto* pesquisa = new TTvkRectangle(this, 0xFFF4F6FC);
    pesquisa->setObjectName(QStringLiteral("rct_funcdofiltro"));
    pesquisa->setCornerRadius(10);
    pesquisa->setHitTest(false);
    auto* layoutPesquisa = new QWidget(this);
    layoutPesquisa->setObjectName(QStringLiteral("Layout_Pesquisa"));
    fundo->addWidget(layoutPesquisa);
    auto* camadas = new QHBoxLayout(layoutPesquisa);
    camadas->setContentsMargins(0, 0, 0, 0);
    camadas->addWidget(pesquisa);
    auto* linha = new QHBoxLayout(pesquisa);
    linha->setContentsMargins(12, 4, 4, 4);
    linha->setSpacing(4);

    m_edit = new TTvkEdit(pesquisa, QStringLiteral("Buscao Por: Descrição"));
    m_edit->setObjectName(QStringLiteral("Edit_BuscaOs"));
    m_edit->setFont(AppFont(14));
    QPalette cores = m_edit->palette();
    cores.setColor(QPalette::Text, QColor::fromRgba(kCorTexto));
    m_edit->setPalette(cores);
    connect(m_edit, &QLineEdit::textEdited, this, &TFiltroBusca::Edit_BuscaOsTyping);

    QWidget* separador = NovaLinha(0xFFD9DEEA, pesquisa, true);
    separador->setObjectName(QStringLiteral("Line1"));
    separador->setFixedHeight(kTamanhoCombo.height() - 8);

    m_combo = new QComboBox(pesquisa);
    m_combo->setObjectName(QStringLiteral("ComboBox_TipoBusca"));
    m_combo->setFixedSize(kTamanhoCombo);
    m_combo->setFont(AppFont(14));
    // An explicit QListView popup, so the stylesheet's item rules (32-pixel rows, selection
    // colours) take effect in the drop-down.
    m_combo->setView(new QListView(m_combo));
    m_combo->setStyleSheet(QString::fromLatin1(kEstiloCombo));
    // NoFocus keeps taps on the type from taking keyboard focus away from the search line.
    m_combo->setFocusPolicy(Qt::NoFocus);
    m_combo->addItems(Tipos);
    // Set before the connect below, so no change slot runs here; the explicit call at the end of
    // the constructor applies the hint for Inicial.
    m_combo->setCurrentIndex(Inicial);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &TFiltroBusca::ComboBox_TipoBuscaChange);

    linha->addWidget(m_edit, 1);
    linha->addWidget(separador, 0, Qt::AlignVCenter);
    linha->addWidget(m_combo, 0, Qt::AlignVCenter);
    ComboBox_TipoBuscaChange(Inicial);
}

QString TFiltroBusca::Texto() const
{
    return m_edit->text();
}

int TFiltroBusca::TipoBusca() const
{
    return m_combo->currentIndex();
}

void TFiltroBusca::Edit_BuscaOsTyping(const QString& texto)
{
    // textEdited fires only on user edits, not on setText, so rewriting the text here does not
    // call this slot again. The early return skips the rewrite when the text is already upper
    // case.
    const QString maiusculas = texto.toUpper();
    if (maiusculas == texto)
        return;
    const int cursor = m_edit->cursorPosition();
    m_edit->setText(maiusculas);
    // setText moves the cursor to the end, so the old position is restored, clamped to the new
    // length so it never passes the end.
    m_edit->setCursorPosition(qMin(cursor, int(maiusculas.size())));
}

void TFiltroBusca::ComboBox_TipoBuscaChange(int indice)
{
    // currentIndexChanged sends -1 when the combo becomes empty; in that case the hint is left as
    // it was.
    if (indice < 0)
        return;
    // Example: with IndiceNumerico 1, choosing item 1 gives ImhDigitsOnly and any other item gives
    // ImhNone. With -1, no index matches.
    m_edit->setInputMethodHints(indice == m_indiceNumerico ? Qt::ImhDigitsOnly : Qt::ImhNone);
}
