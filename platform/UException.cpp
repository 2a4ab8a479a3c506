/*
 * Stores a message and, built from it, the UTF-8 bytes that what() returns.
 */
#include "platform/UException.h"

#include <utility>

Exception::Exception(QString message) : fMessage(std::move(message)), fWhat(fMessage.toUtf8()) {}
