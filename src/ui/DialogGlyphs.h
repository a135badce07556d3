#pragma once

#include "common/MsgDlgType.h"

#include <QColor>
#include <QString>

// The message dialog's icon for a kind: SVG path text on the 960 icon grid and its colour.
struct TDialogGlyph {
    QString path;
    QRgb cor = 0;
};

// The glyph of kinds 0 to 4; an empty path for any other kind (the card then has no icon).
TDialogGlyph DialogGlyph(TMsgDlgType DlgType);
