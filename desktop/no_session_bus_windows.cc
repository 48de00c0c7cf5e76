// Windows has no session bus: the media player and the notifications are not
// there, as on Linux without a bus. The program asks for neither on Windows
// (Buses::kNone); these are what a request would meet.

#include "desktop/media_player_service.h"
#include "desktop/notifications.h"

namespace lullbrook {

class MediaPlayerService::Object {};

MediaPlayerService::MediaPlayerService(PlayerIdentity, PlayerRequests) {}

MediaPlayerService::~MediaPlayerService() = default;

void MediaPlayerService::Show(const PlayerState&) {}

class Notifications::Client {};

Notifications::Notifications(std::string_view, std::string_view,
                             std::function<void(std::string_view key)>) {}

Notifications::~Notifications() = default;

void Notifications::Show(const Notification&) {}

}  // namespace lullbrook
