#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace lullbrook::test_support {

// Bytes held elsewhere as a QByteArray for Qt's decoders; no copy is made, so
// the bytes must outlive it.
inline QByteArray QtBytes(std::span<const uint8_t> bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
}

}  // namespace lullbrook::test_support
