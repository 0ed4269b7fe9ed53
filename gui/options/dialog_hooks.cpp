/*
 * Wraps the file and text dialogs so that queued answers come first. Each Ask call takes the
 * oldest queued answer of its kind, first in first out, and shows a real dialog only when that
 * queue is empty.
 */
#include "gui/options/dialog_hooks.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>

namespace tarimetar {
namespace {

// A function-local static, so the queue is created on first use.
QStringList& QueuedFiles() {
  static QStringList files;
  return files;
}

QStringList& QueuedTexts() {
  static QStringList texts;
  return texts;
}

}  // namespace

QString AskOpenFile(QWidget* parent, const QString& title, const QString& filter) {
  if (!QueuedFiles().isEmpty()) return QueuedFiles().takeFirst();
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString AskText(QWidget* parent, const QString& caption, const QString& prompt) {
  if (!QueuedTexts().isEmpty()) return QueuedTexts().takeFirst();
  return QInputDialog::getText(parent, caption, prompt);
}

void SetNextOpenFile(const QString& path) { QueuedFiles().append(path); }
void SetNextText(const QString& text) { QueuedTexts().append(text); }

void ClearNextAnswers() {
  QueuedFiles().clear();
  QueuedTexts().clear();
}

}  // namespace tarimetar
