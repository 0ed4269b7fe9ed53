/*
 * Names the tray icons and loads them from the resources, falling back to the idle icon for a name
 * without a resource.
 */
#include "gui/counter/tray_icons.h"

#include <QFile>

namespace tarimetar {

namespace {

QString ResourcePath(const QString& name) {
  return QStringLiteral(":/icons/%1.png").arg(name);
}

}  // namespace

QStringList TrayIconNames() {
  QStringList names{QStringLiteral("GLAVNA")};
  // Twelve steps, 0 to 55 by 5; step 5 becomes "TIMER05" by the two-digit zero padding, giving 13
  // names with GLAVNA.
  for (int step = 0; step < 60; step += 5) {
    names << QStringLiteral("TIMER%1").arg(step, 2, 10, QLatin1Char('0'));
  }
  return names;
}

QIcon TrayIcon(const QString& name) {
  const QString path = ResourcePath(name);
  return QIcon(QFile::exists(path) ? path : ResourcePath(QStringLiteral("GLAVNA")));
}

}  // namespace tarimetar
