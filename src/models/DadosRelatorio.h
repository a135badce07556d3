#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One line of the report's items table.
struct TItemRelatorio {
    QString Descricao;
    QString Tipo; // "produto" or "servico"
    double Quantidade = 0;
    double ValorUnitario = 0;
    double Total = 0;
};

// A photo attachment as stored, with its description.
struct TFotoRelatorio {
    QByteArray Bytes;
    QString Descricao;
};

// One question of the report's checklist or custom fields with its answer as the technician reads
// it; Foto holds a photo answer's picture.
struct TRespostaRelatorio {
    QString Pergunta;
    QString Resposta;
    QByteArray Foto;
};

// Everything the service report shows of one order, read from the device alone. Date-times are UTC;
// a date not yet reached is the zero date-time.
struct TDadosRelatorio {
    QString EmpresaNome;
    QString EmpresaCnpj;
    QString EmpresaEndereco;
    QString EmpresaFone;

    QString OrdemUUID;
    int OrdemNumero = 0; // 0 until the server numbers the order
    QString OrdemStatus;
    QString Descricao;
    QDateTime CriadaEm;
    QDateTime IniciadaEm;
    QDateTime ConcluidaEm;

    QString ClienteNome;
    QString ClienteDocumento;
    QString ClienteEndereco;

    QString TecnicoNome;
    QList<TItemRelatorio> Itens;
    QList<TFotoRelatorio> Fotos; // at most kMaxFotos, in attachment order
    QString ChecklistNome;       // empty when the order carries no checklist
    QList<TRespostaRelatorio> Checklist;
    QList<TRespostaRelatorio> Campos; // the custom fields holding a value
    QByteArray AssinaturaTecnico;
    QByteArray AssinaturaCliente;

    static constexpr int kMaxFotos = 6;
};

// A report attached before its order had a number, which the order has now; Emissao is when it was
// made (UTC).
struct TRelatorioANumerar {
    QString OrdemUUID;
    QDateTime Emissao;
};
