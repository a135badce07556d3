#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class THeaderBar;
class TTvkButton;
class TTvkImage;
class TTvkRectangle;

// The login screen's maintenance page: the company's CNPJ that binds the device, the activation button,
// the factory reset, and a warning when the central server is reached without encryption. Only its
// controls; the login screen gives them their behaviour.
class TLoginMaintenancePage : public QWidget {
    Q_OBJECT
public:
    explicit TLoginMaintenancePage(QWidget* parent = nullptr);

    THeaderBar* Rectangle3;
    QLabel* Label2;
    TTvkImage* img_voltar;
    QScrollArea* ScrollBox1;
    TTvkRectangle* Rectangle1;
    QLabel* Label3;
    QLineEdit* Edit_ConfigCnpj;
    QWidget* Layout3;
    TTvkButton* sbtn_verificaDispositivo;
    QWidget* Layout4;
    TTvkButton* sbtn_Reset;
    QLabel* lblSemCriptografia;
};
