// The program names its desktop entry, and the entry shipped in assets/ is the
// one it names: the same id for the entry, its icon and the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include "app/main_window.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

// The keys of the [Desktop Entry] group.
QMap<QString, QString> ReadDesktopEntry(const QString& path) {
  QFile file(path);
  QMap<QString, QString> keys;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
  }
  return keys;
}

TEST(DesktopIdentityTest, TheProgramNamesTheShippedEntryWhichNamesItsIconAndWindowClass) {
  Toolkit toolkit;
  LoadPictures(toolkit);
  const QString id = QString::fromLatin1(kApplicationId.data(), kApplicationId.size());
  EXPECT_EQ(QGuiApplication::desktopFileName(), id);

  const QMap<QString, QString> entry =
      ReadDesktopEntry(QStringLiteral(LULLBROOK_SOURCE_DIR "/assets/%1.desktop").arg(id));
  ASSERT_FALSE(entry.isEmpty()) << "no desktop entry named after the application's id";
  EXPECT_EQ(entry.value(QStringLiteral("Icon")), id);
  // On X11 the window's class is the program's file name.
  EXPECT_EQ(entry.value(QStringLiteral("StartupWMClass")), entry.value(QStringLiteral("Exec")));
  EXPECT_TRUE(QFile::exists(
      QStringLiteral(LULLBROOK_SOURCE_DIR "/assets/icons/hicolor/scalable/apps/%1.svg").arg(id)));
}

}  // namespace
}  // namespace lullbrook
