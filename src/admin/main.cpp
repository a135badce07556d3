// tarvik-senhas: the administrator's command for employees' passwords on the central server.
//   tarvik-senhas [conexão] converter
//   tarvik-senhas [conexão] definir (--email E-MAIL --cnpj CNPJ | --uuid FUNCIONARIO_UUID)
// The server's password comes from TARVIK_DB_PASSWORD or is asked for; the employee's new
// password is read from standard input. Neither is ever taken from the command line.
#include "LerSenha.h"
#include "SenhasDoServidor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

namespace {

// Exit codes: 0 on success, kSaidaErro (1) when the work failed or was left incomplete, kSaidaUso
// (2) when the mode, the arguments or the connection settings are wrong.
constexpr int kSaidaErro = 1;
constexpr int kSaidaUso = 2;

// Precedence is option, then environment variable, then default: --porta 3307 wins over
// TARVIK_DB_PORT=3308, which wins over 3306. An option given with an empty value, or a variable
// set to an empty string, still counts as set.
QString OpcaoOuAmbiente(const QCommandLineParser& Args, const QString& Opcao, const char* Ambiente,
                        const QString& Padrao)
{
    if (Args.isSet(Opcao))
        return Args.value(Opcao);
    if (qEnvironmentVariableIsSet(Ambiente))
        return qEnvironmentVariable(Ambiente);
    return Padrao;
}

bool LerConexao(const QCommandLineParser& Args, MySqlSettings& S, QString& Erro)
{
    S.host = OpcaoOuAmbiente(Args, QStringLiteral("endereco"), "TARVIK_DB_HOST", QStringLiteral("127.0.0.1"));
    S.database = OpcaoOuAmbiente(Args, QStringLiteral("banco"), "TARVIK_DB_NAME", QStringLiteral("tar_vik"));
    S.user = OpcaoOuAmbiente(Args, QStringLiteral("usuario"), "TARVIK_DB_USER", QStringLiteral("root"));
    S.caFile = OpcaoOuAmbiente(Args, QStringLiteral("ca"), "TARVIK_DB_CA", QString());
    // Passwords and digests cross this link: without a CA the system's authorities verify the server.
    S.requireTls = !Args.isSet(QStringLiteral("sem-tls"));
    const QString porta = OpcaoOuAmbiente(Args, QStringLiteral("porta"), "TARVIK_DB_PORT", QStringLiteral("3306"));
    bool ok = false;
    // toInt fails on text such as "33a" or an empty value, leaving ok false. "0" or "70000" parse
    // but fail the range check.
    S.port = porta.toInt(&ok);
    if (!ok || S.port < 1 || S.port > 65535) {
        Erro = QStringLiteral("A porta deve ser um número de 1 a 65535, não '%1'.").arg(porta);
        return false;
    }
    // The environment variable wins even at a terminal. With no terminal, the server password is
    // never read from standard input, which in definir carries the employee's new password; the
    // command stops before connecting.
    if (qEnvironmentVariableIsSet("TARVIK_DB_PASSWORD")) {
        S.password = qEnvironmentVariable("TARVIK_DB_PASSWORD");
    } else if (EntradaEhTerminal()) {
        S.password = LerSenha(QStringLiteral("Senha de %1 no servidor %2: ").arg(S.user, S.host));
    } else {
        Erro = QStringLiteral("Sem terminal para perguntar a senha do servidor: defina TARVIK_DB_PASSWORD.");
        return false;
    }
    return true;
}

// The new password, typed twice at a terminal or read once from a pipe.
bool LerNovaSenha(QString& Senha, QString& Erro)
{
    Senha = LerSenha(QStringLiteral("Nova senha do funcionário: "));
    // At a terminal the password is asked twice and compared. From a pipe only one line is read,
    // so a script sends it once. A mismatch is reported before any check of the password's
    // content.
    if (EntradaEhTerminal() && LerSenha(QStringLiteral("Repita a nova senha: ")) != Senha) {
        Erro = QStringLiteral("As duas senhas digitadas não são iguais; nada foi alterado.");
        return false;
    }
    // An empty message from ProblemaDaSenha means the password can be used, so the result is true.
    Erro = SenhasDoServidor::ProblemaDaSenha(Senha);
    return Erro.isEmpty();
}

// The counts are printed either way. Rows changed mid-run make the exit code 1, so a script can
// tell that a second run is needed.
int Converter(TMySqlConnection& Conexao, QTextStream& Saida)
{
    const SenhasDoServidor::TConversao r = SenhasDoServidor::Converter(Conexao, Saida);
    Saida << QStringLiteral("Senhas convertidas: %1; já protegidas: %2; vazias: %3.")
                 .arg(r.Convertidas)
                 .arg(r.JaProtegidas)
                 .arg(r.Vazias)
          << Qt::endl;
    if (r.AlteradasNoMeio > 0) {
        Saida << QStringLiteral("%1 senha(s) mudaram durante a conversão e ficaram como estavam: rode o comando "
                                "de novo.")
                     .arg(r.AlteradasNoMeio)
              << Qt::endl;
        return kSaidaErro;
    }
    return 0;
}

int Definir(TMySqlConnection& Conexao, const QCommandLineParser& Args, QTextStream& Saida, QTextStream& Erros)
{
    SenhasDoServidor::TFuncionarioAlvo alvo{Args.value(QStringLiteral("uuid")), Args.value(QStringLiteral("email")),
                                            Args.value(QStringLiteral("cnpj"))};
    // Refused when the uuid is empty and the e-mail or the CNPJ is missing, or when a uuid comes
    // with both e-mail and CNPJ. For example, --email alone gives true == true and is refused.
    if (alvo.Uuid.isEmpty() == (alvo.Email.isEmpty() || alvo.Cnpj.isEmpty())) {
        Erros << QStringLiteral("Indique o funcionário por --uuid, ou por --email e --cnpj (um dos dois).") << Qt::endl;
        return kSaidaUso;
    }
    QString senha, mensagem;
    if (!LerNovaSenha(senha, mensagem)) {
        Erros << mensagem << Qt::endl;
        return kSaidaErro;
    }
    const bool definida = SenhasDoServidor::Definir(Conexao, alvo, senha, mensagem);
    (definida ? Saida : Erros) << mensagem << Qt::endl;
    return definida ? 0 : kSaidaErro;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);

    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Senhas dos funcionários no servidor central do Tarvik.\n"
                       "  converter  troca cada senha em texto claro pelo seu resumo PBKDF2 (numa transação)\n"
                       "  definir    define a senha de um funcionário, lida da entrada padrão\n"
                       "A senha do servidor vem de TARVIK_DB_PASSWORD ou é perguntada; nunca da linha de comando."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("modo"), QStringLiteral("converter ou definir"));
    args.addOptions({
        {QStringLiteral("endereco"), QStringLiteral("Servidor (TARVIK_DB_HOST; 127.0.0.1)."), QStringLiteral("host")},
        {QStringLiteral("porta"), QStringLiteral("Porta (TARVIK_DB_PORT; 3306)."), QStringLiteral("porta")},
        {QStringLiteral("banco"), QStringLiteral("Banco (TARVIK_DB_NAME; tar_vik)."), QStringLiteral("banco")},
        {QStringLiteral("usuario"), QStringLiteral("Administrador (TARVIK_DB_USER; root)."), QStringLiteral("usuario")},
        {QStringLiteral("ca"),
         QStringLiteral("Autoridade certificadora do servidor (TARVIK_DB_CA; sem ela, as do sistema)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("sem-tls"), QStringLiteral("Aceita conexão sem TLS (só numa rede de confiança).")},
        {QStringLiteral("email"), QStringLiteral("definir: e-mail do funcionário."), QStringLiteral("e-mail")},
        {QStringLiteral("cnpj"), QStringLiteral("definir: CNPJ da empresa do funcionário."), QStringLiteral("cnpj")},
        {QStringLiteral("uuid"), QStringLiteral("definir: funcionario_uuid do funcionário."), QStringLiteral("uuid")},
    });
    // QCommandLineParser::process prints the help and exits on --help, and reports an unknown
    // option and exits.
    args.process(app);

    const QStringList modo = args.positionalArguments();
    // Exactly one positional argument is accepted, and only "converter" or "definir"; "converter
    // extra" is a usage error.
    if (modo.size() != 1 || (modo.first() != QLatin1String("converter") && modo.first() != QLatin1String("definir"))) {
        erros << QStringLiteral("Indique o modo: converter ou definir (veja --help).") << Qt::endl;
        return kSaidaUso;
    }

    MySqlSettings s;
    QString erro;
    if (!LerConexao(args, s, erro)) {
        erros << erro << Qt::endl;
        return kSaidaUso;
    }
    // The warning goes to standard error, so it does not mix with a mode's results on standard
    // output.
    if (!s.requireTls)
        erros << QStringLiteral("Atenção: conexão sem TLS, a pedido (--sem-tls).") << Qt::endl;
    // Any std::exception from opening the connection or from either mode, including a conversion
    // failure rethrown after the rollback, ends with its message and kSaidaErro.
    try {
        TMySqlConnection conexao;
        conexao.setSettings(s);
        conexao.open();
        return modo.first() == QLatin1String("converter") ? Converter(conexao, saida)
                                                          : Definir(conexao, args, saida, erros);
    } catch (const std::exception& e) {
        erros << QStringLiteral("Erro no servidor central: %1").arg(QString::fromUtf8(e.what())) << Qt::endl;
        return kSaidaErro;
    }
}
