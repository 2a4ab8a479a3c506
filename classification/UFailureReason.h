#pragma once

#include <QString>
#include <exception>

// Why an operation on the classification data failed, told in plain words for the user:
// a damaged database, a lock held by another program, a missing column by its name,
// memory running out; then the error's own message when it adds to that.
QString failureReason(const std::exception& error);
