#pragma once

#include <QLineEdit>

// The screens' borderless edit: no frame, no background of its own (it sits in a white box),
// Roboto 14 in FF3F3F3F, a light prompt text.
class TTvkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTvkEdit(QWidget* parent = nullptr, const QString& prompt = {});
};
