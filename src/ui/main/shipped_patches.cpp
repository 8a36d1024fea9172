#include "ui/main/shipped_patches.h"

#include <QFile>

// The resources of a static library register only when something calls this.
static void RegisterMainResources() {
    Q_INIT_RESOURCE(main_resources);
}

namespace elq::ui {

std::string ShippedPatchesText() {
    static const bool registered = (RegisterMainResources(), true);
    (void)registered;
    QFile file(":/elqworks/patches.ini");
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace elq::ui
