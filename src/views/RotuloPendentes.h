#pragma once

#include <QFutureWatcher>
#include <QLabel>
#include <QString>

// "3 alterações não enviadas": how many local changes of the logged-in technician wait for the next
// synchronisation run. Hidden while there are none. The count reads the local file on a worker
// thread, since on a busy device it walks thousands of orders.
class TRotuloPendentes : public QLabel {
    Q_OBJECT
public:
    explicit TRotuloPendentes(QWidget* parent);
    // Waits for a count still running: it reads the local file, which may go after this screen.
    ~TRotuloPendentes() override;

    // Counts again; the label shows the newest count when it comes. A call while a count runs makes
    // one more count follow it, so what is shown is never older than the last call.
    void Atualizar(int EmpresaID, const QString& FuncionarioUUID);
    // A count asked for has not reached the label yet.
    bool Contando() const { return m_contando; }

    // The text for a number of pending changes; empty when there is none to show.
    static QString Texto(int Pendentes);

private:
    void Contar();
    void Contado();

    QFutureWatcher<int> m_contagem;
    int m_empresa = 0;
    QString m_funcionario;
    bool m_contando = false;
    bool m_deNovo = false;
};
