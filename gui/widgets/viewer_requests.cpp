#include "gui/widgets/viewer_requests.h"

#include "gui/widgets/single_instance.h"

namespace tarimetar {

QString ViewerInstanceName() {
  return SingleInstance::InstanceName(QStringLiteral("TVAVavodivavuApp"),
                                      "TARIMETAR_VIEWER_INSTANCE_NAME");
}

bool RequestViewerRetranslate() {
  const QString socket =
      SingleInstance::SocketPath(SingleInstance::RuntimeDirectory(), ViewerInstanceName());
  return SingleInstance::SendRequestTo(socket, kViewerRetranslateRequest, 1);
}

}  // namespace tarimetar
