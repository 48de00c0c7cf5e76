#include "audio/stream_delivery.h"

namespace lullbrook {

// No delivery of the program's own here yet: OpenAL Soft's own output plays.
std::unique_ptr<StreamDelivery> StreamDelivery::Open(std::chrono::milliseconds, Opening& opening) {
  opening = Opening::kNoServer;
  return nullptr;
}

}  // namespace lullbrook
