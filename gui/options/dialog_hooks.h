#pragma once

#include <QString>

class QWidget;

// The options dialog's two small question dialogs: a file to open and a line
// of text. Tests queue the answers so that no dialog blocks them.
namespace tarimetar {

// The chosen file's full path; empty when the user cancelled.
QString AskOpenFile(QWidget* parent, const QString& title, const QString& filter);
// The typed text; empty when the user cancelled.
QString AskText(QWidget* parent, const QString& caption, const QString& prompt);

// The next AskOpenFile / AskText answers this, without a dialog.
void SetNextOpenFile(const QString& path);
void SetNextText(const QString& text);
void ClearNextAnswers();

}  // namespace tarimetar
