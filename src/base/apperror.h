#pragma once

#include <QString>

#include <exception>
#include <string>

// An error that carries the text the user is shown. Thrown by the layers below the
// window and caught by the one guard every UI entry point runs its work through.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// Stops the current operation without any message (a declined question, for example).
class SilentCancel : public std::exception
{
public:
    const char* what() const noexcept override { return "cancelled"; }
};
