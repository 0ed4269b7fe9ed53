/*
 * Reads and writes a display line's panel text by trying each bar kind in turn. A widget of
 * neither kind, or a null one, reads as empty text and is left unchanged on writing.
 */
#include "gui/counter/display_lines.h"

#include "gui/counter/two_panel_bar.h"
#include "gui/widgets/tr_status_bar.h"

namespace tarimetar {

QString DisplayLineText(const QWidget* bar, int panel) {
  if (const auto* plain = qobject_cast<const TwoPanelBar*>(bar)) return plain->text(panel);
  if (const auto* rates = qobject_cast<const TRStatusBar*>(bar)) return rates->panelText(panel);
  return {};
}

void SetDisplayLineText(QWidget* bar, int panel, const QString& text) {
  if (auto* plain = qobject_cast<TwoPanelBar*>(bar)) plain->setText(panel, text);
  if (auto* rates = qobject_cast<TRStatusBar*>(bar)) rates->setPanelText(panel, text);
}

QString DisplayLineText(const QWidget& window, const char* line, int panel) {
  // When no child has that name, findChild gives null, and the text is empty.
  return DisplayLineText(window.findChild<QWidget*>(QString::fromLatin1(line)), panel);
}

}  // namespace tarimetar
