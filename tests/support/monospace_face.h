#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace lullbrook {

// Whether the face shown for `font` is monospace, judged by its glyphs: narrow
// and wide letters, a digit, a colon and a space all take one advance. Font
// configurations flag some monospace faces as proportional, so the flag is
// not asked.
inline bool ShowsMonospace(const QFont& font) {
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(QLatin1Char('W'));
  for (QChar glyph : QStringLiteral("il0: ")) {
    if (metrics.horizontalAdvance(glyph) != advance) return false;
  }
  return advance > 0;
}

// The face Qt should show for `family`: the family itself where it is
// installed, else the first of its substitutes that is; empty where none is.
inline QString FirstInstalledFace(const QString& family) {
  QStringList faces{family};
  faces += QFont::substitutes(family);
  for (const QString& face : faces) {
    if (QFontDatabase::hasFamily(face)) return face;
  }
  return {};
}

}  // namespace lullbrook
