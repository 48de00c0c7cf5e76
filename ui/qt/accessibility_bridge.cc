#include "ui/qt/accessibility_bridge.h"

#include <QAccessible>
#include <QtGlobal>

namespace lullbrook {

void LeaveOutAccessibilityBridge() {
  // An accessibility bus named in the environment is used without asking the
  // session bus: the bridge holds nothing up then.
  if (qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS")) return;
  // Named where nobody listens, it leaves the bridge out at once. The bridge
  // is made, and reads the name, the first time Qt asks whether accessibility
  // is active; the name is taken back after, so that programs started from
  // this one (the browser for the web address) do not inherit it.
  qputenv("AT_SPI_BUS_ADDRESS", "unix:path=/dev/null");
  QAccessible::isActive();
  qunsetenv("AT_SPI_BUS_ADDRESS");
}

}  // namespace lullbrook
