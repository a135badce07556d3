/*
 * Builds the central database's MySqlSettings by taking each value from its environment variable,
 * then the [servidor] section of the settings file, then the build-time default. LerArquivo first
 * rejects a file that is not a short UTF-8 text, then reads it with QSettings and stops at the
 * first key it does not know. RemoteDatabaseSettings validates every value, collects each problem
 * instead of stopping at the first, and leaves them joined in configError.
 */
#include "db/RemoteConfig.h"

#include "db/AppPaths.h"
#include "db/LimiteAnexo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>
#include <QtGlobal>

namespace {

// Pairs a key's name in the file's [servidor] section with the environment variable that overrides
// it.
struct Chave {
    const char* arquivo;
    const char* ambiente;
};

const Chave kEndereco{"endereco", "TARVIK_DB_HOST"};
const Chave kPorta{"porta", "TARVIK_DB_PORT"};
const Chave kBanco{"banco", "TARVIK_DB_NAME"};
const Chave kUsuario{"usuario", "TARVIK_DB_USER"};
const Chave kSenha{"senha", "TARVIK_DB_PASSWORD"};
const Chave kCa{"ca", "TARVIK_DB_CA"};
const Chave kExigirTls{"exigir_tls", "TARVIK_DB_REQUIRE_TLS"};
// Every key accepted under [servidor]; LerArquivo refuses any other.
const Chave* const kChaves[] = {&kEndereco, &kPorta, &kBanco, &kUsuario, &kSenha, &kCa, &kExigirTls};

const QString kSecao = QStringLiteral("servidor");

// The file's [servidor] values, or the text of what is wrong with the file.
struct Arquivo {
    QString caminho;
    // Keyed by the bare name, without the "servidor/" prefix QSettings reports.
    QHash<QString, QString> valores;
    QString erro;
};

// Settings are a short text: anything else (a binary file, another encoding, a device) was put there
// by mistake, and QSettings would read its bytes as keys or never finish.
QString ProblemaDoTexto(const QString& caminho)
{
    // Reading one byte past the limit is what tells a file of exactly 1 MiB from a longer one.
    constexpr qint64 kMaximo = 1 << 20;
    const QString naoLido = QStringLiteral("O arquivo de configuração %1 não pôde ser lido").arg(caminho);
    const QString comoConfiguracoes =
        naoLido + QStringLiteral(" como configurações: ele deve ser um texto UTF-8 no formato INI, com a seção "
                                 "[servidor].");
    // A folder or a device at that path is reported as not being settings.
    if (!QFileInfo(caminho).isFile())
        return comoConfiguracoes;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return naoLido + QStringLiteral(": verifique a permissão de leitura.");
    const QByteArray bytes = f.read(kMaximo + 1);
    if (bytes.size() > kMaximo)
        return comoConfiguracoes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        return comoConfiguracoes;
    for (const QChar c : texto) {
        // A NUL or any other control character except tab, line feed and carriage return marks a
        // binary file.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return comoConfiguracoes;
    }
    return {};
}

Arquivo LerArquivo()
{
    Arquivo a;
    a.caminho = QDir::toNativeSeparators(AppPaths::ConfigFilePath());
    // A missing file is not an error: valores stays empty and every setting comes from the
    // environment or the defaults.
    if (!QFileInfo::exists(a.caminho))
        return a;
    a.erro = ProblemaDoTexto(a.caminho);
    if (!a.erro.isEmpty())
        return a;
    QSettings ini(a.caminho, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        a.erro = QStringLiteral("O arquivo de configuração %1 não pôde ser lido: verifique a permissão de leitura e "
                                "o formato (INI, seção [servidor]).")
                     .arg(a.caminho);
        return a;
    }
    // QSettings names a key "section/key", so the list holds "servidor/endereco" and so on; a key
    // in another section fails to match unless it is the attachments' limit key.
    QStringList conhecidas;
    for (const Chave* c : kChaves)
        conhecidas << kSecao + QLatin1Char('/') + QString::fromLatin1(c->arquivo);
    // The same file holds the attachments' limit, read where attachments are chosen.
    conhecidas << QString::fromLatin1(LimiteAnexo::kChaveArquivo);
    for (const QString& chave : ini.allKeys()) {
        if (!conhecidas.contains(chave)) {
            a.erro =
                QStringLiteral("Configuração desconhecida '%1' no arquivo %2: use a seção [servidor] com as chaves "
                               "endereco, porta, banco, usuario, senha, ca e exigir_tls.")
                    .arg(chave, a.caminho);
            // Values read before the unknown key stay in valores and are still used by
            // RemoteDatabaseSettings.
            return a;
        }
        // A known key outside [servidor] is left for its own reader.
        if (!chave.startsWith(kSecao + QLatin1Char('/')))
            continue;
        // A value with commas reads as a list; the file's own text is what was meant.
        const QVariant v = ini.value(chave);
        // For "a,b", QSettings returns the list "a" and "b", which is joined back into "a,b".
        a.valores.insert(chave.section(QLatin1Char('/'), 1), v.metaType().id() == QMetaType::QStringList
                                                                 ? v.toStringList().join(QLatin1Char(','))
                                                                 : v.toString());
    }
    return a;
}

// One setting's value and where it came from, for the messages.
struct Valor {
    bool definido = false;
    QString texto;
    QString origem;
};

Valor Ler(const Arquivo& arquivo, const Chave& chave)
{
    // A variable that is set wins even when empty, so an empty TARVIK_DB_HOST yields an empty host
    // and an error instead of falling back to the file.
    if (qEnvironmentVariableIsSet(chave.ambiente))
        return {true, qEnvironmentVariable(chave.ambiente), QString::fromLatin1(chave.ambiente)};
    const QString nome = QString::fromLatin1(chave.arquivo);
    if (arquivo.valores.contains(nome))
        return {true, arquivo.valores.value(nome),
                QStringLiteral("'%1' em [servidor] de %2").arg(nome, arquivo.caminho)};
    return {};
}

QString TextoOu(const Valor& v, const QString& padrao)
{
    return v.definido ? v.texto : padrao;
}

// Checks that the CA file can serve: present, readable, holding a PEM certificate.
QString ProblemaCa(const QString& caminho, const QString& origem)
{
    QFile f(caminho);
    if (!f.exists())
        return QStringLiteral("Arquivo da autoridade certificadora não encontrado: %1 (configuração %2).")
            .arg(QDir::toNativeSeparators(caminho), origem);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Arquivo da autoridade certificadora sem permissão de leitura: %1 (configuração %2).")
            .arg(QDir::toNativeSeparators(caminho), origem);
    // The PEM marker is searched for only in the file's first 1 MiB.
    if (!f.read(1 << 20).contains("-----BEGIN CERTIFICATE-----"))
        return QStringLiteral(
                   "O arquivo %1 não contém um certificado PEM de autoridade certificadora (configuração %2).")
            .arg(QDir::toNativeSeparators(caminho), origem);
    return QString();
}

} // namespace

MySqlSettings RemoteDatabaseSettings()
{
    MySqlSettings s;
    const Arquivo arquivo = LerArquivo();
    QStringList erros;
    if (!arquivo.erro.isEmpty())
        erros << arquivo.erro;

    const Valor endereco = Ler(arquivo, kEndereco);
    // The default is trimmed too; when nothing was set, the message names the environment
    // variable.
    s.host = TextoOu(endereco, QStringLiteral(TARVIK_DEFAULT_DB_HOST)).trimmed();
    if (s.host.isEmpty())
        erros << QStringLiteral("O endereço do servidor central está vazio (configuração %1).")
                     .arg(endereco.definido ? endereco.origem : QString::fromLatin1(kEndereco.ambiente));

    const Valor porta = Ler(arquivo, kPorta);
    // An unset or blank port takes the default; a set one must parse whole, e.g. " 3307 " is
    // accepted and "abc" adds an error.
    if (porta.definido && !porta.texto.trimmed().isEmpty()) {
        bool ok = false;
        s.port = porta.texto.trimmed().toInt(&ok);
        if (!ok || s.port < 1 || s.port > 65535)
            erros << QStringLiteral("A porta do servidor central deve ser um número de 1 a 65535, não '%1' "
                                    "(configuração %2).")
                         .arg(porta.texto, porta.origem);
    } else {
        s.port = TARVIK_DEFAULT_DB_PORT;
    }

    s.database = TextoOu(Ler(arquivo, kBanco), QStringLiteral(TARVIK_DEFAULT_DB_NAME)).trimmed();
    s.user = TextoOu(Ler(arquivo, kUsuario), QStringLiteral(TARVIK_DEFAULT_DB_USER)).trimmed();
    // Unlike the other values, the password is not trimmed, so its spaces count.
    s.password = TextoOu(Ler(arquivo, kSenha), QStringLiteral(TARVIK_DEFAULT_DB_PASSWORD));

    const Valor ca = Ler(arquivo, kCa);
    // A blank "ca" leaves caFile empty and nothing is checked.
    if (ca.definido && !ca.texto.trimmed().isEmpty()) {
        // A relative path is taken from the data folder, where tarvik.conf itself lives.
        s.caFile = QDir(AppPaths::DataFolder()).absoluteFilePath(ca.texto.trimmed());
        const QString problema = ProblemaCa(s.caFile, ca.origem);
        if (!problema.isEmpty())
            erros << problema;
    }

    const Valor exigir = Ler(arquivo, kExigirTls);
    // Without a CA of its own the device trusts the system's authorities, still over TLS; a plain
    // link has to be asked for.
    s.requireTls = true;
    const QString t = exigir.texto.trimmed().toLower();
    if (!t.isEmpty()) {
        if (QStringList{"1", "true", "sim", "s", "yes"}.contains(t))
            s.requireTls = true;
        else if (QStringList{"0", "false", "nao", "não", "n", "no"}.contains(t))
            s.requireTls = false;
        else
            erros << QStringLiteral("'exigir_tls' deve ser true ou false, não '%1' (configuração %2).")
                         .arg(exigir.texto, exigir.origem);
    }

    bool ok = false;
    // There is no file key; only a whole number above zero replaces the default, and any other
    // value is ignored silently.
    const int espera = qEnvironmentVariableIntValue("TARVIK_DB_CONNECT_TIMEOUT", &ok);
    if (ok && espera > 0)
        s.connectTimeoutSec = espera;

    // No problems give an empty configError; several give one message per line.
    s.configError = erros.join(QLatin1Char('\n'));
    return s;
}

QString ProbeUrl()
{
    // A variable that is set but empty gives an empty URL, not the default.
    return qEnvironmentVariableIsSet("TARVIK_PROBE_URL") ? qEnvironmentVariable("TARVIK_PROBE_URL")
                                                         : QStringLiteral(TARVIK_DEFAULT_PROBE_URL);
}
