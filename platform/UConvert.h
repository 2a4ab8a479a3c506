#pragma once

#include <QString>
#include <cstdint>

// The decimal text of a 32-bit signed integer, an optional sign and digits only.
// Raises EConvertError naming the text for anything else.
std::int32_t StrToInt(const QString& text);
