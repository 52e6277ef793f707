#pragma once

#include <QString>
#include <exception>
#include <string>

namespace engine {

// Codes the store uses to tell its refusals apart. The first four are the ones the data rules
// translate into their own messages; the rest are reported with the store's text.
enum ErrorCode : int {
    kGeneralError = 1,
    kDatasetError = 2,          // a dataset-level refusal (not in edit mode, required value, ...)
    kKeyViolation = 9729,       // a second row with the same unique key
    kRequiredFieldMissing = 9732,
    kMasterRecordMissing = 9733, // a detail row that names a master row that does not exist
    kDetailRecordsExist = 9734,  // a master row that detail rows still refer to
    kInvalidPassword = 10015,
    kTableNotFound = 10024,
    kAliasError = 10501,
};

// An error raised by the engine: a code and the engine's own text (Spanish).
class EngineError : public std::exception {
public:
    EngineError(int code, QString message, QString fieldName = {})
        : code_(code), message_(std::move(message)), fieldName_(std::move(fieldName)),
          utf8_(message_.toStdString()) {}
    int code() const { return code_; }
    const QString& message() const { return message_; }
    // The field the error is about, when there is one (a required value, a conversion).
    const QString& fieldName() const { return fieldName_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    int code_;
    QString message_;
    QString fieldName_;
    std::string utf8_;
};

// A silent cancellation: a rule already told the user why and the operation stops here.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operación cancelada"; }
};

} // namespace engine
