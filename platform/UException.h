#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The root of the errors the program raises and shows to the user: a message text.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return fMessage; }
    const char* what() const noexcept override { return fWhat.constData(); }

private:
    QString fMessage;
    QByteArray fWhat;
};

// A text that does not convert to the number it should hold.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};
