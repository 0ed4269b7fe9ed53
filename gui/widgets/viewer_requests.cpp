/*
 * Reaches a running viewer over the single-instance channel by rebuilding its socket path from the
 * runtime directory and the instance name.
 */
#include "gui/widgets/viewer_requests.h"

#include "gui/widgets/single_instance.h"

namespace tarimetar {

QString ViewerInstanceName() {
  return SingleInstance::InstanceName(QStringLiteral("TVAVavodivavuApp"),
                                      "TARIMETAR_VIEWER_INSTANCE_NAME");
}

bool RequestViewerRetranslate() {
  const QString directory = SingleInstance::RuntimeDirectory();
  if (directory.isEmpty()) return false;  // no private directory: no running viewer to reach
  // This path is built from the same directory and name, so it has to match the path the viewer
  // derives for itself.
  const QString socket = SingleInstance::SocketPath(directory, ViewerInstanceName());
  return SingleInstance::SendRequestTo(socket, kViewerRetranslateRequest, 1);
}

}  // namespace tarimetar
