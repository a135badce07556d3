/*
 * Turns MariaDB/MySQL error codes into Portuguese messages that name the setting to correct.
 * MensagemConexao handles failures while connecting and passes a refused database grant on to
 * MensagemComando. Any code that neither function knows returns the library's message unchanged.
 */
#include "db/MensagemServidor.h"

#include <QDir>
#include <errmsg.h>
#include <mysqld_error.h>

QString MensagemConexao(unsigned int Codigo, const QString& Mensagem, const MySqlSettings& Config)
{
    const QString detalhe = QStringLiteral(" Detalhe: ") + Mensagem;
    // Every message names the server as host:port.
    const QString servidor = QStringLiteral("%1:%2").arg(Config.host).arg(Config.port);
    switch (Codigo) {
    case CR_SSL_CONNECTION_ERROR:
        // Without a CA file, the certificate was checked against the system's authorities, so the
        // advice is to supply one. With a CA file, the message names it and the host the
        // certificate must match.
        if (Config.caFile.isEmpty())
            return QStringLiteral("Conexão segura (TLS) com o servidor central %1 recusada: o certificado do servidor "
                                  "não foi validado. Informe a autoridade certificadora em 'ca' (tarvik.conf) ou "
                                  "TARVIK_DB_CA.")
                       .arg(servidor) +
                   detalhe;
        return QStringLiteral("Conexão segura (TLS) com o servidor central %1 recusada: o certificado do servidor não "
                              "foi emitido pela autoridade certificadora %2, está vencido ou não pertence ao endereço "
                              "'%3'. Confira 'ca' e 'endereco' (tarvik.conf) ou TARVIK_DB_CA e TARVIK_DB_HOST.")
                   .arg(servidor, QDir::toNativeSeparators(Config.caFile), Config.host) +
               detalhe;
    case ER_ACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_NO_PASSWORD_ERROR:
        // A server that requires TLS of the user refuses a plain link with the same code as a wrong
        // password; only a device set to go without TLS can meet the first.
        if (!Config.requireTls && Config.caFile.isEmpty())
            return QStringLiteral("O servidor central %1 recusou o usuário '%2' numa conexão sem criptografia: o "
                                  "aplicativo está configurado com exigir_tls = false (tarvik.conf ou "
                                  "TARVIK_DB_REQUIRE_TLS) e o servidor exige conexão segura. Retire exigir_tls = false "
                                  "e, se o servidor usa certificado próprio, informe 'ca'; se ainda for recusado, "
                                  "confira 'usuario' e 'senha'.")
                       .arg(servidor, Config.user) +
                   detalhe;
        // Otherwise the refusal is read as a wrong user or password.
        return QStringLiteral("O servidor central %1 recusou o usuário '%2': confira 'usuario' e 'senha' (tarvik.conf) "
                              "ou TARVIK_DB_USER e TARVIK_DB_PASSWORD.")
                   .arg(servidor, Config.user) +
               detalhe;
    case ER_DBACCESS_DENIED_ERROR:
        // A database the user may not reach is a missing grant, worded the same as a refused
        // statement.
        return MensagemComando(Codigo, Mensagem, Config);
    case CR_CONN_HOST_ERROR:
    case CR_CONNECTION_ERROR:
    case CR_UNKNOWN_HOST:
        // An unreachable server, a refused port and an unknown host share one message pointing at
        // address, port and network.
        return QStringLiteral("Não foi possível conectar ao servidor central %1: confira 'endereco' e 'porta' "
                              "(tarvik.conf) ou TARVIK_DB_HOST e TARVIK_DB_PORT, e a rede.")
                   .arg(servidor) +
               detalhe;
    default:
        return Mensagem;
    }
}

QString MensagemComando(unsigned int Codigo, const QString& Mensagem, const MySqlSettings& Config)
{
    switch (Codigo) {
    case ER_DBACCESS_DENIED_ERROR:
    case ER_TABLEACCESS_DENIED_ERROR:
    case ER_COLUMNACCESS_DENIED_ERROR:
    case ER_PROCACCESS_DENIED_ERROR:
        // A refused grant on a database, table, column or routine gets one message naming the user
        // and the database, with the server's text kept as the detail.
        return QStringLiteral("O usuário '%1' (configuração 'usuario' ou TARVIK_DB_USER) não tem no servidor central a "
                              "permissão de que o aplicativo precisa (banco '%2'): aplique server/grants.sql ao "
                              "banco central, que refaz as permissões das contas dos aparelhos. Detalhe: %3")
            .arg(Config.user, Config.database, Mensagem);
    default:
        return Mensagem;
    }
}
