/*
 * Starts the viewer. It first claims the per-user single-instance slot; if another copy holds it,
 * it asks that copy to raise its window and ends. Otherwise it resolves the directories, opens the
 * settings store and language library, and builds the main window with the log path from the first
 * argument or the data directory's default. The instance object stays wired to the window for
 * raise and retranslate requests, and the window's exit request ends the event loop.
 */
#include "gui/viewer/viewer_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

#include "common/version.h"
#include "gui/viewer/lang_dll.h"
#include "gui/viewer/viewer_window.h"
#include "gui/widgets/single_instance.h"
#include "platform/linux/directories.h"
#include "platform/linux/language_library.h"
#include "platform/linux/registry_file_store.h"
#include "storage/connection_log.h"

namespace tarimetar {

namespace {

// The web page the about box links to: the build's address, or while there
// is none the README beside the installed program, else the source tree's.
std::string WebAddress(const std::string& programDirectory) {
  // TM_WEB_PAGE is a build-time string; only when it is empty does the about link fall back to a
  // local README as a file: URL.
  if (!std::string(TM_WEB_PAGE).empty()) return TM_WEB_PAGE;
  const QString installed =
      QString::fromStdString(programDirectory) + QStringLiteral(TM_README_FROM_PROGRAM_DIR);
  // An installed README beside the program is preferred over the source tree's path.
  const QString readme = QFileInfo::exists(installed) ? installed : QStringLiteral(TM_SOURCE_README);
  return QUrl::fromLocalFile(QFileInfo(readme).absoluteFilePath()).toString().toStdString();
}

QString ChooseLog(QWidget* parent, const QString& title, const QString& filter) {
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("dat"));
  // Cancel, or an accepted dialog with no selected file, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

int RunViewer(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("trstat"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  SingleInstance instance(ViewerInstanceName());
  if (!instance.becomePrimary()) {
    // If the running instance takes the request, this start ends with status 0; if it gives no
    // answer, the message is printed and the status is 1.
    if (instance.requestOpenMainWindow()) return 0;
    std::fprintf(stderr, "trstat: already running, but the running instance does not answer\n");
    return 1;
  }

  const Directories directories = ResolveDirectories();
  RegistryFileStore store(RegistryFilePath(directories));
  TLangDll language(directories.program);
  const QStringList arguments = QApplication::arguments();
  // Only the first argument is used: `trstat /tmp/x.dat` opens that file, and with no argument the
  // data directory's log path is used.
  const std::string logFile = arguments.size() > 1 ? arguments.at(1).toStdString()
                                                   : LogFilePath(directories.data);

  // The system's default language id decides whether Croatian is preferred, and ChooseLog is
  // handed in as the window's file picker.
  TVAVavodivavuApp window({language, store, directories.program,
                           SystemDefaultLanguageId() == kCroatianLanguageId,
                           WebAddress(directories.program), "", ChooseLog});
  QObject::connect(&instance, &SingleInstance::openMainWindowRequested, &window,
                   &TVAVavodivavuApp::Activate);
  QObject::connect(&instance, &SingleInstance::requestReceived, &window,
                   [&window](const QByteArray& request) {
                     // Any other request is ignored here.
                     if (request == kViewerRetranslateRequest) window.Retranslate();
                   });
  QObject::connect(&window, &TVAVavodivavuApp::exitRequested, &app, [] { QApplication::exit(0); });
  // FormCreate runs before show, so the stored placement and the language are applied before the
  // window first appears.
  window.FormCreate(logFile);
  window.show();
  return QApplication::exec();
}

}  // namespace tarimetar
