#pragma once

// A device with one order, and the signature screens driven with real pointer events.
#include "../ui/GuiTestSupport.h"
#include "db/Tdm.h"
#include "support/TempHome.h"

#include <QList>
#include <QPoint>
#include <memory>

class TFrmColetasAssinaturas;
class TFrmColetarAssinaturas;

class AssinaturaTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the overview of the order as the order editor opens it; its close result lands in resultado.
    TFrmColetarAssinaturas* AbrirVisaoGeral();
    QString ordemUuid;
    int resultado = -1;
    std::unique_ptr<Tdm> modulo;

private:
    TempHome m_home;
};

// Taps a signer's button on the overview and returns the pad it opened.
TFrmColetasAssinaturas* AbrirPad(TFrmColetarAssinaturas* visao, const char* botao);
// Draws a signature and confirms it with the pad's OK.
void AssinarEConfirmar(TFrmColetarAssinaturas* visao, const char* botao);

// One stroke with the pointer: pressed at the first point, moved through the others with the
// button held, released at the last. Points are in the drawing area's coordinates.
void DesenharTraco(TFrmColetasAssinaturas* pad, const QList<QPoint>& pontos);

// Points every `passo` units along the straight line from a to b, both included.
QList<QPoint> Reta(QPoint a, QPoint b, int passo = 8);

// A valid signature picture as stored bytes.
QByteArray AssinaturaPngValida();
