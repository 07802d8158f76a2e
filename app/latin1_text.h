#pragma once
// The border between the logic's Latin-1 texts and Qt's strings, and the
// windows' common dialog type.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace cirrodex {

inline QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A control's text as the logic holds it; characters beyond Latin-1 become "?".
inline std::string text_of(const QString& text) { return text.toLatin1().toStdString(); }

// The dialogs' 11-pixel sans serif: the fixed window sizes were laid out for it.
inline QFont dialog_font(const QFont& base) {
  QFont f = base;
  f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"), base.family()});
  f.setPixelSize(11);
  return f;
}

}  // namespace cirrodex
