#include "desktop/web_address.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace lullbrook {

void OpenAddressWithDesktop(std::string_view address) {
  // Qt starts the handler detached, so the call does not wait for it; whether
  // the desktop managed is deliberately not looked at.
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(address.data(), address.size())));
}

}  // namespace lullbrook
