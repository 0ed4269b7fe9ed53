#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace tarimetar {

// "GLAVNA" and "TIMER00" ... "TIMER55".
QStringList TrayIconNames();
// The tray icon of that name from the program's resources; an unknown name
// gives the idle icon "GLAVNA".
QIcon TrayIcon(const QString& name);

}  // namespace tarimetar
