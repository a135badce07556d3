#pragma once

#include <QString>

// How an order's status reads on the screens, whatever case it is stored in: "🟢 Aberto",
// "🟡 Em andamento", "✅ Concluída", "❌ Cancelada", or "⚠️ Desconhecido" for anything else.
QString TextoStatusOrdem(const QString& Status);

// Concluded and cancelled orders can no longer be edited or moved.
bool StatusOrdemFinal(const QString& Status);
