/*
 * Creates the commented tarvik.conf template in the data folder. When the file already exists, it
 * only hands the file to ArquivoPrivado::Restringir.
 */
#include "db/ModeloConfiguracao.h"

#include "db/AppPaths.h"
#include "db/ArquivoPrivado.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// Every key is commented out with ";", so a fresh file sets no value until someone edits it.
const char kModelo[] = // UTF-8
    "; Servidor central do Tarvik (formato INI). Retire o \";\" das linhas que usar.\n"
    "; As variáveis de ambiente TARVIK_DB_HOST, TARVIK_DB_PORT, TARVIK_DB_NAME, TARVIK_DB_USER,\n"
    "; TARVIK_DB_PASSWORD, TARVIK_DB_CA e TARVIK_DB_REQUIRE_TLS valem mais que este arquivo.\n"
    "; Valores com vírgula, ponto e vírgula ou espaços nas pontas vão entre aspas duplas.\n"
    "[servidor]\n"
    ";endereco=bd.suaempresa.com.br\n"
    ";porta=3306\n"
    ";banco=tar_vik\n"
    ";usuario=tar_vik\n"
    ";senha=\"\"\n"
    "; autoridade certificadora do servidor (arquivo PEM; caminho relativo a esta pasta)\n"
    ";ca=ca-servidor.pem\n"
    "; só conexão TLS com certificado verificado (sem ca, pelas autoridades do sistema);\n"
    "; exigir_tls=false permite conexão sem criptografia, e o aplicativo avisa na tela de manutenção\n"
    ";exigir_tls=true\n"
    "\n"
    "[anexos]\n"
    "; tamanho máximo, em MB, de um arquivo anexado a uma ordem (TARVIK_ANEXO_LIMITE_MB vale mais)\n"
    ";limite_mb=50\n";

} // namespace

void CriarModeloConfiguracao()
{
    const QString caminho = AppPaths::ConfigFilePath();
    if (QFileInfo::exists(caminho)) {
        // Its contents stay as written; only who may read it changes.
        ArquivoPrivado::Restringir(caminho);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return; // a read-only data folder: the settings then come from the environment
    // The file gets owner read and write only, because it will hold the central server's password.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    arquivo.write(kModelo);
    arquivo.commit();
}
