/*
 * Builds a framed field: a fixed-height rounded box whose vertical layout stacks the caption over
 * the edit with no spacing, the caption bottom-aligned so its text sits just above the edit.
 */
#include "ui/FieldBox.h"

#include "ui/TvkRectangle.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kBoxHeight = 64;
constexpr int kCaptionHeight = 23;
constexpr int kInnerMargin = 5;
} // namespace

TTvkRectangle* NewFieldBox(QLabel* caption, QLineEdit* edit, QWidget* parent)
{
    auto* box = new TTvkRectangle(parent, 0xFFFFFFFF);
    box->setStroke(0xFFECECEC);
    box->setCornerRadius(5);
    box->setFixedHeight(kBoxHeight);
    caption->setFixedHeight(kCaptionHeight);
    caption->setContentsMargins(kInnerMargin, 0, 0, 0);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto* column = new QVBoxLayout(box);
    // There is no top margin because the 23-high caption fills the top, leaving at most 64 − 23 −
    // 5 = 36 for the edit.
    column->setContentsMargins(kInnerMargin, 0, kInnerMargin, kInnerMargin);
    column->setSpacing(0);
    column->addWidget(caption);
    column->addWidget(edit);
    return box;
}
