/*
 * Builds one TClienteRecord from a row of a clientes result, reading every column by its name as
 * text, integer or date-time.
 */
#include "models/ClienteRecord.h"

TClienteRecord ClienteDaLinha(const TMemTable& dados, int row)
{
    // Reads the named column of the given row as text, which keeps the field assignments short.
    const auto texto = [&](const char* coluna) { return dados.asString(row, QString::fromLatin1(coluna)); };
    TClienteRecord c;
    c.CodEmp = dados.asInteger(row, QStringLiteral("empresa_id"));
    c.Codigo = dados.asInteger(row, QStringLiteral("cliente_id"));
    c.Razao = texto("Razao");
    c.Fantasia = texto("Fantasia");
    c.Cpf_Cnpj = texto("Cpf_Cnpj");
    c.Rg_Ie = texto("Rg_Ie");
    c.Cidade = texto("Cidade");
    c.UF = texto("UF");
    c.Fone = texto("Fone");
    c.Celular = texto("Celular");
    c.Sit_Desativado = dados.asInteger(row, QStringLiteral("Sit_Desativado"));
    c.Endereco = texto("Endereco");
    c.End_Numero = texto("End_Numero");
    c.Bairro = texto("Bairro");
    c.Complemento = texto("Complemento");
    c.Email_1 = texto("Email_1");
    // Both dates are read as date-times, straight from the row.
    c.CreatedOn = dados.asDateTime(row, QStringLiteral("created_on"));
    c.UpdatedOn = dados.asDateTime(row, QStringLiteral("updated_on"));
    c.UUID_Cliente = texto("cliente_uuid");
    c.Criado_Por_Disp_Key = texto("created_by");
    return c;
}
