#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The project's raised error: carries the exact text shown to the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failure reported by a database library; the message is the library's own.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};
