#pragma once

#include "db/Exception.h"

// A statement one database refused because of the record itself (a constraint, a rule, a size or
// a value it does not take), on a connection that is still sound. The synchronisation sets such a
// record aside and goes on with the others; any other failure ends the run.
class ERegistroRecusado : public EDatabaseError {
public:
    ERegistroRecusado(const QString& mensagem, QString motivo) : EDatabaseError(mensagem), m_motivo(std::move(motivo)) {}
    // Why, in Portuguese, for the technician's list.
    const QString& motivo() const noexcept { return m_motivo; }

private:
    QString m_motivo;
};
