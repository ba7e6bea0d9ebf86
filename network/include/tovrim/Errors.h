#pragma once
// The program's errors. Every failure is one of these, carrying the system's own message in
// UTF-8 (what()), translated where it is made (Translation.h); the class tells what kind of
// failure it was. They live in namespace tovrim (tovrim::Exception); see Translation.h for the
// project's own code, which names them without it.

#include "Translation.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace tovrim {

// The general exception: the network wrapper's refusals and failures.
class Exception : public std::runtime_error {
public:
    explicit Exception(const char* message) : std::runtime_error(message) {}
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    explicit Exception(const QString& message) : Exception(message.toStdString()) {}
};

// An index outside its sequence, or a value outside the range of its integer type.
// With what, the message names the value: "範囲チェックエラー: <what>".
class ERangeError : public Exception {
public:
    ERangeError() : Exception(Tr("Errors", "範囲チェックエラー")) {}
    explicit ERangeError(const std::string& what)
        : Exception(Tr("Errors", "範囲チェックエラー: %1").arg(QString::fromStdString(what))) {}
};

// An integer addition, subtraction, multiplication or absolute value that overflowed. With
// what, the message names the value: "整数のオーバーフロー: <what>".
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception(Tr("Errors", "整数のオーバーフロー")) {}
    explicit EIntOverflow(const std::string& what)
        : Exception(Tr("Errors", "整数のオーバーフロー: %1").arg(QString::fromStdString(what))) {}
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    explicit EConvertError(const char* message) : Exception(message) {}
    explicit EConvertError(const std::string& message) : Exception(message) {}
    explicit EConvertError(const QString& message) : Exception(message) {}
};

} // namespace tovrim

#ifdef TOVRIM_GLOBAL_NAMES
using tovrim::EConvertError;
using tovrim::EIntOverflow;
using tovrim::ERangeError;
using tovrim::Exception;
#endif
