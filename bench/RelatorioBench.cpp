// The service report of a full order, made on the device as the technician does at the end of a
// visit: its data read from the local file and the A4 PDF drawn, for an order with 50 items, six
// photos of 1920 × 1440 and both signatures.
#include "Medicao.h"

#include "db/Tdm.h"
#include "controllers/RelatorioOrdemController.h"
#include "documentos/RelatorioPdf.h"
#include "models/BaseModel.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kItens = 50;
constexpr int kFotos = 6;
// The timed reports; the row shows their average.
constexpr int kRepeticoes = 10;
// The key that ties the order, its items and its photos together.
const QString kOrdem = QStringLiteral("{ORD-RELATORIO-BENCH}");

QByteArray Codificar(const QImage& imagem, const char* formato, int qualidade)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato, qualidade);
    return bytes;
}

// A photo as a phone stores it once prepared: 1920 × 1440, JPEG 85, with detail enough to weigh
// what a real one weighs.
QByteArray Foto(int semente)
{
    // Red steps every 8 columns, shifted by the seed (seed 2, x 16 gives 82), and green every 6
    // rows. Blue is noise from a generator with that seed, so each seed always gives the same
    // photo and the six photos differ.
    QImage imagem(1920, 1440, QImage::Format_RGB32);
    QRandomGenerator gerador(semente);
    for (int y = 0; y < imagem.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < imagem.width(); ++x)
            linha[x] = qRgb((x / 8 + semente * 40) % 256, (y / 6) % 256, int(gerador.bounded(256)));
    }
    return Codificar(imagem, "JPEG", 85);
}

QByteArray Assinatura()
{
    // A transparent ARGB canvas with 12 strokes, stored as PNG; the same image is bound to both
    // signature columns below.
    QImage imagem(700, 250, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setPen(QPen(Qt::darkBlue, 5));
    for (int i = 0; i < 12; ++i)
        p.drawLine(40 + i * 50, 60 + (i % 3) * 50, 80 + i * 50, 200 - (i % 4) * 40);
    p.end();
    return Codificar(imagem, "PNG", -1);
}

// Fills the local database with one company, client, technician and finished order, its items and
// its photos, and returns the photos' total size in bytes.
qint64 Popular()
{
    auto& db = dm->conexao;
    db.exec(QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, razaosocial, endereco, end_numero, bairro, cidade, "
                           "uf, cep, fone) VALUES (1, '45723174000110', 'Frio Norte Climatização Ltda', "
                           "'Avenida Brasil', '1500', 'Jardim Chapadão', 'Campinas', 'SP', '13070178', '1932324100')"));
    db.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Cpf_Cnpj, Endereco, "
                           "End_Numero, Bairro, Cidade, UF) VALUES (1, 1, '{CLI-1}', 'Supermercado São Benedito Ltda', "
                           "'11222333000181', 'Rua Barão de Jaguara', '712', 'Centro', 'Campinas', 'SP')"));
    db.exec(QStringLiteral("INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome) VALUES "
                           "(1, 7, '{TEC-1}', 'Marcos Pereira')"));
    db.exec(QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
                           "descricao, data_inicio, data_concluida, assinatura_Tec, assinatura_Cli) VALUES (4711, 1, "
                           ":ordem, '{CLI-1}', '{TEC-1}', 'CONCLUIDA', :descricao, '2026-03-10 12:05:00', "
                           "'2026-03-10 14:40:00', :assinatura, :assinatura)"),
            {{QStringLiteral("ordem"), kOrdem},
             {QStringLiteral("descricao"),
              QStringLiteral("Manutenção preventiva das câmaras frias, limpeza dos condensadores e troca de "
                             "filtros. ")
                  .repeated(8)},
             {QStringLiteral("assinatura"), Assinatura()}});
    // The recursive CTE yields i from 1 to kItens. Each i becomes an item padded as ITEM-0001 and
    // so on, a service when i is a multiple of 3 (16 of the 50), priced i × 7.35, with quantity 1
    // + i % 4 (2, 3, 4, 1, …).
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
                           "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                           "descricao, valor_unitario, quantidade) SELECT i, printf('{ITEM-%04d}', i), :ordem, "
                           "'{PS-1}', CASE WHEN i % 3 = 0 THEN 'servico' ELSE 'produto' END, "
                           "'Peça de reposição ' || i || ': filtro secador, válvula e vedação', i * 7.35, 1 + i % 4 "
                           "FROM n"),
            {{QStringLiteral("total"), kItens}, {QStringLiteral("ordem"), kOrdem}});
    qint64 bytes = 0;
    // Seeds 1 to kFotos, so the photos are the same on every run.
    for (int i = 1; i <= kFotos; ++i) {
        const QByteArray foto = Foto(i);
        bytes += foto.size();
        db.exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                               "arquivo_anexo) VALUES (:item, :uuid, :ordem, 'foto', :descricao, :bytes)"),
                {{QStringLiteral("item"), i},
                 {QStringLiteral("uuid"), NovoGUID()},
                 {QStringLiteral("ordem"), kOrdem},
                 {QStringLiteral("descricao"), QStringLiteral("Foto %1 da câmara fria").arg(i)},
                 {QStringLiteral("bytes"), foto}});
    }
    return bytes;
}

QByteArray Relatorio()
{
    TDadosRelatorio dados;
    // Any failure to read the data comes back as an empty array, which main treats as the report
    // not being made.
    if (!TRelatorioOrdemController::GetDados(kOrdem, dados))
        return {};
    return GerarRelatorioPdf(dados, false, QDateTime::currentDateTimeUtc());
}

} // namespace

int main(int argc, char** argv)
{
    // Both variables are set before the application and the data module are created, so no display
    // is needed and the database goes in the temporary folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir pasta;
    qputenv("TARVIK_HOME", pasta.path().toUtf8());
    QGuiApplication app(argc, argv);
    auto modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    // Filling the database is not timed.
    const qint64 fotos = Popular();
    Progresso(QStringLiteral("Ordem com %1 itens e %2 fotos (%3 MB de fotos)").arg(kItens).arg(kFotos).arg(fotos / 1e6, 0, 'f', 1));

    // The first report loads fonts and image codecs; the table shows one made afterwards, as every
    // report after the first of a session is.
    const QByteArray primeiro = Relatorio();
    if (primeiro.isEmpty()) {
        Progresso(QStringLiteral("RelatorioBench: o relatório não foi gerado"));
        return 1;
    }
    // Built after the first report, so the clock and the memory peak cover only the timed loop.
    TMedicao medicao;
    QByteArray pdf;
    // Only the last PDF is kept; its size goes into the row.
    for (int i = 0; i < kRepeticoes; ++i)
        pdf = Relatorio();
    TResultado r = medicao.Encerrar(QStringLiteral("relatorio"), QStringLiteral("relatório de serviço (PDF)"));
    // The total over the loop becomes a per-report time: 2.4 s over 10 reports gives 0.24 s.
    r.Segundos /= kRepeticoes;
    r.Linhas = kItens;
    r.Bytes = pdf.size();
    r.Nota = QStringLiteral("por relatório, média de %1; %2 itens, %3 fotos, 2 assinaturas; PDF de %4 KB")
                 .arg(kRepeticoes)
                 .arg(kItens)
                 .arg(kFotos)
                 .arg(pdf.size() / 1024);
    ImprimirResultado(r);
    // dm is cleared while the module is still alive; modulo is destroyed when main returns.
    dm = nullptr;
    return 0;
}
