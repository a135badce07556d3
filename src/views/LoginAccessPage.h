#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TTvkButton;
class TTvkCheckBox;
class TTvkImage;
class TTvkRectangle;

// The login screen's login page: the bound company, logo and slogan, e-mail and password, the
// remember-me box and the access button. Only its controls; the login screen gives them their behaviour.
class TLoginAccessPage : public QWidget {
    Q_OBJECT
public:
    explicit TLoginAccessPage(QWidget* parent = nullptr);

    TTvkRectangle* Rectangle_AppConfig;
    TTvkImage* Image2;
    QLabel* lblEmpresa;
    QWidget* lyt_Logo;
    TTvkImage* Image_Logo;
    QWidget* lyt_slogan;
    QLabel* Label1;
    TTvkRectangle* Rectangle_Dispositivo;
    QLabel* Label4;
    QLineEdit* edt_email_login;
    TTvkRectangle* Rectangle_Senha;
    QLabel* Label7;
    QLineEdit* edt_senha_login;
    QWidget* Layout2;
    QWidget* Layout6;
    QLabel* Label_LembraSenha;
    TTvkCheckBox* Image_NCheck;
    TTvkImage* Image_Check;
    TTvkButton* SpeedButtonLogin;
    QWidget* lyt_Versao;
    QLabel* Label5;
    QLabel* lbl_titulo_login;
};
