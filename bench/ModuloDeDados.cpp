/*
 * Gives a benchmark a fresh data folder and data module, runs it, and turns an exception into exit
 * code 1.
 */
#include "ModuloDeDados.h"

#include "db/Tdm.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <memory>

int ExecutarNoDispositivo(int argc, char** argv, const char* Nome, const std::function<void()>& Executar,
                          const std::function<void()>& Encerrar)
{
    QTemporaryDir pasta;
    qputenv("TARVIK_HOME", pasta.path().toUtf8());
    QCoreApplication app(argc, argv);
    auto modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    int codigo = 0;
    try {
        Executar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Nome, e.what());
        codigo = 1;
    }
    // This still runs after an exception. dm is cleared after Encerrar, and the module itself goes
    // when modulo leaves scope.
    dm->conexao_Remota.close();
    if (Encerrar)
        Encerrar();
    dm = nullptr;
    return codigo;
}
